#pragma once
// ENet walks every peer slot of a host, in use or not, on each round of sending and receiving:
// a worker's host made with room for thousands of peers would pay for thousands on every round
// while it serves a few hundred. The host is made with all the slots the worker may need, and
// only those in use and a margin for peers on their way in are shown to ENet (its peer count):
// the window doubles as soon as the margin runs low and shrinks now and then to the highest slot
// in use and a margin. ENet gives a new peer the first free slot, so the slots in use stay low.
#include <cstddef>

struct _ENetHost;

namespace rooms {
class SlotWindow {
  public:
    static constexpr std::size_t kFewest = 256;

    // Starts the window at the fewest slots; `host` must be fresh (no peer yet).
    void install(_ENetHost* host);
    // Each service round; `now` in seconds.
    void update(_ENetHost* host, double now);
    // Shows ENet every slot again (before the host is destroyed, which resets them all).
    void restore(_ENetHost* host) const;
    std::size_t allocated() const { return allocated_; }

  private:
    std::size_t allocated_ = 0;
    double nextShrinkAt_ = 0;
};
}  // namespace rooms
