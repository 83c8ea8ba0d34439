#pragma once
// References to scene objects and components that read as empty once their target is removed.
// A scene object's memory is pooled and never freed while the engine runs; its generation grows
// each time it is removed, so a stale reference compares generations and sees "empty".
#include <cstdint>

namespace engine {
class SceneObject;
class Component;

class ObjRef {
public:
    ObjRef() = default;
    ObjRef(SceneObject* object);  // NOLINT(google-explicit-constructor): a reference is made from a pointer
    ObjRef(SceneObject& object) : ObjRef(&object) {}

    SceneObject* get() const;
    explicit operator bool() const { return get() != nullptr; }
    SceneObject* operator->() const { return get(); }
    SceneObject& operator*() const { return *get(); }
    bool operator==(const ObjRef& other) const { return get() == other.get(); }
    bool operator==(const SceneObject* other) const { return get() == other; }
    void reset() { ptr_ = nullptr; generation_ = 0; }
    // The same object, not merely the same place in memory: a removed object's place is used
    // again, by an object of a later generation. Reads only the two references.
    bool sameAs(const ObjRef& other) const { return ptr_ == other.ptr_ && generation_ == other.generation_; }
    // Asks the memory for what get() and the object's position will read (in scene_object.hpp).
    void fetchAhead() const;

private:
    SceneObject* ptr_ = nullptr;
    std::uint32_t generation_ = 0;
};

// A component reference: empty when the component or its scene object was removed.
bool componentAlive(const ObjRef& owner, const Component* component);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component);  // NOLINT(google-explicit-constructor)
    T* get() const { return componentAlive(owner_, ptr_) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    void reset() { owner_.reset(); ptr_ = nullptr; }
    // The raw pointer as stored, without a liveness check (for remapping copies).
    T* stored() const { return ptr_; }

private:
    ObjRef owner_;
    T* ptr_ = nullptr;
};
}  // namespace engine

#include "engine/core/component.hpp"

namespace engine {
template <class T>
Ref<T>::Ref(T* component) : owner_(component ? &component->object() : nullptr), ptr_(component) {}
}  // namespace engine
