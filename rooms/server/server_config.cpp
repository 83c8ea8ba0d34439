#include "rooms/server/server_config.hpp"

#include <fmt/format.h>

namespace rooms {
std::optional<std::string> configProblem(const ServerConfig& config) {
    if (config.maxPeers > kMaxPeersPerHost)
        return fmt::format(
            "{} peers asked for, but one ENet host takes at most {} peers ({} of its {} slots are kept "
            "to refuse peers with a reason)",
            config.maxPeers, kMaxPeersPerHost, kSparePeerSlots, kTransportPeersPerHost);
    const PeerLimits& l = config.peerLimits;
    if (l.actorsPerRoom < 1 || l.actorsPerRoom > kMaxActor)
        return fmt::format("actors per room must be 1 to {}", kMaxActor);
    if (l.greetingSeconds <= 0) return "the greeting deadline must be above 0 seconds";
    if (l.queuedBytes == 0) return "the queue cap must be above 0 bytes";
    return std::nullopt;
}
}  // namespace rooms
