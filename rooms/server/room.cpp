/*
 * Finds a room's member by actor number and lists its views in creation order.
 */
#include "rooms/server/room.hpp"

#include <algorithm>

namespace rooms {
const RoomMember* Room::member(int32_t actor) const {
    for (const RoomMember& m : members)
        if (m.actor == actor) return &m;
    return nullptr;
}

// The pointers lead into `views`: each holds until its view is erased, as a rehash does not move
// elements.
std::vector<std::pair<int32_t, const ViewRecord*>> Room::viewsInOrder() const {
    std::vector<std::pair<int32_t, const ViewRecord*>> out;
    out.reserve(views.size());
    for (const auto& [id, view] : views) out.emplace_back(id, &view);
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.second->order < b.second->order; });
    return out;
}
}  // namespace rooms
