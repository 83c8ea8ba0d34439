#pragma once
// The quit screen ("quit"): end the game, back to the main menu, rate the game, more games,
// share. It does not react to the back key.
#include <string>

#include "game/frontend/menu_screen.hpp"

namespace game::frontend {
class quitmenu : public MenuScreen {
  public:
    static void describe(engine::Registry& registry);

    std::string subject = "Subject text";  // of the shared message
    std::string body;                      // the shared text and the address "rate us" opens

    quitmenu();

    void tick() override;
    void inputManager();

    engine::Routine loadLevel(std::string _level);
    engine::Routine rateus(std::string _name);
    engine::Routine moregame(std::string _name);
    engine::Routine ShareAndroidText();
    void OnAndroidTextSharingClick();

  private:
    engine::Routine openLink(std::string address, engine::Vec3 pressed, engine::Vec3 resting);
};
}  // namespace game::frontend
