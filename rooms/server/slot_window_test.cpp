// The slot window against real ENet hosts on loopback: a host made for 3,000 peers shows ENet a
// few hundred slots, takes 1,000 peers that connect at once (the window grows as they come: every
// round of service ends with free slots for the next arrivals, and none of them is lost), and
// shows few slots again once they have gone. How long the peers take depends on the machine's
// load and its socket buffers (a connect the system drops is sent again after 0.5 s, 1.5 s,
// 3.5 s...), so the waits are long and the window is judged by its slots.
#include "rooms/server/slot_window.hpp"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace rooms {
namespace {
struct Hosts {
    ENetHost* server = nullptr;
    ENetHost* clients = nullptr;
    SlotWindow window;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    Hosts() {
        EXPECT_EQ(enet_initialize(), 0);
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        server = enet_host_create(&address, 3000, 2, 0, 0);
        clients = enet_host_create(nullptr, 1000, 2, 0, 0);
        // As large as a worker's, where the system allows: fewer of the thousand greetings are dropped.
        for (ENetHost* host : {server, clients}) enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
        window.install(server);
    }
    ~Hosts() {
        window.restore(server);
        enet_host_destroy(server);
        enet_host_destroy(clients);
    }
    double now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
    // Services both hosts until `done`, for at most `seconds`.
    bool serviceUntil(const std::function<bool()>& done, double seconds) {
        ENetEvent e;
        const double until = now() + seconds;
        while (now() < until) {
            while (enet_host_service(server, &e, 1) > 0) {
            }
            window.update(server, now());
            if (server->peerCount < window.allocated() &&
                server->peers[server->peerCount - 1].state != ENET_PEER_STATE_DISCONNECTED)
                ++roundsEndedFull;
            while (enet_host_service(clients, &e, 1) > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) ++connected;
                if (e.type == ENET_EVENT_TYPE_DISCONNECT) ++lost;
            }
            if (done()) return true;
        }
        return false;
    }
    static constexpr int kSocketBufferBytes = 4 * 1024 * 1024;
    int connected = 0, lost = 0;
    int roundsEndedFull = 0;  // with no free slot shown, where the next connect would be dropped
};

TEST(SlotWindow, GrowsAsPeersComeWithoutLosingOneAndShrinksWhenTheyGo) {
    Hosts h;
    EXPECT_EQ(h.server->peerCount, SlotWindow::kFewest);
    EXPECT_EQ(h.window.allocated(), 3000u);
    ENetAddress address{};
    enet_socket_get_address(h.server->socket, &address);
    enet_address_set_host_ip(&address, "127.0.0.1");
    std::vector<ENetPeer*> peers;
    for (int i = 0; i < 1000; ++i) peers.push_back(enet_host_connect(h.clients, &address, 2, 0));
    // A peer whose connects all go unanswered gives up (a disconnect event) within half a minute.
    ASSERT_TRUE(h.serviceUntil([&] { return h.lost > 0 || (h.connected == 1000 && h.server->connectedPeers == 1000); }, 40))
        << h.connected << " of 1000 connected";
    EXPECT_EQ(h.lost, 0) << "peers that never found a slot";
    EXPECT_EQ(h.roundsEndedFull, 0) << "rounds that left no slot for the next peer to come";
    EXPECT_GE(h.server->peerCount, 1000u);
    EXPECT_LE(h.server->peerCount, 2048u) << "the window follows the peers, not the slots made";

    for (ENetPeer* p : peers) enet_peer_disconnect(p, 0);
    ASSERT_TRUE(h.serviceUntil([&] { return h.server->connectedPeers == 0; }, 40));
    // It shrinks once a second.
    ASSERT_TRUE(h.serviceUntil([&] { return h.server->peerCount == SlotWindow::kFewest; }, 20))
        << h.server->peerCount << " slots shown";
    EXPECT_EQ(h.roundsEndedFull, 0);
}
}  // namespace
}  // namespace rooms
