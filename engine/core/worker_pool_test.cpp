#include "engine/core/worker_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace engine {
namespace {
struct SliceCase {
    int workers;
    std::size_t count;
    std::size_t least;
};

void PrintTo(const SliceCase& c, std::ostream* out) {
    *out << c.workers << " workers, " << c.count << " items, slices of " << c.least << " at least";
}

class Slices : public ::testing::TestWithParam<SliceCase> {};

// Every item is visited exactly once, in slices that follow one another, whatever the number of
// workers against the number of items (none, one, fewer items than threads, many).
TEST_P(Slices, CoverEveryItemOnce) {
    const SliceCase& c = GetParam();
    WorkerPool pool(c.workers);
    std::vector<std::atomic<int>> visits(c.count);
    std::atomic<int> calls{0};
    std::atomic<bool> emptyOrBackwards{false};
    auto slice = [&](std::size_t begin, std::size_t end) {
        ++calls;
        if (begin >= end || end > c.count) emptyOrBackwards = true;
        for (std::size_t i = begin; i < end && i < c.count; ++i) ++visits[i];
    };
    pool.forEachSlice(c.count, c.least, slice);
    for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(visits[i].load(), 1) << "item " << i;
    EXPECT_FALSE(emptyOrBackwards.load());
    if (c.count == 0) {
        EXPECT_EQ(calls.load(), 0);
    }
    if (c.count > 0 && c.count < c.least) {
        EXPECT_EQ(calls.load(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(WorkerPool, Slices,
                         ::testing::Values(SliceCase{0, 0, 1}, SliceCase{3, 0, 1}, SliceCase{0, 1, 1},
                                           SliceCase{3, 1, 1}, SliceCase{4, 3, 1}, SliceCase{2, 5, 8},
                                           SliceCase{0, 1000, 16}, SliceCase{3, 1000, 16},
                                           SliceCase{3, 1001, 0}));

TEST(WorkerPool, WithoutWorkersRunsBesideAfterHereOnTheCallingThread) {
    WorkerPool pool(0);
    std::vector<int> order;
    std::thread::id besideOn;
    auto here = [&] { order.push_back(1); };
    auto beside = [&] {
        order.push_back(2);
        besideOn = std::this_thread::get_id();
    };
    EXPECT_FALSE(pool.runBeside(here, beside));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(besideOn, std::this_thread::get_id());
}

// `here` waits for `beside` to have started: only work run at the same time gets through (the
// wait is bounded, so that a pool that ran them one after the other fails instead of hanging).
TEST(WorkerPool, RunsBesideOnAWorkerAtTheSameTime) {
    WorkerPool pool(2);
    std::atomic<bool> besideStarted{false}, hereSawIt{false};
    auto here = [&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!besideStarted && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        hereSawIt = besideStarted.load();
    };
    auto beside = [&] { besideStarted = true; };
    EXPECT_TRUE(pool.runBeside(here, beside));
    EXPECT_TRUE(hereSawIt.load());
}

// Many calls in a row: a worker that missed a wake-up, or one still inside the call before,
// shows as a lost or doubled piece of work, or as a hang.
TEST(WorkerPool, ManyCallsInARowEachRunEveryPieceOnce) {
    WorkerPool pool(3);
    long beside = 0, here = 0;
    std::atomic<long> items{0};
    auto addHere = [&] { ++here; };
    auto addBeside = [&] { ++beside; };
    auto slice = [&](std::size_t begin, std::size_t end) { items += static_cast<long>(end - begin); };
    for (int i = 0; i < 3000; ++i) {
        pool.runBeside(addHere, addBeside);
        pool.forEachSlice(static_cast<std::size_t>(i % 7), 1, slice);
    }
    EXPECT_EQ(here, 3000);
    EXPECT_EQ(beside, 3000);
    long expected = 0;
    for (int i = 0; i < 3000; ++i) expected += i % 7;
    EXPECT_EQ(items.load(), expected);
}

struct ThrowCase {
    const char* name;
    int workers;
    bool hereThrows;
    bool besideThrows;
    const char* expected;
};

void PrintTo(const ThrowCase& c, std::ostream* out) { *out << c.name; }

class Throwing : public ::testing::TestWithParam<ThrowCase> {};

// An exception reaches the caller only once both pieces have run to their end, so no worker is
// left inside work whose caller has gone; with both throwing, here's is the one passed on.
TEST_P(Throwing, ReachesTheCallerAfterBothRan) {
    const ThrowCase& c = GetParam();
    WorkerPool pool(c.workers);
    std::atomic<bool> hereRan{false}, besideRan{false};
    auto here = [&] {
        hereRan = true;
        if (c.hereThrows) throw std::runtime_error("here");
    };
    auto beside = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        besideRan = true;
        if (c.besideThrows) throw std::runtime_error("beside");
    };
    try {
        pool.runBeside(here, beside);
        ADD_FAILURE() << "nothing was thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), c.expected);
    }
    EXPECT_TRUE(hereRan.load());
    EXPECT_TRUE(besideRan.load());
    // The pool works on afterwards.
    std::atomic<int> after{0};
    auto count = [&] { ++after; };
    pool.runBeside(count, count);
    EXPECT_EQ(after.load(), 2);
}

INSTANTIATE_TEST_SUITE_P(WorkerPool, Throwing,
                         ::testing::Values(ThrowCase{"HereNoWorkers", 0, true, false, "here"},
                                           ThrowCase{"BesideNoWorkers", 0, false, true, "beside"},
                                           ThrowCase{"Here", 2, true, false, "here"},
                                           ThrowCase{"Beside", 2, false, true, "beside"},
                                           ThrowCase{"Both", 2, true, true, "here"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorkerPool, ASliceThatThrowsLeavesTheOthersDone) {
    WorkerPool pool(3);
    std::vector<std::atomic<int>> visits(400);
    auto slice = [&](std::size_t begin, std::size_t end) {
        if (begin == 0) throw std::logic_error("first slice");
        for (std::size_t i = begin; i < end; ++i) ++visits[i];
    };
    EXPECT_THROW(pool.forEachSlice(visits.size(), 10, slice), std::logic_error);
    EXPECT_EQ(visits[0].load(), 0);
    EXPECT_EQ(visits.back().load(), 1);
    int done = 0;
    for (const auto& v : visits) done += v.load();
    EXPECT_GT(done, 300);  // every slice but the first (at most a quarter of the items)
}

// Ends the test run with a message when the test has not finished in time: a call that waits for
// itself would otherwise hang the whole suite.
class HangGuard {
public:
    explicit HangGuard(std::chrono::seconds limit)
        : watch_([this, limit] {
              std::unique_lock lock(lock_);
              if (!done_cv_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "a call of the pool never returned\n");
                  std::abort();
              }
          }) {}
    ~HangGuard() {
        {
            std::lock_guard lock(lock_);
            done_ = true;
        }
        done_cv_.notify_one();
        watch_.join();
    }

private:
    std::mutex lock_;
    std::condition_variable done_cv_;
    bool done_ = false;
    std::thread watch_;
};

// A call made from inside a call of the same pool, by the worker running `beside` or by the
// caller inside `here`, runs at once on the thread that makes it, instead of waiting for itself
// (the worker inside the outer call counted as busy, so the inner call never ended).
TEST(WorkerPool, ACallFromInsideACallRunsOnTheThreadThatMakesIt) {
    WorkerPool pool(2);
    const HangGuard guard(std::chrono::seconds(20));
    std::atomic<bool> besideStarted{false};
    std::atomic<long> fromWorker{0}, fromCaller{0};
    auto onWorker = [&](std::size_t begin, std::size_t end) { fromWorker += static_cast<long>(end - begin); };
    auto onCaller = [&](std::size_t begin, std::size_t end) { fromCaller += static_cast<long>(end - begin); };
    auto here = [&] {
        while (!besideStarted) std::this_thread::yield();
        pool.forEachSlice(100, 10, onCaller);
    };
    auto beside = [&] {
        besideStarted = true;
        pool.forEachSlice(100, 10, onWorker);
    };
    EXPECT_TRUE(pool.runBeside(here, beside));
    EXPECT_EQ(fromWorker.load(), 100);
    EXPECT_EQ(fromCaller.load(), 100);

    std::atomic<int> halves{0};
    auto half = [&] { ++halves; };
    auto slice = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) EXPECT_FALSE(pool.runBeside(half, half));
    };
    pool.forEachSlice(8, 1, slice);
    EXPECT_EQ(halves.load(), 16);
}

TEST(WorkerPool, WorksOnAfterItsWorkersAreChanged) {
    WorkerPool pool(2);
    for (const int workers : {0, 3, 1, 0, 2}) {
        pool.resize(workers);
        EXPECT_EQ(pool.workers(), workers);
        std::atomic<long> items{0};
        auto slice = [&](std::size_t begin, std::size_t end) { items += static_cast<long>(end - begin); };
        pool.forEachSlice(100, 1, slice);
        EXPECT_EQ(items.load(), 100) << workers << " workers";
    }
}
}  // namespace
}  // namespace engine
