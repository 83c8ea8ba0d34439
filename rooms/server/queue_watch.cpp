#include "rooms/server/queue_watch.hpp"

#include <enet/enet.h>
#include <fmt/format.h>

#include "rooms/server/server_core.hpp"

namespace rooms {
// Sent and not yet acknowledged, as ENet counts it, then what waits to be sent, walked only until
// it passes `enough`: a reader that fell behind may have thousands of commands waiting.
std::size_t queuedBytes(const ENetPeer& peer, std::size_t enough) {
    std::size_t bytes = peer.reliableDataInTransit;
    for (ENetListIterator it = enet_list_begin(&peer.outgoingCommands);
         it != enet_list_end(&peer.outgoingCommands) && bytes <= enough; it = enet_list_next(it))
        bytes += reinterpret_cast<const ENetOutgoingCommand*>(it)->fragmentLength;
    return bytes;
}

void QueueWatch::check(ENetHost* host, ServerCore& core, double now) {
    if (overSince_.size() < host->peerCount) overSince_.resize(host->peerCount, -1);
    largest_ = 0;
    for (std::size_t id = 0; id < host->peerCount; ++id) {
        ENetPeer& peer = host->peers[id];
        const bool refused = peer.state == ENET_PEER_STATE_DISCONNECT_LATER;
        if (peer.state != ENET_PEER_STATE_CONNECTED && !refused) {
            overSince_[id] = -1;
            continue;
        }
        const std::size_t queued = queuedBytes(peer, limits_.queuedBytes);
        largest_ = std::max(largest_, queued);
        if (queued <= limits_.queuedBytes) {
            overSince_[id] = -1;
            continue;
        }
        if (overSince_[id] < 0) overSince_[id] = now;
        if (now - overSince_[id] < limits_.queueGraceSeconds) continue;
        overSince_[id] = -1;
        if (refused) {
            // Refused already and still not reading its goodbye: stop waiting for it.
            enet_peer_disconnect(&peer, static_cast<enet_uint32>(KickReason::queueOverflow));
            continue;
        }
        core.refuse(PeerId(id), KickReason::queueOverflow,
                    fmt::format("{} KiB waiting, {} KiB at most", queued / 1024, limits_.queuedBytes / 1024),
                    DisconnectMode::discardQueued);
    }
}
}  // namespace rooms
