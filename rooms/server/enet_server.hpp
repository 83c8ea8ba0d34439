#pragma once
// The room server on ENet: the settings checked, the shared directory and address counts, the
// worker that serves the peers, and a line of counts now and then.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "rooms/server/address_limits.hpp"
#include "rooms/server/enet_worker.hpp"
#include "rooms/server/room_directory.hpp"
#include "rooms/server/server_config.hpp"

namespace rooms {
class RoomServer {
  public:
    // Binds at once; throws std::runtime_error when the settings cannot be served or the address
    // or port cannot be had.
    explicit RoomServer(const ServerConfig& config);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    uint16_t port() const { return worker_->port(); }
    // Serves until `stop` is set, then says goodbye to every peer.
    void run(const std::atomic<bool>& stop);
    // Waits up to `timeoutMs` for traffic and handles all that came.
    void serviceOnce(int timeoutMs);
    // Disconnects every peer with a reason and gives the goodbyes a moment to leave.
    void shutdown();

    const ServerCore& core() const { return worker_->core(); }

  private:
    void maybeLogCounts();
    double now() const;

    ServerConfig config_;
    std::chrono::steady_clock::time_point start_;
    RoomDirectory directory_;
    AddressLimits addresses_;
    std::unique_ptr<EnetWorker> worker_;
    double lastCountsAt_ = 0;
    ServerCounters lastCounts_;
};
}  // namespace rooms
