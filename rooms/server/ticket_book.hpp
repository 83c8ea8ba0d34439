#pragma once
// Tickets for players sent from one worker (or server) to another: each names the seat kept
// for the player, or the room to create for it, and is good for a few seconds on the one worker
// it names. Ticket numbers come from the system's random source, so that nobody can take a seat
// kept for somebody else by guessing.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "rooms/codec/protocol.hpp"

namespace rooms {
struct Ticket {
    RoomRequest request = RoomRequest::joinRandom;
    int worker = 0;
    std::string appKey;
    uint32_t roomId = 0;  // the room of a kept seat
    // The room to create.
    std::string name;
    uint8_t maxPlayers = 2;
    bool visible = true, open = true;
    double expiresAt = 0;
};

class TicketBook {
  public:
    explicit TicketBook(double lifeSeconds = 10) : lifeSeconds_(lifeSeconds) {}

    uint64_t issue(Ticket ticket, double now);
    // The ticket, once, if it names this worker and application and has not expired.
    std::optional<Ticket> claim(uint64_t id, int worker, const std::string& appKey, double now);
    // Forgets expired tickets and returns them (their kept seats are free again).
    std::vector<Ticket> expire(double now);

  private:
    std::mutex mutex_;
    double lifeSeconds_;
    std::unordered_map<uint64_t, Ticket> tickets_;
};
}  // namespace rooms
