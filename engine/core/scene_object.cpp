/*
 * Links objects into a tree and works out their world transforms only when they are read. A setter
 * stores the local value and marks the object and its clean descendants dirty; the next reading
 * rebuilds the matrix from the parents down. Each parent lists its children that are clean, and
 * marking visits that list alone, so a clean child must never be missing from it. Because readings
 * fill these caches, even const methods may write to the object and its ancestors. Changes of
 * name, tag, activity, parent and components are passed on to the ObjectStore.
 */
#include "engine/core/scene_object.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/object_store.hpp"
#include "engine/core/registry.hpp"

namespace engine {
void SceneObject::setName(std::string name) {
    if (name == name_) return;
    // name_ still holds the old name when the store is called, just as tag_ does in setTag();
    // setActive() stores its new flag first.
    store_->onRenamed(*this, std::move(name));
}

void SceneObject::setTag(std::string tag) {
    if (tag == tag_) return;
    store_->onRetagged(*this, std::move(tag));
}

void SceneObject::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    store_->onActiveChanged(*this);
}

void SceneObject::setKeepAcrossScenes(bool keep) {
    // Only whole trees survive a scene change, as their root.
    if (keep && parent_) setParent(nullptr, true);
    keep_ = keep;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldTransform) {
    // Taking itself or a descendant as parent would close a loop, and walks up the parents such as
    // root() would never end. Such a request is dropped silently.
    if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(*this))) return;
    // Read before unlinking, as both values depend on the old parent. Scale is not carried over:
    // localScale_ stays, so the world size can change under a scaled parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    if (parent_) parent_->unlinkChild(*this);
    parent_ = parent;
    if (parent_) parent_->linkChild(*this);
    if (keepWorldTransform) setPositionAndRotation(worldPos, worldRot);
    else markTransformDirty();
    store_->onParentChanged(*this);
}

// For "a/b" the first round looks for "a" and leaves "b", and the second finds no slash and takes
// the rest. Only the first child of a given name is followed, even if a later namesake holds the
// rest of the path. An empty path gives null, not this object.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* c = at->firstChild_; c; c = c->nextSibling_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<SceneObject*>(at);
}

// The same array is refilled in place, so a caller looping over it must not call children() again
// after changing the children.
const std::vector<SceneObject*>& SceneObject::children() const {
    if (childArrayStale_) {
        childArray_.clear();
        for (SceneObject* c = firstChild_; c; c = c->nextSibling_) childArray_.push_back(c);
        childArrayStale_ = false;
    }
    return childArray_;
}

void SceneObject::linkChild(SceneObject& child) {
    // A child that arrives clean must be listed at once, or the next move of this parent would
    // pass it by and leave its matrix out of date.
    if (!child.worldDirty_) noteCleanChild(child);
    child.prevSibling_ = lastChild_;
    child.nextSibling_ = nullptr;
    (lastChild_ ? lastChild_->nextSibling_ : firstChild_) = &child;
    lastChild_ = &child;
    ++childCount_;
    childArrayStale_ = true;
}

