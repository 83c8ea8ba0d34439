#pragma once
// Gathers the reliable messages for each peer while one incoming packet is handled, so that a
// packet in becomes at most one packet out per receiver. Buffers are kept for reuse.
#include <cstddef>
#include <vector>

#include "rooms/codec/bytes.hpp"
#include "rooms/server/transport.hpp"

namespace rooms {
class Outbox {
  public:
    explicit Outbox(Transport& transport) : transport_(transport) {}

    // The buffer to append the next message for `peer` to.
    ByteWriter writerFor(PeerId peer);
    void flushPeer(PeerId peer);
    // Forgets what was gathered for `peer` (it is being dropped without a goodbye).
    void discardPeer(PeerId peer);
    void flush();
    uint64_t bytesSent() const { return bytesSent_; }

  private:
    struct Pending {
        PeerId peer = 0;
        std::vector<uint8_t> bytes;
    };
    Pending& pendingFor(PeerId peer);
    void send(Pending& p);

    Transport& transport_;
    std::vector<Pending> pending_;  // the first `used_` are in use
    std::size_t used_ = 0;
    uint64_t bytesSent_ = 0;
};
}  // namespace rooms
