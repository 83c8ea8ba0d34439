/*
 * Relays packets between pairs of ENet peers, with one host, one port and one thread for each
 * share of the load. A connect event links two peers through their data pointers, and a received
 * packet follows that link to the other side without being read. The hosts are all opened and
 * their ports printed before the first thread starts; the threads then run until the shared stop
 * flag is set.
 */
#include "apps/sandkeep-rooms-load/forwarder.hpp"

#include <enet/enet.h>

#include <cstdio>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "apps/sandkeep-rooms-load/peer_thread.hpp"
#include "rooms/codec/limits.hpp"

namespace rooms::load {
namespace {
ENetHost* openHost(std::size_t peers) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    // Port 0 lets the system pick a free port, which runForwarder reads back from the socket.
    address.port = 0;
    ENetHost* host = enet_host_create(&address, peers, kChannelCount, 0, 0);
    if (!host) return nullptr;
    widenBuffers(host);  // as the load peers', and at least as the room server's
    return host;
}

void forward(ENetHost* host, const std::atomic<bool>& stop) {
    std::unordered_map<uint32_t, ENetPeer*> waiting;  // first of a pair, by connect data
    ENetEvent e;
    while (!stop.load(std::memory_order_relaxed)) {
        // The wait is at most 5 ms, which bounds how long an idle thread takes to notice the stop
        // flag.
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
                // Both links are cut, so that a later packet from the partner is destroyed instead
                // of going to a peer slot that ENet may have given to another connection.
                if (auto* partner = static_cast<ENetPeer*>(e.peer->data)) partner->data = nullptr;
                e.peer->data = nullptr;
            }
            r = enet_host_check_events(host, &e);
        }
        enet_host_flush(host);
    }
    enet_host_destroy(host);
}
}  // namespace

int runForwarder(int threads, std::size_t peersPerThread, const std::atomic<bool>& stop) {
    if (enet_initialize() != 0) return 1;
    std::vector<ENetHost*> hosts;
    std::string ports;
    for (int t = 0; t < threads; ++t) {
        ENetHost* host = openHost(peersPerThread);
        if (!host) return 1;
        ENetAddress bound{};
        enet_socket_get_address(host->socket, &bound);
        ports += (t ? "," : "") + std::to_string(bound.port);
        hosts.push_back(host);
    }
    std::printf("forwarder listening on 127.0.0.1:%s\n", ports.c_str());
    // Stdout to a pipe is fully buffered, so without the flush a parent process would wait for the
    // ports in vain.
    std::fflush(stdout);
    std::vector<std::thread> running;
    for (ENetHost* host : hosts) running.emplace_back([host, &stop] { forward(host, stop); });
    for (std::thread& t : running) t.join();
    return 0;
}
}  // namespace rooms::load
