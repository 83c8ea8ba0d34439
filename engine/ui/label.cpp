/*
 * Measures a label's text with the interface's measurer, or a fixed-advance one when the label
 * isn't live or no UiSystem is found.
 */
#include "engine/ui/label.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {
Vec2 Label::preferredSize() const {
    static const FixedAdvanceMeasurer fallback;
    const UiSystem* ui = live() ? UiSystem::find(engine()) : nullptr;
    const TextMeasurer& measurer = ui ? ui->textMeasurer() : fallback;
    return measurer.measure(text, font, fontSize);
}
}  // namespace engine::ui
