#pragma once
// Group opacity: an alpha that multiplies every widget below its object (fading a panel), and
// switches for the whole group: whether its controls react and whether it catches the pointer.
#include "engine/ui/widget_part.hpp"

namespace engine {
class SceneObject;
}

namespace engine::ui {
class GroupOpacity : public WidgetPart {
  public:
    float alpha = 1;
    bool interactable = true;   // false: buttons, sliders, dropdowns and inputs below ignore the player
    bool blocksPointer = true;  // false: the pointer passes through every widget below

    GroupOpacity() = default;
    GroupOpacity(const GroupOpacity& other) = default;
};

// Whether every active group opacity from `object` up allows interaction.
bool groupsAllowInteraction(const SceneObject& object);
}  // namespace engine::ui
