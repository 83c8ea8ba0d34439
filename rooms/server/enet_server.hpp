#pragma once
// The room server on ENet: the settings checked, what the workers share, the workers that serve
// the peers (one thread each), and a line of counts now and then.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "rooms/server/enet_worker.hpp"
#include "rooms/server/server_config.hpp"
#include "rooms/server/server_shared.hpp"

namespace rooms {
class RoomServer {
  public:
    // Binds every worker at once; throws std::runtime_error when the settings cannot be served
    // or an address or port cannot be had.
    explicit RoomServer(const ServerConfig& config);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // The public port (the front desk's, or the one worker's).
    uint16_t port() const { return workers_.front()->port(); }
    // Serves until `stop` is set, then says goodbye to every peer. One worker runs in the
    // calling thread; more run in threads of their own while this one writes the counts.
    void run(const std::atomic<bool>& stop);

    // Every worker's counts, summed; and messages and bytes per second over the last second.
    CountsSnapshot counts() const;
    CountRates rates() const;
    // What the workers share, to join the server to a fleet before it runs.
    ServerShared& shared() { return shared_; }

  private:
    void maybeLogCounts();
    void updateRates();
    double now() const;

    ServerConfig config_;
    std::chrono::steady_clock::time_point start_;
    ServerShared shared_;
    std::vector<std::unique_ptr<EnetWorker>> workers_;
    double lastCountsAt_ = 0;
    CountsSnapshot lastCounts_;
    double lastRatesAt_ = 0;
    CountsSnapshot lastRateCounts_;
    mutable std::mutex ratesMutex_;
    CountRates rates_;
};
}  // namespace rooms
