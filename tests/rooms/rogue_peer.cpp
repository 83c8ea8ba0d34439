// A peer that breaks the rules on purpose, speaking the wire without the client library (which
// would refuse to send any of this).
#include <vector>

#include "rooms/codec/stream_batch.hpp"
#include "rooms/codec/view_ids.hpp"
#include "tests/rooms/peer_commands.hpp"
#include "tests/rooms/raw_link.hpp"

namespace rooms::testing {
namespace {
std::vector<uint8_t> streamInto(uint32_t roomId, int32_t viewId) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    const std::size_t countAt = wire::beginStreamBatch(out, roomId, 1);
    StreamEntryWriter entries(bytes);
    entries.beginEntry(viewId);
    writeFloat(out, 0.f);
    entries.valueWritten();
    entries.endEntry();
    wire::setEntryCount(bytes, countAt, 1);
    return bytes;
}

void offend(RawLink& link, const std::string& offence) {
    if (offence == "loadscene") {
        link.send(wire::LoadScene{"battle"});
    } else if (offence == "stream-foreign") {
        link.send(streamInto(link.roomId, link.views.at(0)), kStreamChannel);
    } else if (offence == "foreign-id") {
        link.send(wire::Instantiate{makeViewId(link.actor - 1, 50), "castle", {}, {}});
    } else if (offence == "oversized") {
        link.send(std::vector<uint8_t>(kMaxClientPacketBytes + 4000, 0), kReliableChannel);
    } else if (offence == "oversized-reliable") {
        // Past the transport's own limit: ENet would drop it unseen and the sender would resend it.
        link.send(std::vector<uint8_t>(40 * 1024, 0), kReliableChannel);
    } else if (offence == "flood") {
        std::vector<uint8_t> bytes;
        ByteWriter out(bytes);
        for (int i = 0; i < 100; ++i) wire::encode(out, wire::ClientMessage{wire::SetNickname{"Rogue"}});
        for (int i = 0; i < 50; ++i) link.send(bytes, kReliableChannel);
    }
}
}  // namespace

int runRoguePeer(uint16_t port, const std::string& offence) {
    RawLink link(port);
    if (!link.joinRandom("Rogue") || !link.pump(5, [&] { return !link.views.empty(); }))
        return say("no room with a view"), 2;
    offend(link, offence);
    link.pump(5, [&] { return link.disconnected; });
    return link.kicked && link.disconnected ? 0 : 1;
}
}  // namespace rooms::testing
