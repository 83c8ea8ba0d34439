// The fixture scene on screen: coloured boxes under the sun, a label, a filled bar, the minimap.
#include <gtest/gtest.h>

#include "tests/desktop/display_fixture.hpp"
#include "tests/desktop/scene_fixture.hpp"

namespace {
using desktop::testing::DisplayTest;
using desktop::testing::DrawnWorld;
using desktop::testing::Rgb;
using desktop::testing::brightness;
using desktop::testing::show;

bool dominant(Rgb c, char channel) {
    const int v = channel == 'r' ? c.r : channel == 'g' ? c.g : c.b;
    const int o1 = channel == 'r' ? c.g : c.r;
    const int o2 = channel == 'b' ? c.g : c.b;
    return v > o1 + 60 && v > o2 + 60;
}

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
    EXPECT_LT(brightness(shaded), brightness(lit) * 3 / 4)
        << "shadow " << show(shaded) << " sunlit " << show(lit);
}
}  // namespace

namespace {
bool nearWhite(Rgb c) {
    return c.r > 230 && c.g > 230 && c.b > 230;
}
bool yellow(Rgb c) {
    return c.r > 230 && c.g > 180 && c.b < 60;
}
bool darkGrey(Rgb c) {
    return c.r < 70 && c.g < 70 && c.b < 70 && c.r > 30;
}

int countPixels(const DrawnWorld& w, int x0, int y0, int x1, int y1, bool (*pred)(Rgb)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pred(w.at(x, y)) ? 1 : 0;
    return n;
}

// Where the fixture's anchored widgets must be in a window of w × h (top-left origin).
struct Layout {
    int w, h;
    int titleX() const { return 20; }
    int titleY() const { return 20; }
    int barLeft() const { return 20; }
    int barTop() const { return h - 50; }
    int minimapLeft() const { return w - 220; }
    int minimapTop() const { return 20; }
};

class FixtureInterface : public DisplayTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(FixtureInterface, AnchoredWidgetsKeepTheirPlaces) {
    const auto [w, h] = GetParam();
    const Layout at{w, h};
    DrawnWorld world(desktop::testing::fixtureAssets(), w, h);
    world.engine().loadSceneNow("fixture");
    world.draw();
    world.save("fixture-" + std::to_string(w) + "x" + std::to_string(h));

    // The label: white glyph pixels inside its 40-pixel line, none past the end of "Sandkeep".
    const int glyphs =
        countPixels(world, at.titleX(), at.titleY(), at.titleX() + 200, at.titleY() + 48, nearWhite);
    EXPECT_GT(glyphs, 600) << "white pixels of the title";
    EXPECT_EQ(
        countPixels(world, at.titleX() + 230, at.titleY(), at.titleX() + 400, at.titleY() + 48, nearWhite),
        0);
    EXPECT_EQ(countPixels(world, 0, at.titleY(), at.titleX() - 3, at.titleY() + 48, nearWhite), 0)
        << "left of it";
    const auto black = [](Rgb c) { return c.r < 40 && c.g < 40 && c.b < 40; };
    EXPECT_GT(countPixels(world, at.titleX(), at.titleY(), at.titleX() + 200, at.titleY() + 48, black), 200)
        << "the black outline around the white letters, over the blue sky";

    // The bar, filled to 60% of its 300 pixels.
    const int barMid = at.barTop() + 15;
    EXPECT_TRUE(yellow(world.at(at.barLeft() + 5, barMid))) << show(world.at(at.barLeft() + 5, barMid));
    EXPECT_TRUE(yellow(world.at(at.barLeft() + 175, barMid)));
    EXPECT_TRUE(darkGrey(world.at(at.barLeft() + 185, barMid))) << show(world.at(at.barLeft() + 185, barMid));
    EXPECT_TRUE(darkGrey(world.at(at.barLeft() + 295, barMid)));
    EXPECT_FALSE(darkGrey(world.at(at.barLeft() + 305, barMid))) << "the bar ends at 300 pixels";

    // The minimap: the top-down camera's picture, the green box in its middle, sand around it.
    const int mx = at.minimapLeft(), my = at.minimapTop();
    EXPECT_TRUE(dominant(world.at(mx + 100, my + 100), 'g')) << show(world.at(mx + 100, my + 100));
    EXPECT_TRUE(dominant(world.at(mx + 58, my + 100), 'r')) << show(world.at(mx + 58, my + 100));
    EXPECT_TRUE(dominant(world.at(mx + 142, my + 100), 'b')) << show(world.at(mx + 142, my + 100));
    const Rgb sand = world.at(mx + 10, my + 190);
    EXPECT_TRUE(sand.r > sand.b + 40 && sand.g > sand.b + 20) << "sand " << show(sand);
    // The marker is tagged for the main view only: 6 units south of the middle, half the way down.
    const Rgb marker = world.atWorld({0, 1, -6}), underMap = world.at(mx + 100, my + 150);
    EXPECT_TRUE(marker.r > 200 && marker.g > 170 && marker.b < 80) << "yellow marker " << show(marker);
    EXPECT_TRUE(underMap.r > underMap.b + 40 && underMap.b > 80)
        << "sand where the marker is hidden " << show(underMap);
}

INSTANTIATE_TEST_SUITE_P(TwoWindowSizes, FixtureInterface,
                         ::testing::Values(std::pair{1280, 720}, std::pair{900, 640}));
}  // namespace
