// Peers that go for the server's resources rather than its rules. Each prints what the server
// did to it, for a test in another process to read.
#include <enet/enet.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <stdexcept>

#include "tests/rooms/peer_commands.hpp"
#include "tests/rooms/raw_link.hpp"

namespace rooms::testing {
namespace {
// `count` connections from `bindAddress` that never greet, held until the server lets go of
// them or `seconds` pass. Prints how many the server took and why it dropped each.
int silentFlood(uint16_t port, const std::string& bindAddress, int count, double seconds) {
    enet_initialize();
    ENetAddress local{};
    enet_address_set_host_ip(&local, bindAddress.c_str());
    ENetHost* host = enet_host_create(&local, std::size_t(count), kChannelCount, 0, 0);
    if (!host) return say("cannot open the flood's host"), 2;
    ENetAddress server{};
    enet_address_set_host_ip(&server, "127.0.0.1");
    server.port = port;
    for (int i = 0; i < count; ++i) enet_host_connect(host, &server, kChannelCount, 0);
    int connected = 0, gone = 0;
    bool settled = false;
    std::map<std::string, int> reasons;
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    auto lastEvent = Clock::now();
    ENetEvent event;
    while (gone < count && Clock::now() < until) {
        // Once every connection was answered and the refusals are over, say how many are held.
        if (!settled && connected == count && Clock::now() - lastEvent > std::chrono::milliseconds(300)) {
            settled = true;
            say(fmt::format("flood holding {}", connected - gone));
        }
        if (enet_host_service(host, &event, 5) <= 0) continue;
        lastEvent = Clock::now();
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            ++connected;
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            ++gone;
            ++reasons[kickReasonText(static_cast<KickReason>(event.data))];
        }
    }
    say(fmt::format("flood connected {} of {}", connected, count));
    for (const auto& [reason, n] : reasons) say(fmt::format("flood dropped {}: {}", n, reason));
    say(fmt::format("flood held {}", count - gone));
    enet_host_destroy(host);
    return 0;
}

// Joins a random room and then reads nothing for `stallSeconds`, as a peer on a link that has
// stalled, or one that wants the server to keep its room's traffic for it.
int slowReader(uint16_t port, double stallSeconds) {
    RawLink link(port);
    if (!link.joinRandom("Slow")) return say("no room"), 2;
    usleep(useconds_t(stallSeconds * 1e6));
    link.pump(5, [&] { return link.disconnected; });
    if (!link.disconnected) return say("still connected"), 1;
    say(fmt::format("slow reader dropped: {}", kickReasonText(static_cast<KickReason>(link.disconnectData))));
    return 0;
}
}  // namespace

int runAttackPeer(uint16_t port, const AttackOptions& options) {
    if (options.attack == "silent-flood")
        return silentFlood(port, options.bindAddress, options.count, options.seconds);
    if (options.attack == "slow-reader") return slowReader(port, options.seconds);
    return say("unknown attack " + options.attack), 2;
}
}  // namespace rooms::testing
