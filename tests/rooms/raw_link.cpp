/*
 * Speaks the wire protocol over a bare ENet connection, without the game's client, and notes what
 * the server answers in fields a test can read. joinRandom waits for the connection, greets and
 * asks for a room, while serviceOnce handles at most one network event per call and hands received
 * packets to read. A redirect spans two calls: read stores the new port and ticket, and the next
 * serviceOnce reconnects there. The greeting on that new connection then carries the ticket.
 */
#include "tests/rooms/raw_link.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "rooms/codec/server_messages.hpp"

namespace rooms::testing {
void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

RawLink::RawLink(uint16_t port, const std::string& bindAddress) {
    enet_initialize();
    ENetAddress local{};
    if (!bindAddress.empty()) enet_address_set_host_ip(&local, bindAddress.c_str());
    // The host has a single peer slot, which a redirect has to free before it can connect again.
    host_ = enet_host_create(bindAddress.empty() ? nullptr : &local, 1, kChannelCount, 0, 0);
    if (!host_) throw std::runtime_error("cannot open a link from " + bindAddress);
    // Room for all the server sends while this peer does not read, so that it sees the goodbye.
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    // This only starts the connection; it stands once serviceOnce has seen the connect event.
    peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
}

RawLink::~RawLink() {
    // Destroying the host does not tell the server, which has to notice by itself that a peer
    // still connected is gone.
    enet_host_destroy(host_);
}

void RawLink::send(const std::vector<uint8_t>& bytes, uint8_t channel) {
    // Without the fragment flag ENet would send a packet too big for one datagram reliably, even
    // on an unreliable channel.
    const uint32_t flags =
        channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    enet_peer_send(peer_, channel, enet_packet_create(bytes.data(), bytes.size(), flags));
    // Sends now instead of at the next service call.
    enet_host_flush(host_);
}

void RawLink::send(const wire::ClientMessage& m, uint8_t channel) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    wire::encode(out, m);
    send(bytes, channel);
}

bool RawLink::joinRandom(const std::string& nickname) {
    if (!pump(5, [&] { return connected; })) return false;
    nickname_ = nickname;
    greet();
    send(wire::JoinRandom{});
    // A refusal ends the wait early but still gives false. A redirect sets neither field, so the
    // move and the second greeting share these five seconds.
    return pump(5, [&] { return actor != 0 || joinFailed; }) && actor != 0;
}

// After a redirect the greeting hands over the ticket, which stands for the join.
void RawLink::greet() {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    wire::encode(out, wire::ClientMessage{wire::Hello{kProtocolVersion, "sandkeep-e2e", "1", nickname_}});
    if (ticket_ != 0) wire::encode(out, wire::ClientMessage{wire::JoinTicket{ticket_}});
    send(bytes, kReliableChannel);
}

void RawLink::serviceOnce(int waitMs) {
    // The move waits for this call so that read's packet is already released. The host stays the
    // same and only the port changes; exchange clears it, so one redirect moves the link once.
    if (movePort_ != 0) {
        ENetAddress address = peer_->address;
        address.port = std::exchange(movePort_, 0);
        // Frees the slot at once and raises no disconnect event, so the move does not set
        // disconnected.
        enet_peer_disconnect_now(peer_, 0);
        peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
    }
    ENetEvent event;
    if (enet_host_service(host_, &event, static_cast<enet_uint32>(waitMs)) <= 0) return;
    // The first connection has no ticket yet and is greeted by joinRandom, which knows the
    // nickname.
    if (event.type == ENET_EVENT_TYPE_CONNECT && ticket_ != 0) greet();
    if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
    if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        disconnected = true;
        disconnectData = event.data;
        say(fmt::format("disconnected data={}", event.data));
    }
    if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        read(Bytes(event.packet->data, event.packet->dataLength));
        // ENet leaves a received packet to its receiver, so it is released here, after read has
        // finished with its bytes.
        enet_packet_destroy(event.packet);
    }
}

// One packet may hold several messages. Reading stops at the first that does not decode, but those
// before it have already taken effect; kinds not listed here are skipped.
void RawLink::read(Bytes packet) {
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
        } else if (auto* r = std::get_if<wire::Redirect>(&m)) {
            movePort_ = r->port;
            ticket_ = r->ticket;
            return;  // nothing more comes from this host
        } else if (std::holds_alternative<wire::JoinFailed>(m)) {
            joinFailed = true;
        } else if (auto* k = std::get_if<wire::Kicked>(&m)) {
            kicked = true;
            say(fmt::format("kicked: {}", kickReasonText(k->reason)));
        }
    }
}
}  // namespace rooms::testing
