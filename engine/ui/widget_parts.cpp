/*
 * Passes a widget part's change on to its object's LayoutRect and to the interface service.
 */
#include "engine/ui/widget_parts.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {
void widgetChanged(Component& part) {
    // A part that is not live is skipped before its object or engine is asked for.
    if (!part.live()) return;
    if (auto* rect = part.object().get<LayoutRect>()) rect->partsChanged();
    if (auto* ui = UiSystem::find(part.engine())) ui->markStale(mayCatchPointer(part.object()));
}

// An object with no canvas above it counts as catching.
bool mayCatchPointer(const SceneObject& object) {
    const Canvas* nearest = object.getInParents<Canvas>();
    if (!nearest || nearest->receivesPointer) return true;
    const SceneObject* above = nearest->object().parent();
    return above && above->getInParents<Canvas>();
}
}  // namespace engine::ui
