#include "rooms/server/server_config.hpp"

#include <fmt/format.h>

namespace rooms {
std::size_t peersPerWorker(const ServerConfig& config) {
    if (config.workers <= 1) return config.maxPeers;
    // Rooms go where the fewest peers are, but not all workers fill evenly: a quarter to spare.
    return std::min(config.maxPeers, (config.maxPeers * 5 / 4) / std::size_t(config.workers) + 1);
}

std::optional<std::string> configProblem(const ServerConfig& config) {
    if (config.workers < 1 || config.workers > kMaxWorkers)
        return fmt::format("workers must be 1 to {}", kMaxWorkers);
    if (peersPerWorker(config) > kMaxPeersPerHost) {
        const std::size_t enough = (config.maxPeers * 5 / 4) / kMaxPeersPerHost + 1;
        return fmt::format(
            "{} peers over {} worker(s) is {} for each, but one ENet host takes at most {} peers ({} of its "
            "{} slots are kept to refuse peers with a reason): use --workers {} or more",
            config.maxPeers, config.workers, peersPerWorker(config), kMaxPeersPerHost, kSparePeerSlots,
            kTransportPeersPerHost, std::max<std::size_t>(2, enough));
    }
    const PeerLimits& l = config.peerLimits;
    if (l.actorsPerRoom < 1 || l.actorsPerRoom > kMaxActor)
        return fmt::format("actors per room must be 1 to {}", kMaxActor);
    if (l.greetingSeconds <= 0) return "the greeting deadline must be above 0 seconds";
    if (l.queuedBytes == 0) return "the queue cap must be above 0 bytes";
    return std::nullopt;
}
}  // namespace rooms
