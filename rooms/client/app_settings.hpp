#pragma once
// How the game reaches the room service: settings of the build, never hard-coded secrets.
#include <cstdint>
#include <string>

#include "rooms/codec/limits.hpp"

namespace rooms {
struct AppSettings {
    std::string appId;          // peers of different application ids never meet
    std::string serverAddress;  // host name or address; empty: the embedded server on loopback
    uint16_t port = kDefaultPort;
};

struct RoomOptions {
    std::string name;  // empty: the server picks one
    int maxPlayers = 2;
    bool visible = true;  // found by random matchmaking
    bool open = true;     // accepts players
};
}  // namespace rooms
