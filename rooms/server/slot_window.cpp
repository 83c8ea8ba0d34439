#include "rooms/server/slot_window.hpp"

#include <enet/enet.h>

#include <algorithm>

namespace rooms {
namespace {
constexpr double kShrinkEverySeconds = 1;

// Free slots kept in the window: a quarter of it, and at least the fewest.
std::size_t margin(std::size_t window) {
    return std::max(SlotWindow::kFewest, window / 4);
}
}  // namespace

void SlotWindow::install(ENetHost* host) {
    allocated_ = host->peerCount;
    host->peerCount = std::min(allocated_, kFewest);
}

// The slot half a margin below the top tells that the window fills: ENet hands out the lowest
// free slot, so it is taken once those below it are, by peers connected or still greeting
// (a connect finding no free slot is dropped, and the peer tries again only later).
void SlotWindow::update(ENetHost* host, double now) {
    const std::size_t shown = host->peerCount;
    if (shown < allocated_ && host->peers[shown - margin(shown) / 2].state != ENET_PEER_STATE_DISCONNECTED) {
        host->peerCount = std::min(allocated_, 2 * shown);
        return;
    }
    if (now < nextShrinkAt_) return;
    nextShrinkAt_ = now + kShrinkEverySeconds;
    std::size_t highest = shown;  // one past the highest slot in use
    while (highest > 0 && host->peers[highest - 1].state == ENET_PEER_STATE_DISCONNECTED) --highest;
    const std::size_t wanted = std::min(allocated_, highest + margin(highest));
    if (wanted < shown) host->peerCount = wanted;
}

void SlotWindow::restore(ENetHost* host) const {
    if (allocated_ > 0) host->peerCount = allocated_;
}
}  // namespace rooms
