#pragma once
// The room server's figures in the Prometheus text format: rooms, peers, messages and bytes in
// and out (totals, and per second over the last seconds), queued bytes, refusals by reason,
// redirects, and the state of the fleet's directory.
#include <cstdint>
#include <string>

#include "rooms/server/worker_counts.hpp"

namespace rooms::metrics {
struct DirectoryState {
    bool inFleet = false;
    bool available = false;
    uint64_t errors = 0;
};

std::string serverMetricsText(const CountsSnapshot& counts, const CountRates& rates, const DirectoryState& directory);
}  // namespace rooms::metrics
