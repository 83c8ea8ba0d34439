#pragma once
// Peers that meet as the game's online menu makes them: each connects to one server of a fleet,
// joins a random room or, when there is none, creates one, follows redirects, and once two are
// in a room both send a call at every send (30 per second). A peer whose server goes away (or
// that was sent to one that is gone) starts over at another server of the list. Measured: how
// many are paired, how long pairing took, the calls delivered, and the moves that found nobody.
#include <cstdint>
#include <string>
#include <vector>

namespace rooms::load {
struct FleetAddress {
    std::string host;
    uint16_t port = 0;
};

struct FleetRun {
    std::vector<FleetAddress> servers;
    int peers = 200;
    double seconds = 10;
    int sendRate = 30;
};

struct FleetReport {
    int paired = 0, peers = 0, waitingAlone = 0;
    std::vector<uint32_t> pairingMicros;
    uint64_t callsSent = 0, callsDelivered = 0;
    std::vector<uint32_t> callMicros;
    std::vector<int> lostMovesPerSecond;  // redirects that reached no server, by second
    int startedOver = 0;
};

FleetReport runFleetPeers(const FleetRun& run);
void printFleetReport(const FleetRun& run, const FleetReport& report);
}  // namespace rooms::load
