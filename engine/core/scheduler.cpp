/*
 * Drives coroutine routines and delayed operation calls against the game clock. A routine runs
 * inside start up to its first wait, then schedule records what it waits for, and resumeDue or
 * resumeEndOfFrame carries it on once that wait is over. Stopping, finishing and failing just set
 * a cancelled flag. sweep does the destroying and erasing, and holds off while running_ is above
 * zero, so indices into tasks_ and calls_ stay good while routines and operations call back in
 * here.
 */
#include "engine/core/scheduler.hpp"

#include <algorithm>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"

namespace engine {
Scheduler::~Scheduler() {
    // Task holds a plain coroutine handle that frees nothing by itself, so routines still waiting
    // are destroyed by hand.
    for (Task& t : tasks_)
        if (t.root) t.root.destroy();
}

// Returns 0 for an invalid routine; real ids begin at 1. The routine may already have finished
// when its id comes back, and stop then finds nothing to match.
Scheduler::RoutineId Scheduler::start(Behaviour& owner, Routine routine) {
    if (!routine.valid()) return 0;
    Task task{nextId_++, &owner, owner.objectRef(), routine.release(), WaitKind::none, 0, 0, false};
    tasks_.push_back(task);
    resumeTask(tasks_.size() - 1);
    sweep();
    // Read from the local copy, since sweep may have erased the stored task.
    return task.id;
}

// Turns the wait left in the root's promise into a wake time or frame stamp. At game time 10, a
// wait of 2.5 game seconds gives wakeAt 12.5, and the first resumeDue at or past that time resumes
// it.
void Scheduler::schedule(Task& task) {
    auto& p = task.root.promise();
    task.kind = p.wait.kind;
    task.frame = time_.frame;
    switch (task.kind) {
        case WaitKind::gameSeconds: task.wakeAt = time_.time + p.wait.seconds; break;
        case WaitKind::realSeconds: task.wakeAt = time_.unscaledTime + p.wait.seconds; break;
        default: task.wakeAt = 0; break;
    }
}

void Scheduler::resumeTask(std::size_t index) {
    Routine::Handle root = tasks_[index].root;
    auto& p = root.promise();
    // With a leaf set, that inner coroutine continues in place of the root. Leaf and wait are
    // cleared first, so what the promise holds afterwards comes from this run.
    std::coroutine_handle<> leaf = p.leaf ? p.leaf : std::coroutine_handle<>(root);
    p.leaf = {};
    p.wait = {};
    // Keeps a stop made by the routine itself from destroying the coroutine frame that is still
    // executing.
    ++running_;
    leaf.resume();
    --running_;
    Task& task = tasks_[index];  // the vector may have grown while the routine ran
    if (p.error) {
        // An exception_ptr can be read only by rethrowing it. The error ends here as a log line,
        // so one failing routine does not break the pass over the others.
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            logError("a timed routine stopped with an error: {}", e.what());
        } catch (...) {
            logError("a timed routine stopped with an unknown error");
        }
        task.cancelled = true;
        return;
    }
    if (root.done()) {
        task.cancelled = true;
        return;
    }
    schedule(task);
}

void Scheduler::resumeDue() {
    ++running_;  // hooks run from here may stop routines; removal waits for the sweep below
    const std::size_t n = tasks_.size();  // routines started in this pass wait for the next one
    for (std::size_t i = 0; i < n; ++i) {
        const Task& t = tasks_[i];
        if (t.cancelled || !t.ownerObject) continue;
        bool due = false;
        switch (t.kind) {
            case WaitKind::gameSeconds: due = time_.time >= t.wakeAt; break;
            case WaitKind::realSeconds: due = time_.unscaledTime >= t.wakeAt; break;
            // A wait made in frame 7 is due from frame 8 on, even if another pass runs within
            // frame 7.
            case WaitKind::nextFrame: due = time_.frame > t.frame; break;
            default: break;
        }
        // The reference t must not be used after this, as the vector may have grown.
        if (due) resumeTask(i);
    }
    // Timed calls, as many times as their period fits into the time that passed.
    const std::size_t m = calls_.size();
    for (std::size_t i = 0; i < m; ++i) {
        // Catches up on missed periods: with due 1.0, period 0.5 and time 2.1, the operation runs
        // for 1.0, 1.5 and 2.0, leaving due at 2.5.
        while (!calls_[i].cancelled && calls_[i].due <= time_.time) {
            Call& c = calls_[i];
            // The object reference is tested before the raw owner pointer is followed.
            if (!c.ownerObject || c.owner->removed()) {
                c.cancelled = true;
                break;
            }
            // Copied out, and the call advanced or cancelled, before the operation runs: it may
            // add calls and move the vector, which would leave c dangling.
            const OperationInfo* op = c.operation;
            Behaviour* owner = c.owner;
            if (c.period > 0) c.due += c.period;
            else c.cancelled = true;
            op->call(*owner, Literal{});
        }
    }
    --running_;
    sweep();
}

void Scheduler::resumeEndOfFrame() {
    ++running_;
    const std::size_t n = tasks_.size();  // a wait made during this pass is for the next frame's end
    for (std::size_t i = 0; i < n; ++i) {
        const Task& t = tasks_[i];
        if (!t.cancelled && t.ownerObject && t.kind == WaitKind::endOfFrame && t.frame <= time_.frame)
            resumeTask(i);
    }
    --running_;
    sweep();
}

// A routine that stops itself still runs on to its next wait or its end; the flag stays set and a
// later sweep removes it.
void Scheduler::stop(RoutineId id) {
    for (Task& t : tasks_)
        if (t.id == id) t.cancelled = true;
    sweep();
}

// Routines are cancelled in any case, but timed calls only when the owner has been removed.
void Scheduler::stopOwnedBy(const Behaviour& owner) {
    for (Task& t : tasks_)
        if (t.owner == &owner) t.cancelled = true;
    for (Call& c : calls_)
        if (c.owner == &owner && owner.removed()) c.cancelled = true;
    sweep();
}

std::size_t Scheduler::runningCount(const Behaviour& owner) const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [&](const Task& t) { return t.owner == &owner && !t.cancelled; }));
}

bool Scheduler::callLater(Behaviour& owner, std::string_view operation, float delay, float period) {
    const OperationInfo* op = owner.typeInfo().operation(operation);
    if (!op || op->arg != ArgKind::none) {
        logError("{} has no operation '{}' without arguments to call later", owner.typeInfo().name, operation);
        return false;
    }
    // A negative delay counts as 0, so the call is due at the next resumeDue.
    calls_.push_back({&owner, owner.objectRef(), op, time_.time + std::max(0.0f, delay), period, false});
    return true;
}

// An empty operation name matches every call of the owner. Entries are just flagged here;
// resumeDue and isCallPending pass over them until a sweep erases them.
void Scheduler::cancelCalls(const Behaviour& owner, std::string_view operation) {
    for (Call& c : calls_)
        if (c.owner == &owner && (operation.empty() || c.operation->name == operation)) c.cancelled = true;
}

bool Scheduler::isCallPending(const Behaviour& owner, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.owner == &owner && !c.cancelled && (operation.empty() || c.operation->name == operation);
    });
}

void Scheduler::sweep() {
    if (running_ > 0) return;
    // The coroutine is destroyed before its entry is erased, because erasing drops the last handle
    // to it.
    for (Task& t : tasks_)
        if (t.cancelled && t.root) {
            t.root.destroy();
            t.root = {};
        }
    std::erase_if(tasks_, [](const Task& t) { return t.cancelled; });
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}
}  // namespace engine
