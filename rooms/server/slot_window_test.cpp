// The slot window against real ENet hosts on loopback: a host made for 3,000 peers shows ENet a
// few hundred slots, takes 1,000 peers that connect at once (the window grows as they come, and
// none of them waits long), and shows few slots again once they have gone.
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
            while (enet_host_service(clients, &e, 1) > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) ++connected;
            }
            if (done()) return true;
        }
        return false;
    }
    int connected = 0;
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
    // A connect that finds no slot is tried again after half a second, and then less often.
    ASSERT_TRUE(h.serviceUntil([&] { return h.connected == 1000 && h.server->connectedPeers == 1000; }, 3))
        << h.connected << " of 1000 connected";
    EXPECT_GE(h.server->peerCount, 1000u);
    EXPECT_LE(h.server->peerCount, 2048u) << "the window follows the peers, not the slots made";

    for (ENetPeer* p : peers) enet_peer_disconnect(p, 0);
    ASSERT_TRUE(h.serviceUntil([&] { return h.server->connectedPeers == 0; }, 10));
    ASSERT_TRUE(h.serviceUntil([&] { return h.server->peerCount == SlotWindow::kFewest; }, 3))
        << h.server->peerCount << " slots shown";
}
}  // namespace
}  // namespace rooms
