/*
 * Runs a controller as a state machine: advance() moves normalised time on in the current state
 * and then looks for a transition whose conditions hold for the parameter values. A transition and
 * play() both go through enter(), which replaces state and time together. reset() has to come
 * first, as it sets the asset and sizes the values. The asset is held by plain pointer, so it must
 * outlive its use here.
 */
#include "engine/anim/controller_playback.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
void ControllerPlayback::reset(const ControllerAsset& asset) {
    asset_ = &asset;
    // Triggers keep this 0; the loop below gives booleans alone their initial value.
    values_.assign(asset.parameters.size(), 0);
    for (std::size_t i = 0; i < asset.parameters.size(); ++i)
        if (asset.parameters[i].kind == ParameterKind::boolean) values_[i] = asset.parameters[i].initial;
    enter(asset.startState, 0);
}

int ControllerPlayback::find(std::string_view name, ParameterKind kind) const {
    if (!asset_) return -1;
    const int i = asset_->parameterIndex(name);
    // A parameter of the other kind counts as not found, so setBool() by name cannot set a
    // trigger.
    return i >= 0 && asset_->parameters[static_cast<std::size_t>(i)].kind == kind ? i : -1;
}

bool ControllerPlayback::setBool(std::string_view name, bool value) {
    const int i = find(name, ParameterKind::boolean);
    if (i < 0) return false;
    values_[static_cast<std::size_t>(i)] = value;
    return true;
}

bool ControllerPlayback::getBool(std::string_view name) const {
    const int i = find(name, ParameterKind::boolean);
    return i >= 0 && values_[static_cast<std::size_t>(i)];
}

bool ControllerPlayback::setTrigger(std::string_view name) {
    const int i = find(name, ParameterKind::trigger);
    if (i < 0) return false;
    values_[static_cast<std::size_t>(i)] = 1;
    return true;
}

bool ControllerPlayback::resetTrigger(std::string_view name) {
    const int i = find(name, ParameterKind::trigger);
    if (i < 0) return false;
    values_[static_cast<std::size_t>(i)] = 0;
    return true;
}

bool ControllerPlayback::isTriggerSet(std::string_view name) const {
    const int i = find(name, ParameterKind::trigger);
    return i >= 0 && values_[static_cast<std::size_t>(i)];
}

bool ControllerPlayback::play(std::string_view state, double normalizedTime) {
    const int s = asset_ ? asset_->stateIndex(state) : -1;
    if (s < 0) return false;
    enter(s, normalizedTime);
    return true;
}

void ControllerPlayback::enter(int state, double normalizedTime) {
    state_ = state;
    normalizedTime_ = normalizedTime;
}

void ControllerPlayback::advance(float delta, float speed) {
    if (!asset_) return;
    const StateDef& s = asset_->states[static_cast<std::size_t>(state_)];
    // Dividing by the clip's length turns seconds into cycles: 0.5 s at both speeds 1 in a 2 s
    // clip adds 0.25.
    normalizedTime_ += static_cast<double>(delta) * speed * s.speed / asset_->clipLength(state_);
    // Transitions from any state come first, then those of the current state, each in file order.
    if (!tryTransitions(true)) tryTransitions(false);
}

bool ControllerPlayback::conditionsHold(const Transition& t) const {
    for (const Condition& c : t.conditions) {
        const bool value = values_[static_cast<std::size_t>(c.parameter)];
        const bool trigger =
            asset_->parameters[static_cast<std::size_t>(c.parameter)].kind == ParameterKind::trigger;
        // A trigger has to be set, whatever `equals` says; a boolean has to match `equals`. A
        // transition without conditions passes.
        if (trigger ? !value : value != c.equals) return false;
    }
    return true;
}

bool ControllerPlayback::tryTransitions(bool anyState) {
    for (const Transition& t : asset_->transitions) {
        if (anyState ? t.from != Transition::anyState : t.from != state_) continue;
        if (anyState && t.to == state_) continue;  // never restarts the state it is in
        // A negative exitTime means no waiting. Time is not wrapped here, so an exitTime of 1.5 is
        // reached halfway through the second cycle.
        if (t.exitTime >= 0 && normalizedTime_ < t.exitTime) continue;
        if (!conditionsHold(t)) continue;
        // Cleared once the whole transition is certain; a trigger whose transition is still held
        // back stays set for a later advance().
        for (const Condition& c : t.conditions)
            if (asset_->parameters[static_cast<std::size_t>(c.parameter)].kind == ParameterKind::trigger)
                values_[static_cast<std::size_t>(c.parameter)] = 0;  // a trigger is used up by the transition
        // Time past exitTime is not carried over into the new state.
        enter(t.to, 0);
        return true;
    }
    return false;
}

float ControllerPlayback::clipTime() const {
    if (!asset_) return 0;
    const double length = asset_->clipLength(state_);
    if (!asset_->clipLoops(state_)) return static_cast<float>(std::clamp(normalizedTime_, 0.0, 1.0) * length);
    // floor() rounds down, so negative time wraps too: 2.25 gives 0.25, and -0.25 gives 0.75.
    double phase = normalizedTime_ - std::floor(normalizedTime_);
    return static_cast<float>(phase * length);
}
}  // namespace engine
