#pragma once
// The battle's pause and after-battle menu. The back key pauses a running battle: game time
// stops, a full-screen ad is asked for and the pause panel shows. While game time stands still
// (the start panel, the end panels, the settings menu, the pause itself) the key does nothing.
// The operations are bound to the pause and end panels' buttons.
#include "engine/core/engine.hpp"

namespace game::progression {
class levelmenu : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    engine::ObjRef pausemenu;  // the pause panel, set in the scene

    void tick() override;

    // Banner load, then the main menu.
    void home();
    // A full-screen ad, then the battle scene again; "CurrentLevel" is kept, so the same level.
    void replay();
    // Banner load, then the level select (where a won level has opened the next one).
    void nextlevel();
    // Game time runs again and the pause panel hides.
    void gameContinue();
};
}  // namespace game::progression
