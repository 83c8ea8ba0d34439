// Level 25 played headless for five minutes of battle time with troops kept flowing (the
// autoplay player with a purse that never runs dry, and more troops of the fighting kinds
// placed in front of the castle while the player has fewer than 600 units; wizards would
// bury the field in skeletons): wall seconds per battle second, and the frame at
// about 100, 500 and 1,000 units against the crowd update alone in the same frames. The
// castles are held standing so that the battle lasts the five minutes.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "engine/nav/agent_crowd.hpp"
#include "game/battle/autoplay/autoplay.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/character_manager.hpp"
#include "game/common/random.hpp"
#include "game/common/tags.hpp"
#include "engine/anim/anim_types.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/effects/effects_types.hpp"
#include "engine/nav/nav.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/render_types.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/battle/touch_layout.hpp"
#include "tests/battle/battle_world.hpp"

namespace {
using Clock = std::chrono::steady_clock;

// Brackets the path agents' motion phase: the crowd update alone.
class CrowdStopwatch : public engine::EngineSystem {
  public:
    CrowdStopwatch(bool start, Clock::time_point& mark, double& seconds)
        : start_(start), mark_(mark), seconds_(seconds) {}
    void runPhase(engine::FramePhase phase, engine::Engine&) override {
        if (phase != engine::FramePhase::motion) return;
        if (start_)
            mark_ = Clock::now();
        else
            seconds_ = std::chrono::duration<double>(Clock::now() - mark_).count();
    }

  private:
    bool start_;
    Clock::time_point& mark_;
    double& seconds_;
};

struct Band {
    int units;
    double frameSeconds = 0, crowdSeconds = 0;
    int frames = 0;
};

void BM_Level25FiveMinutes(benchmark::State& state) {
    for (auto _ : state) {
        engine::testing::TestWorld world(battle_e2e::registerAll, {.assetsDir = SANDKEEP_ASSETS});
        engine::Engine& e = world.engine();
        engine::installRender(e);
        engine::installAnim(e);
        engine::installEffects(e);
        engine::installAudio(e);
        engine::ui::installUi(e);
        engine::installPhysics(e);
        Clock::time_point mark;
        double crowd = 0;
        e.addSystem<CrowdStopwatch>(true, mark, crowd);
        engine::installNav(e);
        e.addSystem<CrowdStopwatch>(false, mark, crowd);
        game::battle::installBattleSystems(e, false);

        std::array<Band, 3> bands{{{100}, {500}, {1000}}};
        int peak = 0;
        Clock::time_point frameStart;
        game::battle::AutoplayOptions o;
        o.level = 25;
        o.maxSeconds = 300;
        o.quiet = true;
        int frameNumber = 0;
        int units = 0, knights = 0;
        constexpr int fighters[] = {0, 1, 2, 4, 5};
        o.beforeFrame = [&] {
            game::battle::CharacterManager::gold = 100000;  // troops keep flowing
            for (const auto side : {game::tags::playerCastle, game::tags::enemyCastle})
                for (engine::SceneObject* part : e.objects().findAllWithTag(side))
                    part->get<game::battle::Castle>()->lives = 1000;
            auto* deployment = e.objects().findOfType<game::battle::CharacterManager>();
            engine::SceneObject* ground = e.objects().find("Ground");
            if (deployment && ground && ++frameNumber % 6 == 0 && knights < 600) {
                const engine::Vec3 at{game::random::range(-25, 25), 0, game::random::range(-42, -25)};
                const int chosen = deployment->selectedUnit;
                deployment->selectedUnit = fighters[frameNumber / 6 % 5];
                deployment->CreateUnit({ground, at, {0, 1, 0}});
                deployment->selectedUnit = chosen;
            }
            frameStart = Clock::now();
            crowd = 0;
        };
        o.afterFrame = [&] {
            const double frame = std::chrono::duration<double>(Clock::now() - frameStart).count();
            knights = static_cast<int>(e.objects().countWithTag(game::tags::knight));
            units = knights + static_cast<int>(e.objects().countWithTag(game::tags::enemy));
            peak = std::max(peak, units);
            for (Band& b : bands)
                if (units >= b.units * 9 / 10 && units <= b.units * 11 / 10) {
                    b.frameSeconds += frame;
                    b.crowdSeconds += crowd;
                    ++b.frames;
                }
        };
        const auto wallStart = Clock::now();
        const auto summary = game::battle::playBattle(e, o);
        const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
        if (!summary) {
            state.SkipWithError("the battle could not be played");
            return;
        }
        state.counters["battle_s"] = summary->battleSeconds;
        state.counters["wall_per_battle_s"] = wall / std::max(summary->battleSeconds, 1e-3f);
        state.counters["peak_units"] = peak;
        for (const Band& b : bands) {
            if (b.frames == 0) continue;
            const std::string n = std::to_string(b.units);
            state.counters["frame_ms_" + n] = 1000 * b.frameSeconds / b.frames;
            state.counters["crowd_ms_" + n] = 1000 * b.crowdSeconds / b.frames;
            state.counters["frame_per_crowd_" + n] = b.frameSeconds / std::max(b.crowdSeconds, 1e-9);
            state.counters["frames_" + n] = b.frames;
        }
    }
}
BENCHMARK(BM_Level25FiveMinutes)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace

BENCHMARK_MAIN();
