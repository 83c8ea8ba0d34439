// Activity: what follows when an object or a component is switched on or off, and the
// behaviours' moments that the frame loop runs (first activations, ticks, after-ticks, interface).
#include <cstdint>

#include "engine/core/engine.hpp"
#include "engine/core/object_store.hpp"
#include "engine/core/registry.hpp"

namespace engine {
void ObjectStore::refreshActivity(SceneObject& o, bool parentActive, std::vector<Behaviour*>& created) {
    const bool active = parentActive && o.activeSelf_;
    if (active != o.activeInHierarchy_) {
        o.activeInHierarchy_ = active;
        if (active) enterTagIndex(o);
        else leaveTagIndex(o);
        for (auto& c : o.components_) {
            if (active) enterTypeIndex(*c);
            else leaveTypeIndex(*c);
            if (!c->type_->behaviour) {
                setComponentActive(*c, active && c->enabled_);
                continue;
            }
            auto* b = static_cast<Behaviour*>(c.get());
            if (active && !b->created_) {
                b->created_ = true;
                created.push_back(b);  // created and enabled after the whole tree is in
                b->lastActive_ = b->enabled_;
                b->onActivationChanged(b->enabled_);
                if (b->enabled_) queueStart(*b);
            } else {
                setComponentActive(*b, active && b->enabled_);
            }
        }
    }
    for (SceneObject* child = o.firstChild_; child; child = child->nextSibling_)
        refreshActivity(*child, active, created);
}

void ObjectStore::setComponentActive(Component& c, bool active) {
    if (c.lastActive_ == active) return;
    c.lastActive_ = active;
    c.onActivationChanged(active);
    if (!c.type_->behaviour) return;
    auto& b = static_cast<Behaviour&>(c);
    if (active) {
        b.onEnabled();
        queueStart(b);
    } else {
        engine_.scheduler().stopOwnedBy(b);
        b.onDisabled();
    }
}

void ObjectStore::onActiveChanged(SceneObject& o) {
    if (!o.live_) return;
    std::vector<Behaviour*> created;
    refreshActivity(o, o.parent_ ? o.parent_->activeInHierarchy_ : true, created);
    for (Behaviour* b : created)
        if (!b->removed_) b->onCreate();
    for (Behaviour* b : created)
        if (!b->removed_ && b->isActiveAndEnabled()) b->onEnabled();
}

void ObjectStore::onParentChanged(SceneObject& o) { onActiveChanged(o); }

void ObjectStore::onEnabledChanged(Component& c) {
    if (!c.live_ || c.removed_) return;
    SceneObject& o = *c.owner_;
    if (!o.activeInHierarchy_) return;
    setComponentActive(c, c.enabled_);
}

void ObjectStore::queueStart(Behaviour& b) {
    if (b.started_ || b.startSlot_ != UINT32_MAX) return;
    b.startSlot_ = static_cast<std::uint32_t>(startQueue_.size());
    startQueue_.push_back(&b);
}

// A behaviour removed while it waits leaves a hole (the queue may be running), found by its slot.
void ObjectStore::unqueueStart(Behaviour& b) {
    if (b.startSlot_ == UINT32_MAX) return;
    startQueue_[b.startSlot_] = nullptr;
    b.startSlot_ = UINT32_MAX;
}

// ---- the behaviours' moments --------------------------------------------------------------

void ObjectStore::runFirstActivations() {
    // New objects made by a first activation get theirs in the same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i];
        if (!b) continue;
        b->startSlot_ = UINT32_MAX;
        if (b->removed_ || b->started_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        b->onFirstActive();
    }
    startQueue_.clear();
}

void ObjectStore::listMoments(Behaviour& b) {
    for (std::size_t m = 0; m < momentCount; ++m)
        if (b.type_->moments & momentBit(static_cast<Moment>(m))) moments_[m].add(b);
}

void ObjectStore::unlistMoments(Behaviour& b) {
    for (MomentList& list : moments_) list.remove(b);
}

// Behaviours made during a moment take part from the next frame. Thousands of behaviours and
// their objects lie apart in memory: asking for those a few places ahead lets their loads
// overlap with the call before.
void ObjectStore::runMoment(Moment m, void (Behaviour::*moment)()) {
    const MomentList& list = momentList(m);
    const std::size_t n = list.size();
    constexpr std::size_t behavioursAhead = 8, objectsAhead = 4;
    for (std::size_t i = 0; i < n; ++i) {
        // A behaviour's first 128 bytes: its start flag, past the component's own fields, and
        // the first fields of its own, which its fetchAhead() reads (three lines at most, as a
        // behaviour need not start on a line). Worked out as numbers: a behaviour may end
        // before 128 bytes, and a hint reads nothing.
        if (i + behavioursAhead < n)
            if (const Behaviour* ahead = list[i + behavioursAhead]) {
                const auto first = reinterpret_cast<std::uintptr_t>(ahead);
                for (const std::uintptr_t at : {first, first + 64, first + 127})
                    __builtin_prefetch(reinterpret_cast<const void*>(at));
            }
        if (i + objectsAhead < n)
            if (const Behaviour* ahead = list[i + objectsAhead]) {
                ahead->owner_->fetchAhead();
                if (m == Moment::tick) ahead->fetchAhead();
            }
        Behaviour* b = list[i];
        if (b && b->started_ && b->isActiveAndEnabled()) (b->*moment)();
    }
}

void ObjectStore::tickAll() {
    ticking_ = true;
    runMoment(Moment::tick, &Behaviour::tick);
    ticking_ = false;
}

void ObjectStore::afterTickAll() { runMoment(Moment::afterTick, &Behaviour::afterTick); }

void ObjectStore::interfaceAll() { runMoment(Moment::interface, &Behaviour::onInterface); }
}  // namespace engine
