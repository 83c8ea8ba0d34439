#pragma once
// Components and behaviours: what a scene object is made of.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object_ref.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class Engine;
class MomentList;
class SceneObject;
struct TypeInfo;
struct PointerEvent;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *owner_; }
    ObjRef objectRef() const { return ObjRef(owner_); }
    const TypeInfo& typeInfo() const { return *type_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool removed() const { return removed_; }
    // Part of the running scene (not a template's prototype).
    bool live() const { return live_; }
    Engine& engine() const;

    // Engine-side moments, for components that keep state in an engine service
    // (colliders, path agents, widgets). Only live components get them.
    virtual void onAttach() {}
    virtual void onDetach() {}
    virtual void onActivationChanged(bool /*activeAndEnabled*/) {}

protected:
    // Copies make a fresh, unattached component with the same settings.
    Component(const Component& other) : type_(other.type_), enabled_(other.enabled_) {}

private:
    friend class ObjectStore;
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool removed_ = false;
    bool live_ = false;
    bool lastActive_ = false;
    std::vector<std::uint32_t> indexSlots_;  // position in each type-index bucket it sits in
};

// The frame loop's moments that run over every behaviour that has code for them.
enum class Moment : std::uint8_t { tick, afterTick, interface };
inline constexpr std::size_t momentCount = 3;
inline constexpr std::uint32_t noMomentSlot = UINT32_MAX;

// A behaviour: the game's own code, called by the frame loop at fixed moments.
class Behaviour : public Component {
public:
    Behaviour() = default;

    // When the object is first active in the scene; before any tick.
    virtual void onCreate() {}
    // When first active and enabled, before the first tick.
    virtual void onFirstActive() {}
    virtual void tick() {}
    // Called a few behaviours before this one's tick: asks the memory for what the tick will read
    // elsewhere (other components, other objects), so that it arrives while the ticks before run.
    virtual void fetchAhead() const {}
    virtual void afterTick() {}
    virtual void onInterface() {}
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    virtual void onRemove() {}
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
    virtual void onPointerPress(const PointerEvent&) {}
    virtual void onPointerRelease(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onPointerDrag(const PointerEvent&) {}

    bool started() const { return started_; }

    // Timed routines and timed calls belong to the behaviour: they stop when it is removed
    // (routines also when its object is deactivated or it is disabled).
    std::uint64_t startRoutine(Routine routine);
    void stopRoutine(std::uint64_t id);
    void stopAllRoutines();
    // Calls an operation registered without arguments after a delay of game time, or repeatedly.
    void callLater(std::string_view operation, float delay);
    void callRepeating(std::string_view operation, float delay, float period);
    void cancelCalls(std::string_view operation = {});
    bool isCallPending(std::string_view operation = {}) const;

protected:
    Behaviour(const Behaviour& other) : Component(other) {}

private:
    friend class ObjectStore;
    friend class Engine;
    friend class MomentList;
    bool created_ = false;
    bool started_ = false;
    std::uint32_t startSlot_ = UINT32_MAX;  // place in the queue of first activations while waiting
    // Place in the list of each moment its type has code for (see MomentList).
    std::array<std::uint32_t, momentCount> momentSlots_{noMomentSlot, noMomentSlot, noMomentSlot};
};

// The moments a behaviour type has code of its own for, as bits (1 << Moment): a type that
// keeps Behaviour's empty tick is never called for it. An override inherited from a base
// between the two counts as the type's own.
constexpr std::uint8_t momentBit(Moment m) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(m)); }

template <class T>
constexpr std::uint8_t ownMoments() {
    static_assert(std::is_base_of_v<Behaviour, T>);
    using Empty = void (Behaviour::*)();
    std::uint8_t bits = 0;
    if (!std::is_same_v<decltype(&T::tick), Empty>) bits |= momentBit(Moment::tick);
    if (!std::is_same_v<decltype(&T::afterTick), Empty>) bits |= momentBit(Moment::afterTick);
    if (!std::is_same_v<decltype(&T::onInterface), Empty>) bits |= momentBit(Moment::interface);
    return bits;
}
}  // namespace engine
