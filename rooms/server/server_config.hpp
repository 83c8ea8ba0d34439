#pragma once
// Settings of one room server process (or of the embedded one).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "rooms/codec/limits.hpp"
#include "rooms/codec/view_ids.hpp"

namespace rooms {
// ENet numbers a host's peers in 12 bits, and the server keeps a few slots spare so that peers
// over the limit hear why they are refused.
inline constexpr std::size_t kTransportPeersPerHost = 4095;
inline constexpr std::size_t kSparePeerSlots = 16;
inline constexpr std::size_t kMaxPeersPerHost = kTransportPeersPerHost - kSparePeerSlots;

// Per-peer budgets, as a sustained rate and a burst. A game peer sends at most its send rate
// (30 per second) of reliable packets plus as many stream packets; the budgets leave room for
// bursts such as a late joiner's first frame but stop floods.
struct RateLimits {
    double packetsPerSecond = 120, packetBurst = 240;
    double messagesPerSecond = 1000, messageBurst = 2000;
    double bytesPerSecond = 256 * 1024, byteBurst = 1024 * 1024;
};

// What one peer may hold of the server's resources besides its rate.
struct PeerLimits {
    double greetingSeconds = 5;           // from connecting to the greeting
    std::size_t peersPerAddress = 32;     // connections from one IP address; 0: no limit
    std::size_t queuedBytes = 1 << 20;    // data waiting to be sent to (and acknowledged by) it
    double queueGraceSeconds = 1;         // how long it may stay over queuedBytes
    int32_t actorsPerRoom = kMaxActor;    // actor numbers a room hands out before it closes to joins
};

struct ServerConfig {
    std::string bindAddress = "127.0.0.1";
    uint16_t port = kDefaultPort;  // 0: let the system pick one
    std::size_t maxRooms = 1000;
    std::size_t maxPeers = 2000;
    RateLimits limits;
    PeerLimits peerLimits;
    double statsIntervalSeconds = 10;  // 0: no counts line
    // Threads that hold rooms, each with its own ENet host; with more than one, a front desk on
    // `port` sends players on to them, and they listen on the ports after it (any, with port 0).
    int workers = 1;
};

inline constexpr int kMaxWorkers = 256;

// ENet slots of each worker's host: room workers are filled by load, and a worker may hold many
// more than its share for a while (the front desk holds every peer between its games).
std::size_t slotsPerWorker(const ServerConfig& config);
// Why the settings cannot be served, or none.
std::optional<std::string> configProblem(const ServerConfig& config);
}  // namespace rooms
