/*
 * Turns the physics dispatcher's contact manifolds into a list of newly begun trigger touches.
 * Each update gathers touching pairs, sorts them by key, and looks each up in the sorted keys kept
 * from the previous update; unknown pairs whose objects are ready become entries.
 */
#include "engine/physics/trigger_pairs.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/physics/physics_shape.hpp"

namespace engine {
namespace {
bool isTrigger(const btCollisionObject& o) {
    return (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// A manifold can outlive contact or hold points still apart, so one point at zero or negative
// distance is required.
bool touches(const btPersistentManifold& m) {
    for (int i = 0; i < m.getNumContacts(); ++i)
        if (m.getContactPoint(i).getDistance() <= 0) return true;
    return false;
}
}  // namespace

TriggerPairs::TriggerPairs() {
    touching_.reserve(256);
    before_.reserve(256);
    now_.reserve(256);
    entries_.reserve(64);
}

void TriggerPairs::update(btDispatcher& dispatcher, Ready ready) {
    touching_.clear();
    entries_.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject& a = *m.getBody0();
        const btCollisionObject& b = *m.getBody1();
        if (!isTrigger(a) && !isTrigger(b)) continue;
        auto* sa = static_cast<PhysicsShape*>(a.getUserPointer());
        auto* sb = static_cast<PhysicsShape*>(b.getUserPointer());
        if (!sa || !sb || &sa->object() == &sb->object() || !touches(m)) continue;
        std::uint32_t ia = a.getUserIndex(), ib = b.getUserIndex();
        // Smaller id first, so either body order gives one key: ids 7 and 3 both ways yield (3 <<
        // 32) | 7.
        if (ia > ib) {
            std::swap(ia, ib);
            std::swap(sa, sb);
        }
        touching_.push_back({(std::uint64_t(ia) << 32) | ib, sa->object().ref(), sb->object().ref()});
    }
    std::sort(touching_.begin(), touching_.end(), [](const Pair& l, const Pair& r) { return l.key < r.key; });
    now_.clear();
    for (const Pair& p : touching_) {
        if (!now_.empty() && now_.back() == p.key) continue;
        const bool known = std::binary_search(before_.begin(), before_.end(), p.key);
        // Leaving an unready pair out of now_ makes it unknown again next update; a known pair
        // skips the readiness check.
        if (!known && !(ready(*p.first) && ready(*p.second))) continue;
        now_.push_back(p.key);
        if (!known) entries_.push_back({p.first, p.second});
    }
    // now_ was filled in key order, which the next binary search relies on.
    std::swap(before_, now_);
}

// Forgetting before_ means pairs still touching are entered afresh.
void TriggerPairs::clear() {
    touching_.clear();
    before_.clear();
    now_.clear();
    entries_.clear();
}
}  // namespace engine
