#include "engine/ui/button.hpp"

#include "engine/ui/pointer_event.hpp"

namespace engine::ui {
Button::Button(const Button& o)
    : InteractiveWidget(o), normalTint(o.normalTint), disabledTint(o.disabledTint), onClick(o.onClick) {}

void Button::click() {
    if (!interactableInHierarchy()) return;
    // Copies: a click may rebind, or remove, the button it came from.
    const auto listeners = listeners_;
    invokeAll(onClick);
    for (const auto& listener : listeners) listener();
}

void Button::onPointerClick(const PointerEvent& event) {
    if (event.button == 0) click();
}
}  // namespace engine::ui
