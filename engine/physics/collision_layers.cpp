/*
 * Gives layer names indices from 0 to 15 and keeps a symmetric matrix of who meets whom, one
 * 16-bit row per layer. For a candidate pair, the broadphase filter reads both layers back from
 * the proxies' group bits and looks them up there.
 */
#include "engine/physics/collision_layers.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace engine {
CollisionLayers::CollisionLayers() {
    names_.reserve(kMaxLayers);
    // The empty name takes index 0, the layer that index falls back on when the table is full.
    names_.emplace_back();
    meetAll();
}

int CollisionLayers::find(std::string_view name) const {
    const auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

int CollisionLayers::index(std::string_view name) {
    if (const int known = find(name); known >= 0) return known;
    if (names_.size() >= kMaxLayers) {
        logWarn("physics: more than {} collision layers; '{}' is put in the unnamed layer", kMaxLayers, name);
        return 0;
    }
    names_.emplace_back(name);
    return static_cast<int>(names_.size()) - 1;
}

// Both indices must lie in 0 to 15, so a -1 from find must not get here. Parting 1 and 2 clears
// bit 2 of row 1 and bit 1 of row 2.
bool CollisionLayers::setMeet(int a, int b, bool meet) {
    if (this->meet(a, b) == meet) return false;
    const auto set = [meet](std::uint16_t& row, int bit) {
        row = meet ? static_cast<std::uint16_t>(row | (1u << bit)) : static_cast<std::uint16_t>(row & ~(1u << bit));
    };
    set(meets_[a], b);
    set(meets_[b], a);
    return true;
}

bool CollisionLayers::meetAll() {
    const bool changed = std::any_of(meets_.begin(), meets_.end(), [](std::uint16_t row) { return row != 0xffff; });
    meets_.fill(0xffff);
    return changed;
}

bool CollisionLayers::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    return meet(layerOf(*a), layerOf(*b));
}
}  // namespace engine
