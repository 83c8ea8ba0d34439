#pragma once
// What plays besides a person at the keyboard: the autoplay player (--autoplay) and the presses
// of named buttons (--press), run around each engine step by whichever loop draws the frames.
#include <memory>
#include <optional>

#include "apps/sandkeep/options.hpp"
#include "engine/core/engine.hpp"
#include "game/battle/autoplay/autoplay_session.hpp"
#include "game/battle/autoplay/press_schedule.hpp"

namespace sandkeep {
class ScriptedPlay {
  public:
    ScriptedPlay(engine::Engine& engine, const Options& options);

    // Loads the first scene: the battle for --autoplay, else the one the options name.
    // False (logged) when the run cannot start.
    bool begin(const std::string& firstScene);
    void beforeStep();
    // False when the run has nothing left to do: a headless autoplay's battle is over, or it
    // failed. In the window the battle's end is reported and the window stays for the watcher.
    bool afterStep();
    // 0, or 1 when the autoplay failed or a press was never made (a screenshot would lie).
    int finish();

  private:
    engine::Engine& engine_;
    const Options& options_;
    std::optional<game::battle::AutoplaySession> autoplay_;
    game::battle::PressSchedule presses_;
    game::battle::InputScript ownScript_;  // the presses' queue when no autoplay player runs
    bool reported_ = false;
};
}  // namespace sandkeep
