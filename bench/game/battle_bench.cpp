// A crowded campaign battle, band after band: level 25 played headless by the autoplay player
// through the real input path (with the purse the game gives it), with both armies kept flowing
// (troops placed inside the frame) until the field holds about 100, 500, 1,000, 2,000 and 5,000
// units; each band is measured once the armies have had time to meet (20 s of battle after the
// band is first reached). A band the field does not hold within three minutes of battle is
// reported as not reached and the next one begins. The castles are held standing and the purse never runs dry, so the battle
// lasts. For every band: where the frame's time goes (the crowd library's own update timed
// apart from the path agents' code around it), the spread of frame times, and the wall time of
// the headless loop per battle second. It ends with one line per band:
//   band units=N tick_ms=T crowd_ms=C ratio=R
// The castles are held standing, so that the battle lasts. Last comes the battle's fingerprint
// (kills and units frame by frame, the units' places and lives at each band's end): builds that
// play the same battle print the same one.
//
// With --workers N the motion phase's work on scene objects runs on a worker thread while the
// game thread runs the crowd (0, the default: all on the game thread, one core). "tick" stays the
// game thread's CPU time; the work on workers is shown apart, and so is the frame's wall time.
//
// usage: battle_bench [--bands 100,500,1000,2000,5000] [--frames 600] [--settle 20] [--level 25]
//                     [--seed 1] [--assets DIR] [--workers 0]
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/game/band_report.hpp"
#include "bench/game/troop_flow.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/frame_profile.hpp"
#include "engine/effects/effects_system.hpp"
#include "engine/nav/agent_crowd.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/battle/autoplay/autoplay.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/character.hpp"
#include "game/battle/character_manager.hpp"
#include "game/battle/manager.hpp"
#include "game/common/tags.hpp"
#include "tests/battle/battle_world.hpp"

