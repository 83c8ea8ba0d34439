#pragma once
// The mode select ("onoffselect"): the campaign leads to the level select, online to the online
// menu after a full-screen ad, the back key to the main menu.
#include <string>

#include "game/frontend/menu_screen.hpp"

namespace game::frontend {
class ONOFFSELECT : public MenuScreen {
  public:
    static void describe(engine::Registry& registry);

    void tick() override;
    void inputManager();

    engine::Routine loadLevel(std::string _level);
    engine::Routine quitLevel(std::string _level);

  private:
    engine::Routine goOnline();
};
}  // namespace game::frontend
