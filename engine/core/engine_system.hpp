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

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void runPhase(FramePhase /*phase*/, Engine& /*engine*/) {}
    // After a scene's objects are in and before their creation moments (the walk mesh bakes here).
    virtual void sceneLoaded(Engine& /*engine*/, const nlohmann::json& /*settings*/) {}
    virtual void sceneUnloading(Engine& /*engine*/) {}
};
}  // namespace engine
