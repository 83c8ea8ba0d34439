/*
 * Builds the workers, runs them until told to stop, and gathers their counts. The constructor
 * binds every port, so run starts with sockets already open. While serving, the thread that called
 * run also refreshes the rates and writes the log line. Other threads can read the rates through a
 * mutex that guards only the published copy.
 */
#include "rooms/server/enet_server.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "engine/core/log.hpp"

namespace rooms {
namespace {
// Called from the initializer list, so bad settings throw before the shared state or any worker is
// built from them.
const ServerConfig& checked(const ServerConfig& config) {
    if (const auto problem = configProblem(config)) throw std::runtime_error(*problem);
    return config;
}

}  // namespace

RoomServer::RoomServer(const ServerConfig& config)
    : config_(checked(config)), start_(std::chrono::steady_clock::now()), shared_(config_) {
    for (int w = 0; w < shared_.workers.size(); ++w) {
        // With a fixed port, the room workers take the ports after the front desk's.
        const uint16_t port = config_.port == 0 ? 0 : uint16_t(config_.port + w);
        workers_.push_back(std::make_unique<EnetWorker>(config_, port, slotsPerWorker(config_), shared_, w, start_));
        // Records the port really bound, which differs from the configured one when that is 0.
        // With port 7000 and three workers, they get 7000, 7001 and 7002.
        shared_.workers.setPort(w, workers_.back()->port());
    }
    if (workers_.size() > 1) {
        std::string ports;
        for (std::size_t w = 1; w < workers_.size(); ++w) ports += fmt::format("{}{}", w > 1 ? ", " : "", workers_[w]->port());
        engine::logInfo("front desk on port {}, {} room workers on ports {}", port(), workers_.size() - 1, ports);
    }
}

RoomServer::~RoomServer() = default;

double RoomServer::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void RoomServer::run(const std::atomic<bool>& stop) {
    if (workers_.size() == 1) {
        while (!stop.load(std::memory_order_relaxed)) {
            workers_.front()->serviceOnce(5);
            maybeLogCounts();
        }
        workers_.front()->shutdown();
        return;
    }
    std::vector<std::thread> threads;
    // Capturing the worker by reference is sound because workers_ does not change after
    // construction.
    for (auto& worker : workers_) threads.emplace_back([&worker, &stop] { worker->run(stop); });
    while (!stop.load(std::memory_order_relaxed)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        maybeLogCounts();
    }
    // The threads hold references to stop and to the workers, so run may not return before they
    // finish.
    for (std::thread& t : threads) t.join();
}

CountsSnapshot RoomServer::counts() const {
    CountsSnapshot total;
    for (const auto& worker : workers_) total += worker->counts().read();
    return total;
}

CountRates RoomServer::rates() const {
    std::lock_guard lock(ratesMutex_);
    return rates_;
}

// Does nothing until a second has passed since the last update, then divides the growth in counts
// by the time really elapsed. Only the thread in run touches the previous counts, so they need no
// lock.
void RoomServer::updateRates() {
    const double t = now();
    if (t - lastRatesAt_ < 1) return;
    const CountsSnapshot c = counts();
    const CountRates r = ratesBetween(lastRateCounts_, c, t - lastRatesAt_);
    lastRateCounts_ = c;
    lastRatesAt_ = t;
    std::lock_guard lock(ratesMutex_);
    rates_ = r;
}

void RoomServer::maybeLogCounts() {
    // Comes before the interval check, so rates stay current even when the log line is turned off
    // with 0.
    updateRates();
    if (config_.statsIntervalSeconds <= 0) return;
    const double t = now();
    const double elapsed = t - lastCountsAt_;
    if (elapsed < config_.statsIntervalSeconds) return;
    const CountsSnapshot c = counts();
    // Rates here cover the whole log interval: 500 more messages over 10 seconds print as 50/s.
    // Kicks, drops and redirects are totals since the start.
    engine::logInfo("peers={} rooms={} in={:.0f}/s out={:.0f}/s kicked={} dropped={} redirected={} largest queue={} KiB",
                    c.peers, c.rooms, double(c.counters.messagesIn - lastCounts_.counters.messagesIn) / elapsed,
                    double(c.counters.messagesOut - lastCounts_.counters.messagesOut) / elapsed, c.counters.kicks,
                    c.counters.dropped, c.counters.redirects, c.largestQueue / 1024);
    lastCounts_ = c;
    lastCountsAt_ = t;
}
}  // namespace rooms
