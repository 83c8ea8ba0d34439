#pragma once
// Synthetic peers that play like an online battle: per room a master client that streams its
// castle and 10 to 40 units per side 3 times a second, and both peers sending a remote call at
// every send (30 per second). Each message carries its send time, so relay latency is measured.
// Peers follow the server's redirects to the worker that holds their room.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rooms::load {
struct TrafficConfig {
    std::size_t rooms = 10;
    double seconds = 10;  // measured
    double warmup = 2;    // traffic before the measurement
    int unitsMin = 10, unitsMax = 40;
    int threads = 0;  // load threads, one ENet host each; 0: see threadsFor
    uint16_t port = 0;
    // The bare forwarder: pair k connects to forwarderPorts[k % size], with k as connect data.
    bool roomProtocol = true;
    std::vector<uint16_t> forwarderPorts;
    uint32_t seed = 1;
    int sendRate = 30;
    int streamEvery = 10;  // sends per stream update: 3 per second at 30 sends
    // The peers ask ENet, at both ends of their connections, to keep its packet throttle open:
    // it thins out unreliable packets and narrows the reliable window when round trips grow,
    // which on a shared machine they do whenever the scheduler makes a thread wait.
    bool steadyThrottle = false;
};

// Load threads for `rooms` when none are asked for: one per core this tool may run on, and more
// when there are more than 1,500 peers per core; never more than peers.
int threadsFor(std::size_t rooms);
// Cores this process may run on (its affinity).
int usableCores();

struct Direction {
    uint64_t sent = 0, delivered = 0;
    std::vector<uint32_t> latencyMicros;  // of every delivered message sent in the window
};

// What the peers measured. Calls and stream batches are counted apart, and the entries inside
// the batches apart again: a batch that arrives carries every entry the server kept.
struct TrafficResult {
    Direction calls, streams;
    uint64_t entriesSent = 0, entriesDelivered = 0;
    double measuredSeconds = 0;
    std::size_t readyPeers = 0, wantedPeers = 0;
    uint64_t disconnects = 0, redirects = 0;
};
void merge(TrafficResult& into, const TrafficResult& from);

// Connects, sets the rooms up, runs the traffic and returns what was measured. `onMeasureStart`
// and `onMeasureEnd` are called at the edges of the measured window (to sample the server).
template <class Start, class End>
TrafficResult runTraffic(const TrafficConfig& config, Start onMeasureStart, End onMeasureEnd);

TrafficResult runTrafficWithHooks(const TrafficConfig& config, void (*onStart)(void*), void (*onEnd)(void*),
                                  void* context);

template <class Start, class End>
TrafficResult runTraffic(const TrafficConfig& config, Start onMeasureStart, End onMeasureEnd) {
    struct Hooks {
        Start& start;
        End& end;
    } hooks{onMeasureStart, onMeasureEnd};
    return runTrafficWithHooks(
        config, [](void* h) { static_cast<Hooks*>(h)->start(); },
        [](void* h) { static_cast<Hooks*>(h)->end(); }, &hooks);
}
}  // namespace rooms::load
