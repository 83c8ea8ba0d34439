/*
 * Reads each datagram in ENet's intercept hook, before ENet parses it, and notes peers whose
 * reliable fragments announce a packet over the host's limit. The notes gather in a list belonging
 * to the thread, so take must be called on the thread that services the host.
 */
#include "rooms/server/oversize_watch.hpp"

#include <enet/enet.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace rooms {
namespace {
// Each thread services one host, so the notes of the host being serviced are the thread's.
thread_local std::vector<OversizedPacket> seen;
// Once the list is full, further peers go unnoted until take empties it.
constexpr std::size_t kMaxNotes = 64;

// Copies instead of casting, because a byte pointer promises no alignment for a 16-bit read.
uint16_t load16(const uint8_t* at) {
    uint16_t v;
    std::memcpy(&v, at, sizeof v);
    return ENET_NET_TO_HOST_16(v);
}

// The peer id in a datagram is only what its sender claims. It counts when that slot is connected
// and its address and port match the datagram's source, so one peer cannot get another refused.
bool fromPeer(const ENetHost& host, uint16_t peerId) {
    if (peerId >= host.peerCount) return false;
    const ENetPeer& peer = host.peers[peerId];
    return peer.state == ENET_PEER_STATE_CONNECTED && peer.address.host == host.receivedAddress.host &&
           peer.address.port == host.receivedAddress.port;
}

// Keeps the first size seen for a peer; its later fragments add nothing.
void note(std::vector<OversizedPacket>& out, PeerId peer, uint32_t bytes) {
    const bool known = std::any_of(out.begin(), out.end(), [&](const auto& o) { return o.peer == peer; });
    if (!known && out.size() < kMaxNotes) out.push_back({peer, bytes});
}
}  // namespace

// Walks the commands of one datagram as ENet's own reader does, without changing a byte.
void findOversized(const ENetHost& host, const uint8_t* data, std::size_t length,
                   std::vector<OversizedPacket>& out) {
    if (length < sizeof(enet_uint16)) return;
    const uint16_t field = load16(data);
    const uint16_t flags = field & ENET_PROTOCOL_HEADER_FLAG_MASK;
    const uint16_t peerId = field & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    // Compressed commands cannot be walked as they stand, so such a datagram is passed over.
    if ((flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) || !fromPeer(host, peerId)) return;
    // The sent time ends the header and is there only when flagged: commands start at byte 4 with
    // it, at 2 without, and 4 later when the host uses checksums.
    std::size_t at = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader)
                                                                    : offsetof(ENetProtocolHeader, sentTime);
    if (host.checksum) at += sizeof(enet_uint32);
    while (at + sizeof(ENetProtocolCommandHeader) <= length) {
        const uint8_t number = data[at] & ENET_PROTOCOL_COMMAND_MASK;
        if (number >= ENET_PROTOCOL_COMMAND_COUNT) return;
        const std::size_t size = enet_protocol_command_size(number);
        // Keeps the copy below inside the datagram. As size is not zero, `at` grows each round and
        // the walk ends.
        if (size == 0 || at + size > length) return;
        ENetProtocol command;
        std::memcpy(&command, data + at, size);
        at += size;
        switch (number) {
            case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
                at += ENET_NET_TO_HOST_16(command.sendReliable.dataLength);
                break;
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
                at += ENET_NET_TO_HOST_16(command.sendUnreliable.dataLength);
                break;
            case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
                at += ENET_NET_TO_HOST_16(command.sendUnsequenced.dataLength);
                break;
            case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT: {
                // Each fragment carries the whole packet's length, so one piece is enough to tell.
                const uint32_t total = ENET_NET_TO_HOST_32(command.sendFragment.totalLength);
                if (total > host.maximumPacketSize) note(out, peerId, total);
                at += ENET_NET_TO_HOST_16(command.sendFragment.dataLength);
                break;
            }
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
                // Too large, it is dropped like any lost unreliable piece: nothing jams.
                at += ENET_NET_TO_HOST_16(command.sendFragment.dataLength);
                break;
            // The other commands carry no payload after their fixed part.
            default:
                break;
        }
    }
}

int OversizeWatch::onDatagram(ENetHost* host, ENetEvent*) {
    findOversized(*host, host->receivedData, host->receivedDataLength, seen);
    return 0;  // ENet handles the datagram as always
}

// The hook is static and receives no object, so it writes to `seen` and not to a member.
void OversizeWatch::install(ENetHost* host) {
    host->intercept = &OversizeWatch::onDatagram;
}

std::vector<OversizedPacket> OversizeWatch::take() {
    std::vector<OversizedPacket> out;
    if (seen.empty()) return out;
    out.swap(seen);
    return out;
}
}  // namespace rooms
