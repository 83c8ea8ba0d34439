#pragma once
// An animation controller as data (assets/animations/NAME.json): parameters, clips of keyframe
// tracks, states that play the clips, and the transitions between them. Read once and shared
// by every controller component that names the file.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/transform_track.hpp"

namespace engine {
struct ClipAsset {
    std::string name;
    float length = 1;  // seconds of one cycle
    bool loop = true;
    std::vector<TransformTrack> tracks;
};

enum class ParameterKind { boolean, trigger };

struct ParameterDef {
    std::string name;
    ParameterKind kind = ParameterKind::boolean;
    bool initial = false;
};

// A bool parameter equal to a value, or a trigger that is set.
struct Condition {
    int parameter = 0;
    bool equals = true;
};

struct Transition {
    static constexpr int anyState = -1;
    int from = anyState;
    int to = 0;
    std::vector<Condition> conditions;
    // When set (≥ 0): the state must have played this many cycles (normalised time) first.
    float exitTime = -1;
};

struct StateDef {
    std::string name;
    int clip = -1;  // -1: no clip; the state runs as a one-second loop that poses nothing
    float speed = 1;
};

struct ControllerAsset {
    std::string name;
    std::vector<ParameterDef> parameters;
    std::vector<ClipAsset> clips;
    std::vector<StateDef> states;
    std::vector<Transition> transitions;
    int startState = 0;

    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;
    float clipLength(int state) const;
    bool clipLoops(int state) const;
};

// The node animations of a model file as clips (for a controller file's "model" key); throws
// ContentError when the model is missing or broken.
using ModelClipSource = std::function<std::vector<ClipAsset>(std::string_view model)>;

// Reads a controller file's JSON; throws ContentError naming every fault, each prefixed by `source`.
// With "model": NAME the clips come from that model's animations (through `modelClips`), besides
// any written in the file.
ControllerAsset parseControllerAsset(const nlohmann::json& data, const std::string& source,
                                     const ModelClipSource* modelClips = nullptr);
}  // namespace engine
