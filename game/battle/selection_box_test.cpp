/*
 * Checks how a drag between two screen points, with y counted up from the bottom, becomes a box
 * with y counted down from the top, and which points that box then contains.
 */
#include "game/battle/selection_box.hpp"

#include <gtest/gtest.h>

namespace game::battle {
namespace {
TEST(SelectionBox, AnyDragDirectionGivesTheSameTopLeftBox) {
    const float h = 720;
    for (const auto& [a, b] : {std::pair<engine::Vec2, engine::Vec2>{{100, 600}, {300, 500}},
                               {{300, 500}, {100, 600}},
                               {{100, 500}, {300, 600}}}) {
        const SelectionBox box = selectionBox(a, b, h);
        EXPECT_EQ(box.x, 100);
        EXPECT_EQ(box.y, 120);  // 720 - 600
        EXPECT_EQ(box.width, 200);
        EXPECT_EQ(box.height, 100);
    }
}

TEST(SelectionBox, TakesInPointsFromItsTopLeftEdgeUpToButNotIncludingTheFarEdges) {
    const SelectionBox box = selectionBox({100, 600}, {300, 500}, 720);
    struct Case {
        engine::Vec2 p;
        bool inside;
    };
    // The near misses sit just past or short of an edge: (299.9, 500.1) flips to y 219.9, inside
    // the far edges at 300 and 220, while (200, 601) flips to 119, above the top at 120.
    const Case cases[] = {
        {{100, 600}, true},  // top-left corner (720 - 600 = 120 = y)
        {{200, 550}, true},  {{299.9f, 500.1f}, true}, {{300, 550}, false},  // right edge
        {{200, 500}, false},  // bottom edge: 720 - 500 = 220 = y + height
        {{99, 550}, false},  {{200, 601}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(box.contains(c.p, 720), c.inside) << c.p.x << "," << c.p.y;
}

TEST(SelectionBox, AClickWithoutMovingSelectsNothing) {
    // The box has no width or height, so its near and far edges coincide and even the clicked
    // point falls outside.
    const SelectionBox box = selectionBox({50, 50}, {50, 50}, 720);
    EXPECT_FALSE(box.contains({50, 50}, 720));
}
}  // namespace
}  // namespace game::battle
