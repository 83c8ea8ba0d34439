// A peer that breaks the rules on purpose, speaking the wire without the client library (which
// would refuse to send any of this).
#include <enet/enet.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "rooms/codec/client_messages.hpp"
#include "rooms/codec/server_messages.hpp"
#include "rooms/codec/stream_batch.hpp"
#include "rooms/codec/view_ids.hpp"
#include "tests/rooms/peer_commands.hpp"

namespace rooms::testing {
namespace {
void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class RawLink {
  public:
    explicit RawLink(uint16_t port) {
        enet_initialize();
        host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
    }
    ~RawLink() { enet_host_destroy(host_); }

    void send(const std::vector<uint8_t>& bytes, uint8_t channel) {
        const uint32_t flags =
            channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
        enet_peer_send(peer_, channel, enet_packet_create(bytes.data(), bytes.size(), flags));
        enet_host_flush(host_);
    }
    void send(const wire::ClientMessage& m, uint8_t channel = kReliableChannel) {
        std::vector<uint8_t> bytes;
        ByteWriter out(bytes);
        wire::encode(out, m);
        send(bytes, channel);
    }

    // Services for up to `seconds`, until `done` says so; handles what the server says.
    template <class Done>
    bool pump(double seconds, Done done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        ENetEvent event;
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            if (enet_host_service(host_, &event, 5) <= 0) continue;
            if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                disconnected = true;
                say(fmt::format("disconnected data={}", event.data));
            }
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                read(Bytes(event.packet->data, event.packet->dataLength));
                enet_packet_destroy(event.packet);
            }
        }
        return done();
    }

    bool connected = false, disconnected = false, kicked = false;
    uint32_t roomId = 0;
    int32_t actor = 0;
    std::vector<int32_t> views;

  private:
    void read(Bytes packet) {
        ByteReader in(packet);
        while (in.ok() && !in.atEnd()) {
            const wire::ServerMessage m = wire::decodeServerMessage(in);
            if (!in.ok()) break;
            if (auto* j = std::get_if<wire::Joined>(&m)) {
                roomId = j->roomId;
                actor = j->localActor;
                say(fmt::format("joined actor={}", actor));
            } else if (auto* i = std::get_if<wire::Instantiated>(&m)) {
                views.push_back(i->view.viewId);
            } else if (auto* k = std::get_if<wire::Kicked>(&m)) {
                kicked = true;
                say(fmt::format("kicked: {}", kickReasonText(k->reason)));
            }
        }
    }

    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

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
    if (!link.pump(5, [&] { return link.connected; })) return say("no connection"), 2;
    link.send(wire::Hello{kProtocolVersion, "sandkeep-e2e", "1", "Rogue"});
    link.send(wire::JoinRandom{});
    if (!link.pump(5, [&] { return link.actor != 0 && !link.views.empty(); }))
        return say("no room with a view"), 2;
    offend(link, offence);
    link.pump(5, [&] { return link.disconnected; });
    return link.kicked && link.disconnected ? 0 : 1;
}
}  // namespace rooms::testing
