#pragma once
// The workers of one server as matchmaking sees them: where each listens, whether it holds
// rooms, and how many peers it serves. With more than one worker, worker 0 is the front desk
// on the server's public port: it greets and matches players, and sends them on to the worker
// that holds their room, so that a room's traffic never crosses threads.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace rooms {
class WorkerTable {
  public:
    // `roomWorkers` workers hold rooms; with more than one, a front desk comes before them.
    explicit WorkerTable(int roomWorkers);

    int size() const { return int(ports_.size()); }
    bool holdsRooms(int worker) const { return size() == 1 || worker > 0; }
    // Set once for each worker before any serves.
    void setPort(int worker, uint16_t port) { ports_[std::size_t(worker)] = port; }
    uint16_t port(int worker) const { return ports_[std::size_t(worker)]; }

    void peerCame(int worker) { add(peers_, worker, 1); }
    void peerWent(int worker) { add(peers_, worker, -1); }
    // A player was sent to `worker` and has not arrived yet (or has, or never will).
    void expect(int worker) { add(expected_, worker, 1); }
    void arrivedOrLost(int worker) { add(expected_, worker, -1); }
    int peers(int worker) const { return peers_[std::size_t(worker)].load(std::memory_order_relaxed); }
    int totalPeers() const;
    // Where a new room goes: `asking` itself unless another room worker serves (or expects)
    // clearly fewer peers, so that most creations need no move.
    int placeRoom(int asking) const;

  private:
    static void add(const std::unique_ptr<std::atomic<int>[]>& counts, int worker, int delta) {
        counts[std::size_t(worker)].fetch_add(delta, std::memory_order_relaxed);
    }
    int load(int worker) const {
        return peers(worker) + expected_[std::size_t(worker)].load(std::memory_order_relaxed);
    }

    std::vector<uint16_t> ports_;
    std::unique_ptr<std::atomic<int>[]> peers_, expected_;
};
}  // namespace rooms
