#include <gtest/gtest.h>

#include "engine/nav/parent_frame.hpp"
#include "engine/testing/test_world.hpp"

namespace engine {
namespace {
// Objects written through a ParentFrame land exactly where SceneObject's own setPosition and
// setRotation put a twin: the crowd's writes must not change where units stand.
TEST(ParentFrameTest, WritesLikeTheObjectsOwnWorldSetters) {
    testing::TestWorld world;
    auto& objects = world.objects();
    SceneObject& grand = objects.create("grand");
    grand.setPosition({3, 1, -2});
    grand.setRotation(glm::angleAxis(0.7f, glm::normalize(Vec3(1, 2, 0))));
    SceneObject& army = objects.create("army", &grand);
    army.setLocalPosition({10, 0, 5});
    army.setLocalRotation(glm::angleAxis(1.3f, Vec3(0, 1, 0)));
    army.setLocalScale({2, 2, 2});
    SceneObject& carrier = objects.create("carrier", &army);  // an agent that carries another

    struct Pair {
        SceneObject* written;
        SceneObject* twin;
    };
    std::vector<Pair> pairs;
    for (SceneObject* parent : {&carrier, static_cast<SceneObject*>(nullptr), &army, &army, &carrier})
        pairs.push_back({&objects.create("written", parent), &objects.create("twin", parent)});

    ParentFrame frame;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        const float t = static_cast<float>(round);
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const Vec3 at(1.5f * t + static_cast<float>(i), 0.25f, -2.0f * t);
            const Quat turn = glm::angleAxis(0.4f * t + 0.1f * static_cast<float>(i), Vec3(0, 1, 0));
            frame.setPosition(*pairs[i].written, at);
            frame.setRotation(*pairs[i].written, turn);
            pairs[i].twin->setPosition(at);
            pairs[i].twin->setRotation(turn);
            EXPECT_EQ(pairs[i].written->localPosition(), pairs[i].twin->localPosition()) << "pair " << i;
            EXPECT_EQ(pairs[i].written->localRotation(), pairs[i].twin->localRotation()) << "pair " << i;
            EXPECT_LT(glm::distance(pairs[i].written->position(), at), 1e-4f) << "pair " << i;
        }
        // The carrier walks on and the army turns between rounds: what was kept of them is stale.
        carrier.setPosition({-4 * t, 0, 2 + t});
        army.setLocalRotation(glm::angleAxis(1.3f + 0.2f * t, Vec3(0, 1, 0)));
    }
}
}  // namespace
}  // namespace engine
