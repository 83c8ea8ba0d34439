#include "apps/sandkeep-rooms-load/peer_thread.hpp"

#include <enet/enet.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>

#include "rooms/codec/limits.hpp"
#include "rooms/codec/stream_batch.hpp"

namespace rooms::load {
namespace {
using Clock = std::chrono::steady_clock;
const Clock::time_point kEpoch = Clock::now();
constexpr int kSocketBufferBytes = 4 << 20, kForcedBufferBytes = 32 << 20;
// Each round of a load thread walks all its peers (and ENet walks them three times): a round
// that had little to do and finds nothing waiting waits out this long, so that rounds handle
// more datagrams each and the tool leaves the cores to the server it measures.
constexpr int64_t kShortestRoundMicros = 250;

// ENet reads at most 256 datagrams in a service call: a thread that slept with more waiting
// would fall behind for good once the system is slow to wake it, its socket full and dropping.
bool datagramsWaiting(const ENetHost* host) {
    int bytes = 0;
    return ioctl(host->socket, FIONREAD, &bytes) == 0 && bytes > 0;
}
}  // namespace

int64_t microsNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - kEpoch).count();
}

void widenBuffers(ENetHost* host) {
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
    setsockopt(host->socket, SOL_SOCKET, SO_RCVBUFFORCE, &kForcedBufferBytes, sizeof kForcedBufferBytes);
    setsockopt(host->socket, SOL_SOCKET, SO_SNDBUFFORCE, &kForcedBufferBytes, sizeof kForcedBufferBytes);
}

void keepThrottleOpen(ENetPeer* peer) {
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
}

void PeerThread::connect(SimPeer& p, uint16_t port) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    p.enet = enet_host_connect(host_, &address, kChannelCount, p.pair);
    if (!p.enet) throw std::runtime_error("no free slot in a load host");
    p.enet->data = &p;
}

void PeerThread::run() {
    const TrafficConfig& c = clock_.config;
    host_ = enet_host_create(nullptr, peers_.size(), kChannelCount, 0, 0);
    if (!host_) throw std::runtime_error("cannot create a load host");
    widenBuffers(host_);
    result.wantedPeers = peers_.size();
    ENetEvent event;
    while (!clock_.stop.load(std::memory_order_relaxed)) {
        const int64_t began = microsNow();
        for (; connected_ < peers_.size() && microsNow() >= clock_.connectFrom + peers_[connected_].connectAt; ++connected_) {
            SimPeer& p = peers_[connected_];
            connect(p, c.roomProtocol ? c.port : c.forwarderPorts[p.pair % c.forwarderPorts.size()]);
        }
        int r = enet_host_service(host_, &event, 1);
        while (r > 0) {
            handle(event);
            r = enet_host_check_events(host_, &event);
        }
        const int64_t now = microsNow();
        for (std::size_t i = 0; i < connected_; ++i) step(peers_[i], now);
        enet_host_flush(host_);
        const int64_t spent = microsNow() - began;
        if (spent < kShortestRoundMicros && !datagramsWaiting(host_))
            std::this_thread::sleep_for(std::chrono::microseconds(kShortestRoundMicros - spent));
    }
    for (const SimPeer& p : peers_) result.readyPeers += p.ready ? 1 : 0;
    enet_host_destroy(host_);
}

void PeerThread::send(SimPeer& p, uint8_t channel) {
    const uint32_t flags =
        channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    ENetPacket* packet = enet_packet_create(out_.data(), out_.size(), flags);
    if (enet_peer_send(p.enet, channel, packet) != 0) enet_packet_destroy(packet);
}

// The master asks for a room at once; the other peer of room k asks to join once more than k
// masters have one, so that every join finds an open room and the joins follow the creations
// instead of coming all at once.
// After a redirect, the ticket stands for the request.
void PeerThread::greet(SimPeer& p) {
    out_.clear();
    ByteWriter out(out_);
    wire::encode(out, wire::ClientMessage{wire::Hello{kProtocolVersion, "sandkeep-load", "1", "load"}});
    if (p.ticket != 0)
        wire::encode(out, wire::ClientMessage{wire::JoinTicket{p.ticket}});
    else if (p.master)
        wire::encode(out, wire::ClientMessage{wire::CreateRoom{"", 2, true, true}});
    send(p, kReliableChannel);
}

