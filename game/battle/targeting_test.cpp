/*
 * Checks both target choices against objects placed at known distances from a unit at the origin.
 * The fixture builds a fresh world for each test, so objects of one test are not seen by another.
 * The cases cover keeping a target, giving it up, ties and empty candidate lists.
 */
#include "game/battle/targeting.hpp"

#include <gtest/gtest.h>

#include "engine/testing/test_world.hpp"

namespace game::battle {
namespace {
using engine::Vec3;

class Targeting : public ::testing::Test {
  protected:
    engine::SceneObject& at(const char* name, Vec3 p) {
        auto& o = world.objects().create(name);
        o.setPosition(p);
        return o;
    }
    engine::testing::TestWorld world;
};

TEST_F(Targeting, NearestWinsUnlessTheCurrentTargetIsWithinTwoUnits) {
    auto& near = at("near", {1, 0, 0});
    auto& close = at("close", {1.9f, 0, 0});
    // 2.0f is held exactly, so this object stands right on the limit; it is kept because only a
    // distance greater than keepTargetDistance gives way.
    auto& edge = at("edge", {2.0f, 0, 0});
    auto& away = at("away", {2.5f, 0, 0});
    auto& far = at("far", {8, 0, 0});
    struct Case {
        const char* name;
        engine::SceneObject* current;
        std::vector<engine::SceneObject*> candidates;
        engine::SceneObject* chosen;
    };
    const Case cases[] = {
        {"no target takes the nearest", nullptr, {&far, &near, &away}, &near},
        {"order does not matter", nullptr, {&near, &far}, &near},
        {"a target at 1.9 is kept", &close, {&far, &near}, &close},
        {"a target at exactly 2 is kept", &edge, {&near}, &edge},
        {"a target at 2.5 gives way", &away, {&far, &near}, &near},
        {"a far target gives way to a nearer one", &far, {&away}, &away},
        {"no candidates keep the current one", &far, {}, &far},
        {"no candidates and no target", nullptr, {}, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseTarget({0, 0, 0}, c.current, c.candidates), c.chosen) << c.name;
}

TEST_F(Targeting, DistancesAreMeasuredInThreeDimensions) {
    // In full 3D this one is about 5.1 away (the root of 26) against 3 for the other; measured
    // along the ground alone it would be at 1 and win.
    auto& high = at("high", {1, 5, 0});
    auto& low = at("low", {3, 0, 0});
    EXPECT_EQ(chooseTarget({0, 0, 0}, nullptr, {&high, &low}), &low);
}

TEST_F(Targeting, NearestCastlePartNeedsToBeStrictlyNearerAndKeepsTheOldOneWhenNoneIsLeft) {
    auto& a = at("a", {4, 0, 0});
    auto& b = at("b", {-4, 0, 0});
    auto& old = at("old", {50, 0, 0});
    // Both parts are 4 away, so the order of the list decides, and swapping it below swaps the
    // answer. The old part takes no part in the comparison; it comes back only for an empty list.
    EXPECT_EQ(nearestObject({0, 0, 0}, &old, {&a, &b}), &a);  // a tie keeps the first
    EXPECT_EQ(nearestObject({0, 0, 0}, &old, {&b, &a}), &b);
    EXPECT_EQ(nearestObject({0, 0, 0}, &old, {}), &old);
}
}  // namespace
}  // namespace game::battle
