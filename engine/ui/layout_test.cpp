#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/ui/slider.hpp"
#include "engine/ui/test_support.hpp"

namespace engine::ui {
namespace {
using test::Placement;
using test::UiWorld;

void expectRect(const Rect& actual, Rect expected, const std::string& what) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 0.01f) << what;
    EXPECT_NEAR(actual.min.y, expected.min.y, 0.01f) << what;
    EXPECT_NEAR(actual.size.x, expected.size.x, 0.01f) << what;
    EXPECT_NEAR(actual.size.y, expected.size.y, 0.01f) << what;
}

struct ScreenCase {
    Vec2 screen;
    float match;
    float scale;
    Rect corner, bar, inPanel;
};

// The canvas is made for 1280×720; widgets: a button 10 units in from the top-right corner,
// a bar stretched along the bottom with 10 units of margin, and a child 20 units in from the
// top-left corner of a centred 400×300 panel.
const ScreenCase screenCases[] = {
    {{1280, 720}, 0.5f, 1.0f, {{1170, 660}, {100, 50}}, {{10, 10}, {1260, 40}}, {{460, 450}, {100, 40}}},
    {{1920, 1080}, 0.5f, 1.5f, {{1755, 990}, {150, 75}}, {{15, 15}, {1890, 60}}, {{690, 675}, {150, 60}}},
    // 4:3 matched on the width: the canvas is 1280×960 units at 0.8 pixels each.
    {{1024, 768}, 0.0f, 0.8f, {{936, 720}, {80, 40}}, {{8, 8}, {1008, 32}}, {{368, 456}, {80, 32}}},
};

TEST(Layout, AnchoredWidgetsFollowTheScreen) {
    for (const ScreenCase& c : screenCases) {
        UiWorld w(c.screen);
        SceneObject& canvas = w.canvas();
        canvas.get<Canvas>()->matchWidthOrHeight = c.match;
        SceneObject& corner = w.widget("Corner", canvas,
                                       {.anchorMin = {1, 1},
                                        .anchorMax = {1, 1},
                                        .pivot = {1, 1},
                                        .size = {100, 50},
                                        .offset = {-10, -10}});
        SceneObject& bar = w.widget("Bar", canvas,
                                    {.anchorMin = {0, 0},
                                     .anchorMax = {1, 0},
                                     .pivot = {0.5f, 0},
                                     .size = {-20, 40},
                                     .offset = {0, 10}});
        SceneObject& panel = w.widget("Panel", canvas, {.size = {400, 300}});
        SceneObject& inPanel = w.widget("In panel", panel,
                                        {.anchorMin = {0, 1},
                                         .anchorMax = {0, 1},
                                         .pivot = {0, 1},
                                         .size = {100, 40},
                                         .offset = {20, -20}});
        w.world().step();
        const std::string screen = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
        EXPECT_NEAR(canvas.get<Canvas>()->scaleFactor(), c.scale, 1e-4f) << screen;
        expectRect(corner.get<LayoutRect>()->screenRect(), c.corner, "corner at " + screen);
        expectRect(bar.get<LayoutRect>()->screenRect(), c.bar, "bar at " + screen);
        expectRect(inPanel.get<LayoutRect>()->screenRect(), c.inPanel, "panel child at " + screen);
        // The object's world position is its pivot in pixels.
        EXPECT_NEAR(corner.position().x, c.corner.max().x, 0.01f) << screen;
        EXPECT_NEAR(corner.position().y, c.corner.max().y, 0.01f) << screen;
    }
}

