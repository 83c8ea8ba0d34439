#pragma once
// Caps what the server keeps for a peer that reads too slowly. ENet queues every reliable
// packet until the peer acknowledges it, so a peer that stops reading would make the server
// hold all its room's traffic. A peer that stays over the cap longer than the grace time is
// dropped with a reason, and its queue is freed at once.
#include <cstddef>
#include <vector>

#include "rooms/server/server_config.hpp"

struct _ENetHost;
struct _ENetPeer;

namespace rooms {
class ServerCore;

// Bytes ENet holds for the peer: sent but not yet acknowledged, and queued; counted up to a
// little past `enough`.
std::size_t queuedBytes(const _ENetPeer& peer, std::size_t enough);

class QueueWatch {
  public:
    explicit QueueWatch(const PeerLimits& limits) : limits_(limits) {}

    // Looks at every connected peer of `host` at time `now` (seconds).
    void check(_ENetHost* host, ServerCore& core, double now);
    // The largest queue seen in the last check (counted up to a little past the cap), for the
    // counts line.
    std::size_t largestQueue() const { return largest_; }

  private:
    PeerLimits limits_;
    std::vector<double> overSince_;  // by peer id; negative when under the cap
    std::size_t largest_ = 0;
};
}  // namespace rooms
