#pragma once
// The server's rules speak to the network through this: packets out on an ENet host, and the
// three ways of letting a peer go. It also keeps the count of connections per address.
#include <vector>

#include "rooms/server/address_limits.hpp"
#include "rooms/server/transport.hpp"

struct _ENetHost;
struct _ENetPeer;

namespace rooms {
class EnetTransport : public Transport {
  public:
    EnetTransport(_ENetHost* host, AddressLimits& addresses) : host_(host), addresses_(addresses) {}

    void send(PeerId peer, uint8_t channel, Bytes packet) override;
    void sendOn(PeerId peer, uint8_t channel, const Incoming& packet) override;
    void disconnect(PeerId peer, KickReason reason, DisconnectMode mode) override;

    // A new connection: false when its address has too many already (it has been dropped then,
    // with the reason, and the rules never hear of it).
    bool admit(_ENetPeer* peer);
    // The connection is gone (a disconnect notice from ENet).
    void gone(PeerId peer);

  private:
    _ENetHost* host_;
    AddressLimits& addresses_;
    std::vector<uint32_t> admittedFrom_;  // by peer id; 0 when not admitted
    std::vector<bool> admitted_;
};
}  // namespace rooms
