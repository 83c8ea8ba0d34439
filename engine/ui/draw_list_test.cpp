/*
 * Tests what the renderer is given: the part of a rectangle that a fill covers, the draw items
 * built from a small widget tree, and the immediate-mode boxes. The last two run whole frames and
 * then read the UI system's lists, so they cover layout and the interface pass as well.
 */
#include <gtest/gtest.h>

#include "engine/ui/boxes.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/test_support.hpp"

namespace engine::ui {
namespace {
using test::at;
using test::UiWorld;

TEST(FillFraction, CoversThePartOfTheRectangleItSays) {
    const Rect bar{{100, 50}, {200, 20}};
    struct Case {
        FillMode fill;
        float fraction;
        bool fromEnd;
        Rect expected;
    };
    // A quarter of 200 is 50 wide, and from the end it starts at 100 + 200 - 50 = 250. Fractions
    // beyond 0 to 1 are held to that range, so 1.5 gives the whole bar and -0.2 an empty one.
    const Case cases[] = {
        {FillMode::horizontal, 0.25f, false, {{100, 50}, {50, 20}}},
        {FillMode::horizontal, 0.25f, true, {{250, 50}, {50, 20}}},
        {FillMode::vertical, 0.5f, false, {{100, 50}, {200, 10}}},
        {FillMode::vertical, 0.5f, true, {{100, 60}, {200, 10}}},
        {FillMode::horizontal, 1.5f, false, bar},
        {FillMode::horizontal, -0.2f, false, {{100, 50}, {0, 20}}},
        {FillMode::radial, 0.3f, false, bar},  // drawn as a sector of the whole
    };
    for (const Case& c : cases)
        EXPECT_EQ(filledRect(bar, c.fill, c.fraction, c.fromEnd), c.expected)
            << static_cast<int>(c.fill) << " " << c.fraction << (c.fromEnd ? " from the end" : "");
}

TEST(DrawList, VisibleWidgetsInDrawOrderWithTheirFinalLook) {
    // This screen is 1.5 times the canvas's default reference of 1280x720 both ways, so sizes and
    // offsets in canvas units come out multiplied by 1.5.
    UiWorld w({1920, 1080});
    SceneObject& canvas = w.canvas();
    SceneObject& panel = w.widget("Panel", canvas, at({0, 0}, {400, 300}));
    panel.add<GroupOpacity>().alpha = 0.5f;
    SceneObject& bar = w.widget("Strength bar", panel, at({0, 100}, {200, 20}));
    auto& image = bar.add<Image>();
    image.color = {1, 0.5f, 0, 1};
    image.fill = FillMode::horizontal;
    image.fillFraction = 0.75f;
    SceneObject& unlock = w.widget("Unlock", panel, at({0, -50}, {160, 40}));
    unlock.add<Image>();
    unlock.add<Button>().interactable = false;
    unlock.add<Outline>().color = {1, 1, 0, 1};
    auto& caption = w.widget("Caption", unlock).add<Label>();
    caption.text = "Price: 150\n Damage: 2.5";
    caption.fontSize = 20;
    w.widget("Hidden", panel).add<Image>();
    w.world().find("Hidden").setActive(false);
    w.world().step();

    const auto items = w.ui().drawList();
    // Three items: the bar's image, the button's image and the caption. The canvas and the panel
    // have nothing to draw, and the hidden image is left out.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].object, &bar);
    EXPECT_EQ(items[0].kind, DrawKind::image);
    EXPECT_EQ(items[0].color, (Color{1, 0.5f, 0, 0.5f})) << "group opacity multiplies alpha";
    EXPECT_EQ(items[0].fill, FillMode::horizontal);
    EXPECT_FLOAT_EQ(items[0].fillFraction, 0.75f);
    // The bar's centre is 100 units above the screen's, at y 540 + 150 = 690. Its size is 300 by
    // 30 pixels, so its lower left corner is at (810, 675).
    EXPECT_EQ(items[0].rect, (Rect{{810, 675}, {300, 30}}));

    EXPECT_EQ(items[1].object, &unlock);
    const Color tint = unlock.get<Button>()->disabledTint;
    // The image is white, so its colour is the disabled tint itself, with the alpha halved by the
    // panel's group.
    EXPECT_EQ(items[1].color, (Color{tint.r, tint.g, tint.b, tint.a * 0.5f})) << "disabled tint";
    EXPECT_TRUE(items[1].outlined);
    EXPECT_EQ(items[1].outlineColor, (Color{1, 1, 0, 0.5f}));

    EXPECT_EQ(items[2].kind, DrawKind::label);
    EXPECT_EQ(items[2].text, "Price: 150\n Damage: 2.5");
    EXPECT_FLOAT_EQ(items[2].fontPixels, 30) << "font size in canvas units, scaled by 1.5";
    EXPECT_FALSE(items[2].outlined) << "the outline belongs to the button's own object";
}

// Draws the selection box of a drag on the interface pass, as the battle screens do.
class SelectionBox : public Behaviour {
  public:
    // Lets the test stop the drawing while the behaviour itself keeps running.
    bool visible = true;
    BoxStyle style;
    void onInterface() override {
        if (visible) box({{100, 50}, {200, 80}}, style);
    }
};

TEST(Boxes, AreRecordedEachInterfacePassWithTopLeftRectangles) {
    UiWorld w({1280, 720}, {}, [](Registry& r) { r.add<SelectionBox>("SelectionBox"); });
    auto& drawer = w.world().objects().create("Selector").add<SelectionBox>();
    drawer.style.border = {0, 1, 0, 1};
    // Two frames, each recording one box; a record that was not cleared in between would hold two.
    w.world().step(2);
    ASSERT_EQ(w.ui().boxes().size(), 1u) << "one per frame, not piling up";
    // The rectangle is recorded as given, with no turn to a bottom-left origin.
    EXPECT_EQ(w.ui().boxes()[0].rect, (Rect{{100, 50}, {200, 80}}));
    EXPECT_EQ(w.ui().boxes()[0].style.border, (Color{0, 1, 0, 1}));
    drawer.visible = false;
    w.world().step();
    EXPECT_TRUE(w.ui().boxes().empty());
}
}  // namespace
}  // namespace engine::ui
