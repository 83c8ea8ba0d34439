// What one death or one placement costs the battle's targeting: every unit chooses its target
// again (`findCurrentTarget`), after the armies have moved since the last time, as they do every
// frame. N units, half on each side, spread over the field.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "game/battle/character.hpp"
#include "game/battle/test_scene.hpp"

namespace {
using game::battle::Character;

void RetargetEveryUnit(benchmark::State& state) {
    game::battle::testing::BattleWorld world;
    const int n = static_cast<int>(state.range(0));
    auto knight = world.unitTemplate("Spearman", game::tags::knight, 50);
    auto orc = world.unitTemplate("Orc", game::tags::enemy, 50);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> across(-40, 40), along(-60, 60);
    std::vector<Character*> units;
    for (int i = 0; i < n; ++i)
        units.push_back(&world.unit(i % 2 ? knight : orc, {across(random), 0, along(random)}));
    world.world.step();
    float drift = 0.01f;
    for (auto _ : state) {
        state.PauseTiming();
        drift = -drift;  // the armies moved a little since the last choice
        for (Character* u : units) u->object().setPosition(u->object().position() + engine::Vec3(drift, 0, 0));
        state.ResumeTiming();
        for (engine::Component* c : world.objects().findAllOfType(engine::typeId<Character>()))
            static_cast<Character*>(c)->findCurrentTarget();
    }
    state.counters["per_unit_ns"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(RetargetEveryUnit)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
