// A whole frame of the shipped campaign battle in the window at 1280×720 with a crowd of units
// of every troop and enemy type fighting in front of the player's castle: the game's own scene,
// models, animations, health bars and interface. Runs on a private Xvfb display with Mesa's
// llvmpipe, so the times are software figures: compare them as ratios between builds.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/render/render_system.hpp"
#include "engine/testing/test_world.hpp"
#include "engine/ui/button.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/character.hpp"
#include "game/composition/composition.hpp"
#include "platform/desktop/front_end.hpp"
#include "tests/desktop/display_fixture.hpp"
#include "tests/desktop/xvfb_display.hpp"

namespace {
constexpr std::array<const char*, 6> troops = {"Footman", "Spearman", "Archer", "Wizard", "Knight", "Champion"};
constexpr std::array<const char*, 3> enemies = {"Raider", "Brute", "Enemy archer"};

// Units that neither die nor bring the battle to an end, so every frame draws the same crowd.
void keepAlive(engine::Engine& engine) {
    for (engine::Component* c : engine.objects().findAllOfType(engine::typeId<game::battle::Character>()))
        static_cast<game::battle::Character*>(c)->lives = 1e9f;
    for (engine::Component* c : engine.objects().findAllOfType(engine::typeId<game::battle::Castle>()))
        static_cast<game::battle::Castle*>(c)->lives = 1e9f;
}

// Half the crowd the player's, half the enemy's, in rows that meet in front of the player's gate.
void placeCrowd(engine::Engine& engine, int units) {
    for (int i = 0; i < units; ++i) {
        const bool player = i % 2 == 0;
        const int k = i / 2;
        const float x = static_cast<float>(k % 25) * 1.6f - 20;
        const float z = (player ? -40.0f : -28.0f) + static_cast<float>(k / 25) * 1.6f * (player ? -1 : 1);
        const char* name = player ? troops[static_cast<std::size_t>(k) % troops.size()]
                                  : enemies[static_cast<std::size_t>(k) % enemies.size()];
        engine.place(name, {x, 0, z}, engine::Quat(1, 0, 0, 0));
    }
}

// CPU time of every thread of the process (the game's and the software renderer's): on a
// machine shared with other work the wall time swings, the work done per frame much less.
double processCpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

void BattleFrame(benchmark::State& state) {
    desktop::testing::keepDisplayLibrariesLoaded();
    desktop::testing::XvfbDisplay display;
    if (!display.ready()) {
        state.SkipWithError(display.why().c_str());
        return;
    }
    {
        engine::testing::TestWorldOptions options;
        options.assetsDir = SANDKEEP_ASSETS;
        auto world = std::make_unique<engine::testing::TestWorld>(sandkeep::registerGameTypes, options);
        sandkeep::installServices(world->engine(), false);
        desktop::DesktopOptions window;
        window.hidden = true;
        auto frontEnd = std::make_unique<desktop::FrontEnd>(world->engine(), window);
        world->engine().preferences().setString("CurrentLevel", "1");
        world->engine().loadSceneNow("scene1");
        frontEnd->frame(1.0f / 60);
        world->engine().objects().find("Start button")->get<engine::ui::Button>()->click();
        placeCrowd(world->engine(), static_cast<int>(state.range(0)));
        for (int i = 0; i < 90; ++i) {  // the start panel fades; the crowd meets and starts to fight
            frontEnd->frame(1.0f / 60);
            keepAlive(world->engine());
        }
        engine::renderSystem(world->engine()).quality().setVsyncCount(0);
        // The first timed frame as a picture, to hold the look of two builds side by side.
        if (const char* shot = std::getenv("SANDKEEP_BATTLE_SHOT")) {
            frontEnd->captureNextFrame();
            frontEnd->frame(1.0f / 60);
            desktop::writePng(shot, frontEnd->lastCapture());
        }
        const double cpuBefore = processCpuSeconds();
        for (auto _ : state) {
            frontEnd->frame(1.0f / 60);
            glFinish();
        }
        state.counters["cpu_ms_per_frame"] =
            (processCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
        const auto& frame = frontEnd->renderer().lastFrame();
        state.counters["draw_calls"] = frame.drawCalls;
        state.counters["instances"] = frame.instances;
        state.counters["units"] = static_cast<double>(state.range(0));
        frontEnd.reset();
        world.reset();
    }
    SDL_Quit();
}
BENCHMARK(BattleFrame)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
}  // namespace

BENCHMARK_MAIN();
