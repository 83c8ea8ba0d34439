#pragma once
// What the server knows about one connected peer.
#include <cstdint>
#include <string>

#include "rooms/server/room.hpp"
#include "rooms/server/token_bucket.hpp"

namespace rooms {
struct Session {
    bool connected = false;
    bool welcomed = false;
    bool kicked = false;  // refused: nothing more is read from it
    double connectedAt = 0;
    uint64_t serial = 0;   // tells this session from a later one in the same slot
    bool finding = false;     // a random join waits for the fleet's answer
    bool fromFleet = false;   // sent here by another server: matched here, never sent on
    std::string appKey;
    std::string nickname;
    Room* room = nullptr;
    int32_t actor = 0;
    TokenBucket packets, messages, bytes;
};
}  // namespace rooms
