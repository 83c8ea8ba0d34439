/*
 * Drives particle effects through a small test world and checks how many particles live, whether
 * the effect still plays, and where the particles are after a known stretch of simulated time.
 * Most tests set an effect up on a prototype, copy it into the scene and step the world, so the
 * settings are in place before the first particle is emitted. Expected counts follow from burst
 * plus rate times time, bounded by duration, lifetime and the particle cap. The later tests call
 * the two-step simulation by hand and compare it with the one-step simulation, byte for byte.
 */
#include "engine/effects/particle_effect.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/effects/effects_system.hpp"
#include "engine/effects/effects_types.hpp"
#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"

namespace engine {
using testing::TempAssets;
using testing::TestWorld;

namespace {
class Particles : public ::testing::Test {
  protected:
    // The world is declared further down but is still built before this body runs, so its engine
    // is ready to take the effects.
    Particles() { installEffects(world.engine()); }

    // An effect set up in code; it joins the scene (and plays on start) when the object goes live.
    ParticleEffect& makeEffect(const std::function<void(ParticleEffect&)>& setUp, Vec3 at = {0, 0, 0}) {
        SceneObject& proto = world.objects().createPrototype("Effect");
        setUp(proto.add<ParticleEffect>());
        SceneObject& live = world.objects().copy(proto, at, Quat{1, 0, 0, 0});
        // The prototype has done its work once it is copied. The reference returned below belongs
        // to the live copy and holds only as long as that object does.
        world.objects().removeNow(proto);
        return *live.get<ParticleEffect>();
    }

