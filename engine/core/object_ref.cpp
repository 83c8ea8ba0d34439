/*
 * Tells whether a stored pointer still means the same object, by comparing the generation noted
 * when the reference was made with the object's present one.
 */
#include "engine/core/object_ref.hpp"

#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {
ObjRef::ObjRef(SceneObject* object) : ptr_(object), generation_(object ? object->generation() : 0) {}

SceneObject* ObjRef::get() const {
    return ptr_ && ptr_->alive() && ptr_->generation() == generation_ ? ptr_ : nullptr;
}

bool componentAlive(const ObjRef& owner, const Component* component) {
    return component && owner.get() && !component->removed();
}
}  // namespace engine
