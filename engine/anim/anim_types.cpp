/*
 * Makes the animation controller known to a registry by name, with its fields and operations, and
 * gives an engine the system that holds the controller library.
 */
#include "engine/anim/anim_types.hpp"

#include "engine/anim/animation_controller.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/core/engine.hpp"

namespace engine {
void registerAnimTypes(Registry& registry) {
    // Template files use these field names as keys ("controller", "startState"), so renaming one
    // here breaks them.
    registry.add<AnimationController>("AnimationController")
        .field("controller", &AnimationController::controller)
        .field("speed", &AnimationController::speed)
        .field("startState", &AnimationController::startState)
        .op("setTrigger", &AnimationController::setTrigger)
        .op("resetTrigger", &AnimationController::resetTrigger)
        .op("play", &AnimationController::play);
}

void installAnim(Engine& engine) {
    if (!engine.system<AnimationSystem>()) engine.addSystem<AnimationSystem>();
}
}  // namespace engine