namespace {
using battle_bench::Band;
using battle_bench::FrameRecord;
using Clock = std::chrono::steady_clock;

struct Settings {
    std::vector<int> bands{100, 500, 1000, 2000, 5000};
    int framesPerBand = 600;
    int settleSeconds = 20;
    int level = 25;
    unsigned seed = 1;
    std::string assets = SANDKEEP_ASSETS;
    int workers = 0;
};

bool readInt(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool readSettings(int argc, char** argv, Settings& s) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view key = argv[i], value = argv[i + 1];
        int n = 0;
        if (key == "--bands") {
            s.bands.clear();
            for (std::size_t at = 0; at <= value.size();) {
                const std::size_t comma = std::min(value.find(',', at), value.size());
                if (!readInt(value.substr(at, comma - at), n) || n <= 0) return false;
                s.bands.push_back(n);
                at = comma + 1;
            }
        } else if (key == "--frames" && readInt(value, n) && n > 0) {
            s.framesPerBand = n;
        } else if (key == "--settle" && readInt(value, n) && n >= 0) {
            s.settleSeconds = n;
        } else if (key == "--level" && readInt(value, n)) {
            s.level = n;
        } else if (key == "--seed" && readInt(value, n)) {
            s.seed = static_cast<unsigned>(n);
        } else if (key == "--assets") {
            s.assets = value;
        } else if (key == "--workers" && readInt(value, n) && n >= 0 && n <= 64) {
            s.workers = n;
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

double ms(double seconds) { return seconds * 1000; }

// Battle seconds a band may take to be reached, settled and measured.
constexpr double kBandBudget = 180;

// What the battle did, frame by frame: the kills and the units on the field after every frame,
// and where every unit stood and how many lives it had at the end of each band, folded into one
// number (FNV-1a). Two builds that play the same battle print the same number.
struct BattleFingerprint {
    std::uint64_t value = 1469598103934665603ull;
    void add(const void* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            value ^= static_cast<const unsigned char*>(data)[i];
            value *= 1099511628211ull;
        }
    }
    template <class T>
    void add(const T& v) { add(&v, sizeof v); }
    void addField(engine::Engine& e) {
        for (engine::Component* c : e.objects().findAllOfType(engine::typeId<game::battle::Character>())) {
            const auto* unit = static_cast<const game::battle::Character*>(c);
            add(unit->object().position());
            add(unit->lives);
        }
    }
};

// The frame's profile sorted into the columns of the report.
FrameRecord record(const engine::FrameProfile& p, engine::Engine& e) {
    using engine::FrameStage;
    const engine::AgentCrowd* crowd = engine::agentCrowd(e);
    FrameRecord r;
    r.tick = ms(p.total());
    r.crowd = ms(crowd ? crowd->lastLibrarySeconds() : 0);
    r.agents = ms(p.service(crowd)) - r.crowd;
    r.physics = ms(p.stage(FrameStage::physics));
    r.behaviours = ms(p.stage(FrameStage::firstActivations) + p.stage(FrameStage::ticks) +
                      p.stage(FrameStage::routines) + p.stage(FrameStage::afterTicks) +
                      p.stage(FrameStage::endOfFrame));
    r.animation = ms(p.service(e.system<engine::AnimationSystem>()));
    r.effects = ms(p.service(e.system<engine::EffectsSystem>()));
    r.audio = ms(p.service(e.system<engine::AudioSystem>()));
    r.interface = ms(p.stage(FrameStage::interface) + p.stage(FrameStage::interfaceHooks));
    r.removals = ms(p.stage(FrameStage::removals));
    r.onWorkers = ms(p.onWorkers());
    r.wall = ms(p.wall);
    r.other = r.tick - (r.physics + r.behaviours + r.crowd + r.agents + r.animation + r.effects + r.audio +
                        r.interface + r.removals);
    return r;
}
}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!readSettings(argc, argv, settings)) {
        std::fprintf(stderr, "usage: battle_bench [--bands 100,500,1000,2000,5000] [--frames 600] "
                             "[--settle 20] [--level 25] [--seed 1] [--assets DIR] [--workers 0]\n"
                             "  --workers N: worker threads beside the game thread in the motion phase "
                             "(0: everything on the game thread)\n");
        return 2;
    }
    engine::testing::TestWorld world(
        [](engine::Registry& r) {
            battle_e2e::registerAll(r);
            r.add<battle_bench::TroopFlow>("TroopFlow");
        },
        {.assetsDir = settings.assets});
    engine::Engine& e = world.engine();
    e.workers().resize(settings.workers);
    battle_e2e::installAll(e);  // the services the game itself installs
    engine::FrameProfile profile;
    e.setFrameProfile(&profile);

    std::vector<Band> bands;
    for (int n : settings.bands) bands.push_back({n, {}, 0, 0});
    std::size_t current = 0;
    battle_bench::FlowPlan plan;
    engine::ObjRef flow;
    Clock::time_point lastFrameEnd = Clock::now();
    int killsBefore = 0;
    BattleFingerprint fingerprint;
    double reachedAt = -1;  // battle time at which the band was first reached
    double bandStart = -1;  // battle time at which the flow began to aim at the band

    game::battle::AutoplayOptions o;
    o.level = settings.level;
    o.seed = settings.seed;
    o.maxSeconds = 3600;
    o.quiet = true;
    o.beforeFrame = [&] {
        for (const auto side : {game::tags::playerCastle, game::tags::enemyCastle})
            for (engine::SceneObject* part : e.objects().findAllWithTag(side))
                part->get<game::battle::Castle>()->lives = 1000;
        if (!flow) {
            engine::SceneObject& o = e.objects().create("Troop flow");
            o.add<battle_bench::TroopFlow>(&plan, settings.seed);
            flow = o;
        }
        plan.perSide = current < bands.size() ? bands[current].units / 2 : 0;
        killsBefore = game::battle::Manager::enemiesKilled;
    };
    o.afterFrame = [&] {
        const Clock::time_point now = Clock::now();
        FrameRecord r = record(profile, e);
        r.loop = std::chrono::duration<double, std::milli>(now - lastFrameEnd).count();
        lastFrameEnd = now;
        r.knights = static_cast<int>(e.objects().countWithTag(game::tags::knight));
        r.units = r.knights + static_cast<int>(e.objects().countWithTag(game::tags::enemy));
        fingerprint.add(game::battle::Manager::enemiesKilled);
        fingerprint.add(r.units);
        if (current >= bands.size() || e.timeScale() <= 0) return;
        Band& band = bands[current];
        if (bandStart < 0) bandStart = e.time().time;
        if (e.time().time - bandStart > kBandBudget) {
            std::fprintf(stderr, "band %d not reached (%d units)\n", band.units, r.units);
            band.frames.clear();
            ++current;
            reachedAt = bandStart = -1;
            return;
        }
        if (!band.holds(r.units)) return;
        if (reachedAt < 0) reachedAt = e.time().time;
        if (e.time().time - reachedAt < settings.settleSeconds) return;
        band.frames.push_back(r);
        band.battleSeconds += e.time().delta;
        band.kills += game::battle::Manager::enemiesKilled - killsBefore;
        if (static_cast<int>(band.frames.size()) >= settings.framesPerBand) {
            const battle_bench::BandSummary done = battle_bench::summarise(band, o.frameTime);
            std::fprintf(stderr, "band %d measured at %.0f s of battle: tick_ms=%.3f crowd_ms=%.3f\n", band.units,
                         e.time().time, done.mean.tick, done.mean.crowd);
            fingerprint.addField(e);
            ++current;
            reachedAt = bandStart = -1;
        }
    };
    o.stopWhen = [&] { return current >= bands.size(); };

    const auto summary = game::battle::playBattle(e, o);
    e.setFrameProfile(nullptr);
    if (!summary) return 1;
    std::printf("level %d, seed %u, %d frames per band, %d units placed by the flow, %.0f s of battle (%s), "
                "%d workers\n",
                settings.level, settings.seed, settings.framesPerBand, plan.placed, summary->battleSeconds,
                summary->result.c_str(), e.workers().workers());
    battle_bench::printReport(stdout, bands, o.frameTime);
    std::printf("battle fingerprint %016llx\n", static_cast<unsigned long long>(fingerprint.value));
    return current >= bands.size() ? 0 : 1;
}
