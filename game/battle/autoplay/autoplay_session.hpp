#pragma once
// One autoplayed battle, frame by frame, so that any frame loop can run it: the headless loop
// steps the engine itself, the window's loop steps it between drawing. Call beforeFrame() before
// each engine step and afterFrame() after it.
#include <memory>
#include <optional>

#include "engine/core/object_ref.hpp"
#include "game/battle/autoplay/autoplay.hpp"
#include "game/battle/autoplay/battle_driver.hpp"
#include "game/battle/autoplay/player_strategy.hpp"
#include "game/common/autoplay/battle_recorder.hpp"
#include "game/common/autoplay/player_session.hpp"

namespace game::battle {
class AutoplaySession : public autoplay::PlayerSession {
  public:
    AutoplaySession(engine::Engine& engine, AutoplayOptions options);
    ~AutoplaySession();
    AutoplaySession(const AutoplaySession&) = delete;
    AutoplaySession& operator=(const AutoplaySession&) = delete;

    // Stores the level and loads the battle scene; false (logged) when it cannot be played.
    bool begin() override;
    // The player's input for the coming frame (the start button first, then its decisions), fed
    // into the engine's input state.
    void beforeFrame() override;
    // Progress lines (and, with `summaryLine`, the summary once the battle is over); false once
    // the battle has come to a result, reached its time bound, could not be started, or its
    // scene was left.
    bool afterFrame() override;
    // With `summaryLine`: a battle cut short by the run's bound still tells what it came to.
    void finish() override;

    bool started() const { return started_; }
    bool failed() const override { return failed_; }
    // What the battle came to so far (also after its scene was left: the last look).
    BattleSummary summary() const;
    // The input queue the player writes to; other scripted presses join it so that they wait
    // their turn instead of clicking into the middle of the player's own clicks.
    autoplay::InputScript& script() override { return script_; }

  private:
    bool battleOver() const;
    BattleSummary look() const;
    void tryToStart();

    engine::Engine& engine_;
    AutoplayOptions options_;
    std::unique_ptr<autoplay::BattleRecorder> recorder_;
    engine::Ref<Manager> manager_;
    engine::Ref<CharacterManager> deployment_;
    autoplay::InputScript script_;
    std::optional<BattleDriver> driver_;
    PlayerStrategy player_;
    bool started_ = false, failed_ = false, over_ = false, reported_ = false;
    long long framesSeen_ = 0;
    float waitedToStart_ = 0;
    float nextThought_ = 0, nextProgress_ = 0;
    mutable std::optional<BattleSummary> last_;
};
}  // namespace game::battle
