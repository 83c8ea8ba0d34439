#pragma once
// A worker's counts as other threads may read them: the worker keeps plain counters while it
// handles messages and copies them here ten times a second (the only time it takes this lock).
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "rooms/server/server_core.hpp"

namespace rooms {
struct CountsSnapshot {
    ServerCounters counters;
    std::size_t peers = 0, rooms = 0, largestQueue = 0;
};

class WorkerCounts {
  public:
    void publish(const CountsSnapshot& now) {
        std::lock_guard lock(mutex_);
        counts_ = now;
    }
    CountsSnapshot read() const {
        std::lock_guard lock(mutex_);
        return counts_;
    }

  private:
    mutable std::mutex mutex_;
    CountsSnapshot counts_;
};

// Messages and bytes per second between two snapshots.
struct CountRates {
    double messagesIn = 0, messagesOut = 0, bytesIn = 0, bytesOut = 0;
};
CountRates ratesBetween(const CountsSnapshot& before, const CountsSnapshot& after, double seconds);

// The sum over workers.
CountsSnapshot& operator+=(CountsSnapshot& into, const CountsSnapshot& from);
}  // namespace rooms
