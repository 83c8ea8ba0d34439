// The fixture scene on screen: coloured boxes under the sun, a label, a filled bar, the minimap.
#include <gtest/gtest.h>

#include "tests/desktop/display_fixture.hpp"
#include "tests/desktop/scene_fixture.hpp"

namespace {
using desktop::testing::DisplayTest;
using desktop::testing::DrawnWorld;
using desktop::testing::Rgb;

bool dominant(Rgb c, char channel) {
    const int v = channel == 'r' ? c.r : channel == 'g' ? c.g : c.b;
    const int o1 = channel == 'r' ? c.g : c.r;
    const int o2 = channel == 'b' ? c.g : c.b;
    return v > o1 + 60 && v > o2 + 60;
}

int brightness(Rgb c) { return c.r + c.g + c.b; }

std::string show(Rgb c) { return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")"; }

class FixtureScene : public DisplayTest {};

TEST_F(FixtureScene, BoxesShowTheirColoursUnderTheSun) {
    DrawnWorld world(desktop::testing::fixtureAssets(), 1280, 720);
    world.engine().loadSceneNow("fixture");
    world.draw();
    world.save("fixture-boxes");
    const struct {
        const char* name;
        engine::Vec3 top;
        char channel;
    } boxes[] = {{"red", {-5, 2, 0}, 'r'}, {"green", {0, 2, 0}, 'g'}, {"blue", {5, 2, 0}, 'b'}};
    for (const auto& b : boxes) {
        const Rgb c = world.atWorld(b.top);
        EXPECT_TRUE(dominant(c, b.channel)) << b.name << " box top is " << show(c);
    }
    const Rgb sky = world.at(640, 5);
    EXPECT_GT(sky.b, sky.r) << "the sky at the top " << show(sky);
}

TEST_F(FixtureScene, TheSunCastsShadowsOnTheGround) {
    DrawnWorld world(desktop::testing::fixtureAssets(), 1280, 720);
    world.engine().loadSceneNow("fixture");
    world.draw();
    world.save("fixture-shadow");
    // The sun comes down at 50 degrees, turned 30 degrees: the green box's shadow falls beyond it.
    const engine::Vec3 sun = engine::eulerDegrees({50, 30, 0}) * engine::Vec3(0, 0, 1);
    const engine::Vec3 inShadow = engine::Vec3(0, 1.0f, 0) + sun * (1.0f / -sun.y);
    const engine::Vec3 inSun(0, 0, -6);
    const Rgb shaded = world.atWorld(inShadow), lit = world.atWorld(inSun);
    EXPECT_LT(brightness(shaded), brightness(lit) * 3 / 4) << "shadow " << show(shaded) << " sunlit " << show(lit);
}
}  // namespace
