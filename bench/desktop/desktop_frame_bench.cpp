// A whole frame of the desktop front end at 1280×720: events, the engine's step, the shadow
// map, the instanced scene and the interface, finished on the GPU. Runs on a private Xvfb
// display with Mesa's llvmpipe, so the times are software figures: compare them as ratios.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/render_system.hpp"
#include "tests/desktop/scene_fixture.hpp"
#include "tests/desktop/unit_crowd.hpp"
#include "tests/desktop/xvfb_display.hpp"

namespace {
void UnitsFrame(benchmark::State& state) {
    desktop::testing::XvfbDisplay display;
    if (!display.ready()) {
        state.SkipWithError(display.why().c_str());
        return;
    }
    {
        desktop::testing::DrawnWorld world(desktop::testing::fixtureAssets(), 1280, 720);
        desktop::testing::buildBattlefield(world.engine(), static_cast<int>(state.range(0)));
        engine::renderSystem(world.engine()).quality().setVsyncCount(0);
        world.draw(3);
        for (auto _ : state) {
            world.frontEnd().frame(1.0f / 60);
            glFinish();
        }
        const auto& frame = world.frontEnd().renderer().lastFrame();
        state.counters["draw_calls"] = frame.drawCalls;
        state.counters["instances"] = frame.instances;
        state.counters["units"] = static_cast<double>(state.range(0));
    }
    SDL_Quit();
}
BENCHMARK(UnitsFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}  // namespace

BENCHMARK_MAIN();
