/*
 * Tests the slider, dropdown, button and text input by playing taps, drags and keys into a small
 * UI world and checking what the listeners heard. Each test builds its own fixture, whose
 * constructor wires the controls and runs one frame before any input. Positions are screen pixels
 * from the bottom-left, and at the default size one canvas unit is one pixel, so the expected
 * values can be worked out from the widgets' rectangles.
 */
#include <gtest/gtest.h>

#include "engine/ui/dropdown.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/test_support.hpp"
#include "engine/ui/text_input.hpp"

namespace engine::ui {
namespace {
using test::at;
using test::UiWorld;

constexpr Vec2 centre{640, 360};

// A 200-unit-wide slider from 0 to 10 in the middle of the screen, and a dropdown below it.
struct Controls {
    // The world comes first because members are initialized in the order they are declared, and
    // the references below are made from it.
    UiWorld w;
    SceneObject& canvas = w.canvas();
    SceneObject& sliderObject = w.widget("Slider", canvas, at({0, 0}, {200, 20}));
    Slider& slider = sliderObject.add<Slider>();
    SceneObject& dropdownObject = w.widget("Dropdown", canvas, at({0, -100}, {200, 40}));
    Dropdown& dropdown = dropdownObject.add<Dropdown>();
    std::vector<float> sliderHeard;
    std::vector<int> dropdownHeard;

    // The listeners capture this fixture's address, so it must stay where it was built. The frame
    // at the end lays the widgets out, so that a test can aim at them by position.
    Controls() {
        slider.setRange(0, 10);
        slider.addListener([this](float v) { sliderHeard.push_back(v); });
        dropdown.setOptions({"Low", "Medium", "High"});
        dropdown.addListener([this](int i) { dropdownHeard.push_back(i); });
        w.world().step();
    }
};

TEST(ValueRule, SettingFromCodeIsSilentAndOnlyThePlayersChangesNotify) {
    struct Case {
        const char* what;
        void (*act)(Controls&);
        std::vector<float> slider;
        std::vector<int> dropdown;
    };
    // Each case lists what the two listeners should hear; an empty list means that no notification
    // came.
    const Case cases[] = {
        {"values set by code",
         [](Controls& c) {
             c.slider.setValue(7);
             c.dropdown.setValue(2);
         },
         {},
         {}},
        {"the player presses the slider at three quarters",
         [](Controls& c) {
             // The slider spans x 540 to 740, so 690 is (690 - 540) / 200 = 0.75 of the way, which
             // is 7.5 in the range 0 to 10.
             c.w.world().tap({690, 360});
         },
         {7.5f},
         {}},
        {"the player presses where the value already is",
         [](Controls& c) {
             // The centre of the slider stands for 5, the value just set, so the press changes
             // nothing and must stay silent.
             c.slider.setValue(5);
             c.w.world().tap(centre);
         },
         {},
         {}},
        {"the player clicks the dropdown (no list: next option)",
         [](Controls& c) {
             // The dropdown's centre is 100 below the screen's, at y 260. With no list or item
             // set, the click steps from option 0 to option 1.
             c.w.world().tap({640, 260});
         },
         {},
         {1}},
        {"the player chooses the option already chosen", [](Controls& c) { c.dropdown.choose(0); }, {}, {}},
    };
    for (const Case& k : cases) {
        // A new fixture for each case keeps values and recorded notifications from leaking into
        // the next one.
        Controls c;
        k.act(c);
        EXPECT_EQ(c.sliderHeard, k.slider) << k.what;
        EXPECT_EQ(c.dropdownHeard, k.dropdown) << k.what;
    }
}

TEST(Slider, DraggingFollowsThePointerWithinTheRange) {
    Controls c;
    c.slider.wholeNumbers = true;
    // The press at 560 gives 1. In four equal moves of 110 pixels the pointer reaches 670, which
    // is 6.5 and rounds to 7, then 780, already past the end at 740 and held at 10. The last two
    // moves leave the value at 10, so they add no notification.
    c.w.world().drag({560, 360}, {1000, 360}, 4);  // from 1/10 of the way to far past the end
    EXPECT_EQ(c.sliderHeard, (std::vector<float>{1, 7, 10})) << "whole numbers; stops at the maximum";
    EXPECT_EQ(c.slider.value(), 10);
    // The field is written directly, without a setter, so the value has to be brought into the
    // range when it is read.
    c.slider.maxValue = 4;  // a shorter range keeps the value inside it
    EXPECT_EQ(c.slider.value(), 4);
    EXPECT_FLOAT_EQ(c.slider.normalizedValue(), 1);
}

TEST(Slider, TheFillAndHandleFollowTheValue) {
    Controls c;
    SceneObject& fill =
        c.w.widget("Fill", c.sliderObject, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    SceneObject& handle = c.w.widget("Handle", c.sliderObject, {.size = {10, 30}});
    c.slider.fill = fill.get<LayoutRect>();
    c.slider.handle = handle.get<LayoutRect>();
    // The value 2.5 is a quarter of the range: the fill covers 50 of the 200 pixels from the left
    // edge at 540, and the handle's centre stands at 590. The rectangles are read only after a
    // step, since layout places them.
    c.slider.setValue(2.5f);
    c.w.world().step();
    const Rect f = fill.get<LayoutRect>()->screenRect();
    EXPECT_FLOAT_EQ(f.min.x, 540);
    EXPECT_FLOAT_EQ(f.size.x, 50);
    EXPECT_FLOAT_EQ(handle.get<LayoutRect>()->screenRect().center().x, 590);
}

TEST(Dropdown, TheListShowsTheOptionsAndAChoiceClosesIt) {
    Controls c;
    SceneObject& caption = c.w.widget("Caption", c.dropdownObject);
    // The list comes last among the dropdown's children, so it is drawn over the caption.
    SceneObject& list = c.w.widget("List", c.dropdownObject, at({0, -80}, {200, 120}));
    // Anchored across the list's top edge with its pivot at the top, the model is as wide as the
    // list and hangs 40 units down from the top. The copies start from this place.
    SceneObject& item = c.w.widget(
        "Item", list, {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .size = {0, 40}});
    item.add<Image>();
    c.w.widget("Text", item, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}}).add<Label>();
    c.dropdown.caption = &caption.add<Label>();
    c.dropdown.list = list.ref();
    c.dropdown.item = item.ref();
    list.setActive(false);
    item.setActive(false);
    // The value is 0 already; the call is here because it refreshes the caption, which was
    // attached after the options were set.
    c.dropdown.setValue(0);
    EXPECT_EQ(caption.get<Label>()->text, "Low");
    c.w.world().step();

