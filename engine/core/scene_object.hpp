#pragma once
// A scene object: name, tag, active flags, place in the hierarchy, transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/type_id.hpp"

namespace engine {
class ObjectStore;
// The registered type of a C++ component type; throws when it was never registered.
const TypeInfo& registeredType(const ObjectStore& store, TypeId id);

// Aligned to a cache line, so that the transform at its start shares as few lines as can be.
class alignas(64) SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // Identity
    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    // When it last joined its tag's objects, counted by ObjectStore::tagJoins().
    std::uint64_t tagJoin() const { return tagJoin_; }
    std::uint32_t generation() const { return generation_; }
    // Asks the memory for what a reference's check and a reading of the world position read
    // (a hint only: removed objects stay in memory, so it is safe on any object ever made).
    void fetchAhead() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&world_[3]);
        __builtin_prefetch(&generation_);
    }
    ObjRef ref() { return ObjRef(this); }
    bool live() const { return live_; }
    bool alive() const { return alive_; }
    ObjectStore& store() const { return *store_; }

    // Activity
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool keepAcrossScenes() const { return keep_; }
    void setKeepAcrossScenes(bool keep);
    bool pendingRemoval() const { return pendingRemoval_; }

    // Hierarchy. Children are kept in a list in the order they joined, so that one leaves in O(1);
    // children() hands out the same order as an array, remade only after the children changed.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const;
    std::size_t childCount() const { return childCount_; }
    // Counts the objects that left this object's subtree, removed or moved under another parent:
    // whoever keeps plain pointers into the subtree checks them again only when it changed.
    std::uint32_t departures() const { return departures_; }
    // Asks the memory for departures() ahead of a loop over many objects' subtrees.
    void prefetchDepartures() const { __builtin_prefetch(&departures_); }
    void setParent(SceneObject* parent, bool keepWorldTransform = true);
    // A direct child by name, or a path of names "a/b/c" below this object (inactive ones included).
    SceneObject* findChild(std::string_view nameOrPath) const;
    SceneObject* root();
    bool isDescendantOf(const SceneObject& other) const;

    // Transform, local to the parent
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& r);
    void setLocalScale(const Vec3& s);
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(eulerDegrees(degrees)); }
    Vec3 localEulerAngles() const { return toEulerDegrees(localRotation_); }

    // Transform in the world
    const Mat4& worldMatrix() const;
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
    void setPosition(const Vec3& p);
    void setRotation(const Quat& r);
    void setEulerAngles(const Vec3& degrees) { setRotation(eulerDegrees(degrees)); }
    void setPositionAndRotation(const Vec3& p, const Quat& r);
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    // Turns the object so that its forward axis points at the target.
    void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    // Bumped on every transform change of this object or a parent; lets services skip still objects.
    std::uint64_t transformVersion() const;

    // Components
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* get() const;
    template <class T>
    T* getInChildren(bool includeInactive = false) const;
    template <class T>
    T* getInParents() const;
    template <class T>
    void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T, class... Args>
    T& add(Args&&... args);
    Component& addComponent(std::unique_ptr<Component> component, const TypeInfo& type);
    // Removes a component at the end of the frame (at once for prototypes).
    void removeComponent(Component& component);

private:
    friend class ObjectStore;
    SceneObject() = default;
    // `moved`: this object's own world position may have changed (not so for a turn or a
    // rescale of the object itself; always so for its descendants).
    void markTransformDirty(bool moved = true);
    void dirtyChildren();
    void refreshWorld() const;
    void noteCleanChild(SceneObject& child) const;
    void forgetCleanChild(SceneObject& child);
    void linkChild(SceneObject& child);
    void unlinkChild(SceneObject& child);  // a departure for this object and its ancestors

    // What a pose, a walk or a turn writes, and what a reading of the world transform refreshes,
    // side by side at the start of the object: thousands of body parts are posed every frame.
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    std::uint64_t localVersion_ = 0;
    std::uint64_t* tagVersion_ = nullptr;  // the tag bucket's version while in it
    mutable bool worldDirty_ = true;
    mutable bool inCleanList_ = false;  // in the parent's list of children read since marked
    SceneObject* parent_ = nullptr;
    SceneObject* firstChild_ = nullptr;
    SceneObject* nextSibling_ = nullptr;
    // Every child whose world transform is clean is in this list (some listed may have turned
    // dirty since): marking the children dirty visits these alone, not every child.
    mutable SceneObject* firstClean_ = nullptr;
    mutable SceneObject* nextClean_ = nullptr;
    mutable SceneObject* prevClean_ = nullptr;  // so that a child leaves a long list at once
    mutable Mat4 world_{1.0f};
    mutable std::uint64_t worldVersion_ = 0;

    ObjectStore* store_ = nullptr;
    std::string name_;
    std::string tag_;
    std::uint32_t generation_ = 1;
    bool alive_ = false;
    bool live_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool keep_ = false;
    bool pendingRemoval_ = false;
    bool created_ = false;
    SceneObject* lastChild_ = nullptr;
    SceneObject* prevSibling_ = nullptr;
    std::size_t childCount_ = 0;
    std::uint32_t departures_ = 0;
    mutable std::vector<SceneObject*> childArray_;  // children() as last handed out
    mutable bool childArrayStale_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<Component>> removedComponents_;  // kept until the object goes, so refs stay safe

    // Index bookkeeping, owned by ObjectStore.
    std::uint32_t liveSlot_ = UINT32_MAX;
    std::uint32_t tagSlot_ = UINT32_MAX;
    std::uint32_t nameSlot_ = UINT32_MAX;
    std::uint64_t tagJoin_ = 0;
};

inline void ObjRef::fetchAhead() const {
    if (ptr_) ptr_->fetchAhead();
}

template <class T, class... Args>
T& SceneObject::add(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    addComponent(std::move(component), registeredType(*store_, typeId<T>()));
    return added;
}

template <class T>
T* SceneObject::get() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* SceneObject::getInChildren(bool includeInactive) const {
    if (!includeInactive && live_ && !activeInHierarchy_) return nullptr;
    if (T* t = get<T>()) return t;
    for (SceneObject* child = firstChild_; child; child = child->nextSibling_)
        if (T* t = child->getInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* SceneObject::getInParents() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->get<T>()) return t;
    return nullptr;
}

template <class T>
void SceneObject::getAllInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && live_ && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (SceneObject* child = firstChild_; child; child = child->nextSibling_)
        child->getAllInChildren<T>(out, includeInactive);
}
}  // namespace engine
