#pragma once
// The engine's worker threads: work of one frame that touches nothing of each other's runs on
// them while the game thread does its own share, and the game thread waits until all of it is
// done. Between frames the workers sleep. With no workers, everything runs on the calling
// thread, in the order a call names it; so does a call made from inside a call of the same pool
// (by its caller or by a worker), which could otherwise wait for itself.
//
// Standard library threads, a mutex and condition variables: the frame hands out a few large
// pieces of work, so a task scheduler's stealing and its threads' spinning would buy nothing.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {
// A callable borrowed for one call (no allocation, no copy): it must outlive the call.
template <class Signature>
class TaskRef;

template <class R, class... Args>
class TaskRef<R(Args...)> {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, TaskRef> && std::is_invocable_r_v<R, F&, Args...>)
    TaskRef(F& f) : target_(&f), call_([](void* t, Args... a) -> R { return (*static_cast<F*>(t))(a...); }) {}
    R operator()(Args... a) const { return call_(target_, a...); }

private:
    void* target_;
    R (*call_)(void*, Args...);
};

class WorkerPool {
public:
    explicit WorkerPool(int workers = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The machine's cores less the game thread's, at most 4 (the frame has little more to share).
    static int defaultWorkers();

    int workers() const { return static_cast<int>(threads_.size()); }
    // Stops the workers there are and starts `workers` new ones (not while a call is running).
    void resize(int workers);

    // Runs `beside` on a worker while the calling thread runs `here`; returns once both are done.
    // With no workers: here, then beside, on the calling thread. Returns whether `beside` ran on
    // a worker. An exception thrown by either is thrown here once both are done (here's first).
    bool runBeside(TaskRef<void()> here, TaskRef<void()> beside);

    // Calls `slice(begin, end)` for consecutive slices of [0, count), each of at least `least`
    // items, spread over the workers and the calling thread; returns once every slice is done.
    // The first exception thrown by a slice is thrown here, after the others are done.
    void forEachSlice(std::size_t count, std::size_t least, TaskRef<void(std::size_t, std::size_t)> slice);

private:
    struct Job;
    class Inside;
    // Whether this thread is inside a call of this pool (as its caller or as a worker).
    bool calledFromInside() const;
    void workerLoop(int index, std::uint32_t seen);
    // Wakes the first `invited` workers to take pieces of `job` (none: nobody is woken).
    void invite(Job& job, int invited);
    // Takes pieces of `job` until none is left, waits for the workers still inside it (not for
    // those yet to wake); the first exception a piece threw, if any.
    std::exception_ptr helpAndWait(Job& job);

    std::vector<std::thread> threads_;
    std::mutex lock_;                  // guards what follows
    std::condition_variable wake_;     // a new call, or the stop
    std::condition_variable done_;     // the last invited worker is done
    Job* job_ = nullptr;               // the call being shared out
    std::uint32_t round_ = 0;          // calls shared out so far: a new one wakes the workers
    int invited_ = 0;                  // the first this many workers may take part in the call
    bool open_ = false;                // pieces of the call may still be untaken
    int busy_ = 0;                     // workers inside the call
    bool stopping_ = false;
};
}  // namespace engine
