#pragma once
// Settings of one room server process (or of the embedded one).
#include <cstddef>
#include <cstdint>
#include <string>

#include "rooms/codec/limits.hpp"

namespace rooms {
// Per-peer budgets, as a sustained rate and a burst. A game peer sends at most its send rate
// (30 per second) of reliable packets plus as many stream packets; the budgets leave room for
// bursts such as a late joiner's first frame but stop floods.
struct RateLimits {
    double packetsPerSecond = 120, packetBurst = 240;
    double messagesPerSecond = 1000, messageBurst = 2000;
    double bytesPerSecond = 256 * 1024, byteBurst = 1024 * 1024;
};

struct ServerConfig {
    std::string bindAddress = "127.0.0.1";
    uint16_t port = kDefaultPort;  // 0: let the system pick one
    std::size_t maxRooms = 1000;
    std::size_t maxPeers = 2000;
    RateLimits limits;
    double statsIntervalSeconds = 10;  // 0: no counts line
};
}  // namespace rooms