    TestWorld world{registerEffectsTypes};
};

TEST_F(Particles, ABurstLivesItsLifetimeThenTheEffectStopsPlaying) {
    ParticleEffect& fx = makeEffect([](ParticleEffect& e) {
        e.burstCount = 20;
        e.rate = 0;
        e.duration = 0.1f;
        e.lifetime = 1;
    });
    // The whole burst leaves in the first step, so its particles all have the same age and die
    // together.
    world.step();
    EXPECT_EQ(fx.particleCount(), 20u);
    EXPECT_TRUE(fx.isPlaying());
    world.stepSeconds(0.5f);
    EXPECT_EQ(fx.particleCount(), 20u);
    EXPECT_FALSE(fx.isEmitting());  // the 0.1 s of emission are over
    EXPECT_TRUE(fx.isPlaying());    // but its particles are still alive
    // About 1.07 s have passed by now, beyond the 1 s lifetime of a burst emitted in the first
    // step.
    world.stepSeconds(0.55f);
    EXPECT_EQ(fx.particleCount(), 0u);
    EXPECT_FALSE(fx.isPlaying());
}

struct RateCase {
    const char* name;
    float rate;
    float seconds;
    std::size_t expected;
};

// The test framework finds this by the argument's type, so it must stay in the same namespace as
// the struct. Failures then show the numbers rather than raw bytes.
void PrintTo(const RateCase& c, std::ostream* out) {
    *out << c.rate << " a second for " << c.seconds << " s: " << c.expected;
}

class RateEmission : public Particles, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateEmission, EmitsRateTimesTheSecondsPassed) {
    const RateCase c = GetParam();
    ParticleEffect& fx = makeEffect([&](ParticleEffect& e) {
        e.rate = c.rate;
        // The lifetime is longer than the longest case (7 s), so no particle dies and the living
        // count equals the number emitted.
        e.duration = 5;
        e.lifetime = 10;
    });
    world.stepSeconds(c.seconds);
    EXPECT_EQ(fx.particleCount(), c.expected);
}

// A rate of 7.5 gives 7 after one second but 15 after two, so the half particle has to be carried
// from frame to frame. In the last case emission stops at the 5 s duration: 10 * 5 = 50, not 70.
INSTANTIATE_TEST_SUITE_P(Rates, RateEmission,
                         ::testing::Values(RateCase{"TenPerSecond", 10, 1, 10},
                                           RateCase{"ThirtyPerSecond", 30, 1, 30},
                                           RateCase{"FractionalRate", 7.5f, 1, 7},
                                           RateCase{"TwoSeconds", 7.5f, 2, 15},
                                           RateCase{"EmissionEndsWithTheDuration", 10, 7, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Particles, ALoopingEffectBurstsAtEveryCycle) {
    ParticleEffect& fx = makeEffect([](ParticleEffect& e) {
        e.looping = true;
        e.duration = 0.5f;
        e.burstCount = 3;
        e.rate = 0;
        e.lifetime = 10;
    });
    // Cycles start at 0 and 0.5 s, which makes two bursts of 3 by now. The third starts at 1 s,
    // inside the next half second, and brings the count to 9; the long lifetime keeps them all.
    world.stepSeconds(0.75f);
    EXPECT_EQ(fx.particleCount(), 6u);
    world.stepSeconds(0.5f);
    EXPECT_EQ(fx.particleCount(), 9u);
    EXPECT_TRUE(fx.isEmitting());
}

TEST_F(Particles, StopLetsTheLivingParticlesFinish) {
    ParticleEffect& fx = makeEffect([](ParticleEffect& e) {
        e.looping = true;
        e.rate = 20;
        e.lifetime = 0.5f;
    });
    world.stepSeconds(1);
    ASSERT_GT(fx.particleCount(), 0u);
    fx.stop();
    world.step();
    EXPECT_FALSE(fx.isEmitting());
    EXPECT_TRUE(fx.isPlaying());
    // The youngest particle was emitted before the stop, so one more lifetime of 0.5 s outlasts
    // them all.
    world.stepSeconds(0.5f);
    EXPECT_EQ(fx.particleCount(), 0u);
    EXPECT_FALSE(fx.isPlaying());
    fx.play();  // plays again from the start of a cycle
    // A quarter second at 20 a second makes 5, and none of them has reached the 0.5 s lifetime
    // yet.
    world.stepSeconds(0.25f);
    EXPECT_EQ(fx.particleCount(), 5u);
}

TEST_F(Particles, ClearRemovesEveryParticleAtOnce) {
    ParticleEffect& fx = makeEffect([](ParticleEffect& e) {
        e.burstCount = 10;
        e.rate = 0;
        e.duration = 0.1f;
    });
    // The 0.1 s of emission are over by now, so only living particles keep the effect playing.
    // Clearing them must end it at once, without another step.
    world.stepSeconds(0.2f);
    fx.clear();
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(Particles, WithoutPlayOnStartNothingHappensUntilPlay) {
    ParticleEffect& fx = makeEffect([](ParticleEffect& e) {
        e.playOnStart = false;
        e.burstCount = 4;
    });
    world.stepSeconds(0.5f);
    EXPECT_FALSE(fx.isPlaying());
    fx.play();
    world.step();
    EXPECT_EQ(fx.particleCount(), 4u);  // the burst; the rate has not reached one particle yet
}

TEST_F(Particles, HidingTheObjectClearsItAndShowingItPlaysAgain) {
    ParticleEffect& fx = makeEffect([](ParticleEffect& e) {
        e.burstCount = 4;
        e.rate = 0;
        e.lifetime = 10;
    });
    world.step();
    // Hiding takes effect straight away: the check that follows comes before any step.
    fx.object().setActive(false);
    EXPECT_FALSE(fx.isPlaying());
    world.step();
    fx.object().setActive(true);
    world.step();
    // With a lifetime of 10 s, particles that survived the hiding would make this 8.
    EXPECT_EQ(fx.particleCount(), 4u);
}

TEST_F(Particles, OnlyPlayingEffectsAreSimulatedAndARemovedOneLeavesAtOnce) {
    const auto& service = *world.engine().system<EffectsSystem>();
    ParticleEffect& burst = makeEffect([](ParticleEffect& e) {
        e.burstCount = 3;
        e.rate = 0;
        e.duration = 0.1f;
        e.lifetime = 0.2f;
    });
    ParticleEffect& dust = makeEffect([](ParticleEffect& e) { e.looping = true; });
    ParticleEffect& idle = makeEffect([](ParticleEffect& e) { e.playOnStart = false; });
    world.step();
    // The burst and the dust count; the idle effect is in the scene but has not been played.
    EXPECT_EQ(service.playingEffects(), 2u);
    world.stepSeconds(0.3f);
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_EQ(service.playingEffects(), 1u) << "the burst left once its last particle died";

    world.objects().removeNow(dust.object());
    // Checked before the next step, because the service must let go of the effect during the
    // removal itself.
    EXPECT_EQ(service.playingEffects(), 0u);
    world.step();  // nothing is left pointing at the removed effect

    idle.object().setActive(false);
    idle.play();  // played while hidden: it starts when shown
    world.step();
    EXPECT_EQ(idle.particleCount(), 0u);
    idle.object().setActive(true);
    world.stepSeconds(0.25f);
    EXPECT_GT(idle.particleCount(), 0u);
    EXPECT_EQ(service.playingEffects(), 1u);
}

TEST_F(Particles, TimeScaleZeroFreezesThem) {
    ParticleEffect& fx = makeEffect([](ParticleEffect& e) {
        e.burstCount = 5;
        e.rate = 10;
        e.lifetime = 0.2f;
    });
    world.step();
    // Copied by value, since the particle it is read from would change in place if the simulation
    // went on.
    const Vec3 before = fx.particles()[0].position;
    world.engine().setTimeScale(0);
    // At normal speed this second would outlast the 0.2 s lifetime and emit about ten more, so an
    // unchanged count rules out both ageing and emission.
    world.stepSeconds(1);
    EXPECT_EQ(fx.particleCount(), 5u);
    EXPECT_EQ(fx.particles()[0].position, before);
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
    auto setUp = [](int seed) {
        // The seed is captured by value because the outer lambda's parameter is gone by the time
        // this one is called.
        return [seed](ParticleEffect& e) {
            e.burstCount = 8;
            e.seed = seed;
        };
    };
    ParticleEffect& a = makeEffect(setUp(7));
    ParticleEffect& b = makeEffect(setUp(7));
    ParticleEffect& c = makeEffect(setUp(8));
    world.stepSeconds(0.3f);
    ASSERT_EQ(a.particleCount(), b.particleCount());
    // Positions are compared exactly, not within a tolerance: equal seeds and equal steps must
    // give equal floats.
    for (std::size_t i = 0; i < a.particleCount(); ++i)
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    EXPECT_NE(a.particles()[0].position, c.particles()[0].position);
}

TEST_F(Particles, GravityPullsDownAndColourBlendsOverLife) {
    ParticleEffect& fx = makeEffect([](ParticleEffect& e) {
        e.burstCount = 1;
        e.rate = 0;
        // Without speed or radius the particle starts at rest in the origin, which leaves gravity
        // as the only thing that moves it.
        e.startSpeed = 0;
        e.shapeRadius = 0;
        e.gravity = 1;
        e.lifetime = 2;
        e.startColor = {1, 0, 0, 1};
        e.endColor = {0, 0, 1, 0};
    });
    world.step();          // emitted at rest
    world.stepSeconds(1);  // one second of fall
    const Particle& p = fx.particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    // Adding up 60 steps misses the exact half g t squared by about 9.81 / 120 = 0.08, which the
    // tolerance of 0.1 allows for.
    EXPECT_NEAR(p.position.y, -9.81f * 0.5f, 0.1f);  // stepped at 60 frames a second
    // One second is half of the 2 s lifetime, so each channel stands halfway: red and alpha have
    // fallen from 1 to 0.5, blue has risen from 0 to 0.5.
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
}

TEST_F(Particles, AConeSprayAlongTheObjectsForwardAxis) {
    ParticleEffect& fx = makeEffect([](ParticleEffect& e) {
        e.shape = EmitterShape::cone;
        e.shapeAngle = 20;
        e.shapeRadius = 0.5f;
        e.burstCount = 200;
        e.maxParticles = 200;
    });
    // Turned before the first step, because the burst leaves in that step along whatever direction
    // the object then faces.
    fx.object().setEulerAngles({0, 90, 0});  // forward is now +X
    world.step();
    ASSERT_EQ(fx.particleCount(), 200u);
    for (const Particle& p : fx.particles()) {
        const float angle = glm::degrees(std::acos(glm::dot(glm::normalize(p.velocity), Vec3(1, 0, 0))));
        EXPECT_LE(angle, 20.01f);
        EXPECT_LE(std::abs(p.position.x), 1e-4f);  // from the disc through the origin, across the axis
    }
}

TEST_F(Particles, WorldSpaceParticlesStayWhereTheyWereEmitted) {
    // Inside this lambda the parameter hides the fixture's own world.
    auto setUp = [](bool world) {
        return [world](ParticleEffect& e) {
            e.burstCount = 1;
            e.rate = 0;
            e.startSpeed = 0;
            e.shapeRadius = 0;
            e.lifetime = 5;
            e.worldSpace = world;
        };
    };
    ParticleEffect& inWorld = makeEffect(setUp(true), {10, 0, 0});
    ParticleEffect& local = makeEffect(setUp(false), {10, 0, 0});
    world.step();
    inWorld.object().setPosition({20, 0, 0});
    local.object().setPosition({20, 0, 0});
    world.step();
    EXPECT_EQ(inWorld.particles()[0].position, Vec3(10, 0, 0));
    EXPECT_EQ(local.particles()[0].position, Vec3(0, 0, 0));  // in the object's own axes
}

TEST_F(Particles, NoMoreThanMaxParticlesLive) {
    ParticleEffect& fx = makeEffect([](ParticleEffect& e) {
        e.burstCount = 50;
        e.rate = 100;
        e.maxParticles = 30;
        e.lifetime = 10;
    });
    // The burst of 50 alone is over the cap of 30, and nothing dies within the second to make room
    // for the rate's particles.
    world.stepSeconds(1);
    EXPECT_EQ(fx.particleCount(), 30u);
}

TEST(ParticleData, EffectSettingsComeFromTemplates) {
    TempAssets assets;
    assets.write("templates/Dust.json", R"({"name": "Dust", "components": [{"type": "ParticleEffect",
        "burstCount": 12, "rate": 0, "lifetime": 0.4, "shape": "cone", "shapeAngle": 10,
        "startColor": "#c8a064", "gravity": -0.2, "worldSpace": false}]})");
    assets.write("templates/Bad.json",
                 R"({"name": "Bad", "components": [{"type": "ParticleEffect", "shape": "triangle"}]})");
    // Built here rather than taken from the fixture, because this world needs the directory the
    // templates were just written to.
    TestWorld world(registerEffectsTypes, {.assetsDir = assets.dir()});
    installEffects(world.engine());
    SceneObject& dust = world.engine().place("Dust", {0, 0, 0}, Quat{1, 0, 0, 0});
    const auto& fx = *dust.get<ParticleEffect>();
    EXPECT_EQ(fx.shape, EmitterShape::cone);
    EXPECT_FALSE(fx.worldSpace);
    world.step();
    EXPECT_EQ(fx.particleCount(), 12u);
    try {
        world.engine().templates().get("Bad");
        // This returns from the test instead of throwing, so the handler below does not swallow
        // it.
        FAIL() << "an unknown shape was accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("\"sphere\" or \"cone\""), std::string::npos) << e.what();
    }
}
struct ApartCase {
    const char* name;
    EmitterShape shape;
    int burst;
    float rate;
    float gravity;
    bool looping;
};