// A menu's own layer inside the battle's canvas: on a small screen it must cover the whole
// screen at the same scale, not take the outer canvas's scale twice.
TEST(Layout, ACanvasInsideAScaledCanvasCoversTheScreenAtItsOwnScale) {
    UiWorld w({800, 360});
    SceneObject& outer = w.canvas("Outer");
    SceneObject& inner = w.widget("Inner", outer, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    inner.add<Canvas>();
    SceneObject& dim = w.widget("Dim", inner, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    SceneObject& window = w.widget("Window", inner, {.size = {400, 300}});
    w.world().step();
    const float s = outer.get<Canvas>()->scaleFactor();
    EXPECT_NEAR(inner.get<Canvas>()->scaleFactor(), s, 1e-5f);
    expectRect(dim.get<LayoutRect>()->screenRect(), {{0, 0}, {800, 360}}, "the dimmer covers the screen");
    expectRect(window.get<LayoutRect>()->screenRect(), {{400 - 200 * s, 180 - 150 * s}, {400 * s, 300 * s}},
               "the window is centred at the canvas scale");
}

TEST(Layout, TheCanvasTurnsScreenUnitsIntoItsOwnAndBack) {
    UiWorld w({1920, 1080});
    SceneObject& canvas = w.canvas();
    w.world().step();
    const Canvas& c = *canvas.get<Canvas>();
    EXPECT_EQ(c.toCanvasUnits({150, 75}), Vec2(100, 50));
    EXPECT_EQ(c.toScreenUnits({100, 50}), Vec2(150, 75));
}

TEST(Layout, MovingTheObjectByCodeMovesTheWidgetAndStaysAnchored) {
    UiWorld w;
    SceneObject& canvas = w.canvas();
    SceneObject& box = w.widget("Box", canvas, {.size = {50, 50}});
    w.world().step();
    box.setPosition({100, 100, 0});  // pixels, as a drag would
    w.world().step();
    auto& rect = *box.get<LayoutRect>();
    EXPECT_EQ(rect.offset, Vec2(-540, -260));
    expectRect(rect.screenRect(), {{75, 75}, {50, 50}}, "moved");
    // The widget keeps its offset from the centre anchor when the screen grows.
    w.world().engine().setScreenSize({1920, 1080});
    w.world().step();
    expectRect(rect.screenRect(), {{960 - 540 * 1.5f - 37.5f, 540 - 260 * 1.5f - 37.5f}, {75, 75}},
               "after resize");
}

TEST(Layout, ACopyUnderANewParentKeepsItsLayoutValues) {
    UiWorld w;
    SceneObject& canvas = w.canvas();
    SceneObject& left = w.widget("Left", canvas, {.size = {200, 200}, .offset = {-300, 0}});
    SceneObject& right = w.widget("Right", canvas, {.size = {200, 200}, .offset = {300, 0}});
    SceneObject& line = w.widget("Line", left, {.size = {100, 20}, .offset = {0, 50}});
    w.world().step();
    SceneObject& copy = w.world().objects().copy(line, &right);
    w.world().step();
    expectRect(copy.get<LayoutRect>()->screenRect(), {{890, 400}, {100, 20}}, "copy under the right panel");
    EXPECT_EQ(copy.get<LayoutRect>()->offset, Vec2(0, 50));
}

// A world canvas of 100×20 units, seen through a camera.
struct WorldCanvas {
    UiWorld w;
    SceneObject& canvas = w.world().objects().create("Health");
    SceneObject& bar = w.widget("Bar", canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    WorldCanvas() {
        canvas.add<Canvas>().space = CanvasSpace::world;
        canvas.add<LayoutRect>().size = {100, 20};
        bar.add<Image>();
    }
};

TEST(Layout, AWorldCanvasIsProjectedThroughTheView) {
    WorldCanvas f;
    f.canvas.setPosition({300, 200, 0});
    f.w.world().step();
    EXPECT_FALSE(f.bar.get<LayoutRect>()->onScreen()) << "no view: nothing to project with";

    // An orthographic view in which one world unit is one pixel.
    f.w.ui().setViewSource([] {
        return ViewInfo{glm::orthoLH_NO(0.0f, 1280.0f, 0.0f, 720.0f, -100.0f, 100.0f), {1280, 720}};
    });
    f.w.world().step();
    expectRect(f.bar.get<LayoutRect>()->screenRect(), {{250, 190}, {100, 20}}, "orthographic");
    EXPECT_TRUE(f.w.ui().isOverInterface({300, 200}));
    EXPECT_NEAR(f.canvas.get<Canvas>()->pixelsPerUnit().x, 1, 1e-4f);
    EXPECT_NEAR(f.canvas.get<Canvas>()->pixelsPerUnit().y, 1, 1e-4f);
}

TEST(Layout, APointerReachesAWorldCanvasThroughTheView) {
    WorldCanvas f;
    f.canvas.setPosition({300, 200, 50});
    // The camera's viewport is the right half of a 2560-pixel-wide screen.
    f.w.ui().setViewSource([] {
        return ViewInfo{
            glm::orthoLH_NO(0.0f, 1280.0f, 0.0f, 720.0f, -100.0f, 100.0f), {1280, 720}, {1280, 0}};
    });
    auto& slider = f.bar.add<Slider>();
    f.w.world().step();
    f.w.world().tap({1280 + 325, 200});
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);

    f.bar.get<LayoutRect>()->setScreenPosition({1280 + 400, 100});
    f.w.world().step();
    EXPECT_NEAR(f.bar.get<LayoutRect>()->screenRect().center().x, 1680, 1e-3f);
    EXPECT_NEAR(f.bar.get<LayoutRect>()->screenRect().center().y, 100, 1e-3f);
}

// A bar over a unit that turns while it walks, after the bar was last turned to the camera, seen
// by a camera that looks down at the field: the box drawn round its corners must stay the bar's
// own rectangle when the canvas faces the camera. Turned with its unit instead, it comes out as
// a much taller box (what a player saw over units that had just turned).
TEST(Layout, ACanvasThatFacesTheCameraIsDrawnAsItsOwnRectangleWhateverItsUnitsTurn) {
    const Quat lookingDown = glm::angleAxis(glm::radians(50.0f), Vec3(1, 0, 0));
    const Vec3 inCameraSpace{300, 200, 40};
    struct Case {
        bool facesCamera;
        float unitTurnDegrees;
        bool drawnAsItsRectangle;
    };
    const Case cases[] = {{true, 0, true}, {true, 30, true}, {true, -75, true}, {false, 30, false}};
    for (const Case& c : cases) {
        WorldCanvas f;
        SceneObject& unit = f.w.world().objects().create("Unit");
        f.canvas.setParent(&unit, false);
        f.canvas.get<Canvas>()->facesCamera = c.facesCamera;
        unit.setPosition(lookingDown * inCameraSpace);
        // An orthographic camera at the origin, one world unit a pixel along its own axes.
        f.w.ui().setViewSource([&] {
            const Mat4 view = glm::mat4_cast(glm::conjugate(lookingDown));
            return ViewInfo{glm::orthoLH_NO(0.0f, 1280.0f, 0.0f, 720.0f, -100.0f, 100.0f) * view,
                            {1280, 720}, {0, 0}, lookingDown};
        });
        f.canvas.setRotation(lookingDown);  // turned to the camera, as after the ticks
        unit.setRotation(glm::angleAxis(glm::radians(c.unitTurnDegrees), Vec3(0, 1, 0)) * unit.rotation());
        f.w.world().step();
        const Rect seen = f.bar.get<LayoutRect>()->screenRect();
        const std::string what = (c.facesCamera ? "facing, unit turned " : "turned with its unit ") +
                                 std::to_string(c.unitTurnDegrees);
        if (c.drawnAsItsRectangle) {
            expectRect(seen, {{250, 190}, {100, 20}}, what);
        } else {
            EXPECT_GT(seen.size.y, 40) << what;
        }
    }
}

TEST(Layout, AWorldCanvasBehindTheCameraIsNotOnScreen) {
    WorldCanvas f;
    f.canvas.setLocalScale({0.01f, 0.01f, 0.01f});
    const Mat4 view = glm::lookAtLH(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0));
    const Mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1280.0f / 720.0f, 0.1f, 100.0f);
    f.w.ui().setViewSource([&] { return ViewInfo{projection * view, {1280, 720}}; });

    f.canvas.setPosition({0, 0, 10});
    f.w.world().step();
    const Rect seen = f.bar.get<LayoutRect>()->screenRect();
    EXPECT_TRUE(f.bar.get<LayoutRect>()->onScreen());
    EXPECT_NEAR(seen.center().x, 640, 0.01f);
    EXPECT_NEAR(seen.center().y, 360, 0.01f);
    EXPECT_LT(seen.size.x, 100) << "ten units away, a 1-unit-wide bar is small";

    f.canvas.setPosition({0, 0, -10});
    f.w.world().step();
    EXPECT_FALSE(f.bar.get<LayoutRect>()->onScreen());
    EXPECT_FALSE(f.w.ui().isOverInterface({640, 360}));
}

