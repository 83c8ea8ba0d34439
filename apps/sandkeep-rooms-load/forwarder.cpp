#include "apps/sandkeep-rooms-load/forwarder.hpp"

#include <enet/enet.h>

#include <cstdio>
#include <unordered_map>

#include "rooms/codec/limits.hpp"

namespace rooms::load {
int runForwarder(uint16_t port, std::size_t maxPeers, const std::atomic<bool>& stop) {
    if (enet_initialize() != 0) return 1;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    ENetHost* host = enet_host_create(&address, maxPeers, kChannelCount, 0, 0);
    if (!host) return 1;
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
    ENetAddress bound{};
    enet_socket_get_address(host->socket, &bound);
    std::printf("forwarder listening on 127.0.0.1:%u\n", unsigned(bound.port));
    std::fflush(stdout);

    std::unordered_map<uint32_t, ENetPeer*> waiting;  // first of a pair, by connect data
    ENetEvent e;
    while (!stop.load(std::memory_order_relaxed)) {
        int r = enet_host_service(host, &e, 5);
        while (r > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) {
                const auto it = waiting.find(e.data);
                if (it == waiting.end()) {
                    waiting.emplace(e.data, e.peer);
                } else {
                    it->second->data = e.peer;
                    e.peer->data = it->second;
                    waiting.erase(it);
                }
            } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                auto* partner = static_cast<ENetPeer*>(e.peer->data);
                // The received packet itself goes on: ENet frees it once it is sent.
                if (!partner || enet_peer_send(partner, e.channelID, e.packet) != 0)
                    enet_packet_destroy(e.packet);
            } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                if (auto* partner = static_cast<ENetPeer*>(e.peer->data)) partner->data = nullptr;
                e.peer->data = nullptr;
            }
            r = enet_host_check_events(host, &e);
        }
        enet_host_flush(host);
    }
    enet_host_destroy(host);
    return 0;
}
}  // namespace rooms::load
