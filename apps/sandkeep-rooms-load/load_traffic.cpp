/*
 * Plans the synthetic peers, spreads them over load threads and drives one measured run through a
 * shared clock. The calling thread does no network work: it starts the PeerThreads, waits until
 * the rooms are set up, writes the times of warm-up and window into the clock, and sleeps from one
 * edge to the next, calling the hooks in between. Once the threads are joined, their separate
 * results are merged into one.
 */
#include "apps/sandkeep-rooms-load/load_traffic.hpp"

#include <enet/enet.h>
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>

#include "apps/sandkeep-rooms-load/peer_thread.hpp"

namespace rooms::load {
namespace {
constexpr std::size_t kPeersPerThread = 1500;
// Players do not all connect in one instant; a burst of thousands would also overflow the
// front desk's ENet host, which drops connects it has no slot for without a word.
constexpr int64_t kConnectsPerSecond = 3000;

void sleepUntil(int64_t t) {
    const int64_t now = microsNow();
    if (t > now) std::this_thread::sleep_for(std::chrono::microseconds(t - now));
}

// Both peers of a room go to different threads, as two players on two machines would.
std::vector<std::vector<SimPeer>> planPeers(const TrafficConfig& config, int threads) {
    std::mt19937 random(config.seed);
    std::uniform_int_distribution<int> units(config.unitsMin, config.unitsMax);
    std::vector<std::vector<SimPeer>> perThread(static_cast<std::size_t>(threads));
    const int64_t sendInterval = 1000000 / config.sendRate;
    for (std::size_t room = 0; room < config.rooms; ++room) {
        const int u = units(random);
        for (bool master : {true, false}) {
            SimPeer p;
            p.pair = static_cast<uint32_t>(room);
            p.master = master;
            p.units = u;
            p.sendPhase = int64_t(random() % uint64_t(sendInterval));
            // Connects are spaced evenly, master first: at 3000 per second room 0 connects at 0
            // and 333 µs, room 1 at 666 and 1000 µs. With 4 threads, room 3 puts its master on
            // thread 3 and the other peer on thread 0.
            p.connectAt = int64_t(room * 2 + (master ? 0 : 1)) * 1000000 / kConnectsPerSecond;
            perThread[(room + (master ? 0 : 1)) % std::size_t(threads)].push_back(p);
        }
    }
    return perThread;
}
}  // namespace

int usableCores() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : int(std::thread::hardware_concurrency());
}

int threadsFor(std::size_t rooms) {
    // The division rounds up: 10000 rooms are 20000 peers, which need 14 threads even on 8 cores,
    // while 10 rooms on 8 cores get 8. The lower bound of 1 below covers zero rooms.
    const std::size_t enough = std::max<std::size_t>(std::size_t(usableCores()), (2 * rooms + kPeersPerThread - 1) / kPeersPerThread);
    return int(std::max<std::size_t>(1, std::min(2 * rooms, enough)));
}

void merge(TrafficResult& into, const TrafficResult& from) {
    into.calls.sent += from.calls.sent;
    into.calls.delivered += from.calls.delivered;
    into.streams.sent += from.streams.sent;
    into.streams.delivered += from.streams.delivered;
    into.entriesSent += from.entriesSent;
    into.entriesDelivered += from.entriesDelivered;
    for (auto [to, of] : {std::pair{&into.calls, &from.calls}, std::pair{&into.streams, &from.streams}})
        to->latencyMicros.insert(to->latencyMicros.end(), of->latencyMicros.begin(), of->latencyMicros.end());
    into.readyPeers += from.readyPeers;
    into.wantedPeers += from.wantedPeers;
    into.disconnects += from.disconnects;
    into.redirects += from.redirects;
}

TrafficResult runTrafficWithHooks(const TrafficConfig& config, void (*onStart)(void*), void (*onEnd)(void*),
                                  void* context) {
    if (enet_initialize() != 0) throw std::runtime_error("ENet could not be initialised");
    RunClock clock{config};
    clock.connectFrom = microsNow();
    const int threads = config.threads > 0 ? config.threads : threadsFor(config.rooms);
    std::vector<std::unique_ptr<PeerThread>> peerThreads;
    for (auto& peers : planPeers(config, threads))
        peerThreads.push_back(std::make_unique<PeerThread>(clock, std::move(peers)));
    std::vector<std::thread> running;
    for (auto& t : peerThreads)
        running.emplace_back([&t, &clock] {
            // An exception that left the thread function would terminate the process, so it ends
            // here and the stop flag brings the other load threads to an end too.
            try {
                t->run();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "sandkeep-rooms-load: a load thread stopped: %s\n", e.what());
                clock.stop = true;
            }
        });

    // The time the paced connects take, plus 60 s: 2000 rooms get about 61.3 s. When it runs out,
    // traffic starts with the peers that are ready, and readyPeers against wantedPeers shows the
    // gap.
    const int64_t setupDeadline = microsNow() + int64_t(2 * config.rooms) * 1000000 / kConnectsPerSecond + 60'000'000;
    while (clock.ready.load() < 2 * config.rooms && microsNow() < setupDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int64_t start = microsNow();
    clock.trafficFrom = start;
    clock.measureFrom = start + int64_t(config.warmup * 1e6);
    clock.measureTo = clock.measureFrom + int64_t(config.seconds * 1e6);
    // Switched on after the times are filled in, because a peer that sees it bases its first send
    // on trafficFrom.
    clock.trafficOn = true;
    sleepUntil(clock.measureFrom);
    onStart(context);
    sleepUntil(clock.measureTo);
    onEnd(context);
    sleepUntil(clock.measureTo + 1'000'000);  // let the last messages arrive
    clock.stop = true;
    for (auto& t : running) t.join();

    // The results are read after the joins, so they need no lock.
    TrafficResult total;
    for (auto& t : peerThreads) merge(total, t->result);
    total.measuredSeconds = config.seconds;
    return total;
}
}  // namespace rooms::load
