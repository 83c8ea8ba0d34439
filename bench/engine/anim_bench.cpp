// A frame of animated units: every unit's controller advances and poses its body parts; and a
// frame of dust effects, one per unit. Allocations inside the timed frames are counted.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/engine/allocation_count.hpp"

#include "engine/anim/anim_types.hpp"
#include "engine/anim/animation_controller.hpp"
#include "engine/effects/effects_types.hpp"
#include "engine/effects/particle_effect.hpp"
#include "engine/testing/test_world.hpp"

namespace {
using engine::AnimationController;
using engine::ParticleEffect;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;
using engine::testing::TestWorld;

// Three parent_path calls climb from bench/engine/anim_bench.cpp to the top folder, so the assets
// are found whatever the working directory, as long as the sources stay where they were compiled.
const std::string assetsDir =
    (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets").string();

void registerAll(engine::Registry& r) {
    engine::registerAnimTypes(r);
    engine::registerEffectsTypes(r);
}

// A unit as the game builds them: a body with head and arms (weapon, shield), two legs.
SceneObject& makeUnitTemplate(TestWorld& world) {
    auto& objects = world.objects();
    SceneObject& unit = objects.createPrototype("Knight");
    unit.add<AnimationController>().controller = engine::AnimationRef{"unit"};
    // Body, LegL and LegR hang from the unit; the head and arms hang from Body, so they follow its
    // pose.
    SceneObject& body = objects.createPrototype("Body", &unit);
    objects.createPrototype("Head", &body);
    // The inner call makes the arm first, and its result becomes the parent of the shield; the
    // weapon is attached the same way.
    objects.createPrototype("Shield", &objects.createPrototype("ArmL", &body));
    objects.createPrototype("Weapon", &objects.createPrototype("ArmR", &body));
    objects.createPrototype("LegL", &unit);
    objects.createPrototype("LegR", &unit);
    return unit;
}

// The first argument is the number of units, the second whether their controllers run. Setting the
// 1000-unit runs with 1 and 0 side by side shows how much of the frame the animation takes.
void AnimatedUnitsFrame(benchmark::State& state) {
    TestWorld world(registerAll, {.assetsDir = assetsDir});
    engine::installAnim(world.engine());
    SceneObject& proto = makeUnitTemplate(world);
    const int n = static_cast<int>(state.range(0));
    std::size_t tracks = 0;
    for (int i = 0; i < n; ++i) {
        // Integer division lays the units out in rows of 40: unit 85 stands at x 5, z 2.
        SceneObject& u = world.objects().copy(proto, Vec3(i % 40, 0, i / 40), Quat(1, 0, 0, 0));
        auto* anim = u.get<AnimationController>();
        anim->setBool("Attacking", i % 2 == 0);  // half fight, half walk
        anim->setEnabled(state.range(1) != 0);   // 0: the same scene standing still, for comparison
        tracks += anim->boundTracks();
    }
    // Untimed steps first, so that work done only in the opening frames stays out of the timing
    // and the allocation count.
    world.step(3);
    const long before = bench::allocations.load();
    for (auto _ : state) world.step();
    state.counters["units"] = n;
    state.counters["tracks"] = static_cast<double>(tracks);
    // kAvgIterations divides the total by the number of timed frames: 500 allocations over 1000
    // frames show as 0.5.
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::allocations.load() - before),
                                                        benchmark::Counter::kAvgIterations);
}
BENCHMARK(AnimatedUnitsFrame)
    ->ArgNames({"units", "animated"})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Unit(benchmark::kMicrosecond);

// Needs no assets folder, as the effect is set up entirely in code. Every copy takes its settings
// from the one template, which must therefore be complete before the copying loop.
void DustEffectsFrame(benchmark::State& state) {
    TestWorld world(registerAll);
    engine::installEffects(world.engine());
    SceneObject& proto = world.objects().createPrototype("dust");
    auto& fx = proto.add<ParticleEffect>();
    fx.looping = true;
    // Ten particles a second, each living half a second, keep about five alive per effect, well
    // below the limit of 16.
    fx.rate = 10;
    fx.lifetime = 0.5f;
    fx.shape = engine::EmitterShape::cone;
    fx.maxParticles = 16;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.objects().copy(proto, Vec3(i % 40, 0, i / 40), Quat(1, 0, 0, 0));
    // One second is twice a particle's lifetime, so by then particles expire as fast as new ones
    // appear.
    world.stepSeconds(1);  // to the steady count
    const long before = bench::allocations.load();
    for (auto _ : state) world.step();
    state.counters["effects"] = n;
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::allocations.load() - before),
                                                        benchmark::Counter::kAvgIterations);
}
BENCHMARK(DustEffectsFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
