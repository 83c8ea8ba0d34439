// Images filled in part, as bars and cooldown dials use them.
#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_rect.hpp"
#include "tests/desktop/display_fixture.hpp"
#include "tests/desktop/scene_fixture.hpp"

namespace {
using desktop::testing::DisplayTest;
using desktop::testing::DrawnWorld;
using engine::ui::FillMode;

// Probe y counts upwards from the image's bottom edge while captures count downwards from the top,
// so the test flips it when it looks up the pixel.
struct Probe {
    int x, y;  // in the image's own 100 × 100 square, from its bottom-left
    bool filled;
};

// One setting of the image and the points that tell its filled part from the rest. The name
// appears in failure messages, as all cases run in one test.
struct FillCase {
    const char* name;
    FillMode mode;
    float fraction;
    bool fromEnd;
    std::vector<Probe> probes;
};

class ImageFill : public DisplayTest {};

TEST_F(ImageFill, EachModeCoversItsPart) {
    // Radial fills turn clockwise from the top, or the other way from the end. At 0.6 the sweep is
    // 216 degrees: (40, 20) lies about 198 degrees round and is filled, (20, 40) about 252 degrees
    // and is not. The whole mode must ignore its fraction, so 0.1 still reaches (95, 95).
    const FillCase cases[] = {
        {"horizontal",
         FillMode::horizontal,
         0.25f,
         false,
         {{10, 50, true}, {40, 50, false}, {90, 50, false}}},
        {"horizontal from the end",
         FillMode::horizontal,
         0.25f,
         true,
         {{90, 50, true}, {60, 50, false}, {10, 50, false}}},
        {"vertical", FillMode::vertical, 0.25f, false, {{50, 10, true}, {50, 40, false}}},
        {"vertical from the end", FillMode::vertical, 0.25f, true, {{50, 90, true}, {50, 60, false}}},
        {"radial quarter",
         FillMode::radial,
         0.25f,
         false,
         {{75, 75, true}, {25, 75, false}, {75, 25, false}}},
        {"radial quarter from the end",
         FillMode::radial,
         0.25f,
         true,
         {{25, 75, true}, {75, 75, false}, {25, 25, false}}},
        {"radial most",
         FillMode::radial,
         0.6f,
         false,
         {{75, 75, true}, {75, 25, true}, {40, 20, true}, {20, 40, false}, {25, 75, false}}},
        {"whole", FillMode::whole, 0.1f, false, {{5, 5, true}, {95, 95, true}}},
        {"empty", FillMode::horizontal, 0.0f, false, {{1, 50, false}, {50, 50, false}}},
    };
    DrawnWorld world({}, 400, 300);
    auto& canvas = world.engine().objects().create("Canvas");
    // The probes count one canvas unit as one pixel, so the canvas must not scale with the window.
    canvas.add<engine::ui::Canvas>().scaleWithScreen = false;
    canvas.add<engine::ui::LayoutRect>();
    auto& dial = world.engine().objects().create("Dial", &canvas);
    auto& rect = dial.add<engine::ui::LayoutRect>();
    // Anchor and pivot are both the top-left corner, so the offset puts the image at x 100 to 200
    // and 100 to 200 pixels down.
    rect.setAnchors({0, 1}, {0, 1});
    rect.pivot = {0, 1};
    rect.offset = {100, -100};
    rect.size = {100, 100};
    auto& image = dial.add<engine::ui::Image>();
    for (const FillCase& c : cases) {
        image.fill = c.mode;
        image.fillFraction = c.fraction;
        image.fillFromEnd = c.fromEnd;
        // Pixels come from the last capture, so each case needs a frame of its own after the
        // fields change.
        world.draw(1);
        for (const Probe& p : c.probes) {
            // The image's bottom edge is 200 pixels down: probe (10, 50) reads pixel (110, 150).
            const auto px = world.at(100 + p.x, 200 - p.y);
            EXPECT_EQ(px.r > 200, p.filled) << c.name << " at (" << p.x << ", " << p.y << "): " << px.r;
        }
    }
}
}  // namespace
