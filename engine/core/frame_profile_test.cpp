#include "engine/core/frame_profile.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/testing/test_world.hpp"

namespace {
using namespace std::chrono_literals;
using engine::FrameProfile;
using engine::FrameStage;

// Works the thread for `cpu` of its own time.
void work(std::chrono::nanoseconds cpu) {
    const auto until = engine::ThreadClock::now() + cpu;
    while (engine::ThreadClock::now() < until) {
    }
}

// Busy for a known while in its tick, so the frame's time is known to sit in the ticks.
class Busy : public engine::Behaviour {
public:
    void tick() override { work(20ms); }
};

class BusyService : public engine::EngineSystem {
public:
    void runPhase(engine::FramePhase phase, engine::Engine&) override {
        if (phase == engine::FramePhase::motion) work(2ms);
        if (phase == engine::FramePhase::draw) std::this_thread::sleep_for(30ms);  // waiting is no work
    }
};

TEST(FrameProfile, PutsTheFramesTimeWhereItWasSpent) {
    engine::testing::TestWorld world([](engine::Registry& r) { r.add<Busy>("Busy"); });
    const auto& service = world.engine().addSystem<BusyService>();
    world.objects().create("busy").add<Busy>();
    world.step();  // first activation
    FrameProfile profile;
    world.engine().setFrameProfile(&profile);
    world.step();
    EXPECT_GE(profile.stage(FrameStage::ticks), 0.02);
    EXPECT_GE(profile.stage(FrameStage::motion), 0.002);
    EXPECT_GE(profile.service(&service), 0.002);
    EXPECT_LT(profile.service(&service), 0.02) << "a service's share counts only its own work";
    EXPECT_LT(profile.stage(FrameStage::draw), 0.02) << "a thread that sleeps spends no time";
    EXPECT_GE(profile.total(), profile.stage(FrameStage::ticks) + profile.stage(FrameStage::motion));

    // Each frame starts from zero; a detached profile is left as it was.
    world.objects().removeNow(world.find("busy"));
    world.step();
    EXPECT_LT(profile.stage(FrameStage::ticks), 0.02);
    const double before = profile.total();
    world.engine().setFrameProfile(nullptr);
    world.step();
    EXPECT_EQ(profile.total(), before);
}
// Work on scene objects in the motion phase: on a worker when the engine has one. Its own work
// on the game thread waits (a bounded while) until the worker has begun, so that the game
// thread does not take the object work itself, as it may when it is done first.
class ObjectWorkService : public engine::EngineSystem {
public:
    void motionOwnWork(engine::Engine& e) override {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (e.workers().workers() > 0 && !begun && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }
    void motionObjectWork(engine::Engine&) override {
        begun = true;
        work(5ms);
    }
    std::atomic<bool> begun{false};
};

// What a worker did is counted apart from the game thread's time, which is what the frame's
// stages add up; with no workers there is no object work apart, and nothing on workers.
TEST(FrameProfile, CountsAWorkersTimeApartFromTheGameThreads) {
    for (const int workers : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << workers << " workers");
        engine::testing::TestWorld world;
        world.engine().workers().resize(workers);
        const auto& service = world.engine().addSystem<ObjectWorkService>();
        FrameProfile profile;
        world.engine().setFrameProfile(&profile);
        world.step();
        const double onGameThread = profile.service(&service), onWorkers = profile.serviceOnWorkers(&service);
        EXPECT_EQ(profile.onWorkers(), onWorkers);
        if (!workers) {
            EXPECT_EQ(onWorkers, 0.0);
            continue;
        }
        EXPECT_GE(onWorkers, 0.005);
        EXPECT_LT(onGameThread, 0.005) << "the game thread only waited for the worker to begin";
        EXPECT_LT(profile.stage(FrameStage::motion), 0.005) << "waiting for the worker is no work";
        EXPECT_GE(profile.wall, 0.005) << "the frame lasts until the worker is done";
    }
}
}  // namespace
