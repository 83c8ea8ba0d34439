/*
 * Lists the style's fields by name for the record codec, and hands each box call to the current
 * engine's interface. Without an engine, or with one that has no interface, the call does nothing.
 */
#include "engine/ui/boxes.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {
void BoxStyle::describe(RecordFields<BoxStyle>& f) {
    f.field("background", &BoxStyle::background)
        .field("border", &BoxStyle::border)
        .field("borderWidth", &BoxStyle::borderWidth)
        .field("sprite", &BoxStyle::sprite)
        .field("textColor", &BoxStyle::textColor)
        .field("fontSize", &BoxStyle::fontSize)
        .field("align", &BoxStyle::align);
}

void box(const Rect& topLeftPixels, const BoxStyle& style, std::string_view text) {
    if (!Engine::exists()) return;
    if (auto* ui = UiSystem::find(Engine::current())) ui->addBox(topLeftPixels, style, text);
}
}  // namespace engine::ui
