#pragma once
// One room: its players in the order they came, its master client, the scene last loaded for
// all and the live network views that a late joiner must be given.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "rooms/codec/values.hpp"
#include "rooms/server/transport.hpp"

namespace rooms {
struct RoomMember {
    PeerId peer = 0;
    int32_t actor = 0;
};

struct ViewRecord {
    int32_t owner = 0;
    std::string templateName;
    Vec3 position;
    Quat rotation;
    uint64_t order = 0;  // creation order, for replaying to a late joiner
};

struct Room {
    uint32_t id = 0;
    std::string name;
    std::string appKey;  // application id and version: only peers with the same key meet
    uint8_t maxPlayers = 2;
    bool visible = true;
    bool open = true;
    std::vector<RoomMember> members;
    int32_t masterActor = 0;
    int32_t nextActor = 1;
    std::string scene;
    std::unordered_map<int32_t, ViewRecord> views;
    uint64_t nextViewOrder = 0;
    double openedAt = 0;  // seconds on the server's clock

    bool isFull() const { return members.size() >= maxPlayers; }
    const RoomMember* member(int32_t actor) const;
    // Live views in creation order.
    std::vector<std::pair<int32_t, const ViewRecord*>> viewsInOrder() const;
};
}  // namespace rooms
