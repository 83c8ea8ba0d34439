#include "rooms/server/enet_transport.hpp"

#include "rooms/codec/limits.hpp"

#include <enet/enet.h>

namespace rooms {
namespace {
// A refused peer that stops answering gives its slot back within seconds, not ENet's 30.
constexpr enet_uint32 kGoodbyeTimeoutMinMs = 1000, kGoodbyeTimeoutMaxMs = 3000;
}  // namespace

// Streams stay unreliable when ENet splits them; without the fragment flag it would send the
// pieces of a large batch reliably.
void EnetTransport::send(PeerId peer, uint8_t channel, Bytes packet) {
    const uint32_t flags =
        channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    ENetPacket* p = enet_packet_create(packet.data(), packet.size(), flags);
    if (p && enet_peer_send(&host_->peers[peer], channel, p) != 0) enet_packet_destroy(p);
}

// The received packet itself goes out: ENet counts its senders and frees it after the last.
void EnetTransport::sendOn(PeerId peer, uint8_t channel, const Incoming& packet) {
    auto* p = static_cast<ENetPacket*>(packet.handle);
    if (!p) return send(peer, channel, packet.bytes);
    p->flags = channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    enet_peer_send(&host_->peers[peer], channel, p);
}

void EnetTransport::disconnect(PeerId peer, KickReason reason, DisconnectMode mode) {
    ENetPeer* p = &host_->peers[peer];
    const auto data = static_cast<enet_uint32>(reason);
    enet_peer_timeout(p, 0, kGoodbyeTimeoutMinMs, kGoodbyeTimeoutMaxMs);
    switch (mode) {
        case DisconnectMode::afterQueued:
            enet_peer_disconnect_later(p, data);
            break;
        case DisconnectMode::discardQueued:
            enet_peer_disconnect(p, data);
            break;
        case DisconnectMode::now:
            enet_peer_disconnect_now(p, data);
            gone(peer);
            break;
    }
}

bool EnetTransport::admit(ENetPeer* peer) {
    const PeerId id = peer->incomingPeerID;
    if (id >= admitted_.size()) {
        admitted_.resize(id + 1, false);
        admittedFrom_.resize(id + 1, 0);
    }
    if (!addresses_.admit(peer->address.host)) {
        enet_peer_disconnect_now(peer, static_cast<enet_uint32>(KickReason::tooManyFromAddress));
        return false;
    }
    admitted_[id] = true;
    admittedFrom_[id] = peer->address.host;
    return true;
}

void EnetTransport::gone(PeerId peer) {
    if (peer >= admitted_.size() || !admitted_[peer]) return;
    admitted_[peer] = false;
    addresses_.release(admittedFrom_[peer]);
}
}  // namespace rooms
