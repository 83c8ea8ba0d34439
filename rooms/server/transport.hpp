#pragma once
// What the server's rules need from the network: the ENet host in the real server, a
// recording fake in tests.
#include <cstdint>

#include "rooms/codec/bytes.hpp"
#include "rooms/codec/protocol.hpp"

namespace rooms {
using PeerId = uint32_t;

class Transport {
  public:
    virtual ~Transport() = default;
    // Reliable and ordered on kReliableChannel, unreliable and sequenced on kStreamChannel.
    virtual void send(PeerId peer, uint8_t channel, Bytes packet) = 0;
    // Disconnects once the packets already queued for the peer are out.
    virtual void disconnect(PeerId peer, KickReason reason) = 0;
};
}  // namespace rooms
