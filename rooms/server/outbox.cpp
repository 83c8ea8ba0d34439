/*
 * Gathers messages in one buffer per peer and gives a buffer to the transport once it has reached
 * the flush size or a flush is asked for. Only flush frees the slots, and their buffers keep their
 * memory for the next round.
 */
#include "rooms/server/outbox.hpp"

#include "rooms/codec/limits.hpp"

namespace rooms {
// The returned reference holds only until a later call grows pending_.
Outbox::Pending& Outbox::pendingFor(PeerId peer) {
    for (std::size_t i = 0; i < used_; ++i)
        if (pending_[i].peer == peer) return pending_[i];
    if (used_ == pending_.size()) pending_.emplace_back();
    Pending& p = pending_[used_++];
    p.peer = peer;
    p.bytes.clear();
    return p;
}

ByteWriter Outbox::writerFor(PeerId peer) {
    Pending& p = pendingFor(peer);
    // Every message fits in a peer's packet limit, so a packet stays under twice the flush size.
    if (p.bytes.size() >= kServerPacketFlushBytes) send(p);
    return ByteWriter(p.bytes);
}

void Outbox::send(Pending& p) {
    // A slot that was discarded or already flushed stays in use with no bytes, and must not go out
    // as an empty packet.
    if (p.bytes.empty()) return;
    transport_.send(p.peer, kReliableChannel, p.bytes);
    bytesSent_ += p.bytes.size();
    p.bytes.clear();
}

void Outbox::flushPeer(PeerId peer) {
    for (std::size_t i = 0; i < used_; ++i)
        if (pending_[i].peer == peer) send(pending_[i]);
}

void Outbox::discardPeer(PeerId peer) {
    for (std::size_t i = 0; i < used_; ++i)
        if (pending_[i].peer == peer) pending_[i].bytes.clear();
}

void Outbox::flush() {
    for (std::size_t i = 0; i < used_; ++i) send(pending_[i]);
    used_ = 0;
}
}  // namespace rooms
