#pragma once
// Presses of named buttons at set times (`--press NAME[@SECONDS]`), made through the pointer as a
// player would, so that any panel can be reached from the command line (for a screenshot, say).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "game/common/autoplay/input_script.hpp"

namespace game::autoplay {
struct ScheduledPress {
    std::string button;  // an object name, or a path from a root object ("Canvas/Start panel")
    double at = 0;       // seconds since the run began (real time; frames of --dt headless)
};

// "NAME" (at once) or "NAME@SECONDS"; nullopt with `error` set when the text is not one.
std::optional<ScheduledPress> parsePress(std::string_view text, std::string& error);

class PressSchedule {
  public:
    PressSchedule() = default;
    explicit PressSchedule(std::vector<ScheduledPress> presses);

    // Queues the click of the next due press once its button can be pressed and the queue is
    // free. Presses happen in the order of their times; one that waits for its button (not shown
    // yet, covered) holds back those after it.
    void update(engine::Engine& engine, InputScript& into);
    bool empty() const { return next_ >= presses_.size(); }
    // The presses not made yet, for the report at the end of the run.
    std::vector<ScheduledPress> pending() const;

  private:
    std::vector<ScheduledPress> presses_;
    std::size_t next_ = 0;
    bool toldWaiting_ = false;
    int shownFor_ = 0;  // frames the awaited button has been on the screen
};
}  // namespace game::autoplay
