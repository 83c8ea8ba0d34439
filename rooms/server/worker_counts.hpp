#pragma once
// A worker's counts as other threads may read them: the worker keeps plain counters while it
// handles messages and copies them here ten times a second.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "rooms/server/server_core.hpp"

namespace rooms {
struct CountsSnapshot {
    ServerCounters counters;
    std::size_t peers = 0, rooms = 0, largestQueue = 0;
};

class WorkerCounts {
  public:
    void publish(const CountsSnapshot& now);
    CountsSnapshot read() const;

  private:
    std::atomic<uint64_t> packetsIn_{0}, messagesIn_{0}, bytesIn_{0}, messagesOut_{0}, kicks_{0}, dropped_{0},
        redirects_{0};
    std::atomic<std::size_t> peers_{0}, rooms_{0}, largestQueue_{0};
};

// The sum over workers.
CountsSnapshot& operator+=(CountsSnapshot& into, const CountsSnapshot& from);
}  // namespace rooms
