#pragma once
// One ENet host, the rules for its peers and the rooms they play in, serviced by one thread.
// Nothing here is shared with other workers but what ServerShared holds, which is touched on
// connects and matchmaking only.
#include <chrono>
#include <cstdint>
#include <memory>

#include "rooms/server/enet_transport.hpp"
#include "rooms/server/oversize_watch.hpp"
#include "rooms/server/queue_watch.hpp"
#include "rooms/server/server_core.hpp"
#include "rooms/server/server_shared.hpp"
#include "rooms/server/slot_window.hpp"
#include "rooms/server/worker_counts.hpp"

struct _ENetHost;

namespace rooms {
class EnetWorker {
  public:
    using Clock = std::chrono::steady_clock;

    // Binds at once; throws std::runtime_error when the address or port cannot be had.
    EnetWorker(const ServerConfig& config, uint16_t port, std::size_t slots, ServerShared& shared, int index,
               Clock::time_point start);
    ~EnetWorker();
    EnetWorker(const EnetWorker&) = delete;
    EnetWorker& operator=(const EnetWorker&) = delete;

    uint16_t port() const { return port_; }
    // Waits up to `timeoutMs` for traffic, handles all that came and sends what is due.
    void serviceOnce(int timeoutMs);
    // Serves until `stop` is set, then says goodbye to every peer.
    void run(const std::atomic<bool>& stop);
    // Tells every peer the server is stopping and gives the goodbyes a moment to leave.
    void shutdown();

    const ServerCore& core() const { return *core_; }
    // Readable from any thread.
    const WorkerCounts& counts() const { return counts_; }

  private:
    void handleEvents(int timeoutMs);
    void checkPeers(double now);
    void publishCounts();
    double now() const;

    ServerShared& shared_;
    int index_ = 0;
    _ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
    std::unique_ptr<EnetTransport> transport_;
    std::unique_ptr<ServerCore> core_;
    OversizeWatch oversized_;
    QueueWatch queues_;
    SlotWindow slots_;
    WorkerCounts counts_;
    Clock::time_point start_;
    double nextCheckAt_ = 0;
    bool shutDown_ = false;
};
}  // namespace rooms
