#include "engine/ui/widget_parts.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {
void widgetChanged(Component& part) {
    if (!part.live()) return;
    if (auto* rect = part.object().get<LayoutRect>()) rect->partsChanged();
    if (auto* ui = UiSystem::find(part.engine())) ui->markStale();
}
}  // namespace engine::ui
