// Scheduled presses of named buttons: the command line's text, the order and timing of the
// clicks, and a button that shows late or never.
#include "game/common/autoplay/press_schedule.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/test_support.hpp"

namespace {
using engine::ui::test::PointerLog;
using game::autoplay::InputScript;
using game::autoplay::parsePress;
using game::autoplay::PressSchedule;

TEST(PressText, NamesAndTimes) {
    struct Case {
        const char* text;
        bool ok;
        const char* button;
        double at;
    };
    // The refused rows cover a missing name, a missing number, a word, a negative time, a trailing
    // letter and "nan", which parses as a number but is not finite.
    for (const Case& c :
         {Case{"Settings button", true, "Settings button", 0},
          Case{"Settings button@2.5", true, "Settings button", 2.5},
          Case{"Canvas/Start panel/Start button@0", true, "Canvas/Start panel/Start button", 0},
          Case{"a@b@3", true, "a@b", 3},  // the last '@' gives the time
          Case{"", false, "", 0}, Case{"@3", false, "", 0}, Case{"Close@", false, "", 0},
          Case{"Close@soon", false, "", 0}, Case{"Close@-1", false, "", 0}, Case{"Close@2s", false, "", 0},
          Case{"Close@nan", false, "", 0}}) {
        std::string error;
        const auto press = parsePress(c.text, error);
        // An assertion rather than an expectation, because the code below dereferences the press
        // when the row is marked as good.
        ASSERT_EQ(press.has_value(), c.ok) << c.text;
        if (!c.ok) {
            // Only the option's name is required in the message, so the rest of its wording can
            // change freely.
            EXPECT_NE(error.find("--press"), std::string::npos) << c.text << ": " << error;
            continue;
        }
        EXPECT_EQ(press->button, c.button);
        EXPECT_EQ(press->at, c.at);
    }
}

class ScheduledPresses : public ::testing::Test {
  protected:
    engine::ui::test::UiWorld ui;
    InputScript script;

    // The order matters: the schedule queues a click first, the script then feeds the input, and
    // the world steps last, with that input in place.
    void frame() {
        presses.update(ui.world().engine(), script);
        script.feed(ui.input());
        ui.world().step();
    }
    // Counts 60 frames to a second, so 0.5 gives 30 frames; a part of a frame is dropped.
    void runFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) frame();
    }
    PressSchedule presses;
};

TEST_F(ScheduledPresses, ClicksEachButtonAtItsTimeInOrderAndWaitsForOneThatShowsLate) {
    auto& canvas = ui.canvas();
    ui.target("First", canvas, engine::ui::test::at({-300, 0}));
    auto& late = ui.target("Late", canvas, engine::ui::test::at({300, 0}));
    // An inactive object has no press point, so the schedule treats this button as not shown yet.
    late.setActive(false);
    // Given out of time order on purpose: the constructor has to put "First" at 0.25 before "Late"
    // at 0.5.
    presses = PressSchedule({{"Late", 0.5}, {"First", 0.25}});

    runFor(0.2f);
    EXPECT_TRUE(PointerLog::journal.empty()) << "nothing is due yet";
    // The run now passes both times, so "First" is clicked while "Late" becomes due and starts
    // waiting.
    runFor(0.5f);
    // Searching backwards from position 0 can match only at the start, so this keeps the entries
    // that begin with "click:" and drops other pointer events.
    const auto clicks = [] {
        std::vector<std::string> c;
        for (const std::string& e : PointerLog::journal)
            if (e.rfind("click:", 0) == 0) c.push_back(e);
        return c;
    };
    EXPECT_EQ(clicks(), std::vector<std::string>{"click:First"});
    EXPECT_EQ(presses.pending().size(), 1u) << "'Late' waits for its button";

    late.setActive(true);
    // These 12 frames leave room for the three in which the button must be seen and for the click
    // itself.
    runFor(0.2f);
    EXPECT_EQ(clicks(), (std::vector<std::string>{"click:First", "click:Late"}));
    EXPECT_TRUE(presses.empty());
}

TEST_F(ScheduledPresses, AButtonThatNeverShowsStaysPending) {
    ui.target("Shown", ui.canvas());
    // Both are due at once, so the stable sort leaves the missing button in front, where it blocks
    // "Shown" although that one could be pressed.
    presses = PressSchedule({{"No such button", 0}, {"Shown", 0}});
    runFor(0.5f);
    ASSERT_EQ(presses.pending().size(), 2u) << "a press holds back the ones after it";
    EXPECT_EQ(presses.pending().front().button, "No such button");
    EXPECT_EQ(std::count(PointerLog::journal.begin(), PointerLog::journal.end(), "click:Shown"), 0);
}
}  // namespace
