/*
 * Turns world positions and rotations into local ones through a one-entry cache of the parent's
 * inverse transform, which take() refreshes before each use; objects without a parent bypass it.
 */
#include "engine/nav/parent_frame.hpp"

#include "engine/core/scene_object.hpp"

namespace engine {
void ParentFrame::take(const SceneObject& parent) {
    const std::uint64_t version = parent.transformVersion();
    // Both checks are needed: the version shows that the same parent moved, the pointer that
    // another parent merely has an equal version.
    if (&parent == parent_ && version == version_) return;
    parent_ = &parent;
    version_ = version;
    inverseWorld_ = glm::inverse(parent.worldMatrix());
    inverseRotation_ = glm::inverse(parent.rotation());
}

void ParentFrame::setPosition(SceneObject& object, const Vec3& position) {
    const SceneObject* parent = object.parent();
    if (!parent) return object.setPosition(position);
    take(*parent);
    object.setLocalPosition(Vec3(inverseWorld_ * Vec4(position, 1.0f)));
}

void ParentFrame::setRotation(SceneObject& object, const Quat& rotation) {
    const SceneObject* parent = object.parent();
    if (!parent) return object.setRotation(rotation);
    take(*parent);
    object.setLocalRotation(inverseRotation_ * rotation);  // normalised there, as setRotation does
}
}  // namespace engine
