// The engine core's hot paths: tag search, a frame of idle behaviours, placing a template.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/testing/test_world.hpp"

namespace {
using engine::Behaviour;
using engine::Registry;
using engine::SceneObject;
using engine::testing::TestWorld;

class Idle : public Behaviour {
public:
    void tick() override {}
};

void registerIdle(Registry& r) { r.add<Idle>("Idle"); }

// Finding the 10 objects tagged "Enemy" among N objects: must not grow with N.
void TagSearch(benchmark::State& state) {
    TestWorld world(registerIdle);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        SceneObject& o = world.objects().create("o");
        o.setTag(i % (n / 10) == 0 ? "Enemy" : "Knight");
    }
    std::size_t found = 0;
    for (auto _ : state) {
        for (SceneObject* o : world.objects().findAllWithTag("Enemy")) found += o->activeInHierarchy();
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = static_cast<double>(world.objects().countWithTag("Enemy"));
}
BENCHMARK(TagSearch)->Arg(1000)->Arg(10000)->Arg(100000);

// One frame of N behaviours that do nothing.
void IdleFrame(benchmark::State& state) {
    TestWorld world(registerIdle);
    for (int i = 0; i < state.range(0); ++i) world.objects().create("b").add<Idle>();
    world.step();
    for (auto _ : state) world.step();
}
BENCHMARK(IdleFrame)->Arg(2000);

// Copying a 20-object template (a root with 19 children, each with a behaviour) and removing it.
void PlaceTemplate(benchmark::State& state) {
    TestWorld world(registerIdle);
    SceneObject& proto = world.objects().createPrototype("unit");
    proto.add<Idle>();
    for (int i = 0; i < 19; ++i) world.objects().createPrototype("part", &proto).add<Idle>();
    for (auto _ : state) {
        SceneObject& copy = world.objects().copy(proto, {1, 0, 1}, engine::Quat(1, 0, 0, 0));
        world.objects().removeNow(copy);
    }
}
BENCHMARK(PlaceTemplate);

// A battle's churn after N placements have gone before: a 20-object template copied under the
// parent that holds an army of 1,000 copies (placed first, not counted), and one copy picked at
// random removed, as units are placed and die. No frame runs in between, the worst case for anything that keeps growing with
// the scene's history (the queue of first activations, the parent's children).
void PlaceAndRemoveAfter(benchmark::State& state) {
    TestWorld world(registerIdle);
    auto& objects = world.objects();
    SceneObject& proto = objects.createPrototype("unit");
    proto.add<Idle>();
    for (int i = 0; i < 19; ++i) objects.createPrototype("part", &proto).add<Idle>();
    SceneObject& army = objects.create("Characters");
    std::vector<SceneObject*> placed;
    std::uint32_t pick = 12345;
    const auto churn = [&] {
        placed.push_back(&objects.copy(proto, {1, 0, 1}, engine::Quat(1, 0, 0, 0), &army));
        if (placed.size() <= 1000) return;
        pick = pick * 1664525u + 1013904223u;
        const std::size_t i = (pick >> 8) % placed.size();
        objects.removeNow(*placed[i]);
        placed[i] = placed.back();
        placed.pop_back();
    };
    while (placed.size() < 1000) churn();
    for (int i = 0; i < state.range(0); ++i) churn();
    for (auto _ : state) churn();
    state.counters["army"] = static_cast<double>(army.children().size());
}
BENCHMARK(PlaceAndRemoveAfter)->Arg(100)->Arg(10000)->Arg(100000)->Iterations(2000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
