/*
 * Tests text measuring and alignment with exact numbers, first on the plain functions and then
 * through a Label in a test world, where replacing the interface's measurer must change the
 * label's size.
 */
#include <gtest/gtest.h>

#include "engine/ui/test_support.hpp"

namespace engine::ui {
namespace {
TEST(Text, TheFixedAdvanceEstimateCountsCharactersAndLines) {
    const FixedAdvanceMeasurer m;
    EXPECT_EQ(m.measure("", {}, 20), Vec2(0, 0));
    // "Damage" is the longest line; "ë" is one character of two bytes.
    const Vec2 size = m.measure("Zoë\n Damage: 2", {}, 20);
    // The second line has 10 characters, counting its leading space: 10 × 0.55 × 20 = 110 wide,
    // and two lines are 48 high.
    EXPECT_FLOAT_EQ(size.x, 10 * 0.55f * 20);
    EXPECT_FLOAT_EQ(size.y, 2 * 1.2f * 20);
}

TEST(Text, AlignmentPlacesTheBlockInItsRectangle) {
    const Rect area{{100, 100}, {200, 100}};
    const Vec2 text{50, 20};
    struct Case {
        TextAlign align;
        Vec2 corner;
    };
    // The spare room is 150 by 80, and corners are bottom-left with y up, so top cases have y =
    // 100 + 80.
    const Case cases[] = {{TextAlign::topLeft, {100, 180}},
                          {TextAlign::center, {175, 140}},
                          {TextAlign::bottomRight, {250, 100}},
                          {TextAlign::top, {175, 180}}};
    for (const Case& c : cases)
        EXPECT_EQ(alignText(area, text, c.align).min, c.corner) << static_cast<int>(c.align);
}

// A front end's measurer replaces the estimate for every label.
class WideFont : public TextMeasurer {
  public:
    // Counts bytes and ignores line breaks, which is enough for "500".
    Vec2 measure(std::string_view text, const FontRef&, float size) const override {
        return {static_cast<float>(text.size()) * size, size};
    }
};

TEST(Text, LabelsMeasureWithTheInterfacesMeasurer) {
    test::UiWorld w;
    auto& label = w.widget("Gold", w.canvas()).add<Label>();
    label.text = "500";
    label.fontSize = 10;
    EXPECT_FLOAT_EQ(label.preferredSize().x, 3 * 0.55f * 10);
    // No frame runs between the swap and the check, so the new measurer must take effect at once:
    // 3 × 10 = 30.
    w.ui().setTextMeasurer(std::make_shared<WideFont>());
    EXPECT_EQ(label.preferredSize(), Vec2(30, 10));
}
}  // namespace
}  // namespace engine::ui
