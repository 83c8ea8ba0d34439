#pragma once
// An engine service that takes part in the frame (physics, path agents, widgets, drawing ...).
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Engine;

enum class FramePhase {
    events,     // 2: room-service, ad-service and pointer events
    physics,    // 3: fixed physics steps for the game time that passed
    afterTicks, // 5: once every behaviour has ticked (work the ticks asked for, done in one go)
    motion,     // 8: path agents, animation controllers, particle effects
    interface,  // 9: the interface pass
    draw        // 11: drawing
};

// The motion phase runs in three steps, so that work touching nothing of each other's runs at
// the same time when the engine has workers:
//  1. prepareMotion, every service in turn on the game thread;
//  2. at the same time: every service's motionOwnWork in turn on the game thread, which touches
//     nothing but the service's own memory (no scene object, no other service), and every
//     service's motionObjectWork in turn on a worker, which may touch scene objects (or on the
//     game thread after the own work, when the worker has not begun by then);
//  3. runPhase(FramePhase::motion), every service in turn on the game thread, which does what
//     its object work left, and all of it when there was none: with no workers motionObjectWork
//     is not called, and the phase runs as in one go.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void runPhase(FramePhase /*phase*/, Engine& /*engine*/) {}
    virtual void prepareMotion(Engine& /*engine*/) {}
    virtual void motionOwnWork(Engine& /*engine*/) {}
    virtual void motionObjectWork(Engine& /*engine*/) {}
    // After a scene's objects are in and before their creation moments (the walk mesh bakes here).
    virtual void sceneLoaded(Engine& /*engine*/, const nlohmann::json& /*settings*/) {}
    virtual void sceneUnloading(Engine& /*engine*/) {}
};
}  // namespace engine
