#pragma once
// Where one frame's time went, for benchmarks and profiling tools: each step of the frame, and
// each service's share of the phases it takes part in. The engine fills it only when one is
// attached, so a frame without a profile reads no clock. Time is the main thread's own CPU time:
// on a machine shared with other programs, the turns the thread waits for are not its frame's.
// Work done on the engine's worker threads is kept apart (their CPU time), and so is the frame's
// wall time, which is what the game thread waited for it besides.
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

// The calling thread's CPU time, as a clock of the standard library's kind.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadClock>;
    static constexpr bool is_steady = true;
    static time_point now() noexcept;
};

struct FrameProfile {
    using Clock = ThreadClock;

    struct ServiceTime {
        const EngineSystem* service = nullptr;
        double seconds = 0;        // on the game thread
        double workerSeconds = 0;  // on a worker thread, at the same time as the game thread's
    };

    // Seconds of the last frame in each stage.
    std::array<double, static_cast<std::size_t>(FrameStage::count)> stages{};
    // Seconds of the last frame in each service, in the engine's order of services.
    std::vector<ServiceTime> services;
    // The whole frame's wall time (a steady clock), waits for the workers included.
    double wall = 0;

    double stage(FrameStage s) const { return stages[static_cast<std::size_t>(s)]; }
    // The service's seconds in the last frame (0 for one that did not run).
    double service(const EngineSystem* s) const;
    // The service's seconds on worker threads in the last frame.
    double serviceOnWorkers(const EngineSystem* s) const;
    // Everything the workers did in the last frame.
    double onWorkers() const;
    // Everything the frame's stages took.
    double total() const;
    void clear();
    void addService(std::size_t index, const EngineSystem* s, double seconds);
    void addWorkerService(std::size_t index, const EngineSystem* s, double seconds);
};
}  // namespace engine
