#pragma once
// Where one frame's time went, for benchmarks and profiling tools: each step of the frame, and
// each service's share of the phases it takes part in. The engine fills it only when one is
// attached, so a frame without a profile reads no clock.
#include <array>
#include <chrono>
#include <cstddef>
#include <vector>

namespace engine {
class EngineSystem;

enum class FrameStage {
    events,
    physics,
    firstActivations,
    ticks,
    routines,
    afterTicks,
    motion,
    interface,
    interfaceHooks,
    endOfFrame,
    removals,
    sceneLoad,
    draw,
    count
};

struct FrameProfile {
    using Clock = std::chrono::steady_clock;

    struct ServiceTime {
        const EngineSystem* service = nullptr;
        double seconds = 0;
    };

    // Seconds of the last frame in each stage.
    std::array<double, static_cast<std::size_t>(FrameStage::count)> stages{};
    // Seconds of the last frame in each service, in the engine's order of services.
    std::vector<ServiceTime> services;

    double stage(FrameStage s) const { return stages[static_cast<std::size_t>(s)]; }
    // The service's seconds in the last frame (0 for one that did not run).
    double service(const EngineSystem* s) const;
    // Everything the frame's stages took.
    double total() const;
    void clear();
    void addService(std::size_t index, const EngineSystem* s, double seconds);
};
}  // namespace engine
