#include "game/camera/drag_ui.hpp"

#include "engine/ui/pointer_event.hpp"

namespace game::camera {
void dragUI::describe(engine::Registry& registry) {
    registry.add<dragUI>("dragUI").field("dragObject", &dragUI::dragObject);
}

void dragUI::onFirstActive() {
    engine::SceneObject& self = object();
    switch (dragObject) {
        case DragObject::thisObject: dragTransform = &self; break;
        case DragObject::parentObject: dragTransform = self.parent(); break;
        case DragObject::childObject:
            dragTransform = self.children().empty() ? nullptr : self.children().front();
            break;
        case DragObject::rootObject: dragTransform = self.root(); break;
    }
}

// On a screen canvas an element's world position is its pivot in pixels, so the pointer's
// movement in pixels moves it under the pointer.
void dragUI::onPointerDrag(const engine::PointerEvent& event) {
    if (!dragTransform) return;
    const engine::Vec3 p = dragTransform->position();
    dragTransform->setPosition({p.x + event.delta.x, p.y + event.delta.y, 0});
}
}  // namespace game::camera
