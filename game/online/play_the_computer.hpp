#pragma once
// The waiting room's offer of a computer opponent: after `waitSeconds` alone in the room, the
// button shows; pressing it starts a computer opponent for this room (ComputerOpponents), which
// then enters like a second player. The offer goes when a player enters, or when this game
// cannot start opponents (no ComputerOpponents installed, as in a test's world).
#include "engine/core/engine.hpp"
#include "engine/ui/label.hpp"

namespace game::online {
class PlayTheComputer : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    engine::ObjRef button;                   // "Play the computer", hidden until offered
    engine::Ref<engine::ui::Label> status;   // the waiting text, told what happens; may be empty
    float waitSeconds = 10;                  // alone in the room before the offer

    void onFirstActive() override;
    void tick() override;
    void PlayComputer();

  private:
    void say(const char* text);
    float alone_ = 0;
    bool asked_ = false;
};
}  // namespace game::online
