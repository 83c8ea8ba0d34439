#pragma once
// Carried by scenes other than the menus: holding the back key goes back to the main menu.
// Its object carries one audio source, used for the tap sound.
#include <string>

#include "engine/core/engine.hpp"

namespace game::frontend {
class BACKTOMENU : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    engine::AudioClipRef menuTapSfx;

    void tick() override;
    engine::Routine quitLevel(std::string _level);
    void playSfx(const engine::AudioClipRef& sfx);
};
}  // namespace game::frontend
