/*
 * Passes the requests of components and behaviours on to the object store and the scheduler. Both
 * are reached through the owner, so a component must be attached before engine() or one of the
 * timer functions is called.
 */
#include "engine/core/component.hpp"

#include "engine/core/object_store.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {
void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Without an owner there is no store to tell, and only the flag changes.
    if (owner_) owner_->store().onEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    // live_ is tested before owner_ is followed, so a component that was never attached gives
    // false instead of reading a null owner.
    return enabled_ && !removed_ && live_ && owner_->activeInHierarchy();
}

Engine& Component::engine() const { return owner_->store().engine(); }
}  // namespace engine

#include "engine/core/engine.hpp"

namespace engine {
std::uint64_t Behaviour::startRoutine(Routine routine) { return engine().scheduler().start(*this, std::move(routine)); }
void Behaviour::stopRoutine(std::uint64_t id) { engine().scheduler().stop(id); }
void Behaviour::stopAllRoutines() { engine().scheduler().stopOwnedBy(*this); }
void Behaviour::callLater(std::string_view operation, float delay) {
    // A period of 0 makes this a single call.
    engine().scheduler().callLater(*this, operation, delay, 0);
}
void Behaviour::callRepeating(std::string_view operation, float delay, float period) {
    engine().scheduler().callLater(*this, operation, delay, period);
}
void Behaviour::cancelCalls(std::string_view operation) { engine().scheduler().cancelCalls(*this, operation); }
bool Behaviour::isCallPending(std::string_view operation) const {
    return engine().scheduler().isCallPending(*this, operation);
}
}  // namespace engine