void PrintTo(const ApartCase& c, std::ostream* out) { *out << c.name; }

class Apart : public Particles, public ::testing::WithParamInterface<ApartCase> {};

// Simulated in two steps (aged and drawn while the object may still move, placed once it stands
// where the frame leaves it), an effect gives the same particles, to the bit, as simulated in
// one once the object stands there; its object walks and turns every frame.
TEST_P(Apart, InTwoStepsGivesTheSameParticlesAsInOne) {
    const ApartCase& c = GetParam();
    auto setUp = [&c](ParticleEffect& e) {
        e.seed = 7;
        e.shape = c.shape;
        e.burstCount = c.burst;
        e.rate = c.rate;
        e.gravity = c.gravity;
        e.looping = c.looping;
        // The 50 frames cover 0.83 s. The burst that does not loop is over by then (0.3 s of
        // emission, 0.25 s of life), while the looping effects go through two full cycles and part
        // of a third.
        e.duration = 0.3f;
        e.lifetime = 0.25f;
        e.startSpeed = 3;
    };
    ParticleEffect& whole = makeEffect(setUp);
    ParticleEffect& apart = makeEffect(setUp);
    const float delta = 1.0f / 60;
    // The largest count seen, so that the test cannot pass by comparing two effects that stay
    // empty.
    std::size_t most = 0;
    for (int f = 1; f <= 50; ++f) {
        apart.simulateApart(delta);  // before its object moves, as beside the path agents
        const Vec3 at(0.4f * static_cast<float>(f), 0.1f * static_cast<float>(f % 3), -0.2f * static_cast<float>(f));
        const Quat turn = glm::angleAxis(0.13f * static_cast<float>(f), glm::normalize(Vec3(0.2f, 1, 0.1f)));
        // Both objects get the same pose. It is worked out from the frame number alone, so no
        // rounding builds up between frames.
        for (ParticleEffect* e : {&whole, &apart}) e->object().setPositionAndRotation(at, turn);
        // Must follow the move: the particles drawn before it take their place from where the
        // object stands now.
        apart.placeEmitted();
        whole.simulate(delta);
        EXPECT_FALSE(apart.hasUnplaced());
        // Stops the test on a difference, since the byte comparison below relies on both effects
        // holding equally many particles.
        ASSERT_EQ(apart.particleCount(), whole.particleCount()) << "frame " << f;
        most = std::max(most, whole.particleCount());
        ASSERT_EQ(std::memcmp(apart.particles().data(), whole.particles().data(),
                              whole.particleCount() * sizeof(Particle)), 0)
            << "frame " << f;
        EXPECT_EQ(apart.isPlaying(), whole.isPlaying());
    }
    EXPECT_GT(most, 0u);
}

