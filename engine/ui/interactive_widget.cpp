/*
 * Combines a widget's own flag, tested first, with what its object's groups allow.
 */
#include "engine/ui/interactive_widget.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/group_opacity.hpp"

namespace engine::ui {
bool InteractiveWidget::interactableInHierarchy() const {
    return interactable && groupsAllowInteraction(object());
}
}  // namespace engine::ui
