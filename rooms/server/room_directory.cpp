/*
 * Keeps the matchmaking books of the server's rooms under one mutex: rooms_ owns the entries,
 * names_ finds them by key and name, joinable_ lists those open to random joins. A seat is first
 * reserved, then taken or released, and a player who took one later leaves. Changes to an entry
 * are followed by relist, which keeps joinable_ and the fleet's listing in step with it.
 */
#include "rooms/server/room_directory.hpp"

#include <fmt/format.h>

namespace rooms {
// The zero byte keeps key "ab" with name "c" apart from key "a" with name "bc".
std::string RoomDirectory::nameKey(std::string_view appKey, std::string_view name) {
    std::string key(appKey);
    key += '\0';
    key += name;
    return key;
}

// Reserved seats count against both limits: with maxPlayers 4, three players and one reservation
// give 3 + 1 < 4, which is false, so nobody else gets in.
bool RoomDirectory::hasSeat(const Entry& e) const {
    return e.open && e.players + e.reserved < e.maxPlayers && e.actorsGiven + e.reserved < actorsPerRoom_;
}

bool RoomDirectory::joinable(const Entry& e) const {
    return e.visible && hasSeat(e);
}

// Needs the lock held. It acts only when the listed state flips, so the fleet hears of a room's
// transitions and not of each join.
void RoomDirectory::relist(Entry& e) {
    const bool wanted = joinable(e);
    if (wanted == e.listed) return;
    auto& list = joinable_[e.appKey];
    if (wanted)
        list.emplace(e.order, e.id);
    else
        list.erase(e.order);
    // Empty lists must go, since reserveSeat takes the first room of whatever list it finds.
    if (list.empty()) joinable_.erase(e.appKey);
    e.listed = wanted;
    if (!fleet_) return;
    if (wanted)
        fleet_->listRoom(e.id, e.appKey, workers_->port(e.worker));
    else
        fleet_->unlistRoom(e.id);
}

RoomDirectory::Entry* RoomDirectory::find(uint32_t roomId) {
    const auto it = rooms_.find(roomId);
    return it == rooms_.end() ? nullptr : &it->second;
}

std::optional<RoomDirectory::Opened> RoomDirectory::open(const std::string& appKey,
                                                         const RoomRequestOptions& options, int worker,
                                                         JoinFailure& failure) {
    std::lock_guard lock(mutex_);
    if (rooms_.size() >= maxRooms_) {
        failure = JoinFailure::tooManyRooms;
        return std::nullopt;
    }
    std::string name(options.name);
    if (name.empty()) {
        // A peer may have named its room like one the server would pick; skip such names.
        do name = fmt::format("room-{}", nextServerName_++);
        while (names_.contains(nameKey(appKey, name)));
    } else if (names_.contains(nameKey(appKey, name))) {
        failure = JoinFailure::nameTaken;
        return std::nullopt;
    }
    const uint32_t id = nextId_++;
    Entry& e = rooms_[id];
    e.id = id;
    e.worker = worker;
    e.appKey = appKey;
    e.name = name;
    e.maxPlayers = options.maxPlayers;
    e.visible = options.visible;
    e.open = options.open;
    // The creator is counted at once, with no reservation, and uses up the first actor number.
    e.players = 1;
    e.actorsGiven = 1;
    e.order = nextOrder_++;
    names_.emplace(nameKey(appKey, name), id);
    if (e.actorsGiven >= actorsPerRoom_) e.open = false;
    relist(e);
    return Opened{id, std::move(name)};
}

std::optional<Seat> RoomDirectory::reserveSeat(const std::string& appKey) {
    std::lock_guard lock(mutex_);
    const auto it = joinable_.find(appKey);
    if (it == joinable_.end()) return std::nullopt;
    // Every listed room can take a player, so the oldest one does.
    Entry& e = rooms_.at(it->second.begin()->second);
    ++e.reserved;
    const Seat seat{e.id, e.worker};
    // This may erase the list `it` points to, so `it` must not be used afterwards.
    relist(e);
    return seat;
}

std::optional<Seat> RoomDirectory::reserveSeatIn(const std::string& appKey, std::string_view name) {
    std::lock_guard lock(mutex_);
    const auto named = names_.find(nameKey(appKey, name));
    if (named == names_.end()) return std::nullopt;
    Entry& e = rooms_.at(named->second);
    if (!hasSeat(e)) return std::nullopt;
    ++e.reserved;
    const Seat seat{e.id, e.worker};
    relist(e);
    return seat;
}

// A change for a room that has already closed is ignored. Changes run under the lock, so they must
// not call back into the directory's locking methods.
template <class Change>
void RoomDirectory::update(uint32_t roomId, Change change) {
    std::lock_guard lock(mutex_);
    Entry* e = find(roomId);
    if (!e) return;
    change(*e);
    relist(*e);
}

// Moves one seat from reserved to players, leaving the sum hasSeat checks unchanged: 1 player and
// 1 reserved become 2 and 0.
void RoomDirectory::seatTaken(uint32_t roomId) {
    update(roomId, [&](Entry& e) {
        --e.reserved;
        ++e.players;
        // A room that has handed out its last actor number closes to joins for good.
        if (++e.actorsGiven >= actorsPerRoom_) e.open = false;
    });
}

void RoomDirectory::seatReleased(uint32_t roomId) {
    update(roomId, [](Entry& e) { --e.reserved; });
}

// actorsGiven does not go down, so a departure frees a place but never an actor number.
void RoomDirectory::playerLeft(uint32_t roomId) {
    update(roomId, [](Entry& e) { --e.players; });
}

void RoomDirectory::close(uint32_t roomId) {
    std::lock_guard lock(mutex_);
    Entry* e = find(roomId);
    if (!e) return;
    // Closing first makes relist take the room out of joinable_ and the fleet's listing while the
    // entry still exists. The name goes next, because its key is built from the entry.
    e->open = false;
    relist(*e);
    names_.erase(nameKey(e->appKey, e->name));
    rooms_.erase(roomId);
}

std::size_t RoomDirectory::size() const {
    std::lock_guard lock(mutex_);
    return rooms_.size();
}
}  // namespace rooms
