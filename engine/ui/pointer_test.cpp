/*
 * Checks pointer events and pointer queries against small layouts built in a test world. The event
 * tests place recording widgets, drive the mouse or a finger through the input, and compare the
 * shared PointerLog, whose entries read "hook:object", with the exact expected sequence, so a
 * surplus or misplaced event fails too. The query tests ask the UI system directly, often without
 * a step after a change, to pin down what must be visible at once and what may wait for the next
 * layout.
 */
#include <gtest/gtest.h>

#include "engine/ui/group_opacity.hpp"
#include "engine/ui/test_support.hpp"

namespace engine::ui {
namespace {
using test::at;
using test::PointerLog;
using test::UiWorld;
using Journal = std::vector<std::string>;

// The canvas centre is (640, 360) on the 1280×720 screen.
constexpr Vec2 centre{640, 360};
// A spot near the bottom-left corner that no widget in these tests covers.
constexpr Vec2 field{20, 20};

// The front widget is made last in the first case and first in the second, so neither creation
// order nor sort order alone could pass both.
TEST(PointerEvents, APressOnACoveredButtonGoesToTheFrontWidget) {
    struct Case {
        const char* what;
        int backCanvasOrder, frontCanvasOrder;
        bool frontIsLaterSibling;
    };
    // The first case uses a single canvas and ignores both sort orders.
    const Case cases[] = {
        {"later sibling on top", 0, 0, true},
        {"higher canvas sort order on top, though made first", 0, 1, false},
    };
    for (const Case& c : cases) {
        UiWorld w;
        // When the siblings share a canvas, front and back are two names for the same object.
        SceneObject& front =
            c.frontIsLaterSibling ? w.canvas("Canvas") : w.canvas("Front canvas", c.frontCanvasOrder);
        SceneObject& back = c.frontIsLaterSibling ? front : w.canvas("Back canvas", c.backCanvasOrder);
        SceneObject* frontWidget = nullptr;
        if (c.frontIsLaterSibling) {
            w.target("Back", back, at({0, 0}));
            frontWidget = &w.target("Front", front, at({30, 0}));
        } else {
            frontWidget = &w.target("Front", front, at({30, 0}));
            w.target("Back", back, at({0, 0}));
        }
        w.world().step();
        // The journal is shared by the cases and may already hold events from the step, so it is
        // emptied just before the tap.
        PointerLog::journal.clear();
        w.world().tap(centre + Vec2(10, 0));  // where the two overlap
        EXPECT_EQ(PointerLog::journal,
                  (Journal{"enter:Front", "press:Front", "release:Front", "click:Front"}))
            << c.what;
        // The tap lands at (650, 360), which both widgets cover. At (600, 360) only Back is left,
        // which shows that Front wins by order and not by hiding Back everywhere.
        EXPECT_EQ(w.ui().topmostAt(centre + Vec2(10, 0)), frontWidget) << c.what;
        EXPECT_EQ(w.ui().topmostAt(centre - Vec2(40, 0))->name(), "Back") << c.what;
    }
}

// The caption stretches over the whole button and is the topmost hit, but carries no behaviour, so
// the search for a handler climbs to its parent. The listener and the journal both hear the click
// because every listening behaviour on the handling object gets the event.
TEST(PointerEvents, ALabelWithoutBehavioursPassesItsEventsToTheButtonItSitsOn) {
    UiWorld w;
    SceneObject& canvas = w.canvas();
    SceneObject& button = w.target("Button", canvas, at({0, 0}, {200, 60}));
    int clicks = 0;
    button.add<Button>().addListener([&] { ++clicks; });
    SceneObject& caption =
        w.widget("Caption", button, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    caption.add<Label>().text = "Start";
    w.world().step();
    EXPECT_EQ(w.ui().topmostAt(centre), &caption);
    w.world().tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(PointerLog::journal,
              (Journal{"enter:Button", "press:Button", "release:Button", "click:Button"}));
}

// Glow and Hint are made after Button at the same place, so either would cover it if it caught the
// pointer. Glow opts out through its own image, Hint through the group on its parent.
TEST(PointerEvents, DecorativeWidgetsAndOpenGroupsLetThePointerThrough) {
    UiWorld w;
    SceneObject& canvas = w.canvas();
    w.target("Button", canvas, at({0, 0}));
    SceneObject& glow = w.target("Glow", canvas, at({0, 0}));
    glow.get<Image>()->raycastTarget = false;
    SceneObject& panel = w.widget("Hint panel", canvas, at({0, 0}, {300, 300}));
    panel.add<GroupOpacity>().blocksPointer = false;
    w.target("Hint", panel, at({0, 0}));
    w.world().step();

    std::vector<SceneObject*> hits;
    w.ui().raycast(centre, hits);
    // An assertion that stops the test, since the next line reads the first hit.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->name(), "Button");
    w.world().tap(centre);
    EXPECT_EQ(PointerLog::journal,
              (Journal{"enter:Button", "press:Button", "release:Button", "click:Button"}));
}

// Row lies over the centre and comes before its parent, as children are in front. Elsewhere spans
// y 485 to 535 and so misses the point at y 360, although its parent is hit.
TEST(PointerEvents, TheRayCastListsEveryWidgetUnderAPointFrontToBack) {
    UiWorld w;
    SceneObject& canvas = w.canvas();
    SceneObject& panel = w.target("Panel", canvas, at({0, 0}, {400, 400}));
    w.target("Row", panel, at({0, 0}, {300, 50}));
    w.target("Elsewhere", panel, at({0, 150}, {50, 50}));
    w.world().step();
    std::vector<SceneObject*> hits;
    w.ui().raycast(centre, hits);
    Journal names;
    for (SceneObject* o : hits) names.push_back(o->name());
    EXPECT_EQ(names, (Journal{"Row", "Panel"}));
}

// The pointer starts on empty ground, and moves within one widget (540 to 560, 740 to 760) must
// add nothing. The jump from 560 to 740 happens in one frame, so A's exit has to come before B's
// enter.
TEST(PointerEvents, EnterAndExitComeInPairsAsThePointerCrosses) {
    UiWorld w;
    SceneObject& canvas = w.canvas();
    w.target("A", canvas, at({-100, 0}));
    w.target("B", canvas, at({100, 0}));
    w.pointAt(field);
    for (float x : {540.0f, 560.0f, 740.0f, 760.0f, 900.0f}) w.pointAt({x, 360});
    EXPECT_EQ(PointerLog::journal, (Journal{"enter:A", "exit:A", "enter:B", "exit:B"}));
}

// The handle covers x 615 to 665 and y 335 to 385. From the press at (640, 360) the moves give
// (10, 0), nothing for the repeated point, (5, 10), and then (245, -270), which ends outside. That
// last frame logs the exit before the drag, because hover is updated first.
TEST(PointerEvents, DragsCarryTheMovementSinceThePreviousDragEvent) {
    UiWorld w;
    SceneObject& canvas = w.canvas();
    w.target("Handle", canvas, at({0, 0}, {50, 50}));
    w.world().step();
    w.input().setPointer(centre);
    w.input().pressMouse(0);
    w.world().step();
    for (Vec2 to : {Vec2(650, 360), Vec2(650, 360), Vec2(655, 370), Vec2(900, 100)}) w.pointAt(to);
    w.input().releaseMouse(0);
    w.world().step();
    EXPECT_EQ(PointerLog::drags, (std::vector<Vec2>{{10, 0}, {5, 10}, {245, -270}}))
        << "no drag on a still frame";
    // Dragged off the widget: it is released but not clicked, and the pointer left it.
    EXPECT_EQ(PointerLog::journal, (Journal{"enter:Handle", "press:Handle", "drag:Handle", "drag:Handle",
                                            "exit:Handle", "drag:Handle", "release:Handle"}));
}

// Unlike the mouse, which stays over the button after a tap, a lifted finger also exits.
TEST(PointerEvents, ATouchEntersPressesClicksAndLeaves) {
    UiWorld w;
    SceneObject& canvas = w.canvas();
    w.target("Button", canvas, at({0, 0}));
    w.world().step();
    PointerLog::journal.clear();
    w.world().touchTap(centre, 3);
    // One more frame shows that the mouse stays asleep: waking at the spot the finger touched
    // would log a second enter.
    w.world().step();
    EXPECT_EQ(PointerLog::journal,
              (Journal{"enter:Button", "press:Button", "release:Button", "click:Button", "exit:Button"}));
}

// No step follows the pointer and finger changes, so the queries must read the current input and
// not the hover left by the last routed frame. Each finger is judged by its own position.
TEST(PointerQueries, OverAWidgetButNotOverTheField) {
    UiWorld w;
    SceneObject& canvas = w.canvas();
    w.target("Button", canvas, at({0, 0}));
    w.world().step();
    w.input().setPointer(centre);
    EXPECT_TRUE(w.ui().isPointerOverInterface());
    w.input().setPointer(field);
    EXPECT_FALSE(w.ui().isPointerOverInterface());

    w.input().touchDown(7, centre);
    w.input().touchDown(8, field);
    EXPECT_TRUE(w.ui().isPointerOverInterface(7));
    EXPECT_FALSE(w.ui().isPointerOverInterface(8));
    EXPECT_FALSE(w.ui().isPointerOverInterface(9)) << "no such finger";
}

TEST(PointerQueries, AHiddenWidgetTakesNoEventsAndDoesNotCover) {
    UiWorld w;
    SceneObject& canvas = w.canvas();
    SceneObject& button = w.target("Button", canvas, at({0, 0}));
    w.world().step();
    button.setActive(false);
    // Hidden during the frame: queries see it at once, before the next layout.
    EXPECT_FALSE(w.ui().isOverInterface(centre));
    w.world().tap(centre);
    EXPECT_TRUE(PointerLog::journal.empty());
    button.setActive(true);
    EXPECT_TRUE(w.ui().isOverInterface(centre)) << "shown again: it covers at once";
    // Hidden again so that it cannot take the tap meant for the panel's child below.
    button.setActive(false);

    SceneObject& panel = w.widget("Panel", canvas, at({0, 0}, {300, 300}));
    w.target("Inside", panel, at({0, 0}));
    w.world().step();
    // Only the parent is switched off; Inside itself stays active, so the check must look at the
    // whole hierarchy.
    panel.setActive(false);
    w.world().tap(centre);
    EXPECT_TRUE(PointerLog::journal.empty()) << "hidden through a parent";
}

// A battle shows health bars, in canvases that never catch the pointer, all through the frame:
// the pointer queries in between need not lay every canvas out again for them.
TEST(PointerQueries, ChangesWhereNothingCatchesThePointerWaitForTheNextLayout) {
    UiWorld w;
    SceneObject& buttons = w.canvas("Buttons");
    SceneObject& button = w.target("Button", buttons, at({0, 0}));
    SceneObject& bars = w.canvas("Bars");
    bars.get<Canvas>()->receivesPointer = false;
    w.world().step();

    // Added after the step, so it has no place on screen until some layout includes its canvas.
    SceneObject& bar = w.target("Bar", bars, at({300, 0}));
    EXPECT_TRUE(w.ui().isOverInterface(centre));
    EXPECT_FALSE(bar.get<LayoutRect>()->onScreen()) << "not laid out for the pointer query";
    // Null whether or not the bar is laid out, as its canvas does not receive the pointer; this is
    // why the layout can wait.
    EXPECT_EQ(w.ui().topmostAt(centre + Vec2(300, 0)), nullptr);
    // Called for its effect: asking for every widget brings the postponed canvases up to date, and
    // the result is not needed.
    w.ui().widgets();
    EXPECT_TRUE(bar.get<LayoutRect>()->onScreen()) << "laid out for the query of every widget";

    // Both kinds of change at once: the one where the pointer is caught is seen.
    button.setActive(false);
    bar.setActive(false);
    EXPECT_FALSE(w.ui().isOverInterface(centre));

    // No query asks for this bar, so only the step can have laid it out.
    SceneObject& later = w.target("Later bar", bars, at({-300, 0}));
    w.world().step();
    EXPECT_TRUE(later.get<LayoutRect>()->onScreen()) << "every canvas is laid out in the frame";
}

// The first check proves the button was covering the point, so the second can turn false only
// through the removal, with no step in between to refresh the layout.
TEST(PointerQueries, ARemovedWidgetIsGoneFromQueriesAtOnce) {
    UiWorld w;
    SceneObject& canvas = w.canvas();
    SceneObject& button = w.target("Button", canvas, at({0, 0}));
    w.world().step();
    EXPECT_TRUE(w.ui().isOverInterface(centre));
    w.world().objects().removeNow(button);
    EXPECT_FALSE(w.ui().isOverInterface(centre));
}
}  // namespace
}  // namespace engine::ui