// The canvases laid out, by their objects' names, in the order the layout lists them.
std::string laidOutCanvases(UiWorld& w) {
    std::string names;
    for (const WidgetNode& n : w.ui().widgets())
        if (n.object && n.object->get<Canvas>()) names += n.object->name();
    return names;
}

// Canvases switched off (their object, a parent of it, or the component) and on again, and one
// removed: the layout holds only those that are on, in the order they joined, not the order in
// which they came back on.
TEST(Layout, OnlySwitchedOnCanvasesAreLaidOutInTheOrderTheyJoined) {
    UiWorld w;
    SceneObject& a = w.canvas("A");
    SceneObject& holder = w.world().objects().create("Holder");
    SceneObject& b = w.world().objects().create("B", &holder);
    b.add<Canvas>();
    b.add<LayoutRect>();
    SceneObject& c = w.canvas("C");
    SceneObject& d = w.canvas("D");
    w.world().step();
    EXPECT_EQ(laidOutCanvases(w), "ABCD");

    holder.setActive(false);
    c.get<Canvas>()->setEnabled(false);
    a.setActive(false);
    w.world().step();
    EXPECT_EQ(laidOutCanvases(w), "D");

    c.get<Canvas>()->setEnabled(true);
    a.setActive(true);
    holder.setActive(true);
    w.world().step();
    EXPECT_EQ(laidOutCanvases(w), "ABCD");

    w.world().objects().removeNow(b);
    w.world().step();
    EXPECT_EQ(laidOutCanvases(w), "ACD");
    w.world().objects().removeNow(d);
    SceneObject& e = w.canvas("E");
    e.setActive(false);
    e.setActive(true);
    w.world().step();
    EXPECT_EQ(laidOutCanvases(w), "ACE");
}
}  // namespace
}  // namespace engine::ui
