/*
 * Checks screenPointTowards with a camera that looks down on the field at a slant. One point lies
 * inside the picture, one far beyond its top edge and one behind the camera.
 */
#include "game/common/autoplay/screen_point.hpp"

#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/render_types.hpp"
#include "engine/testing/test_world.hpp"

namespace game::autoplay {
namespace {
TEST(ScreenPointTowards, AFarPointIsSoughtAtThePicturesEdgeInItsDirection) {
    engine::testing::TestWorld world(engine::registerRenderTypes);
    engine::SceneObject& view = world.objects().create("Main Camera");
    view.setTag(engine::mainCameraTag);
    auto& camera = view.add<engine::Camera>();
    // The picture takes the lower 90% of the screen: 648 of 720 pixels, so a margin of 40 puts its
    // upper limit at 608.
    camera.viewport = {0, 0, 1, 0.9f};
    view.setPosition({0, 30, -60});
    view.setEulerAngles({46, 0, 0});

    const engine::Vec3 near{5, 0, -40};
    const auto seen = screenPointTowards(world.engine(), near, 40);
    ASSERT_TRUE(seen);
    const engine::Vec3 exact = camera.worldToScreenPoint(near);
    EXPECT_NEAR(seen->x, exact.x, 1e-3f) << "a point in the picture is itself";

    // The point shares the camera's x of 0, so only the vertical limit shortens the line and x
    // stays at the centre.
    const auto far = screenPointTowards(world.engine(), {0, 0, 200}, 40);
    ASSERT_TRUE(far);
    EXPECT_NEAR(far->y, 720 * 0.9f - 40, 1e-2f) << "up the field, at the top of the picture, under the band";
    EXPECT_NEAR(far->x, 640, 1e-2f) << "straight ahead";
    EXPECT_FALSE(screenPointTowards(world.engine(), {0, 0, -200}, 40)) << "behind the camera";
}
}  // namespace
}  // namespace game::autoplay
