#pragma once
// A troop button: shows its stats pop-up while the pointer is over it and, when pressed,
// chooses the troop whose index is the button's own name.
#include "engine/core/engine.hpp"

namespace game::battle {
class CharacterManager;

class buttonStats : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    bool selectUnitOnClick = true;
    engine::ObjRef stats;
    engine::Ref<CharacterManager> manager;

    void onFirstActive() override;
    void onPointerEnter(const engine::PointerEvent& event) override;
    void onPointerExit(const engine::PointerEvent& event) override;
    void onPointerRelease(const engine::PointerEvent& event) override;
    void onPointerPress(const engine::PointerEvent& event) override;

  private:
    void showStats(bool shown);
};
}  // namespace game::battle
