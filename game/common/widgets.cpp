/*
 * Looks up an object's label or image and writes to it; a null object gives nullptr, which the
 * setters skip.
 */
#include "game/common/widgets.hpp"

namespace game {
engine::ui::Label* labelOf(const engine::SceneObject* object) {
    return object ? object->getInChildren<engine::ui::Label>(true) : nullptr;
}

engine::ui::Image* imageOf(const engine::SceneObject* object) {
    return object ? object->get<engine::ui::Image>() : nullptr;
}

void setText(const engine::SceneObject* object, std::string_view text) {
    // Text that is already there is not assigned again.
    if (engine::ui::Label* label = labelOf(object); label && label->text != text) label->text = text;
}

void setColor(const engine::SceneObject* object, const engine::Color& color) {
    if (engine::ui::Image* image = imageOf(object)) image->color = color;
}
}  // namespace game
