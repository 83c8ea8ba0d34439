/*
 * Starts the routine that leaves for the menu scene from the back key, using the scene change
 * helpers shared by the front end.
 */
#include "game/frontend/back_to_menu.hpp"

#include "game/frontend/scene_change.hpp"
#include "game/frontend/scene_names.hpp"

namespace game::frontend {
void BACKTOMENU::describe(engine::Registry& registry) {
    registry.add<BACKTOMENU>("BACKTOMENU").field("menuTapSfx", &BACKTOMENU::menuTapSfx);
}

void BACKTOMENU::tick() {
    if (engine().input().keyHeld(engine::backKey)) startRoutine(quitLevel(std::string(scenes::menu)));
}

engine::Routine BACKTOMENU::quitLevel(std::string _level) {
    return leaveFor(*this, menuTapSfx, std::move(_level));
}

void BACKTOMENU::playSfx(const engine::AudioClipRef& sfx) {
    // The qualifier is needed: inside the class a plain playSfx finds this one-argument member.
    frontend::playSfx(object(), sfx);
}
}  // namespace game::frontend
