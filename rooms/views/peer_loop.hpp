#pragma once
// For tests: a game world and a plain room peer in one process, run side by side.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/testing/test_world.hpp"
#include "rooms/client/room_client.hpp"

namespace rooms::testing {
// Steps the world (its fixed frame time) until `done`, pausing `pause` between frames; at most
// `seconds` of real time, for answers that need real time to come. True when `done` held.
inline bool stepInRealTimeUntil(engine::testing::TestWorld& world, const std::function<bool()>& done,
                                double seconds,
                                std::chrono::microseconds pause = std::chrono::milliseconds(1)) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        world.step();
        if (done()) return true;
        std::this_thread::sleep_for(pause);
    }
    return false;
}

// The same, polling a plain room peer after every frame.
inline bool stepWithPeerUntil(engine::testing::TestWorld& world, RoomClient& peer,
                              const std::function<bool()>& done, double seconds) {
    return stepInRealTimeUntil(world, [&] {
        peer.poll();
        return done();
    }, seconds);
}
}  // namespace rooms::testing
