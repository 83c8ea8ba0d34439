#include "engine/core/worker_pool.hpp"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
constexpr int kMostWorkers = 64;
thread_local const WorkerPool* poolInside = nullptr;  // the pool whose call this thread is in
}  // namespace

// Marks this thread as inside a call of `pool` while it lives.
class WorkerPool::Inside {
public:
    explicit Inside(const WorkerPool& pool) : before_(std::exchange(poolInside, &pool)) {}
    ~Inside() { poolInside = before_; }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

private:
    const WorkerPool* before_;
};

bool WorkerPool::calledFromInside() const { return poolInside == this; }

// One call shared out: pieces numbered from 0, each taken by one thread.
struct WorkerPool::Job {
    Job(std::size_t count, TaskRef<void(std::size_t)> run) : pieces(count), piece(run) {}
    std::size_t pieces;
    TaskRef<void(std::size_t)> piece;
    std::atomic<std::size_t> next{0};
    std::mutex errorLock;
    std::exception_ptr error;

    // Takes and runs pieces until every piece is taken.
    void work() {
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
            try {
                piece(i);
            } catch (...) {
                keep(std::current_exception());
            }
        }
    }
    void keep(std::exception_ptr e) {
        std::lock_guard lock(errorLock);
        if (!error) error = std::move(e);
    }
};

WorkerPool::WorkerPool(int workers) { resize(workers); }

WorkerPool::~WorkerPool() { resize(0); }

int WorkerPool::defaultWorkers() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, 4);
}

void WorkerPool::resize(int workers) {
    workers = std::clamp(workers, 0, kMostWorkers);
    if (!threads_.empty()) {
        {
            std::lock_guard lock(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
        threads_.clear();
        stopping_ = false;
    }
    threads_.reserve(static_cast<std::size_t>(workers));
    // A worker that starts late must still see the first call made after this as new.
    const std::uint32_t seen = round_;
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this, i, seen] { workerLoop(i, seen); });
}

void WorkerPool::workerLoop(int index, std::uint32_t seen) {
    std::unique_lock lock(lock_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
        if (stopping_) return;
        seen = round_;
        // A worker that wakes after the caller took every piece itself stays out of the call,
        // so the caller never waits for a worker to wake.
        if (index >= invited_ || !open_) continue;
        ++busy_;
        Job* job = job_;
        lock.unlock();
        {
            const Inside inside(*this);
            job->work();
        }
        lock.lock();
        if (--busy_ == 0) done_.notify_one();
    }
}

void WorkerPool::invite(Job& job, int invited) {
    if (invited <= 0) return;
    {
        std::lock_guard lock(lock_);
        job_ = &job;
        invited_ = invited;
        open_ = true;
        ++round_;
    }
    wake_.notify_all();
}

std::exception_ptr WorkerPool::helpAndWait(Job& job) {
    job.work();
    std::unique_lock lock(lock_);
    open_ = false;  // every piece is taken: only the workers inside still count
    done_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
    return job.error;
}

bool WorkerPool::runBeside(TaskRef<void()> here, TaskRef<void()> beside) {
    if (calledFromInside()) {  // both here, in order; here's exception first, as below
        std::exception_ptr first;
        try {
            here();
        } catch (...) {
            first = std::current_exception();
        }
        beside();
        if (first) std::rethrow_exception(first);
        return false;
    }
    const Inside inside(*this);
    const std::thread::id caller = std::this_thread::get_id();
    bool onWorker = false;
    auto piece = [&](std::size_t) {
        onWorker = std::this_thread::get_id() != caller;
        beside();
    };
    Job job(1, piece);
    invite(job, threads_.empty() ? 0 : 1);
    std::exception_ptr first;
    try {
        here();
    } catch (...) {
        first = std::current_exception();
    }
    // Takes `beside` itself when no worker has yet (always, with no workers).
    const std::exception_ptr second = helpAndWait(job);
    if (first) std::rethrow_exception(first);
    if (second) std::rethrow_exception(second);
    return onWorker;
}

void WorkerPool::forEachSlice(std::size_t count, std::size_t least,
                              TaskRef<void(std::size_t, std::size_t)> slice) {
    if (count == 0) return;
    if (calledFromInside()) return slice(0, count);
    const Inside inside(*this);
    const std::size_t threads = threads_.size() + 1;
    // A few slices a thread, so that one slow slice does not hold the others up.
    const std::size_t pieces = std::clamp<std::size_t>(count / std::max<std::size_t>(least, 1), 1, threads * 4);
    auto piece = [&](std::size_t i) { slice(i * count / pieces, (i + 1) * count / pieces); };
    Job job(pieces, piece);
    invite(job, static_cast<int>(std::min(threads_.size(), pieces - 1)));
    if (const std::exception_ptr error = helpAndWait(job)) std::rethrow_exception(error);
}
}  // namespace engine
