// The bomb's aiming light from height 75, particles, group opacity and immediate-mode boxes.
#include <gtest/gtest.h>

#include "engine/core/registry.hpp"
#include "engine/ui/boxes.hpp"
#include "tests/desktop/display_fixture.hpp"
#include "tests/desktop/scene_fixture.hpp"

namespace {
using desktop::testing::DisplayTest;
using desktop::testing::DrawnWorld;
using desktop::testing::Rgb;
using desktop::testing::brightness;
using desktop::testing::show;

class LightsScene : public DisplayTest {};

TEST_F(LightsScene, TheSpotLightsADiscUnderItsConeOnly) {
    DrawnWorld world(desktop::testing::fixtureAssets(), 960, 600);
    world.engine().loadSceneNow("lights");
    world.draw();
    world.save("lights-spot");
    // A 10 degree cone from 75 up reaches 75 × tan 5° ≈ 6.6 units from its foot.
    const Rgb centre = world.atWorld({0, 0, 0}), inside = world.atWorld({4.5f, 0, 0});
    // Both points are well past the 6.6 units, one sideways and one in depth, so a light that
    // spread along either axis would show.
    const Rgb outside = world.atWorld({9, 0, 0}), far = world.atWorld({0, 0, 15});
    // A ratio rather than a fixed level: the lit ground has to be over four times as bright as the
    // unlit ground, whatever dim light reaches both.
    EXPECT_GT(brightness(centre), 4 * brightness(outside)) << show(centre) << " against " << show(outside);
    EXPECT_GT(brightness(inside), 4 * brightness(outside)) << show(inside);
    EXPECT_LT(brightness(outside), 100) << show(outside);
    EXPECT_LT(brightness(far), 100) << show(far);
    // Brightness adds the channels up and can't tell a tint, so red is compared with blue on its
    // own.
    EXPECT_GT(centre.r, centre.b + 20) << "the light's warm colour";
}

TEST_F(LightsScene, BlendedMaterialsLetTheSceneShowThrough) {
    DrawnWorld world(desktop::testing::fixtureAssets(), 960, 600);
    world.engine().loadSceneNow("lights");
    world.draw();
    // Half-transparent unlit red over the lit ground (about 133, 122, 92 there).
    const Rgb c = world.atWorld({3, 1, 0});
    // Half of 255 plus half of the ground's 133 gives 194 for red. Green gets nothing from the
    // material, so half of 122 leaves 61. An opaque red would read near 255 and 0 and fail both.
    EXPECT_NEAR(c.r, 194, 20) << show(c);
    EXPECT_NEAR(c.g, 61, 20) << show(c);
}

TEST_F(LightsScene, ParticlesShowAsCameraFacingQuads) {
    DrawnWorld world(desktop::testing::fixtureAssets(), 960, 600);
    world.engine().loadSceneNow("lights");
    // Three frames of a sixtieth of a second give the particles 0.05 seconds of running before the
    // picture is taken.
    world.draw(3);
    const Rgb sparks = world.atWorld({-12, 4, -4});
    EXPECT_TRUE(sparks.r > 150 && sparks.b > 150 && sparks.g < 60) << "magenta sparks " << show(sparks);
}

TEST_F(LightsScene, GroupOpacityFadesTheWidgetsBelowIt) {
    DrawnWorld world(desktop::testing::fixtureAssets(), 960, 600);
    world.engine().loadSceneNow("lights");
    world.draw();
    // 70 pixels from the left and 70 up from the bottom, as captures count rows from the top: row
    // 530. White at half opacity over black is 255 / 2, about 128.
    const Rgb faded = world.at(70, 600 - 70);  // white at half opacity over the black field
    EXPECT_NEAR(faded.r, 128, 12) << show(faded);
    EXPECT_NEAR(faded.g, 128, 12) << show(faded);
}

TEST_F(LightsScene, AWorldCanvasStandsWhereItsObjectIs) {
    DrawnWorld world(desktop::testing::fixtureAssets(), 960, 600);
    world.engine().loadSceneNow("lights");
    world.draw();
    // The bar is centred on x 12 and reaches from 10 to 14, so 9.5 and 14.5 lie half a unit
    // outside either end. A canvas drawn at the wrong place or scale would cover one of them or
    // miss the middle.
    const Rgb bar = world.atWorld({12, 3, 0}), left = world.atWorld({9.5f, 3, 0}),
              right = world.atWorld({14.5f, 3, 0});
    EXPECT_TRUE(bar.g > 200 && bar.r < 60 && bar.b < 60) << "the green health bar " << show(bar);
    EXPECT_LT(left.g, 100) << "4 world units wide: its left end is before 10 " << show(left);
    EXPECT_LT(right.g, 100) << show(right);
}

// Draws one box a frame from the interface pass, as the game's debug overlays do.
class BoxProbe : public engine::Behaviour {
  public:
    // Nothing keeps the box between frames, so it has to be asked for again in every interface
    // pass to stay on screen.
    void onInterface() override {
        engine::ui::BoxStyle style;
        style.background = {0, 0, 1, 1};
        style.border = {1, 1, 0, 1};
        style.borderWidth = 4;
        // Position, then size: the box covers x 600 to 800 and y 40 to 140 from the top-left,
        // which the pixels in the test below rely on.
        engine::ui::box({{600, 40}, {200, 100}}, style, "Wave 3");
    }
};

TEST_F(LightsScene, ImmediateModeBoxesAreDrawnFromTheTopLeft) {
    // The probe's type goes into the registry while the world is built, before any object is given
    // one.
    DrawnWorld world(desktop::testing::fixtureAssets(), 960, 600,
                     [](engine::Registry& r) { r.add<BoxProbe>("BoxProbe"); });
    world.engine().loadSceneNow("lights");
    world.engine().objects().create("Probe").add<BoxProbe>();
    world.draw();
    world.save("lights-box");
    // (610, 130) is 10 pixels in from the left and bottom edges, past the 4-pixel border. (601,
    // 90) is within the left border, and (590, 90) is 10 pixels outside the box.
    const Rgb fill = world.at(610, 130), border = world.at(601, 90), outside = world.at(590, 90);
    EXPECT_TRUE(fill.b > 200 && fill.r < 40) << "blue background " << show(fill);
    EXPECT_TRUE(border.r > 200 && border.g > 200 && border.b < 40) << "yellow border " << show(border);
    EXPECT_LT(brightness(outside), 60) << show(outside);
    // Counts near-white pixels in the box's middle rows between two columns. The limit of 600
    // passes over the yellow border, which sums to 510, and the blue background at 255, so only
    // the text can count.
    const auto whiteIn = [&](int x0, int x1) {
        int n = 0;
        for (int y = 70; y < 110; ++y)
            for (int x = x0; x < x1; ++x) n += brightness(world.at(x, y)) > 600 ? 1 : 0;
        return n;
    };
    EXPECT_GT(whiteIn(660, 740), 40) << "the box's text, centred";
    // The two strips lie inside the box on either side of its centre at x 700. Text aligned to the
    // left or right would put white pixels in one of them.
    EXPECT_EQ(whiteIn(610, 650) + whiteIn(750, 790), 0) << "nothing but the text is white";
}
}  // namespace
