#include "rooms/server/worker_table.hpp"

namespace rooms {
namespace {
// A creation moves to a less busy worker only when this one serves this many peers more.
constexpr int kPlacementSlack = 8;
}  // namespace

WorkerTable::WorkerTable(int roomWorkers)
    : ports_(std::size_t(roomWorkers > 1 ? roomWorkers + 1 : 1), 0),
      peers_(std::make_unique<std::atomic<int>[]>(ports_.size())),
      expected_(std::make_unique<std::atomic<int>[]>(ports_.size())) {}

int WorkerTable::totalPeers() const {
    int total = 0;
    for (int w = 0; w < size(); ++w) total += peers(w);
    return total;
}

int WorkerTable::placeRoom(int asking) const {
    int least = -1;
    for (int w = 0; w < size(); ++w)
        if (holdsRooms(w) && (least < 0 || load(w) < load(least))) least = w;
    if (holdsRooms(asking) && load(asking) <= load(least) + kPlacementSlack) return asking;
    return least;
}
}  // namespace rooms
