#pragma once
// What plays besides a person at the keyboard: a computer player (--autoplay: the campaign's, or
// with --online the computer opponent) and the presses of named buttons (--press), run around
// each engine step by whichever loop draws the frames.
#include <memory>

#include "apps/sandkeep/options.hpp"
#include "engine/core/engine.hpp"
#include "game/common/autoplay/player_session.hpp"
#include "game/common/autoplay/press_schedule.hpp"

namespace sandkeep {
class ScriptedPlay {
  public:
    ScriptedPlay(engine::Engine& engine, const Options& options);

    // Loads the first scene: the player's own for --autoplay, else the one the options name.
    // False (logged) when the run cannot start.
    bool begin(const std::string& firstScene);
    void beforeStep();
    // False when the run has nothing left to do: a headless player is done, or it failed. In the
    // window a player that is done leaves the window to the watcher.
    bool afterStep();
    // 0, or 1 when the player failed or a press was never made (a screenshot would lie).
    int finish();

  private:
    engine::Engine& engine_;
    const Options& options_;
    std::unique_ptr<game::autoplay::PlayerSession> player_;
    game::autoplay::PressSchedule presses_;
    game::autoplay::InputScript ownScript_;  // the presses' queue when no player runs
};
}  // namespace sandkeep
