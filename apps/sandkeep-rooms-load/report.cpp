/*
 * Reduces finished measurement runs to rates, percentiles and ratios and prints them as text. The
 * table has one column per run and, given two runs, ends with the first one's ratios to the second
 * and whether each goal is met. The summary over room counts uses the same helpers, with holds
 * judging each step. No state is kept between calls: the figures are worked out anew from the
 * reports passed in.
 */
#include "apps/sandkeep-rooms-load/report.hpp"

#include <fmt/format.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace rooms::load {
// A stream batch counts as one message here, however many entries it carries.
double deliveredPerSecond(const RunReport& r) {
    return double(r.traffic.calls.delivered + r.traffic.streams.delivered) / r.traffic.measuredSeconds;
}

// The vector is taken by value because nth_element reorders it. The index is rounded down, with p
// between 0 and 1: 200 samples at 0.99 give 0.99 * 199 = 197.01, so element 197 of the sorted
// order is returned, in milliseconds. No samples give 0.
double percentileMillis(std::vector<uint32_t> micros, double p) {
    if (micros.empty()) return 0;
    const auto k = static_cast<std::size_t>(p * double(micros.size() - 1));
    std::nth_element(micros.begin(), micros.begin() + static_cast<std::ptrdiff_t>(k), micros.end());
    return micros[k] / 1000.0;
}

namespace {
// Calls and stream batches are pooled with equal weight per message, so the more frequent kind
// shapes the combined percentiles more.
std::vector<uint32_t> allLatencies(const RunReport& r) {
    std::vector<uint32_t> all = r.traffic.calls.latencyMicros;
    all.insert(all.end(), r.traffic.streams.latencyMicros.begin(), r.traffic.streams.latencyMicros.end());
    return all;
}

// 100 stands for one core kept busy, so a process with several threads can exceed it: 3 CPU
// seconds over a 2 second window give 150.
double cpuPercent(const ProcessSample& from, const ProcessSample& to, double seconds) {
    return 100.0 * (to.cpuSeconds - from.cpuSeconds) / seconds;
}
// Only the growth since the idle sample is shared out: 20,480 KiB more over 400 rooms is 51.2 KiB
// each.
double perRoomKiB(const RunReport& r, std::size_t rooms) {
    return (r.atEnd.rssKiB - r.idle.rssKiB) / double(rooms);
}
}  // namespace

double percentOf(uint64_t part, uint64_t whole) {
    return whole ? 100.0 * double(part) / double(whole) : 0;
}

double p99Millis(const RunReport& r) {
    return percentileMillis(allLatencies(r), 0.99);
}

// Without the check for sent calls, a run that sent nothing would pass as 0 == 0. Streams are
// compared by entries, not batches.
bool everythingDelivered(const TrafficResult& t) {
    return t.calls.sent > 0 && t.calls.delivered == t.calls.sent && t.entriesDelivered == t.entriesSent;
}

