#pragma once
// The running state of one animation controller: parameter values, the current state and its
// normalised time. Pure logic on a shared ControllerAsset; the component poses the children.
#include <string_view>
#include <vector>

#include "engine/anim/controller_asset.hpp"
#include "engine/anim/parameter_values.hpp"

namespace engine {
class ControllerPlayback {
  public:
    // Starts over: initial parameter values, the start state at normalised time 0.
    void reset(const ControllerAsset& asset);
    const ControllerAsset* asset() const { return asset_; }

    // False when the controller has no parameter of that name and kind.
    bool setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    // A bool parameter's index (-1 when there is none of that name), and the value at an index.
    int boolIndex(std::string_view name) const { return find(name, ParameterKind::boolean); }
    void setBool(int index, bool value) { values_[static_cast<std::size_t>(index)] = value; }
    bool getBool(int index) const { return values_[static_cast<std::size_t>(index)]; }
    bool setTrigger(std::string_view name);
    bool resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;

    // Jumps to a state at once (no transition); false for an unknown state.
    bool play(std::string_view state, double normalizedTime = 0);

    // Moves normalised time on by `delta` seconds × speed, then takes at most one transition.
    void advance(float delta, float speed);

    int state() const { return state_; }
    void prefetch() const { __builtin_prefetch(values_.data()); }
    // Cycles played in the current state: grows past 1 on loops (and on clips that do not loop).
    double normalizedTime() const { return normalizedTime_; }
    // Seconds into the clip where the pose is sampled: wraps for loops, holds the end otherwise.
    float clipTime() const;

  private:
    int find(std::string_view name, ParameterKind kind) const;
    bool conditionsHold(const Transition& t) const;
    bool tryTransitions(bool anyState);
    void enter(int state, double normalizedTime);

    const ControllerAsset* asset_ = nullptr;
    ParameterValues values_;  // one per parameter: bool value or trigger set
    int state_ = 0;
    double normalizedTime_ = 0;
};
}  // namespace engine
