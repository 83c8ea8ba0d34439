#pragma once
// What the server's rules need from the network: the ENet host in the real server, a
// recording fake in tests.
#include <cstdint>
#include <span>

#include "rooms/codec/bytes.hpp"
#include "rooms/codec/protocol.hpp"

namespace rooms {
using PeerId = uint32_t;

// A packet as it came from a peer. The rules may change its bytes and send it on as it is.
struct Incoming {
    std::span<uint8_t> bytes;
    void* handle = nullptr;  // the transport's own packet, when it can pass that on
};

enum class DisconnectMode {
    afterQueued,    // once the packets already queued for the peer are out
    discardQueued,  // at once, dropping what is queued; the peer still hears the reason
    now,            // at once, and the slot is free again: no disconnect notice follows
};

class Transport {
  public:
    virtual ~Transport() = default;
    // Reliable and ordered on kReliableChannel, unreliable and sequenced on kStreamChannel.
    virtual void send(PeerId peer, uint8_t channel, Bytes packet) = 0;
    // Sends a received packet on, without a copy when the transport can.
    virtual void sendOn(PeerId peer, uint8_t channel, const Incoming& packet) = 0;
    virtual void disconnect(PeerId peer, KickReason reason, DisconnectMode mode) = 0;
};
}  // namespace rooms
