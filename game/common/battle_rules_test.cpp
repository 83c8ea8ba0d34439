// The rules both battles share: texts, the bomb, the bow, the nearest object, the camera arrows.
#include <gtest/gtest.h>

#include "engine/testing/test_world.hpp"
#include "game/common/battle_texts.hpp"
#include "game/common/bomb.hpp"
#include "game/common/bow.hpp"
#include "game/common/camera_arrows.hpp"
#include "game/common/nearest.hpp"

namespace game {
namespace {
TEST(BattleTexts, DurationsAreMinutesAndWholeSecondsOfTwoDigits) {
    // 59.9 shows that seconds are cut, not rounded up to a full minute, and 6000 that minutes grow
    // past two digits.
    const std::pair<float, const char*> rows[] = {{59.9f, "00:59"}, {600, "10:00"}, {754, "12:34"}, {9.5f, "00:09"},
                                                  {65.3f, "01:05"}, {0, "00:00"},   {6000, "100:00"}};
    for (const auto& [seconds, text] : rows) EXPECT_EQ(durationText(seconds), text) << seconds;
}

TEST(BattleTexts, StrengthsAreCutTowardZeroAndGoldIsItsShortestDecimal) {
    EXPECT_EQ(strengthText(99.9f), "99");
    EXPECT_EQ(strengthText(400), "400");
    EXPECT_EQ(strengthText(0.4f), "0");
    // Truncation gives a negative zero, and the conversion to an integer drops its sign, so no
    // "-0" appears.
    EXPECT_EQ(strengthText(-0.5f), "0");
    EXPECT_EQ(shortestDecimal(25), "25");
    EXPECT_EQ(shortestDecimal(12.5f), "12.5");
    EXPECT_EQ(shortestDecimal(0), "0");
}

TEST(Bomb, ChargesToFullAndKillsWithinHalfItsRangeInThreeDimensions) {
    struct Charge {
        float progress, delta, speed, after;
    };
    // The charge may stand above 1 for a frame: 0.9 + 1 * 0.5 = 1.4. The next call then returns
    // exactly 1, whatever its delta.
    const Charge charges[] = {{0, 1, 0.5f, 0.5f}, {0.9f, 1, 0.5f, 1.4f}, {1.4f, 0.1f, 0.5f, 1}, {1, 1, 0.5f, 1}};
    for (const Charge& c : charges) EXPECT_FLOAT_EQ(bombCharge(c.progress, c.delta, c.speed), c.after);
    const engine::Vec3 impact{10, 0, 0};
    EXPECT_TRUE(inBombBlast({15, 0, 0}, impact, 10)) << "exactly half the range";
    EXPECT_FALSE(inBombBlast({15.01f, 0, 0}, impact, 10));
    // The offset (3, 4, 0) is exactly 5 long, half the range of 10, and the limit is inclusive.
    // With 4.1 the length is about 5.08 and the unit survives.
    EXPECT_TRUE(inBombBlast({13, 4, 0}, impact, 10));
    EXPECT_FALSE(inBombBlast({13, 4.1f, 0}, impact, 10)) << "height counts";
    // Only the height is replaced: x and z follow the aimed point, while its y of 1 is ignored.
    EXPECT_EQ(bombLightPosition({3, 1, -4}), engine::Vec3(3, 75, -4));
}

TEST(Bow, LoosesAsACycleEndsWhileAttackingAndShowsTheArrowDuringTheDraw) {
    struct Row {
        float time;
        bool attacking, shooting, loose, held;
    };
    // Only the fraction of the time counts: 1.97 has phase 0.97 and looses, 2.5 has phase 0.5 and
    // shows the arrow. At 0.95 exactly the arrow is loosed and no longer held. The two rows at
    // 0.97 show that a shot needs an attack and that one already under way blocks the next.
    const Row rows[] = {
        {0.2f, true, false, false, false}, {0.5f, true, false, false, true},  {0.95f, true, false, true, false},
        {1.97f, true, false, true, false}, {0.97f, false, false, false, false}, {0.97f, true, true, false, false},
        {2.5f, false, false, false, true},  // the walk cycle draws too
    };
    for (const Row& r : rows) {
        const BowStep step = bowStep(r.time, r.attacking, r.shooting);
        EXPECT_EQ(step.loose, r.loose) << r.time;
        EXPECT_EQ(step.showHeldArrow, r.held) << r.time;
    }
}

TEST(Nearest, TheNearestWinsAndOnATieTheOneListedFirst) {
    engine::testing::TestWorld world;
    auto& a = world.objects().create("a");
    auto& b = world.objects().create("b");
    auto& c = world.objects().create("c");
    a.setPosition({3, 0, 0});
    b.setPosition({0, 0, 3});
    c.setPosition({0, 0, 5});
    // Both a and b are 3 away, so swapping them in the list swaps the winner. The farther c comes
    // first to show that being listed first helps only on a tie.
    EXPECT_EQ(nearestOf({0, 0, 0}, {&c, &a, &b}).object, &a);
    EXPECT_EQ(nearestOf({0, 0, 0}, {&c, &b, &a}).object, &b);
    EXPECT_FLOAT_EQ(nearestOf({0, 0, 0}, {&c}).distance, 5);
    // An empty list gives a null object, which a caller has to test for before using the result.
    EXPECT_EQ(nearestOf({0, 0, 0}, {}).object, nullptr);
}

// x is right minus left and y is up minus down, each times the distance, so a cancelled pair
// leaves the other axis untouched.
TEST(CameraArrows, OppositeArrowsCancel) {
    EXPECT_EQ(arrowSteps(true, true, false, false, 2), engine::Vec2(0, 0));
    EXPECT_EQ(arrowSteps(true, true, true, false, 2), engine::Vec2(0, 2));
    EXPECT_EQ(arrowSteps(false, true, false, true, 2), engine::Vec2(-2, -2));
    EXPECT_EQ(arrowSteps(false, false, true, true, 2), engine::Vec2(0, 0));
}
}  // namespace
}  // namespace game
