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
    std::string appKey;
    std::string nickname;
    Room* room = nullptr;
    int32_t actor = 0;
    TokenBucket packets, messages, bytes;
};
}  // namespace rooms
