#pragma once
#include <cstdint>
#include <string>

#include "rooms/codec/protocol.hpp"

namespace rooms {
// A player of the current room. Actor numbers are handed out in join order and never reused
// within a room.
struct Player {
    int32_t actor = 0;
    std::string nickname;
    bool operator==(const Player&) const = default;
};

enum class DisconnectCause {
    clientRequest,   // this peer called disconnect()
    cannotConnect,   // the server was not reached or did not greet back
    connectionLost,  // no answer any more
    kicked,          // the server refused this peer; see kick
};

struct DisconnectReason {
    DisconnectCause cause = DisconnectCause::clientRequest;
    KickReason kick = KickReason::none;
    std::string text;  // readable, for the log
};
}  // namespace rooms
