#pragma once
// All rooms of the server, grouped by application key for matchmaking.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rooms/codec/protocol.hpp"
#include "rooms/server/room.hpp"

namespace rooms {
struct RoomRequestOptions {
    std::string_view name;  // empty: the directory picks a unique one
    uint8_t maxPlayers = 2;
    bool visible = true;
    bool open = true;
};

class RoomDirectory {
  public:
    explicit RoomDirectory(std::size_t maxRooms) : maxRooms_(maxRooms) {}

    // A new empty room, or the reason there is none.
    Room* create(const std::string& appKey, const RoomRequestOptions& options, JoinFailure& failure);
    // The open room of this key that has waited longest, or null.
    Room* findOpen(const std::string& appKey) const;
    void destroy(Room* room);
    std::size_t size() const { return rooms_.size(); }

  private:
    std::size_t maxRooms_;
    uint32_t nextId_ = 1;
    std::unordered_map<uint32_t, std::unique_ptr<Room>> rooms_;
    std::unordered_map<std::string, std::vector<Room*>> byKey_;  // creation order
};
}  // namespace rooms
