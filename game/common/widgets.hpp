#pragma once
// Short ways to the interface widgets the battles write: the label "on or under" an object,
// an object's image. Each does nothing when the widget is not there.
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"

namespace game {
engine::ui::Label* labelOf(const engine::SceneObject* object);
engine::ui::Image* imageOf(const engine::SceneObject* object);
void setText(const engine::SceneObject* object, std::string_view text);
void setColor(const engine::SceneObject* object, const engine::Color& color);
}  // namespace game