void PeerThread::handle(const ENetEvent& e) {
    auto* p = static_cast<SimPeer*>(e.peer->data);
    switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (clock_.config.steadyThrottle) keepThrottleOpen(e.peer);
            if (clock_.config.roomProtocol) {
                greet(*p);
            } else {
                p->ready = true;
                ++clock_.ready;
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            const Bytes packet(e.packet->data, e.packet->dataLength);
            if (clock_.config.roomProtocol)
                onServerPacket(*p, packet);
            else
                onForwardedPacket(packet);
            enet_packet_destroy(e.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            ++result.disconnects;
            if (p) p->ready = false;
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

void PeerThread::onServerPacket(SimPeer& p, Bytes packet) {
    ByteReader in(packet);
    while (in.ok() && !in.atEnd()) {
        const wire::ServerMessage m = wire::decodeServerMessage(in);
        if (!in.ok()) break;
        if (std::holds_alternative<wire::Welcome>(m)) {
            p.welcomed = true;
        } else if (auto* r = std::get_if<wire::Redirect>(&m)) {
            p.movePort = r->port;
            p.ticket = r->ticket;
            ++result.redirects;
            return;  // nothing more comes from this host
        } else if (auto* j = std::get_if<wire::Joined>(&m)) {
            p.battle.roomId = j->roomId;
            p.battle.actor = j->localActor;
            setUp(p);
        } else if (auto* c = std::get_if<wire::CallRelayed>(&m)) {
            countCall(clock_, callSentAt(c->call), result.calls);
        } else if (auto* s = std::get_if<wire::StreamRelayed>(&m)) {
            countBatch(clock_, streamSentAt(s->entries, s->entryCount), s->entryCount, result);
        }
    }
}

void PeerThread::onForwardedPacket(Bytes packet) {
    ByteReader in(packet);
    while (in.ok() && !in.atEnd()) {
        const wire::ClientMessage m = wire::decodeClientMessage(in);
        if (!in.ok()) break;
        if (auto* c = std::get_if<wire::Call>(&m)) {
            countCall(clock_, callSentAt(*c), result.calls);
        } else if (auto* s = std::get_if<wire::StreamBatch>(&m)) {
            countBatch(clock_, streamSentAt(s->entries, s->entryCount), s->entryCount, result);
        }
    }
}

void PeerThread::setUp(SimPeer& p) {
    out_.clear();
    p.battle.setUp(out_, p.master, p.units);
    send(p, kReliableChannel);
    p.ready = true;
    ++clock_.ready;
    if (p.master) ++clock_.mastersInRoom;
}

void PeerThread::step(SimPeer& p, int64_t now) {
    if (p.movePort != 0) {  // the server keeps this peer's room on another of its hosts
        enet_peer_disconnect_now(p.enet, 0);
        connect(p, std::exchange(p.movePort, 0));
        return;
    }
    if (clock_.config.roomProtocol && !p.master && p.welcomed && !p.askedToJoin &&
        clock_.mastersInRoom.load() > p.pair) {
        p.askedToJoin = true;
        out_.clear();
        ByteWriter out(out_);
        wire::encode(out, wire::ClientMessage{wire::JoinRandom{}});
        send(p, kReliableChannel);
    }
    if (!p.ready || !clock_.trafficOn.load(std::memory_order_relaxed)) return;
    if (p.nextSend < 0) p.nextSend = clock_.trafficFrom + p.sendPhase;
    if (now < p.nextSend) return;
    sendBattleRound(p, out_, static_cast<int32_t>(now), clock_.inWindow(now), clock_.config.streamEvery,
                    [&](uint8_t channel) { send(p, channel); }, result);
    // A late tick is not made up for: the peers keep their phases and the load stays even.
    const int64_t interval = 1000000 / clock_.config.sendRate;
    while (p.nextSend <= now) p.nextSend += interval;
}
}  // namespace rooms::load
