#pragma once
// The animation controller component: plays the states of a controller file, switches between
// them on bool parameters, triggers and exit times, and poses the object's children from the
// current state's clip. Advanced by the AnimationSystem in the motion phase, with game time.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animation_ref.hpp"
#include "engine/anim/controller_playback.hpp"
#include "engine/anim/pose_binding.hpp"
#include "engine/core/component.hpp"

namespace engine {
class ControllerLibrary;

// Where a bool parameter sits in a controller's bound file, found by name once: for callers that
// set or read the same parameter every frame. Found again after the controller binds anew.
struct ParameterSlot {
    int index = -1;
    std::uint32_t binding = 0;  // the binding it was found in (numbered across controllers); 0: none
};

class AnimationController : public Component {
  public:
    AnimationRef controller;  // assets/animations/NAME.json
    float speed = 1;          // multiplies every state's speed
    std::string startState;   // empty: the file's start state (a fallen body starts in "Die")

    AnimationController() = default;
    AnimationController(const AnimationController& other)
        : Component(other), controller(other.controller), speed(other.speed), startState(other.startState) {}

    // Parameters. Unknown names do nothing (one warning per controller file and name).
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    // The same, with the parameter's place kept in `slot` (one slot per controller and name).
    void setBool(std::string_view name, ParameterSlot& slot, bool value);
    bool getBool(std::string_view name, ParameterSlot& slot) const;
    // A trigger stays set until a transition that needs it is taken, or until it is reset.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool hasParameter(std::string_view name) const;

    // Jumps to a state at once, at normalised time 0.
    void play(const std::string& state);
    // The current state's name (empty without a usable controller file).
    const std::string& currentStateName() const;
    bool isInState(std::string_view state) const { return currentStateName() == state; }
    // Cycles played in the current state: 2.3 after 2.3 s of a looping 1 s clip; `fmod 1` is the phase.
    float normalizedTime() const { return static_cast<float>(playback_.normalizedTime()); }

    // Another controller file: parameters and state start over.
    void setController(AnimationRef ref);
    bool hasController() const { return asset_ != nullptr; }
    // Tracks whose child was found, over all clips (for checks and tests).
    std::size_t boundTracks() const { return pose_.boundTracks(); }

    // One frame of `delta` seconds of game time: time, at most one transition, then the pose.
    void advance(float delta);
    // The same, while the path agents' crowd moves (a worker may run it): false, with nothing
    // advanced, for a controller whose pose moves its own object or a tagged child, which must
    // wait until the agents' objects have been moved.
    bool advanceBeforeAgents(float delta);
    // Ask the memory for what advance() reads, a few controllers ahead (the animation service
    // does): the rest of the controller past its first line, then its state and the list of its
    // parts, then the parts.
    void prefetchSelf() const {
        const auto* self = reinterpret_cast<const char*>(this);
        for (std::size_t at = 64; at < sizeof(AnimationController); at += 64) __builtin_prefetch(self + at);
    }
    void prefetchState() const {
        playback_.prefetch();
        pose_.prefetchList();
    }
    void prefetchParts() const { pose_.prefetchParts(); }

    void onAttach() override;
    void onDetach() override;

  private:
    ControllerLibrary* library() const;
    bool ensureBound();
    void bind();
    void warnUnknown(const char* kind, std::string_view name) const;
    // The slot's index, looked up by name when the slot is from another binding; -1 when the
    // bound file has no bool of that name.
    int boolIndex(std::string_view name, ParameterSlot& slot) const;

    std::shared_ptr<const ControllerAsset> asset_;
    std::string boundName_;
    bool bound_ = false;
    std::uint32_t binding_ = 0;  // this binding's number, so that kept slots know when to look again
    ControllerPlayback playback_;
    PoseBinding pose_;
};
}  // namespace engine
