#include "engine/anim/animation_controller.hpp"

#include "engine/anim/animation_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {
const std::string noState;
}

ControllerLibrary* AnimationController::library() const {
    auto* system = engine().system<AnimationSystem>();
    return system ? &system->library() : nullptr;
}

void AnimationController::onAttach() {
    bind();
}

void AnimationController::onDetach() {
    pose_.clear();
    playback_ = {};
    asset_.reset();
    bound_ = false;
}

void AnimationController::setController(AnimationRef ref) {
    controller = std::move(ref);
    if (live()) bind();
}

// Fields may be written in code after the component joined the scene: bind again when the
// file named differs from the one bound.
bool AnimationController::ensureBound() {
    if (live() && (!bound_ || boundName_ != controller.name)) bind();
    return asset_ != nullptr;
}

void AnimationController::bind() {
    bound_ = true;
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
    if (!startState.empty() && !playback_.play(startState)) warnUnknown("state", startState);
    std::vector<std::string> missing;
    pose_.bind(object(), *asset_, missing);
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

void AnimationController::advance(float delta) {
    if (!ensureBound()) return;
    playback_.advance(delta, speed);
    const int clip = asset_->states[static_cast<std::size_t>(playback_.state())].clip;
    pose_.apply(clip, playback_.clipTime());
}
}  // namespace engine
