/*
 * Turns command-line press texts into clicks made at their times. parsePress checks one text, the
 * constructor sorts the results by time, and update hands the front press to the shared input
 * queue when that queue is idle. Only a queued click moves next_ on, so a press whose button is
 * missing blocks the later ones.
 */
#include "game/common/autoplay/press_schedule.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/log.hpp"
#include "game/common/autoplay/screen_point.hpp"

namespace game::autoplay {
namespace {
constexpr int framesToNotice = 3;
}  // namespace

std::optional<ScheduledPress> parsePress(std::string_view text, std::string& error) {
    const std::size_t at = text.rfind('@');
    ScheduledPress press;
    // Without an '@', rfind gives npos and substr takes the whole text, so "Close" is a name with
    // time 0.
    press.button = std::string(text.substr(0, at));
    if (press.button.empty()) {
        error = "--press takes a button's name, NAME or NAME@SECONDS";
        return std::nullopt;
    }
    if (at == std::string_view::npos) return press;
    const std::string_view seconds = text.substr(at + 1);
    const char* end = seconds.data() + seconds.size();
    const auto [stop, ec] = std::from_chars(seconds.data(), end, press.at);
    // from_chars stops at the first character it cannot use, so "2s" reads as 2 and only stop !=
    // end refuses it. It also accepts "nan" and "inf", hence the isfinite test.
    if (seconds.empty() || ec != std::errc() || stop != end || !std::isfinite(press.at) || press.at < 0) {
        error =
            "--press " + std::string(text) + ": the time after '@' is not a number of seconds (0 or more)";
        return std::nullopt;
    }
    return press;
}

PressSchedule::PressSchedule(std::vector<ScheduledPress> presses) : presses_(std::move(presses)) {
    // Stable, so presses with equal times keep the order they were given in.
    std::stable_sort(presses_.begin(), presses_.end(),
                     [](const ScheduledPress& a, const ScheduledPress& b) { return a.at < b.at; });
}

void PressSchedule::update(engine::Engine& engine, InputScript& into) {
    if (empty() || !into.idle()) return;
    const ScheduledPress& press = presses_[next_];
    const double now = engine.time().unscaledTime;
    if (now < press.at) return;
    const auto point = pressPointOf(engine, engine.objects().find(press.button));
    if (!point) {
        if (!toldWaiting_)
            engine::logInfo("--press: '{}' is not on the screen at {:.1f} s; pressing it once it shows",
                            press.button, now);
        toldWaiting_ = true;
        shownFor_ = 0;
        return;
    }
    // A button that has just come up takes its clicks from the frame after its first one, as a
    // player's eye would need a moment too.
    if (toldWaiting_ && ++shownFor_ < framesToNotice) return;
    shownFor_ = 0;
    into.click(*point);
    into.wait(1);
    engine::logInfo("--press: pressed '{}' at {:.1f} s", press.button, now);
    toldWaiting_ = false;
    ++next_;
}

std::vector<ScheduledPress> PressSchedule::pending() const {
    return {presses_.begin() + static_cast<std::ptrdiff_t>(next_), presses_.end()};
}
}  // namespace game::autoplay
