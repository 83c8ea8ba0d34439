/*
 * Walks from the object up through its parents; one enabled group that forbids interaction is
 * enough to refuse it.
 */
#include "engine/ui/group_opacity.hpp"

#include "engine/core/scene_object.hpp"

namespace engine::ui {
bool groupsAllowInteraction(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        const auto* group = o->get<GroupOpacity>();
        if (group && group->isActiveAndEnabled() && !group->interactable) return false;
    }
    return true;
}
}  // namespace engine::ui