// At 60 frames a second, 90 a second is 1.5 particles a frame and 40 is two thirds, so both
// looping cases carry a fraction between frames in either way of simulating.
INSTANTIATE_TEST_SUITE_P(Particles, Apart,
                         ::testing::Values(ApartCase{"BurstOnce", EmitterShape::sphere, 12, 0, 0, false},
                                           ApartCase{"RateWithGravityLooping", EmitterShape::cone, 0, 90, 1.5f, true},
                                           ApartCase{"BurstAndRateLooping", EmitterShape::sphere, 5, 40, -0.3f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A motion phase cut short by an exception after the effects' work beside the path agents: an
// effect removed at once afterwards leaves nothing behind in the service, and the next frame
// places the particles the other effect drew in its own space, where its object stands.
TEST_F(Particles, AMotionPhaseCutShortLeavesNoEffectWaitingToBePlaced) {
    auto setUp = [](ParticleEffect& e) {
        e.seed = 3;
        e.burstCount = 8;
        e.rate = 0;
        e.lifetime = 1;
        e.startSpeed = 0;
    };
    ParticleEffect& kept = makeEffect(setUp, {5, 0, 0});
    ParticleEffect& gone = makeEffect(setUp, {-5, 0, 0});
    world.engine().system<EffectsSystem>()->motionObjectWork(world.engine());  // and no last step
    ASSERT_TRUE(kept.hasUnplaced());
    // Removed while its particles still wait to be placed, the moment at which a stale entry could
    // be left behind.
    world.objects().removeNow(gone.object());
    world.step();
    EXPECT_FALSE(kept.hasUnplaced());
    ASSERT_EQ(kept.particleCount(), 8u);
    // A particle still in the effect's own space would lie near the origin, about 5 away from this
    // point.
    for (const Particle& p : kept.particles()) EXPECT_LT(glm::distance(p.position, Vec3(5, 0, 0)), 2.0f);
}

TEST_F(Particles, AnEffectInItsOwnSpaceIsNotSimulatedApart) {
    ParticleEffect& local = makeEffect([](ParticleEffect& e) {
        e.worldSpace = false;
        e.burstCount = 4;
    });
    // False tells the caller that nothing was done, as the zero count confirms: such an effect
    // still needs its whole simulation.
    EXPECT_FALSE(local.simulateApart(1.0f / 60));
    EXPECT_EQ(local.particleCount(), 0u);
    EXPECT_FALSE(local.hasUnplaced());
}
}  // namespace
}  // namespace engine
