#pragma once
// The main menu ("menu"): play leads to the mode select, the back key to the quit screen, and
// four buttons leave the game for a moment (store page, developer page, privacy page, share).
#include <string>

#include "game/frontend/menu_screen.hpp"

namespace game::frontend {
class menuManager : public MenuScreen {
  public:
    static void describe(engine::Registry& registry);

    std::string subject = "Subject text";  // of the shared message
    std::string body;                      // the shared text; the game's store page unless the scene says otherwise

    menuManager();

    void tick() override;
    void inputManager();

    engine::Routine loadLevel(std::string _level);
    engine::Routine quitLevel(std::string _level);
    engine::Routine ShareAndroidText();
    void OnAndroidTextSharingClick();

  private:
    engine::Routine openAfterTap(std::string address);
};
}  // namespace game::frontend
