#include "rooms/server/enet_server.hpp"

#include <stdexcept>

#include "engine/core/log.hpp"

namespace rooms {
namespace {
const ServerConfig& checked(const ServerConfig& config) {
    if (const auto problem = configProblem(config)) throw std::runtime_error(*problem);
    return config;
}
}  // namespace

RoomServer::RoomServer(const ServerConfig& config)
    : config_(checked(config)),
      start_(std::chrono::steady_clock::now()),
      directory_(config.maxRooms, config.peerLimits.actorsPerRoom),
      addresses_(config.peerLimits.peersPerAddress) {
    worker_ = std::make_unique<EnetWorker>(config_, config_.port, config_.maxPeers + kSparePeerSlots, directory_,
                                           addresses_, 0, start_);
}

RoomServer::~RoomServer() = default;

double RoomServer::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void RoomServer::run(const std::atomic<bool>& stop) {
    while (!stop.load(std::memory_order_relaxed)) serviceOnce(5);
    shutdown();
}

void RoomServer::serviceOnce(int timeoutMs) {
    worker_->serviceOnce(timeoutMs);
    maybeLogCounts();
}

void RoomServer::maybeLogCounts() {
    if (config_.statsIntervalSeconds <= 0) return;
    const double t = now();
    const double elapsed = t - lastCountsAt_;
    if (elapsed < config_.statsIntervalSeconds) return;
    const ServerCounters& c = worker_->core().counters();
    engine::logInfo("peers={} rooms={} in={:.0f}/s out={:.0f}/s kicked={} dropped={} largest queue={} KiB",
                    worker_->core().peerCount(), worker_->core().roomCount(),
                    double(c.messagesIn - lastCounts_.messagesIn) / elapsed,
                    double(c.messagesOut - lastCounts_.messagesOut) / elapsed, c.kicks, c.dropped,
                    worker_->largestQueue() / 1024);
    lastCounts_ = c;
    lastCountsAt_ = t;
}

void RoomServer::shutdown() {
    worker_->shutdown();
}
}  // namespace rooms
