#pragma once
// For tests: a game world and a plain room peer in one process, run side by side.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/testing/test_world.hpp"
#include "rooms/client/room_client.hpp"

namespace rooms::testing {
// Steps the world (its fixed frame time) and polls the peer until `done`; at most `seconds` of
// real time. True when `done` held.
inline bool stepWithPeerUntil(engine::testing::TestWorld& world, RoomClient& peer,
                              const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        world.step();
        peer.poll();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}
}  // namespace rooms::testing
