#pragma once
// ENet silently drops the first piece of a packet larger than its host's limit, and the
// sender sends that piece again and again until it gives up: its reliable channel stays jammed
// for many seconds and it never learns why. This looks at every datagram before ENet does and
// notes the peers that announce such a packet, so that the server refuses them at once with a
// reason.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rooms/server/transport.hpp"

struct _ENetHost;
struct _ENetEvent;

namespace rooms {
struct OversizedPacket {
    PeerId peer = 0;
    uint32_t bytes = 0;
};

class OversizeWatch {
  public:
    // Watches the datagrams of `host`, which this thread services.
    void install(_ENetHost* host);
    // What was seen since the last call, once per peer.
    std::vector<OversizedPacket> take();

  private:
    static int onDatagram(_ENetHost* host, _ENetEvent* event);
};

// The size of the fragmented packet that a datagram for `host` announces beyond the host's
// limit, by peer; exposed for tests.
void findOversized(const _ENetHost& host, const uint8_t* data, std::size_t length,
                   std::vector<OversizedPacket>& out);
}  // namespace rooms