    c.w.world().tap({640, 260});
    ASSERT_TRUE(c.dropdown.isOpen());
    std::vector<std::string> shown;
    // The inactive model is still a child of the list, so only active children count as shown
    // options.
    for (SceneObject* o : list.children())
        if (o->activeInHierarchy()) shown.push_back(o->getInChildren<Label>()->text);
    EXPECT_EQ(shown, (std::vector<std::string>{"Low", "Medium", "High"}));

    // The items stack down from the top of the list (at 240): the third spans 120 to 160.
    EXPECT_EQ(c.w.ui().topmostAt({640, 230})->parent()->name(), "Item 0: Low")
        << "its text, on the first item";
    // The list's centre is at y 180 and its height is 120, so it spans 120 to 240. Items 40 high
    // put y 140 on the third, index 2.
    c.w.world().tap({640, 140});
    EXPECT_FALSE(c.dropdown.isOpen());
    EXPECT_FALSE(list.activeSelf());
    EXPECT_EQ(c.dropdown.value(), 2);
    EXPECT_EQ(caption.get<Label>()->text, "High");
    EXPECT_EQ(c.dropdownHeard, (std::vector<int>{2}));
    // Closing only hides the copies and asks for their removal, so the child count is checked
    // after another frame.
    c.w.world().step();
    EXPECT_EQ(list.children().size(), 1u) << "the copies are gone, the model stays";
}

TEST(Button, NoClickWhileItOrAGroupAboveIsNotInteractable) {
    struct Case {
        const char* what;
        bool buttonInteractable, groupInteractable;
        int clicks;
    };
    const Case cases[] = {{"interactable", true, true, 1},
                          {"button switched off", false, true, 0},
                          {"group switched off", true, false, 0}};
    // The group sits on the panel, the button's parent, so the third case shows that a switch
    // higher up stops the click while the button's own flag stays true.
    for (const Case& k : cases) {
        UiWorld w;
        SceneObject& canvas = w.canvas();
        SceneObject& panel = w.widget("Panel", canvas, at({0, 0}, {400, 400}));
        panel.add<GroupOpacity>().interactable = k.groupInteractable;
        SceneObject& o = w.widget("Button", panel);
        o.add<Image>();
        auto& button = o.add<Button>();
        button.interactable = k.buttonInteractable;
        int clicks = 0;
        button.addListener([&] { ++clicks; });
        w.world().step();
        w.world().tap(centre);
        EXPECT_EQ(clicks, k.clicks) << k.what;
        // The tint must agree with the click: a button that ignores the player also shows its
        // disabled tint.
        EXPECT_EQ(button.tint(), k.clicks ? button.normalTint : button.disabledTint) << k.what;
    }
}

// A name field with a 5-character limit, its label, and a button elsewhere.
struct NameField {
    UiWorld w;
    SceneObject& canvas = w.canvas();
    SceneObject& fieldObject = w.widget("Name field", canvas, at({0, 0}, {300, 40}));
    TextInput& field = fieldObject.add<TextInput>();
    Label& shown = w.widget("Text", fieldObject).add<Label>();
    SceneObject& hint = w.widget("Placeholder", fieldObject);
    std::vector<std::string> submitted;
    // The label and the placeholder are separate objects below the field, so the field is told
    // about both before the first frame.
    NameField() {
        hint.add<Label>().text = "Enter name";
        field.textLabel = &shown;
        field.placeholder = hint.ref();
        field.characterLimit = 5;
        field.addSubmitListener([this](const std::string& t) { submitted.push_back(t); });
        w.world().step();
    }
    // Text goes in through the input queue and is handled by the step, so it reaches the field
    // only if the field has the focus.
    void type(const std::string& text) {
        w.input().addText(text);
        w.world().step();
    }
};

TEST(TextInput, TypingNeedsFocusAndEnterSubmits) {
    NameField f;
    f.type("ignored");
    EXPECT_EQ(f.field.text(), "") << "not focused";
    f.w.world().tap(centre);
    ASSERT_TRUE(f.field.focused());
    f.type("Zoë");
    // The placeholder is hidden as soon as the field holds text.
    EXPECT_FALSE(f.hint.activeSelf());
    f.type("Müller");
    // Three characters are there already, so only the first two of the second word fit. The result
    // takes seven bytes in UTF-8, which a limit counted in bytes would have cut shorter.
    EXPECT_EQ(f.field.text(), "ZoëMü") << "five characters, not five bytes";
    // Backspace takes the last character and leaves four; the left key then puts the caret before
    // the M, where the x goes in.
    f.w.world().pressKey(Key::backspace);
    f.w.world().pressKey(Key::left);
    f.type("x");
    EXPECT_EQ(f.field.text(), "ZoëxM") << "typed at the caret";
    EXPECT_EQ(f.shown.text, "ZoëxM");
    f.w.world().pressKey(Key::enter);
    EXPECT_EQ(f.submitted, (std::vector<std::string>{"ZoëxM"}));
    EXPECT_FALSE(f.field.focused());
}

TEST(TextInput, APressElsewhereTakesTheFocusAway) {
    NameField f;
    f.w.world().tap(centre);
    // The field spans x 490 to 790 and y 340 to 380, so this press lands well outside it.
    f.w.world().tap({20, 20});
    EXPECT_FALSE(f.field.focused());
    f.type("abc");
    EXPECT_EQ(f.field.text(), "");
    f.field.setText("");
    EXPECT_TRUE(f.hint.activeSelf());
    // Losing the focus to a press elsewhere is not a submission; in the test above, the enter key
    // made one.
    EXPECT_TRUE(f.submitted.empty());
}
}  // namespace
}  // namespace engine::ui
