/*
 * Plays one battle as a state machine stepped by its caller: begin() seeds the random choices and
 * loads the scene, beforeFrame() presses the start button and then turns the player's decisions
 * into queued input, and afterFrame() checks how the battle stands. The flags started_, failed_
 * and over_ carry control between these calls; once failed_ or over_ is set, beforeFrame() only
 * feeds what is queued and afterFrame() answers false. While the battle runs, afterFrame() keeps
 * its latest look in last_, so a summary remains after the scene is left.
 */
#include "game/battle/autoplay/autoplay_session.hpp"

#include <cstdio>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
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
// A window may take a few frames to lay its interface out before the start button can be pressed.
constexpr float secondsToFindTheStartButton = 2.0f;
}  // namespace

// player_ is declared after options_, so it can read the seed from the member once the argument
// has been moved into it.
AutoplaySession::AutoplaySession(engine::Engine& engine, AutoplayOptions options)
    : engine_(engine), options_(std::move(options)), player_(options_.seed, options_.passive) {}

AutoplaySession::~AutoplaySession() = default;

bool AutoplaySession::begin() {
    random::seed(options_.seed);
    engine_.preferences().setString(prefs::currentLevel, std::to_string(options_.level));
    recorder_ = std::make_unique<autoplay::BattleRecorder>(engine_, options_.eventsFile);
    if (!recorder_->fileOk()) {
        engine::logError("cannot write the event file {}", options_.eventsFile);
        failed_ = true;
        return false;
    }
    engine_.loadSceneNow(options_.scene);
    nextProgress_ = progressEvery;
    return true;
}

void AutoplaySession::tryToStart() {
    if (!manager_) {
        manager_ = engine_.objects().findOfType<Manager>();
        deployment_ = engine_.objects().findOfType<CharacterManager>();
    }
    if (manager_ && deployment_) {
        // The driver is built anew on each attempt and dropped when the button has no point to
        // press, so it stays only once the battle is started.
        driver_.emplace(engine_, *manager_, *deployment_, script_);
        started_ = driver_->pressButton("Start button");
        if (started_) return;
        driver_.reset();
    }
    // Counted in unscaled time, because the start screen pauses the battle and its clock would not
    // reach the limit.
    waitedToStart_ += engine_.time().unscaledDelta;
    if (waitedToStart_ < secondsToFindTheStartButton) return;
    if (!manager_ || !deployment_)
        engine::logError("scene '{}' has no battle manager", options_.scene);
    else
        engine::logError("the start button of '{}' cannot be pressed", options_.scene);
    failed_ = true;
}

void AutoplaySession::beforeFrame() {
    if (failed_ || over_) {
        script_.feed(engine_.input());  // presses queued behind the player still reach the game
        return;
    }
    // The first frame lays out the scene; the start button can be found after it.
    if (!started_ && framesSeen_ > 0) tryToStart();
    if (started_ && manager_ && deployment_) {
        Manager& m = *manager_;
        // A new decision waits until the earlier clicks have been played out, so that two orders
        // do not mix. After a thought at 12.3 s the next comes at 12.8 s or later.
        if (script_.idle() && m.time >= nextThought_ && m.GamePanel && m.GamePanel->activeSelf()) {
            nextThought_ = m.time + thinkEvery;
            driver_->perform(player_.next(driver_->view()));
        }
    }
    script_.feed(engine_.input());
}

bool AutoplaySession::battleOver() const {
    if (Manager::victory || Manager::gameOver) return true;
    return manager_->time >= options_.maxSeconds;
}

bool AutoplaySession::afterFrame() {
    if (failed_ || over_) return false;
    ++framesSeen_;
    if (!started_) return true;
    if (!manager_ || !deployment_) {  // the scene was left (a restart, the menus)
        over_ = true;
        return false;
    }
    last_ = look();
    if (!options_.quiet && manager_->time >= nextProgress_) {
        // Advances from the mark, not from the current time, so lines keep to the tens: one
        // printed at 10.01 s is followed by one due at 20 s.
        nextProgress_ += progressEvery;
        std::printf("%s\n", last_->progressLine().c_str());
        std::fflush(stdout);
    }
    over_ = battleOver();
    if (over_ && options_.summaryLine) finish();
    return !over_;
}

void AutoplaySession::finish() {
    // afterFrame() calls this when the battle ends and the run may call it again, so reported_
    // limits the summary to one printing.
    if (!options_.summaryLine || reported_ || !started_ || failed_) return;
    reported_ = true;
    printSummary(summary(), options_.json);
    if (recorder_) recorder_->flush();
}

BattleSummary AutoplaySession::summary() const {
    if (manager_ && deployment_) return look();
    return last_.value_or(BattleSummary{});
}

BattleSummary AutoplaySession::look() const {
    const Manager& m = *manager_;
    BattleSummary s;
    s.result = Manager::victory ? "victory" : Manager::gameOver ? "defeat" : "unfinished";
    s.level = options_.level;
    s.battleSeconds = m.time;
    s.kills = Manager::enemiesKilled;
    s.troopsPlaced = recorder_ ? recorder_->count("troop placed") : 0;
    s.bombs = recorder_ ? recorder_->count("bomb dropped") : 0;
    s.gold = CharacterManager::gold;
    s.playerCastle = m.playerCastleStrength;
    s.playerCastleStart = m.playerCastleStrengthStart;
    s.enemyCastle = m.enemyCastleStrength;
    s.enemyCastleStart = m.enemyCastleStrengthStart;
    s.playerUnits = static_cast<int>(engine_.objects().countWithTag(tags::knight));
    s.enemyUnits = static_cast<int>(engine_.objects().countWithTag(tags::enemy));
    return s;
}
}  // namespace game::battle
