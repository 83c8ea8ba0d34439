/*
 * Checks the server settings before use and sizes each worker's ENet host, so that the peer limit
 * fits the workers and leaves spare slots for refusals.
 */
#include "rooms/server/server_config.hpp"

#include <fmt/format.h>

namespace rooms {
// The default 2000 peers give 2016 slots; from 4079 peers on, the result stays at 4095, the
// transport's limit.
std::size_t slotsPerWorker(const ServerConfig& config) {
    return std::min(config.maxPeers, kMaxPeersPerHost) + kSparePeerSlots;
}

std::optional<std::string> configProblem(const ServerConfig& config) {
    if (config.workers < 1 || config.workers > kMaxWorkers)
        return fmt::format("workers must be 1 to {}", kMaxWorkers);
    const std::size_t workers = std::size_t(config.workers);
    if (config.maxPeers > workers * kMaxPeersPerHost) {
        // Rounds up: 5000 peers give (5000 + 4078) / 4079 = 2 workers.
        const std::size_t enough = (config.maxPeers + kMaxPeersPerHost - 1) / kMaxPeersPerHost;
        return fmt::format(
            "{} peers over {} worker(s), but one ENet host takes at most {} peers ({} of its {} slots are "
            "kept to refuse peers with a reason): use --workers {} or more",
            config.maxPeers, config.workers, kMaxPeersPerHost, kSparePeerSlots, kTransportPeersPerHost, enough);
    }
    const PeerLimits& l = config.peerLimits;
    if (l.actorsPerRoom < 1 || l.actorsPerRoom > kMaxActor)
        return fmt::format("actors per room must be 1 to {}", kMaxActor);
    if (l.greetingSeconds <= 0) return "the greeting deadline must be above 0 seconds";
    if (l.queuedBytes == 0) return "the queue cap must be above 0 bytes";
    return std::nullopt;
}
}  // namespace rooms
