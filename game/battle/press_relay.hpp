#pragma once
// Calls operations bound in scene data when a widget is pressed and when it is let go (the
// touch layout's camera arrows, which act while held).
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/binding.hpp"

namespace game::battle {
class PressRelay : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    std::vector<engine::ui::OperationBinding> onPress;
    std::vector<engine::ui::OperationBinding> onRelease;

    void onPointerPress(const engine::PointerEvent& event) override;
    void onPointerRelease(const engine::PointerEvent& event) override;
};
}  // namespace game::battle
