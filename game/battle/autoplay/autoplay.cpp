#include "game/battle/autoplay/autoplay.hpp"

#include <cstdio>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/battle/autoplay/battle_driver.hpp"
#include "game/battle/autoplay/event_log.hpp"
#include "game/battle/battle_events.hpp"
#include "game/battle/character_manager.hpp"
#include "game/battle/manager.hpp"
#include "game/common/pref_keys.hpp"
#include "game/common/random.hpp"
#include "game/common/tags.hpp"

namespace game::battle {
namespace {
// The player looks at the field and acts at most this often (seconds of battle time).
constexpr float thinkEvery = 0.5f;
constexpr float progressEvery = 10.0f;

BattleSummary summarise(engine::Engine& engine, const Manager& m, const AutoplayOptions& o, int placed,
                        int bombs) {
    BattleSummary s;
    s.result = Manager::victory ? "victory" : Manager::gameOver ? "defeat" : "unfinished";
    s.level = o.level;
    s.battleSeconds = m.time;
    s.kills = Manager::enemiesKilled;
    s.troopsPlaced = placed;
    s.bombs = bombs;
    s.gold = CharacterManager::gold;
    s.playerCastle = m.playerCastleStrength;
    s.playerCastleStart = m.playerCastleStrengthStart;
    s.enemyCastle = m.enemyCastleStrength;
    s.enemyCastleStart = m.enemyCastleStrengthStart;
    s.playerUnits = static_cast<int>(engine.objects().countWithTag(tags::knight));
    s.enemyUnits = static_cast<int>(engine.objects().countWithTag(tags::enemy));
    return s;
}

// Counts what the summary needs and writes the event file, for the length of one battle.
class BattleListener {
  public:
    BattleListener(engine::Engine& engine, const std::string& eventsFile) : engine_(engine) {
        if (!eventsFile.empty()) log_ = std::make_unique<EventLog>(eventsFile);
        BattleEvents::listen([this](std::string_view event, const nlohmann::json& details) {
            if (event == "troop placed") ++placed;
            if (event == "bomb dropped") ++bombs;
            if (log_) log_->record(event, details, engine_.time().time);
        });
    }
    ~BattleListener() {
        BattleEvents::listen({});
        if (log_) log_->flush();
    }
    BattleListener(const BattleListener&) = delete;
    BattleListener& operator=(const BattleListener&) = delete;
    bool fileOk() const { return !log_ || log_->ok(); }

    int placed = 0;
    int bombs = 0;

  private:
    engine::Engine& engine_;
    std::unique_ptr<EventLog> log_;
};
}  // namespace

std::optional<BattleSummary> playBattle(engine::Engine& engine, const AutoplayOptions& o) {
    random::seed(o.seed);
    engine.preferences().setString(prefs::currentLevel, std::to_string(o.level));
    BattleListener listener(engine, o.eventsFile);
    if (!listener.fileOk()) {
        engine::logError("cannot write the event file {}", o.eventsFile);
        return std::nullopt;
    }
    engine.loadSceneNow(o.scene);
    engine.step(o.frameTime);
    auto* manager = engine.objects().findOfType<Manager>();
    auto* deployment = engine.objects().findOfType<CharacterManager>();
    if (!manager || !deployment) {
        engine::logError("scene '{}' has no battle manager", o.scene);
        return std::nullopt;
    }
    BattleDriver driver(engine, *manager, *deployment);
    PlayerStrategy player(o.seed, o.passive);
    if (!driver.pressButton("Start button")) {
        engine::logError("the start button of '{}' cannot be pressed", o.scene);
        return std::nullopt;
    }
    // Paused frames (start screen, fades) count toward a frame bound as well as battle time.
    const long long frameBound = static_cast<long long>((o.maxSeconds + 30) / o.frameTime) * 2;
    float nextThought = 0, nextProgress = progressEvery;
    for (long long frame = 0; frame < frameBound; ++frame) {
        if (Manager::victory || Manager::gameOver || manager->time >= o.maxSeconds) break;
        if (driver.script().idle() && manager->time >= nextThought && manager->GamePanel->activeSelf()) {
            nextThought = manager->time + thinkEvery;
            driver.perform(player.next(driver.view()));
        }
        driver.script().feed(engine.input());
        if (o.beforeFrame) o.beforeFrame();
        engine.step(o.frameTime);
        if (o.afterFrame) o.afterFrame();
        if (o.stopWhen && o.stopWhen()) break;
        if (!o.quiet && manager->time >= nextProgress) {
            nextProgress += progressEvery;
            std::printf(
                "%s\n",
                summarise(engine, *manager, o, listener.placed, listener.bombs).progressLine().c_str());
        }
    }
    return summarise(engine, *manager, o, listener.placed, listener.bombs);
}

int runAutoplay(engine::Engine& engine, const AutoplayOptions& options) {
    const auto summary = playBattle(engine, options);
    if (!summary) return 1;
    if (options.json)
        std::printf("%s\n", summary->toJson().dump().c_str());
    else
        std::printf("%s\n", summary->toText().c_str());
    std::fflush(stdout);
    return 0;
}
}  // namespace game::battle
