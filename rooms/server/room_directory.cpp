#include "rooms/server/room_directory.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace rooms {
Room* RoomDirectory::create(const std::string& appKey, const RoomRequestOptions& options,
                            JoinFailure& failure) {
    if (rooms_.size() >= maxRooms_) {
        failure = JoinFailure::tooManyRooms;
        return nullptr;
    }
    auto& sameKey = byKey_[appKey];
    const uint32_t id = nextId_++;
    std::string name = options.name.empty() ? fmt::format("room-{}", id) : std::string(options.name);
    const bool taken =
        std::any_of(sameKey.begin(), sameKey.end(), [&](const Room* r) { return r->name == name; });
    if (taken) {
        failure = JoinFailure::nameTaken;
        return nullptr;
    }
    auto room = std::make_unique<Room>();
    room->id = id;
    room->name = std::move(name);
    room->appKey = appKey;
    room->maxPlayers = options.maxPlayers;
    room->visible = options.visible;
    room->open = options.open;
    Room* raw = room.get();
    rooms_.emplace(id, std::move(room));
    sameKey.push_back(raw);
    return raw;
}

Room* RoomDirectory::findOpen(const std::string& appKey) const {
    const auto it = byKey_.find(appKey);
    if (it == byKey_.end()) return nullptr;
    for (Room* room : it->second)
        if (room->joinableAtRandom()) return room;
    return nullptr;
}

void RoomDirectory::destroy(Room* room) {
    auto it = byKey_.find(room->appKey);
    if (it != byKey_.end()) {
        std::erase(it->second, room);
        if (it->second.empty()) byKey_.erase(it);
    }
    rooms_.erase(room->id);
}
}  // namespace rooms
