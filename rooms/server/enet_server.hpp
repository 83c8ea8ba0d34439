#pragma once
// The room server on an ENet host: one thread, many rooms. The rules live in ServerCore; this
// class moves packets between it and the network and writes a line of counts now and then.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "rooms/server/server_config.hpp"
#include "rooms/server/server_core.hpp"

struct _ENetHost;

namespace rooms {
class EnetTransport;

class RoomServer {
  public:
    // Binds at once; throws std::runtime_error when the address or port cannot be had.
    explicit RoomServer(const ServerConfig& config);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    uint16_t port() const { return port_; }
    // Serves until `stop` is set, then says goodbye to every peer.
    void run(const std::atomic<bool>& stop);
    // Waits up to `timeoutMs` for traffic and handles all that came.
    void serviceOnce(int timeoutMs);
    // Disconnects every peer with a reason and gives the goodbyes a moment to leave.
    void shutdown();

    const ServerCore& core() const { return *core_; }

  private:
    void handleEvents(int timeoutMs);
    void maybeLogCounts();
    double now() const;

    ServerConfig config_;
    _ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
    std::unique_ptr<EnetTransport> transport_;
    std::unique_ptr<ServerCore> core_;
    std::chrono::steady_clock::time_point start_;
    double lastCountsAt_ = 0;
    ServerCounters lastCounts_;
    bool shutDown_ = false;
};
}  // namespace rooms
