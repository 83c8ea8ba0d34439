#pragma once
// Runs the timed routines and the timed calls (once after a delay, or repeating) of behaviours.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_time.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class Behaviour;
struct OperationInfo;

class Scheduler {
public:
    using RoutineId = std::uint64_t;

    explicit Scheduler(const GameTime& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts a routine owned by a behaviour; it runs at once up to its first wait.
    RoutineId start(Behaviour& owner, Routine routine);
    void stop(RoutineId id);
    void stopOwnedBy(const Behaviour& owner);
    std::size_t runningCount(const Behaviour& owner) const;

    // Calls a named operation of the owner after `delay` seconds of game time; with a
    // period above 0, again every `period` seconds after that.
    bool callLater(Behaviour& owner, std::string_view operation, float delay, float period = 0);
    void cancelCalls(const Behaviour& owner, std::string_view operation = {});
    bool isCallPending(const Behaviour& owner, std::string_view operation = {}) const;

    // Frame steps: routines waiting seconds or a frame, and due calls (step 6); routines
    // waiting for the end of the frame (step 10).
    void resumeDue();
    void resumeEndOfFrame();

private:
    struct Task {
        RoutineId id;
        Behaviour* owner;
        ObjRef ownerObject;
        Routine::Handle root;
        WaitKind kind;
        double wakeAt;
        std::uint64_t frame;
        bool cancelled;
    };
    struct Call {
        Behaviour* owner;
        ObjRef ownerObject;
        const OperationInfo* operation;
        double due;
        float period;
        bool cancelled;
    };
    void resumeTask(std::size_t index);
    void schedule(Task& task);
    void sweep();

    const GameTime& time_;
    std::vector<Task> tasks_;
    std::vector<Call> calls_;
    RoutineId nextId_ = 1;
    int running_ = 0;  // nesting depth of resumes; nothing is destroyed while it is above 0
};
}  // namespace engine
