// The online menu's name screen in the shipped "Start Menu", used as a newcomer does: click the
// field, type, confirm; Esc; an empty name.
#include <gtest/gtest.h>

#include "engine/testing/test_world.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/composition/composition.hpp"

namespace {
// Plays the online menu as a newcomer would, through injected input alone, and judges the outcome
// by what the scene, the input focus and the stored preferences then hold. The constructor
// installs the services before it loads the scene, then steps twice, so every test starts from a
// menu that has already run. Each test gets its own world, so no name typed in one reaches
// another.
struct NameScreen : ::testing::Test {
    engine::testing::TestWorld world{sandkeep::registerGameTypes, {.assetsDir = SANDKEEP_ASSETS}};
    NameScreen() {
        sandkeep::installServices(world.engine(), false);
        world.engine().loadSceneNow("Start Menu");
        world.step(2);
    }
    engine::Vec2 centreOf(const char* name) {
        return world.find(name).get<engine::ui::LayoutRect>()->screenRect().center();
    }
    engine::ui::TextInput& field() { return *world.find("Name input").get<engine::ui::TextInput>(); }
    // The text is only queued until a step runs, so the step here lets a caller check the field
    // straight after.
    void type(const std::string& text) {
        world.input().addText(text);
        world.step();
    }
};

TEST_F(NameScreen, TheFieldTakesTheTypingAtOnceAndAClickOnItKeepsIt) {
    auto* ui = engine::ui::UiSystem::find(world.engine());
    ASSERT_TRUE(world.find("Name screen").activeInHierarchy());
    EXPECT_EQ(ui->focusedInput(), &field()) << "focused with its caret as the screen shows";
    type("Sand");
    // The click must leave both text and caret alone: "Sand" then "y" gives "Sandy" only if the
    // caret is still at the end.
    world.tap(centreOf("Name input"));
    type("y");
    EXPECT_EQ(field().text(), "Sandy");
    EXPECT_EQ(ui->focusedInput(), &field());
}

TEST_F(NameScreen, AnEmptyNameIsRefusedWithAWordAndAGoodOneIsTaken) {
    const auto hint = [this] { return world.find("Name hint").get<engine::ui::Label>()->text; };
    EXPECT_EQ(hint(), "");
    world.tap(centreOf("Confirm button"));
    EXPECT_TRUE(world.find("Name screen").activeInHierarchy());
    EXPECT_EQ(hint(), "Type a name first.");
    EXPECT_EQ(engine::ui::UiSystem::find(world.engine())->focusedInput(), &field()) << "ready for the name";

    type("Sandy");
    world.tap(centreOf("Confirm button"));
    // The screen is hidden by now, so the lookup has to take in inactive objects.
    EXPECT_FALSE(world.objects().findIncludingInactive("Name screen")->activeInHierarchy());
    EXPECT_EQ(world.prefs().getString("Username"), "Sandy");
    EXPECT_EQ(world.find("Player name").get<engine::ui::Label>()->text, "Sandy");
}

TEST_F(NameScreen, EscapeLeavesForTheModeSelectAsTheBackButtonDoes) {
    // A half-typed name gives Esc something to discard; the missing key below shows that it was
    // not stored.
    type("Sa");
    world.pressKey(engine::Key::escape);
    world.step(2);
    EXPECT_EQ(world.engine().activeSceneName(), "onoffselect");
    EXPECT_FALSE(world.prefs().hasKey("Username"));
}
}  // namespace
