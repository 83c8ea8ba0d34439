#pragma once
// What matchmaking knows of every room of the server: its name, its worker, and whether it can
// take one more player. The rooms themselves (players, views) live with the worker that holds
// them and report their changes here. Shared by the workers, so every call takes the lock;
// none is made per relayed message.
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "rooms/codec/protocol.hpp"
#include "rooms/server/fleet_link.hpp"
#include "rooms/server/worker_table.hpp"

namespace rooms {
struct RoomRequestOptions {
    std::string_view name;  // empty: the directory picks one that is free
    uint8_t maxPlayers = 2;
    bool visible = true;
    bool open = true;
};

// A place in a room, kept for one player until it joins or gives the place up.
struct Seat {
    uint32_t roomId = 0;
    int worker = 0;
};

class RoomDirectory {
  public:
    RoomDirectory(std::size_t maxRooms, int32_t actorsPerRoom)
        : maxRooms_(maxRooms), actorsPerRoom_(actorsPerRoom) {}

    // Lists a new room on `worker` with its creator in it; its id and name, or the reason
    // there is none.
    struct Opened {
        uint32_t id = 0;
        std::string name;
    };
    std::optional<Opened> open(const std::string& appKey, const RoomRequestOptions& options, int worker,
                               JoinFailure& failure);
    // Keeps a seat in the open room of this key that has waited longest and can really take one
    // more player: room for one more, and an actor number left for it.
    std::optional<Seat> reserveSeat(const std::string& appKey);
    // Keeps a seat in the room of that name, visible or not, if it is open and can take one
    // more player.
    std::optional<Seat> reserveSeatIn(const std::string& appKey, std::string_view name);
    // The reserved seat is taken (the player joined) or given up.
    void seatTaken(uint32_t roomId);
    void seatReleased(uint32_t roomId);
    void playerLeft(uint32_t roomId);
    // The room ended; its name is free again.
    void close(uint32_t roomId);

    std::size_t size() const;
    int32_t actorsPerRoom() const { return actorsPerRoom_; }
    // From now on, rooms that can take a player are listed in the fleet too.
    void attachFleet(FleetLink* fleet, const WorkerTable* workers) {
        std::lock_guard lock(mutex_);
        fleet_ = fleet;
        workers_ = workers;
    }

  private:
    struct Entry {
        uint32_t id = 0;
        int worker = 0;
        std::string appKey, name;
        uint8_t maxPlayers = 2;
        bool visible = true, open = true;
        int players = 0, reserved = 0;
        int32_t actorsGiven = 0;  // actor numbers handed out, reserved seats not counted
        uint64_t order = 0;       // creation order: random joins take the oldest room first
        bool listed = false;      // in joinable_
    };
    bool joinable(const Entry& e) const;
    bool hasSeat(const Entry& e) const;
    // Puts the room into the joinable list or takes it out, after any change.
    void relist(Entry& e);
    Entry* find(uint32_t roomId);
    // Changes one room under the lock and relists it.
    template <class Change>
    void update(uint32_t roomId, Change change);
    static std::string nameKey(std::string_view appKey, std::string_view name);

    mutable std::mutex mutex_;
    FleetLink* fleet_ = nullptr;
    const WorkerTable* workers_ = nullptr;
    std::size_t maxRooms_;
    int32_t actorsPerRoom_;
    uint32_t nextId_ = 1;
    uint64_t nextOrder_ = 0;
    uint64_t nextServerName_ = 1;
    std::unordered_map<uint32_t, Entry> rooms_;
    std::unordered_map<std::string, uint32_t> names_;  // app key and name to room id
    // Per app key, the rooms that can take a player, oldest first.
    std::unordered_map<std::string, std::map<uint64_t, uint32_t>> joinable_;
};
}  // namespace rooms
