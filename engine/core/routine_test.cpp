/*
 * Checks when routines and timed calls wake, stand still and stop, in a world stepped in frames of
 * 0.1 s. A test puts a Waiter on a new object, starts its work, steps the world and compares what
 * the Waiter recorded. The log shows the order in which routines got past their waits, and the
 * counters show how often named operations ran.
 */
#include <gtest/gtest.h>

#include "engine/testing/probe.hpp"
#include "engine/testing/test_world.hpp"

namespace engine {
using testing::Probe;
using testing::TestWorld;

namespace {
class Waiter : public Behaviour {
public:
    std::vector<std::string> log;
    double wokeAt = -1;
    int income = 0;
    void addGold() { ++income; }

    Routine waitTwoSeconds() {
        log.push_back("start");
        co_await seconds(2.0f);
        wokeAt = engine().time().time;
        log.push_back("woke");
    }
    Routine frames() {
        log.push_back("f0");
        co_await nextFrame();
        log.push_back("f1");
        co_await endOfFrame();
        log.push_back("end");
    }
    Routine inner() {
        co_await seconds(1.0f);
        log.push_back("inner");
    }
    // The awaited Routine is a temporary kept in this coroutine's frame, so destroying the outer
    // routine destroys the inner one too. The inner wait is recorded on the outer promise, its
    // root.
    Routine outer() {
        co_await inner();
        log.push_back("outer");
    }
    static inline int spins = 0;  // outlives the behaviour, to see whether its routine still runs
    static inline int calls = 0;
    void countCall() { ++calls; }
    // Never finishes by itself, so it ends only when its coroutine is destroyed from outside.
    Routine forever() {
        for (;;) {
            co_await nextFrame();
            log.push_back("spin");
            ++spins;
        }
    }
};

void registerAll(Registry& r) {
    testing::registerProbe(r);
    // Timed calls name their operation by string, so both must be registered here to be found.
    r.add<Waiter>("Waiter").op("addGold", &Waiter::addGold).op("countCall", &Waiter::countCall);
}
}  // namespace

class Routines : public ::testing::Test {
protected:
    TestWorld world{registerAll, {.assetsDir = {}, .frameTime = 0.1f}};
    Waiter& make() { return world.objects().create("w").add<Waiter>(); }
};

TEST_F(Routines, ARoutineRunsToItsFirstWaitAtOnceAndWakesAfterTwoSecondsOfGameTime) {
    Waiter& w = make();
    w.startRoutine(w.waitTwoSeconds());
    EXPECT_EQ(w.log, (std::vector<std::string>{"start"}));
    // 1.9 s falls short of the two-second wait and the next 0.2 s carries the clock past it. The
    // check on wokeAt then shows that the routine woke at 2.0 and not at the end of the stepping.
    world.stepSeconds(1.9f);
    EXPECT_EQ(w.log.size(), 1u);
    world.stepSeconds(0.2f);
    EXPECT_EQ(w.log.back(), "woke");
    EXPECT_NEAR(w.wokeAt, 2.0, 1e-6);
}

TEST_F(Routines, WaitsAndRepeatingCallsStandStillAtTimeScaleZero) {
    Waiter& w = make();
    w.startRoutine(w.waitTwoSeconds());
    w.callRepeating("addGold", 1.0f, 5.0f);
    world.engine().setTimeScale(0);
    world.stepSeconds(30);
    EXPECT_EQ(w.log.size(), 1u) << "the 2 s wait stood still";
    EXPECT_EQ(w.income, 0) << "the repeating call stood still";
    world.engine().setTimeScale(1);
    world.stepSeconds(1.05f);
    EXPECT_EQ(w.income, 1) << "first call after the delay";
    world.stepSeconds(1.0f);
    EXPECT_EQ(w.log.back(), "woke");
    // Game time goes from about 2.05 to 7.05. Calls are due at 1, 6 and 11, so exactly one more
    // falls in this stretch.
    world.stepSeconds(5.0f);
    EXPECT_EQ(w.income, 2) << "then every period";
}

TEST_F(Routines, FrameAndEndOfFrameWaits) {
    Waiter& w = make();
    w.startRoutine(w.frames());
    EXPECT_EQ(w.log, (std::vector<std::string>{"f0"}));
    world.step();
    EXPECT_EQ(w.log, (std::vector<std::string>{"f0", "f1", "end"})) << "next frame, then the end of that frame";
}

TEST_F(Routines, NestedRoutinesFinishBeforeTheirCaller) {
    Waiter& w = make();
    w.startRoutine(w.outer());
    // When inner() ends, its final suspend resumes outer() directly, so both entries appear after
    // the single one-second wait.
    world.stepSeconds(1.05f);
    EXPECT_EQ(w.log, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(Routines, ARemovedBehavioursRoutinesAndCallsStop) {
    Waiter& w = make();
    // Statics keep their values between tests, so they are cleared before counting.
    Waiter::spins = 0;
    Waiter::calls = 0;
    w.startRoutine(w.forever());
    w.callRepeating("countCall", 0.0f, 0.1f);
    // Starting the routine only reached its first wait, so three steps give three spins.
    world.step(3);
    EXPECT_EQ(Waiter::spins, 3);
    const int callsBefore = Waiter::calls;
    EXPECT_GE(callsBefore, 3);
    // Only the routine is counted, though a repeating call is pending as well.
    EXPECT_EQ(world.engine().scheduler().runningCount(w), 1u);
    world.objects().removeNow(w.object());
    world.step(5);
    EXPECT_EQ(Waiter::spins, 3) << "the routine stopped with its behaviour";
    EXPECT_EQ(Waiter::calls, callsBefore) << "the repeating call stopped with its behaviour";
}

TEST_F(Routines, DeactivationStopsRoutinesButNotTimedCalls) {
    Waiter& w = make();
    w.startRoutine(w.forever());
    w.callRepeating("addGold", 0.0f, 0.1f);
    world.step(2);
    w.object().setActive(false);
    // forever() logs once per turn, so the log's size serves as its spin count.
    const auto spins = w.log.size();
    const int income = w.income;
    world.step(5);
    EXPECT_EQ(w.log.size(), spins);
    EXPECT_GT(w.income, income);
}

TEST_F(Routines, CallLaterByNameFiresOnceAndUnknownNamesAreRefused) {
    Waiter& w = make();
    EXPECT_FALSE(world.engine().scheduler().callLater(w, "noSuchOperation", 1.0f));
    w.callLater("addGold", 0.5f);
    EXPECT_TRUE(w.isCallPending("addGold"));
    // Two seconds is four times the delay, so a call that wrongly repeated would push income above
    // 1.
    world.stepSeconds(2);
    EXPECT_EQ(w.income, 1);
    EXPECT_FALSE(w.isCallPending());
}
}  // namespace engine
