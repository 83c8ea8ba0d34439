#pragma once
// Lets the player drag an interface element, or its parent, first child or root, with the pointer.
#include "engine/core/engine.hpp"

namespace game::camera {
class dragUI : public engine::Behaviour {
  public:
    enum class DragObject { thisObject = 0, parentObject = 1, childObject = 2, rootObject = 3 };
    static void describe(engine::Registry& registry);

    DragObject dragObject = DragObject::thisObject;
    engine::ObjRef dragTransform;  // the element that moves, chosen when first active

    void onFirstActive() override;
    void onPointerDrag(const engine::PointerEvent& event) override;
};
}  // namespace game::camera
