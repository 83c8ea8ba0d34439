#pragma once
// The level select ("levelselect"): 34 level buttons "MenuButton_01" to "MenuButton_34" and an
// object "multiplayer", tapped by a ray from the main camera. A level stores its number under
// "CurrentLevel" and loads the one campaign battle scene; "multiplayer" leads to the online
// mode; the back key to the main menu. Which levels are open is the lock covers' business: a
// cover in front of a button catches the ray, so this screen never reads the progress keys.
#include <optional>
#include <string>
#include <string_view>

#include "game/frontend/menu_screen.hpp"

namespace game::progression {
// The level of a level button's exact name: "MenuButton_01" is 1, "MenuButton_34" is 34;
// nothing for any other name ("MenuButton_1", "MenuButton_35", "MenuButton_01 label").
std::optional<int> levelOfButton(std::string_view objectName);

class levelselectmanager : public frontend::MenuScreen {
  public:
    static void describe(engine::Registry& registry);

    static constexpr int levelCount = 34;
    static constexpr std::string_view battleScene = "scene1";
    static constexpr engine::Vec3 pressedScale{4.8f, 0.001f, 2.2f};  // the flat button, pressed

    void onFirstActive() override;
    void tick() override;

    void inputManager();

    // The level routine; the two are the same and neither reads its argument: the level is
    // already stored when they start.
    engine::Routine loadLevel(std::string _level);
    engine::Routine loadLevel2(std::string _level);
    // The online routine: as the level routine, then loads the scene `_level` names.
    engine::Routine loadMP(std::string _level);
    // The leave routine: tap sound, overlay, 0.5 s, then the scene `_level` names; no ads.
    engine::Routine quitLevel(std::string _level);

  private:
    engine::Routine leaveWithAds(std::string scene);
};
}  // namespace game::progression