void printReport(const TrafficConfig& config, const std::vector<RunReport>& runs) {
    fmt::print(
        "rooms={} peers={} units per side={}..{} sends/s={} stream updates/s={} measured={}s warm-up={}s "
        "load cores={} of {}{}\n",
        config.rooms, 2 * config.rooms, config.unitsMin, config.unitsMax, config.sendRate,
        config.sendRate / config.streamEvery, config.seconds, config.warmup, usableCores(),
        std::thread::hardware_concurrency(), config.steadyThrottle ? " steady throttle" : "");
    fmt::print("{:<30}", "");
    for (const RunReport& r : runs) fmt::print("{:>24}", r.name);
    fmt::print("\n");
    // The callback returns finished text, so each row picks its own precision while the column
    // widths stay in line with the header.
    auto row = [&](const char* label, auto value) {
        fmt::print("{:<30}", label);
        for (const RunReport& r : runs) fmt::print("{:>24}", value(r));
        fmt::print("\n");
    };
    row("peers ready",
        [](const RunReport& r) { return fmt::format("{}/{}", r.traffic.readyPeers, r.traffic.wantedPeers); });
    row("messages delivered/s",
        [](const RunReport& r) { return fmt::format("{:.0f}", deliveredPerSecond(r)); });
    row("calls delivered", [](const RunReport& r) {
        return fmt::format("{:.3f}% of {}", percentOf(r.traffic.calls.delivered, r.traffic.calls.sent),
                           r.traffic.calls.sent);
    });
    row("stream batches delivered", [](const RunReport& r) {
        return fmt::format("{:.3f}% of {}", percentOf(r.traffic.streams.delivered, r.traffic.streams.sent),
                           r.traffic.streams.sent);
    });
    row("stream entries delivered", [](const RunReport& r) {
        return fmt::format("{:.3f}% of {}", percentOf(r.traffic.entriesDelivered, r.traffic.entriesSent),
                           r.traffic.entriesSent);
    });
    row("relay latency p50 (ms)",
        [](const RunReport& r) { return fmt::format("{:.2f}", percentileMillis(allLatencies(r), 0.5)); });
    row("relay latency p99 (ms)", [](const RunReport& r) { return fmt::format("{:.2f}", p99Millis(r)); });
    row("  calls p50 / p99 (ms)", [](const RunReport& r) {
        return fmt::format("{:.2f} / {:.2f}", percentileMillis(r.traffic.calls.latencyMicros, 0.5),
                           percentileMillis(r.traffic.calls.latencyMicros, 0.99));
    });
    row("  streams p50 / p99 (ms)", [](const RunReport& r) {
        return fmt::format("{:.2f} / {:.2f}", percentileMillis(r.traffic.streams.latencyMicros, 0.5),
                           percentileMillis(r.traffic.streams.latencyMicros, 0.99));
    });
    row("server CPU (% of a core)", [](const RunReport& r) {
        return fmt::format("{:.1f}", cpuPercent(r.atStart, r.atEnd, r.traffic.measuredSeconds));
    });
    // Averaged over the load threads: 300% across 4 threads prints as 75.0 x4.
    row("load tool CPU (% per thread)", [](const RunReport& r) {
        return fmt::format("{:.1f} x{}", cpuPercent(r.loadStart, r.loadEnd, r.traffic.measuredSeconds) / r.loadThreads,
                           r.loadThreads);
    });
    row("server RSS (MiB)", [](const RunReport& r) { return fmt::format("{:.1f}", r.atEnd.rssKiB / 1024); });
    row("server RSS per room (KiB)",
        [&](const RunReport& r) { return fmt::format("{:.1f}", perRoomKiB(r, config.rooms)); });
    row("redirects, disconnects", [](const RunReport& r) {
        return fmt::format("{}, {}", r.traffic.redirects, r.traffic.disconnects);
    });
    // The order of the runs matters: the first is read as the room server, the second as the
    // forwarder.
    if (runs.size() < 2) return;
    const RunReport& rooms = runs[0];
    const RunReport& bare = runs[1];
    const double throughput = deliveredPerSecond(rooms) / deliveredPerSecond(bare);
    const double p99 = p99Millis(rooms) / p99Millis(bare);
    const double perRoom = perRoomKiB(rooms, config.rooms);
    fmt::print("throughput ratio rooms/bare: {:.3f} (goal >= 0.80: {})\n", throughput,
               throughput >= 0.8 ? "met" : "NOT met");
    fmt::print("p99 latency ratio rooms/bare: {:.2f} (goal <= 2: {})\n", p99, p99 <= 2 ? "met" : "NOT met");
    fmt::print("server memory per room: {:.1f} KiB (goal < 100 KiB: {})\n", perRoom,
               perRoom < 100 ? "met" : "NOT met");
}

// Without a baseline, delivery alone decides. With one, the limit is inclusive: against 1.5 ms for
// the forwarder, 3.0 ms holds and 3.1 ms does not.
bool holds(const HeldStep& step) {
    if (!everythingDelivered(step.server.traffic)) return false;
    return !step.withBaseline || p99Millis(step.server) <= 2 * p99Millis(step.bare);
}

void printHeldSummary(int workers, const std::vector<HeldStep>& steps) {
    fmt::print("\nworkers={}: rooms held (everything delivered, p99 within twice the forwarder's)\n", workers);
    fmt::print("{:>7} {:>10} {:>10} {:>12} {:>12} {:>7} {:>6}\n", "rooms", "calls", "entries", "p99 rooms",
               "p99 bare", "ratio", "held");
    std::size_t held = 0;
    for (const HeldStep& s : steps) {
        const TrafficResult& t = s.server.traffic;
        // Zero stands for no baseline and makes the ratio column print 0.00 instead of dividing by
        // it.
        const double bareP99 = s.withBaseline ? p99Millis(s.bare) : 0;
        fmt::print("{:>7} {:>9.3f}% {:>9.3f}% {:>9.2f} ms {:>9.2f} ms {:>7.2f} {:>6}\n", s.rooms,
                   percentOf(t.calls.delivered, t.calls.sent), percentOf(t.entriesDelivered, t.entriesSent),
                   p99Millis(s.server), bareP99, bareP99 > 0 ? p99Millis(s.server) / bareP99 : 0.0,
                   holds(s) ? "yes" : "no");
        // The largest held count wins, whatever the order of the steps; it stays 0 when none
        // holds.
        if (holds(s)) held = std::max(held, s.rooms);
    }
    fmt::print("rooms held with {} worker(s): {}\n", workers, held);
}
}  // namespace rooms::load