// The child's own parent_ is left for the caller to set.
void SceneObject::unlinkChild(SceneObject& child) {
    forgetCleanChild(child);
    (child.prevSibling_ ? child.prevSibling_->nextSibling_ : firstChild_) = child.nextSibling_;
    (child.nextSibling_ ? child.nextSibling_->prevSibling_ : lastChild_) = child.prevSibling_;
    child.prevSibling_ = child.nextSibling_ = nullptr;
    --childCount_;
    childArrayStale_ = true;
    // Every ancestor counts the departure, so a holder of pointers into the subtree notices one at
    // any depth.
    for (SceneObject* o = this; o; o = o->parent_) ++o->departures_;
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

bool SceneObject::isDescendantOf(const SceneObject& other) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

// ---- transform ----------------------------------------------------------------------------

// A dirty object's descendants are all dirty; a clean one has been read since its last change.
void SceneObject::markTransformDirty(bool moved) {
    ++localVersion_;  // the descendants' versions follow, as they add up their parents'
    // Whoever indexes this tag by position learns that it must look again; no move after a
    // reading goes unseen.
    if (moved && tagVersion_) ++*tagVersion_;
    worldDirty_ = true;
    dirtyChildren();
}

void SceneObject::dirtyChildren() {
    // Only the children read since they were last marked are visited (a unit walks every frame
    // while one or none of its children is read).
    SceneObject* c = firstClean_;
    // The list is detached first, and each child's next link is saved before it is cleared.
    firstClean_ = nullptr;
    while (c) {
        SceneObject* next = c->nextClean_;
        c->nextClean_ = c->prevClean_ = nullptr;
        c->inCleanList_ = false;
        // A listed child may have been dirtied by its own setter. Its descendants are then dirty
        // already, so the walk can stop there.
        if (!c->worldDirty_) {
            // A parent's turn or rescale can move its children, so their tag versions rise even
            // when the parent's own did not.
            if (c->tagVersion_) ++*c->tagVersion_;
            c->worldDirty_ = true;
            c->dirtyChildren();
        }
        c = next;
    }
}

void SceneObject::noteCleanChild(SceneObject& child) const {
    if (child.inCleanList_) return;
    child.inCleanList_ = true;
    child.prevClean_ = nullptr;
    child.nextClean_ = firstClean_;
    if (firstClean_) firstClean_->prevClean_ = &child;
    firstClean_ = &child;
}

// An army's list holds thousands of units read every frame: one leaves it without a search.
void SceneObject::forgetCleanChild(SceneObject& child) {
    if (!child.inCleanList_) return;
    (child.prevClean_ ? child.prevClean_->nextClean_ : firstClean_) = child.nextClean_;
    if (child.nextClean_) child.nextClean_->prevClean_ = child.prevClean_;
    child.prevClean_ = child.nextClean_ = nullptr;
    child.inCleanList_ = false;
}

void SceneObject::refreshWorld() const {
    if (!worldDirty_) return;
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    local = glm::scale(local, localScale_);
    // Asking the parent for its matrix refreshes the ancestors first, so a clean object has clean
    // ancestors. A child at local (1,0,0) under an unturned parent at (10,0,0) with scale 2 lands
    // at (12,0,0).
    world_ = parent_ ? parent_->worldMatrix() * local : local;
    worldDirty_ = false;
    if (parent_) parent_->noteCleanChild(const_cast<SceneObject&>(*this));
    ++worldVersion_;
}

const Mat4& SceneObject::worldMatrix() const {
    refreshWorld();
    return world_;
}

// Summing up the chain lets one move of a parent change the version of its whole subtree without
// visiting it: 3 here plus 5 above is 8, and 9 after the parent moves.
std::uint64_t SceneObject::transformVersion() const {
    std::uint64_t v = 0;
    for (const SceneObject* o = this; o; o = o->parent_) v += o->localVersion_;
    return v;
}

void SceneObject::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markTransformDirty();
}

void SceneObject::setLocalRotation(const Quat& r) {
    // Kept at unit length because mat4_cast expects that; otherwise the matrix would pick up
    // unwanted scaling.
    localRotation_ = glm::normalize(r);
    markTransformDirty(false);
}

void SceneObject::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markTransformDirty(false);
}

Vec3 SceneObject::position() const { return Vec3(worldMatrix()[3]); }

// Multiplies the rotations from the outermost parent inwards instead of reading the matrix, whose
// columns also carry scale.
Quat SceneObject::rotation() const {
    Quat r = localRotation_;
    for (const SceneObject* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
    return r;
}

Vec3 SceneObject::lossyScale() const {
    const Mat4& m = worldMatrix();
    // Column lengths lose the sign, so a scale of -2 reads as 2.
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

void SceneObject::setPosition(const Vec3& p) {
    // Undoes the parent's transform: world (12,0,0) under an unturned parent at (10,0,0) with
    // scale 2 is stored as (1,0,0). The parent's matrix must be invertible, so no axis may have
    // zero scale.
    localPosition_ = parent_ ? Vec3(glm::inverse(parent_->worldMatrix()) * Vec4(p, 1.0f)) : p;
    markTransformDirty();
}

void SceneObject::setRotation(const Quat& r) {
    // The parent's inverse cancels against the parent factor that rotation() multiplies in.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * r : r);
    markTransformDirty(false);
}

void SceneObject::setPositionAndRotation(const Vec3& p, const Quat& r) {
    setPosition(p);
    setRotation(r);
}

void SceneObject::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // A target this close gives no usable direction to normalize, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    // The left-handed form matches forward(), which is +Z.
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

Vec3 SceneObject::transformPoint(const Vec3& local) const { return Vec3(worldMatrix() * Vec4(local, 1.0f)); }

Vec3 SceneObject::inverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(worldMatrix()) * Vec4(world, 1.0f));
}

// ---- components ---------------------------------------------------------------------------

Component& SceneObject::addComponent(std::unique_ptr<Component> component, const TypeInfo& type) {
    // Owner and type are set before the store hears of the component. It lives on the heap, so the
    // returned reference stays valid when the vector grows.
    component->owner_ = this;
    component->type_ = &type;
    Component& added = *component;
    components_.push_back(std::move(component));
    store_->onComponentAdded(*this, added);
    return added;
}

void SceneObject::removeComponent(Component& component) { store_->removeComponent(component); }
}  // namespace engine
