/*
 * Ties a controller file to a scene object and plays it. bind() loads the file, resets the
 * playback, applies startState and finds the children the clips move; it runs on attach, from
 * setController, and through ensureBound when the file name has changed. Setters and play() call
 * ensureBound before they touch the playback, while the const getters read only what is already
 * bound. Each frame advance() moves the playback on and then poses the children.
 */
#include "engine/anim/animation_controller.hpp"

#include <atomic>

#include "engine/anim/animation_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {
// currentStateName() returns a reference, so the empty answer needs a string that outlives the
// call.
const std::string noState;
// Bindings are numbered across every controller, so that a slot kept for one controller and
// used with another is looked up again.
std::atomic<std::uint32_t> lastBinding{0};
}

ControllerLibrary* AnimationController::library() const {
    auto* system = engine().system<AnimationSystem>();
    return system ? &system->library() : nullptr;
}

void AnimationController::onAttach() {
    bind();
}

void AnimationController::onDetach() {
    // A fresh number makes every slot kept from the old binding look its parameter up again.
    binding_ = ++lastBinding;
    pose_.clear();
    playback_ = {};
    asset_.reset();
    bound_ = false;
}

void AnimationController::setController(AnimationRef ref) {
    controller = std::move(ref);
    // A live controller binds even when the name is the same, so its state and parameters start
    // over; otherwise only the name is kept until onAttach() binds.
    if (live()) bind();
}

// Fields may be written in code after the component joined the scene: bind again when the
// file named differs from the one bound.
bool AnimationController::ensureBound() {
    if (live() && (!bound_ || boundName_ != controller.name)) bind();
    return asset_ != nullptr;
}

void AnimationController::bind() {
    // Set before anything can fail: with boundName_ it keeps ensureBound() from reading a broken
    // or missing file again every frame. Only another name, or an explicit bind, tries once more.
    bound_ = true;
    binding_ = ++lastBinding;
    boundName_ = controller.name;
    asset_.reset();
    playback_ = {};
    pose_.clear();
    if (controller.empty()) return;
    ControllerLibrary* lib = library();
    if (!lib) {
        logError("'{}' has an animation controller but the animation service is not installed",
                 object().name());
        return;
    }
    asset_ = lib->get(engine().assets(), controller.name);
    if (!asset_) return;
    playback_.reset(*asset_);
    // An unknown start state costs a warning, and the controller goes on from where reset() put
    // it.
    if (!startState.empty() && !playback_.play(startState)) warnUnknown("state", startState);
    std::vector<std::string> missing;
    pose_.bind(object(), *asset_, missing);
    // The key joins file, object name and path, so many copies of one template warn once about the
    // same missing child.
    for (const std::string& path : missing)
        if (lib->firstTime(controller.name + " path " + object().name() + "/" + path))
            logWarn("animation '{}': '{}' has no child '{}'; its tracks do nothing", controller.name,
                    object().name(), path);
}

void AnimationController::warnUnknown(const char* kind, std::string_view name) const {
    ControllerLibrary* lib = library();
    if (lib && lib->firstTime(controller.name + " " + kind + " " + std::string(name)))
        logWarn("animation '{}' has no {} '{}'", controller.name, kind, name);
}

void AnimationController::setBool(std::string_view name, bool value) {
    if (ensureBound() && !playback_.setBool(name, value)) warnUnknown("bool parameter", name);
}

bool AnimationController::getBool(std::string_view name) const {
    if (asset_ && asset_->parameterIndex(name) < 0) warnUnknown("bool parameter", name);
    return playback_.asset() && playback_.getBool(name);
}

// A new slot has binding 0 and bind() numbers from 1, so its first use on a bound controller
// searches by name. A failed search is kept too: index -1 stays until the next binding.
int AnimationController::boolIndex(std::string_view name, ParameterSlot& slot) const {
    if (slot.binding != binding_) {
        slot.binding = binding_;
        slot.index = playback_.boolIndex(name);
    }
    return slot.index;
}

void AnimationController::setBool(std::string_view name, ParameterSlot& slot, bool value) {
    if (!ensureBound()) return;
    const int i = boolIndex(name, slot);
    if (i < 0) return warnUnknown("bool parameter", name);
    playback_.setBool(i, value);
}

bool AnimationController::getBool(std::string_view name, ParameterSlot& slot) const {
    if (!playback_.asset()) return false;
    const int i = boolIndex(name, slot);
    if (i < 0) {
        // A parameter that exists but is not a bool reads as false without a warning; only a name
        // the file lacks is reported.
        if (asset_->parameterIndex(name) < 0) warnUnknown("bool parameter", name);
        return false;
    }
    return playback_.getBool(i);
}

void AnimationController::setTrigger(const std::string& name) {
    if (ensureBound() && !playback_.setTrigger(name)) warnUnknown("trigger", name);
}

void AnimationController::resetTrigger(const std::string& name) {
    if (ensureBound() && !playback_.resetTrigger(name)) warnUnknown("trigger", name);
}

bool AnimationController::hasParameter(std::string_view name) const {
    return asset_ && asset_->parameterIndex(name) >= 0;
}

void AnimationController::play(const std::string& state) {
    if (ensureBound() && !playback_.play(state)) warnUnknown("state", state);
}

const std::string& AnimationController::currentStateName() const {
    if (!asset_ || !playback_.asset()) return noState;
    return asset_->states[static_cast<std::size_t>(playback_.state())].name;
}

// True means the controller is finished for this frame, also when it has no usable file; after
// false the caller still has to run advance().
bool AnimationController::advanceBeforeAgents(float delta) {
    if (!ensureBound()) return true;  // nothing to pose
    if (pose_.movesRootOrTagged()) return false;
    advance(delta);
    return true;
}

void AnimationController::advance(float delta) {
    if (!ensureBound()) return;
    // The playback goes first because it may change state; the clip is looked up afterwards, so
    // the pose belongs to the state just entered.
    playback_.advance(delta, speed);
    const int clip = asset_->states[static_cast<std::size_t>(playback_.state())].clip;
    pose_.apply(clip, playback_.clipTime());
}
}  // namespace engine
