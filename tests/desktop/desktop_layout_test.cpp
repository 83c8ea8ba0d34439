// The campaign battle's desktop (mouse) layout at the common desktop sizes: no control lies over
// either castle, the player's as the battle starts or the enemy's with the camera moved up to it;
// every control is wholly on the screen and the troop cards are large enough to read and click.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "tests/desktop/battle_window.hpp"
#include "tests/desktop/display_fixture.hpp"

namespace {
using desktop::testing::BattleWindow;
using desktop::testing::ScreenSize;
using engine::ui::Rect;

class DesktopLayout : public desktop::testing::DisplayTest, public ::testing::WithParamInterface<ScreenSize> {};

std::string describe(const Rect& r) {
    return fmt::format("({:.0f}, {:.0f}) to ({:.0f}, {:.0f})", r.min.x, r.min.y, r.max().x, r.max().y);
}

// The battle as the player sees it once started, with the minimap shown too (it is laid out as well).
void startWithMinimap(BattleWindow& battle) {
    battle.start();
    if (!battle.engine().objects().find("Minimap view")) battle.press("Show/hide minimap");
    battle.frames();
}

// Every shown control of the battle screen and each troop card, with where it lies on the screen.
std::vector<std::pair<std::string, Rect>> shownControls(BattleWindow& battle) {
    std::vector<std::pair<std::string, Rect>> shown;
    for (engine::SceneObject* child : battle.find("Game panel").children())
        if (child->activeInHierarchy() && child->get<engine::ui::Image>())
            shown.emplace_back(child->name(), battle.rectOf(child->name()));
    for (engine::SceneObject* card : battle.find("Character buttons").children())
        shown.emplace_back("troop card " + card->name(), battle.rectOf(card->name()));
    return shown;
}

// Where the camera stands along the field, and which castle it then shows.
struct View {
    const char* what;
    const char* castle;
    float z;  // NaN: where the battle starts it
};

TEST_P(DesktopLayout, NoControlCoversEitherCastle) {
    BattleWindow battle(GetParam());
    startWithMinimap(battle);
    const auto controls = shownControls(battle);
    ASSERT_GE(controls.size(), 12u) << "the battle's controls or troop cards were not found";
    engine::SceneObject& camera = battle.find("Main Camera");
    for (const View view : {View{"as the battle starts", "Player Castle", std::nanf("")},
                            View{"moved up to the enemy castle", "Enemy Castle", 24}}) {
        if (!std::isnan(view.z)) camera.setPosition({0, camera.position().y, view.z});
        battle.frames();
        ASSERT_FALSE(desktop::testing::castleOnScreen(battle, view.castle).empty())
            << view.castle << " is out of sight with the camera " << view.what;
        for (const char* castle : {"Player Castle", "Enemy Castle"})
            for (const auto& piece : desktop::testing::castleOnScreen(battle, castle))
                for (const auto& [name, control] : controls)
                    EXPECT_FALSE(desktop::testing::overlap(control, piece.rect))
                        << name << " at " << describe(control) << " covers " << castle << "'s " << piece.name
                        << " at " << describe(piece.rect) << " with the camera " << view.what;
    }
}

// A troop card this large shows its portrait and price plainly and is an easy target for the mouse.
constexpr float smallestCard = 64;

TEST_P(DesktopLayout, EveryControlIsOnTheScreenAndTheCardsAreEasyToClick) {
    BattleWindow battle(GetParam());
    startWithMinimap(battle);
    const Rect screen{{0, 0}, {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)}};
    for (const auto& [name, control] : shownControls(battle)) {
        EXPECT_TRUE(desktop::testing::inside(control, screen)) << name << " at " << describe(control) << " is not wholly on the screen";
        if (name.starts_with("troop card")) {
            EXPECT_GE(control.size.x, smallestCard) << name << " at " << describe(control);
            EXPECT_GE(control.size.y, smallestCard) << name << " at " << describe(control);
            EXPECT_TRUE(desktop::testing::inside(control, battle.rectOf("Character panel")))
                << name << " at " << describe(control) << " runs out of the card panel";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DesktopLayout,
                         ::testing::Values(ScreenSize{1280, 720, false}, ScreenSize{1920, 1080, false},
                                           ScreenSize{1366, 768, false}, ScreenSize{1024, 768, false}),
                         [](const auto& info) { return info.param.name(); });
}  // namespace
