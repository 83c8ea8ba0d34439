/*
 * Runs a computer player, scheduled button presses, or both, around the engine's steps. The
 * constructor picks the player from the options; without one, the presses go through a script
 * owned here. A run calls begin once, then beforeStep and afterStep around each engine step, and
 * finish last, which turns what went wrong into an exit code.
 */
#include "apps/sandkeep/scripted_play.hpp"

#include "engine/core/log.hpp"
#include "game/battle/autoplay/autoplay_session.hpp"
#include "game/online/autoplay/computer_peer.hpp"

namespace sandkeep {
namespace {
game::battle::AutoplayOptions campaignOptions(const Options& options) {
    game::battle::AutoplayOptions a;
    a.level = options.level.value_or(1);
    a.seed = options.seed;
    a.maxSeconds = options.maxSeconds;
    a.json = options.json;
    a.eventsFile = options.eventsFile;
    a.frameTime = options.dt;
    a.summaryLine = true;
    if (!options.scene.empty()) a.scene = options.scene;
    return a;
}

game::online::ComputerPeerOptions computerOptions(const Options& options) {
    game::online::ComputerPeerOptions c;
    if (!options.name.empty()) c.name = options.name;
    c.games = options.games;
    c.seed = options.seed;
    // A style name that playStyleNamed doesn't know falls back to the computer style instead of
    // stopping the run.
    c.style = game::online::playStyleNamed(options.style).value_or(game::online::PlayStyle::computer);
    c.maxSeconds = options.maxSeconds;
    c.json = options.json;
    c.eventsFile = options.eventsFile;
    return c;
}

// Null means no computer player, and the other methods test for that. The online option alone
// creates none: autoplay has to be set too.
std::unique_ptr<game::autoplay::PlayerSession> makePlayer(engine::Engine& engine, const Options& options) {
    if (!options.autoplay) return nullptr;
    if (options.online) return std::make_unique<game::online::ComputerPeer>(engine, computerOptions(options));
    return std::make_unique<game::battle::AutoplaySession>(engine, campaignOptions(options));
}
}  // namespace

// Engine and options are held by reference, so both must outlive this object.
ScriptedPlay::ScriptedPlay(engine::Engine& engine, const Options& options)
    : engine_(engine), options_(options), player_(makePlayer(engine, options)), presses_(options.presses) {}

bool ScriptedPlay::begin(const std::string& firstScene) {
    if (player_) return player_->begin();
    engine_.loadSceneNow(firstScene);
    return true;
}

void ScriptedPlay::beforeStep() {
    game::autoplay::InputScript& script = player_ ? player_->script() : ownScript_;
    // The presses join the script before it is fed below, so one that falls due now can still
    // reach this step's input.
    presses_.update(engine_, script);
    if (player_)
        player_->beforeFrame();  // feeds the shared queue
    else
        ownScript_.feed(engine_.input());
}

bool ScriptedPlay::afterStep() {
    // A player that has ended without failing stops a headless run but keeps a window open; a
    // failed one stops both.
    if (!player_ || player_->afterFrame()) return true;
    if (player_->failed()) return false;
    return !options_.headless;
}

int ScriptedPlay::finish() {
    int code = 0;
    if (player_) {
        player_->finish();
        if (player_->failed()) code = 1;
    }
    // Presses still pending at the end make the exit code 1 even when the player itself succeeded.
    for (const game::autoplay::ScheduledPress& p : presses_.pending()) {
        engine::logError("--press '{}' (due at {:.1f} s) was never made: no such button was on the screen",
                         p.button, p.at);
        code = 1;
    }
    return code;
}
}  // namespace sandkeep
