#pragma once
// Peers that meet as the game's online menu makes them: each connects to one server of a fleet,
// joins a random room or, when there is none, creates one, follows redirects, and once two are
// in a room they play the battle of the single-server runs (a call from each at every send, 30
// per second; the room's master streams its castle and units 3 times a second). A peer whose
// server goes away (or that was sent to one that is gone) starts over at another server of the
// list; one alone in a room for 3 to 5 s leaves it and joins again, as a waiting player gives
// up and presses Battle again. The peers are spread over load threads, one ENet host each. Measured: how many are
// paired and when all first were, how long pairing took, what was delivered, and the moves that
// found nobody.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "apps/sandkeep-rooms-load/load_traffic.hpp"

namespace rooms::load {
struct FleetAddress {
    std::string host;
    uint16_t port = 0;
};

struct FleetRun {
    std::vector<FleetAddress> servers;
    int peers = 200;
    double seconds = 10;  // from the first press of Battle until the peers stop sending
    double warmup = 2;    // after the last press, before the measured window
    int sendRate = 30;
    int streamEvery = 10;  // sends per stream update
    int unitsMin = 10, unitsMax = 40;
    uint32_t seed = 1;
    int threads = 0;  // 0: as threadsFor (one per core, or per 1,500 peers if more)
    bool steadyThrottle = false;  // as TrafficConfig's
};

struct FleetReport {
    int peers = 0, threads = 0;
    int paired = 0, waitingAlone = 0;  // at the end
    double allPairedMillis = -1;        // from the first press until every peer was in a pair; -1: never
    std::vector<uint32_t> pairingMicros;
    // What was sent in the measured window, and what of it arrived.
    Direction calls, streams;
    uint64_t entriesSent = 0, entriesDelivered = 0;
    double windowSeconds = 0;
    std::vector<int> lostMovesPerSecond;  // redirects that reached no server, by the second they were given
    int gamesLost = 0;      // paired peers whose server or other player went away
    int startedOver = 0;    // lost their server (or were sent to one that was gone) and began again
    int gaveUpWaiting = 0;  // waited alone 3 to 5 s, left the room and joined again
};

// Runs the peers; prints "all N peers paired after T ms" at the moment they first all are.
FleetReport runFleetPeers(const FleetRun& run);
void printFleetReport(const FleetRun& run, const FleetReport& report);
// Every peer is in a pair at the end, and every call and stream entry sent in the window arrived.
bool fleetHolds(const FleetReport& report);
// Several counts of peers, one after another: what each gave, and the most rooms held.
void printFleetSummary(int workers, const std::vector<std::pair<int, FleetReport>>& runs);
}  // namespace rooms::load
