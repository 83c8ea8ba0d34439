#pragma once
// The animation controller component: plays the states of a controller file, switches between
// them on bool parameters, triggers and exit times, and poses the object's children from the
// current state's clip. Advanced by the AnimationSystem in the motion phase, with game time.
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animation_ref.hpp"
#include "engine/anim/controller_playback.hpp"
#include "engine/anim/pose_binding.hpp"
#include "engine/core/component.hpp"

namespace engine {
class ControllerLibrary;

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

    void onAttach() override;
    void onDetach() override;

  private:
    ControllerLibrary* library() const;
    bool ensureBound();
    void bind();
    void warnUnknown(const char* kind, std::string_view name) const;

    std::shared_ptr<const ControllerAsset> asset_;
    std::string boundName_;
    bool bound_ = false;
    ControllerPlayback playback_;
    PoseBinding pose_;
};
}  // namespace engine
