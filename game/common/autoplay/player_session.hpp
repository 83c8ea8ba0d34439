#pragma once
// A computer player around any frame loop: the campaign's autoplay and the online computer
// opponent alike. The loop calls begin() once, then beforeFrame() before each engine step and
// afterFrame() after it, and finish() when the run stops.
#include "game/common/autoplay/input_script.hpp"

namespace game::autoplay {
class PlayerSession {
  public:
    virtual ~PlayerSession() = default;

    // Loads the first scene; false (logged) when there is nothing it can play.
    virtual bool begin() = 0;
    // The player's input for the coming frame, fed into the engine's input state.
    virtual void beforeFrame() = 0;
    // Progress and summary lines; false once the player has nothing left to do.
    virtual bool afterFrame() = 0;
    // The player could not play what it was asked to (the run's exit code is 1).
    virtual bool failed() const = 0;
    // The run stops (its bound, a closed window): what was not reported yet is reported.
    virtual void finish() = 0;
    // The input queue the player writes to; scheduled presses join it, so that they wait their
    // turn instead of clicking into the middle of the player's own clicks.
    virtual InputScript& script() = 0;
};
}  // namespace game::autoplay
