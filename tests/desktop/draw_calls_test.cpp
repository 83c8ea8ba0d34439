// Units are drawn instanced: the draw calls of a frame follow the kinds of mesh and material,
// not the number of units.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "tests/desktop/display_fixture.hpp"
#include "tests/desktop/scene_fixture.hpp"
#include "tests/desktop/unit_crowd.hpp"

namespace {
using desktop::testing::DisplayTest;
using desktop::testing::DrawnWorld;

class DrawCalls : public DisplayTest {};

TEST_F(DrawCalls, AThousandUnitsOfFiveKindsCostWhatTenDo) {
    int sceneCalls[2] = {0, 0};
    int instances[2] = {0, 0};
    const int units[2] = {10, 1000};
    for (int run = 0; run < 2; ++run) {
        DrawnWorld world(desktop::testing::fixtureAssets(), 640, 360);
        desktop::testing::buildBattlefield(world.engine(), units[run]);
        world.draw(1);
        world.save("units-" + std::to_string(units[run]));
        sceneCalls[run] = world.frontEnd().renderer().lastFrame().sceneDrawCalls;
        instances[run] = world.frontEnd().renderer().lastFrame().instances;
    }
    EXPECT_EQ(sceneCalls[0], sceneCalls[1])
        << "10 units: " << sceneCalls[0] << ", 1000 units: " << sceneCalls[1];
    EXPECT_GT(instances[1], instances[0] * 50) << "the thousand units were drawn";
    // The distinct mesh and material pairs: 5 bodies, 1 head, 4 weapons (two kinds share one),
    // the ground; each drawn once per shadow cascade (2 in the default quality) and once in view.
    EXPECT_EQ(sceneCalls[1], 11 * 3);
}
}  // namespace
