/*
 * Checks operation bindings from JSON to effect: scene or template text is written to a temporary
 * asset folder, loaded by a real engine, and its widgets are tapped at screen positions. Probe
 * components count the calls that arrive. Besides working bindings, the tests cover template
 * copies that share a name and bindings that loading must reject with a precise message.
 */
#include <gtest/gtest.h>

#include "engine/core/asset_catalog.hpp"
#include "engine/testing/temp_assets.hpp"
#include "engine/ui/test_support.hpp"

namespace engine::ui {
namespace {
using engine::testing::Probe;
using engine::testing::TempAssets;
using test::UiWorld;

// A button row as a template: its button calls the probe on the row's own root.
const char* rowTemplate = R"({
  "name": "Row", "components": [{"type": "LayoutRect", "size": [300, 50]}, {"type": "Probe", "label": "row"}],
  "children": [{"name": "Go", "components": [
    {"type": "LayoutRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
    {"type": "Image"},
    {"type": "Button", "onClick": [{"object": "Row", "operation": "bump"}]}]}]
})";

// Builds the menu scene around one binding under test. That binding is spliced in as the first
// entry of the button's onClick, with a plain bump after it, so errors about it are reported at
// index 0.
std::string sceneWith(const std::string& addFiveBinding) {
    return R"({"objects": [
      {"name": "Target", "components": [{"type": "Probe", "label": "target"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "LayoutRect"}], "children": [
        {"name": "Add five", "components": [
          {"type": "LayoutRect", "size": [200, 60], "offset": [0, 100]}, {"type": "Image"},
          {"type": "Button", "onClick": [)" +
           addFiveBinding + R"(, {"object": "Target", "operation": "bump"}]}]},
        {"name": "Level", "components": [
          {"type": "LayoutRect", "size": [200, 40]}, {"type": "Image"},
          {"type": "Dropdown", "options": ["a", "b", "c"],
           "onValueChanged": [{"object": "Target", "component": "Probe", "operation": "add"}]}]}
      ]}
    ]})";
}

const char* goodBinding = R"({"object": "Target", "operation": "add", "argument": 5})";

// The taps rely on centred widgets with y pointing up: on a 1280×720 screen the centre is (640,
// 360), so the button with offset 100 is hit at (640, 460) and the dropdown at the centre itself.
TEST(SceneBindings, AButtonCallsTheBoundOperationWithItsLiteral) {
    TempAssets assets;
    assets.write("scenes/menu.json", sceneWith(goodBinding));
    UiWorld w({1280, 720}, assets.dir());
    w.world().engine().loadSceneNow("menu");
    w.world().step();
    const Probe& target = *w.world().find("Target").get<Probe>();
    w.world().tap({640, 460});
    EXPECT_EQ(target.count, 5);
    EXPECT_EQ(target.bumps, 1);
    // No literal: the dropdown passes the index it steps to.
    w.world().tap({640, 360});
    // The dropdown steps from index 0 to 1, and add receives that 1: 5 + 1 = 6.
    EXPECT_EQ(target.count, 6);
}

// Both copies are named "Row", so a lookup by name across the whole scene could reach the wrong
// one. The binding must resolve within the copy that holds the button.
TEST(SceneBindings, BindingsInsideATemplateFollowEachCopy) {
    TempAssets assets;
    assets.write("templates/Row.json", rowTemplate);
    UiWorld w({1280, 720}, assets.dir());
    SceneObject& canvas = w.canvas();
    SceneObject& first = w.world().engine().place("Row", {0, 0, 0}, Quat(1, 0, 0, 0), &canvas);
    SceneObject& second = w.world().engine().place("Row", {0, 0, 0}, Quat(1, 0, 0, 0), &canvas);
    // Without the offset the rows would overlap. At 50 high, the second now covers y 235 to 285
    // and the first 335 to 385, so a tap at 260 hits only the second.
    second.get<LayoutRect>()->offset = {0, -100};
    w.world().step();
    w.world().tap({640, 260});
    EXPECT_EQ(first.get<Probe>()->bumps, 0);
    EXPECT_EQ(second.get<Probe>()->bumps, 1);
}

TEST(SceneBindings, LoadingRefusesBindingsThatCannotBeCalled) {
    struct Case {
        const char* binding;
        const char* error;
    };
    const Case cases[] = {
        {R"({"object": "Target", "operation": "fly"})", "has no operation 'fly'"},
        {R"({"object": "Target", "operation": "add", "argument": "five"})", "takes int"},
        {R"({"object": "Nobody", "operation": "add"})", "no scene object named 'Nobody'"},
        {R"({"object": "Target", "operation": "bump", "colour": 1})", "unknown binding key 'colour'"},
        {R"({"object": "Target", "component": "Image", "operation": "bump"})", "has no operation 'bump'"},
    };
    // Each case gets its own folder and world, so a load that failed halfway can't affect the next
    // one.
    for (const Case& c : cases) {
        TempAssets assets;
        assets.write("scenes/menu.json", sceneWith(c.binding));
        UiWorld w({1280, 720}, assets.dir());
        try {
            w.world().engine().loadSceneNow("menu");
            ADD_FAILURE() << "loaded: " << c.binding;
        } catch (const ContentError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.error), std::string::npos) << message;
            // The message must also say where the bad binding sits: object path, component, field
            // and index.
            EXPECT_NE(message.find("object 'Canvas/Add five': component 'Button': field 'onClick[0]'"),
                      std::string::npos)
                << message;
        }
    }
}
}  // namespace
}  // namespace engine::ui
