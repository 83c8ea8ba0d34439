#include "apps/sandkeep-rooms-load/fleet_peers.hpp"

#include <enet/enet.h>
#include <fmt/format.h>

#include <chrono>
#include <stdexcept>
#include <utility>

#include "apps/sandkeep-rooms-load/battle_traffic.hpp"
#include "apps/sandkeep-rooms-load/peer_thread.hpp"
#include "apps/sandkeep-rooms-load/report.hpp"
#include "rooms/codec/limits.hpp"
#include "rooms/codec/view_ids.hpp"

namespace rooms::load {
namespace {
constexpr int64_t kBusyRetryMicros = 500'000;
constexpr int64_t kStartOverMicros = 200'000;

struct FleetPeer {
    ENetPeer* enet = nullptr;
    std::size_t server = 0;  // where it starts (over)
    enum class State { connecting, matching, waiting, paired } state = State::connecting;
    bool moved = false, creating = false;  // moved: sent here by a redirect
    uint64_t ticket = 0;
    int32_t actor = 0;
    int64_t attemptFrom = 0, retryAt = -1, nextSend = -1;
    int64_t startAt = -1;  // not started yet: players come one after another
    ENetAddress moveTo{};
    bool movePending = false;
};

class FleetDriver {
  public:
    FleetDriver(const FleetRun& run) : run_(run), peers_(std::size_t(run.peers)) {
        host_ = enet_host_create(nullptr, std::size_t(run.peers), kChannelCount, 0, 0);
        if (!host_) throw std::runtime_error("cannot create the fleet peers' host");
        enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
        enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
        for (std::size_t i = 0; i < peers_.size(); ++i) peers_[i].server = i % run.servers.size();
        report.peers = run.peers;
        report.lostMovesPerSecond.assign(std::size_t(run.seconds) + 1, 0);
    }
    ~FleetDriver() { enet_host_destroy(host_); }

    void run() {
        start_ = microsNow();
        // Players press Battle one after another over the first seconds, not all in one instant
        // (when they do, every random join fails and every one of them opens a room).
        const int64_t spread = int64_t(std::min(2.0, run_.seconds / 3) * 1e6);
        for (std::size_t i = 0; i < peers_.size(); ++i) peers_[i].startAt = start_ + spread * int64_t(i) / int64_t(peers_.size());
        const int64_t end = start_ + int64_t(run_.seconds * 1e6);
        ENetEvent e;
        while (microsNow() < end) {
            int r = enet_host_service(host_, &e, 1);
            while (r > 0) {
                handle(e);
                r = enet_host_check_events(host_, &e);
            }
            const int64_t now = microsNow();
            for (FleetPeer& p : peers_) step(p, now);
            enet_host_flush(host_);
        }
        for (const FleetPeer& p : peers_) {
            report.paired += p.state == FleetPeer::State::paired ? 1 : 0;
            report.waitingAlone += p.state == FleetPeer::State::waiting ? 1 : 0;
        }
    }

    FleetReport report;

  private:
    void connect(FleetPeer& p, const ENetAddress& address) {
        p.enet = enet_host_connect(host_, &address, kChannelCount, 0);
        if (!p.enet) throw std::runtime_error("no free slot for a fleet peer");
        p.enet->data = &p;
        // A server that is gone is given up within two seconds.
        enet_peer_timeout(p.enet, 0, 1000, 2000);
    }
    void startOver(FleetPeer& p) {
        const FleetAddress& s = run_.servers[p.server];
        ENetAddress address{};
        enet_address_set_host(&address, s.host.c_str());
        address.port = s.port;
        FleetPeer fresh;
        fresh.server = p.server;
        fresh.attemptFrom = microsNow();
        p = fresh;
        connect(p, address);
    }
    void send(FleetPeer& p, const std::vector<uint8_t>& bytes) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (enet_peer_send(p.enet, kReliableChannel, packet) != 0) enet_packet_destroy(packet);
    }
    void ask(FleetPeer& p, bool greet) {
        std::vector<uint8_t> bytes;
        ByteWriter out(bytes);
        if (greet) wire::encode(out, wire::ClientMessage{wire::Hello{kProtocolVersion, "sandkeep-load", "1", "fleet"}});
        const uint64_t ticket = std::exchange(p.ticket, 0);
        if (ticket != 0) wire::encode(out, wire::ClientMessage{wire::JoinTicket{ticket}});
        if (ticket != 0 && !(ticket & wire::kFleetHop)) {
            // the seat is kept
        } else if (p.creating)
            wire::encode(out, wire::ClientMessage{wire::CreateRoom{"", 2, true, true}});
        else
            wire::encode(out, wire::ClientMessage{wire::JoinRandom{}});
        send(p, bytes);
        p.state = FleetPeer::State::matching;
    }
    void paired(FleetPeer& p) {
        p.state = FleetPeer::State::paired;
        report.pairingMicros.push_back(uint32_t(microsNow() - p.attemptFrom));
    }
    void onJoined(FleetPeer& p, const wire::Joined& j) {
        p.actor = j.localActor;
        std::vector<uint8_t> bytes;
        ByteWriter out(bytes);
        wire::encode(out, wire::ClientMessage{wire::Instantiate{makeViewId(p.actor, 1), "castle", {}, {}}});
        send(p, bytes);
        if (j.players.size() >= 2)
            paired(p);
        else
            p.state = FleetPeer::State::waiting;
    }
    void read(FleetPeer& p, Bytes packet) {
        ByteReader in(packet);
        while (in.ok() && !in.atEnd()) {
            const wire::ServerMessage m = wire::decodeServerMessage(in);
            if (!in.ok()) return;
            if (auto* r = std::get_if<wire::Redirect>(&m)) {
                p.moveTo = p.enet->address;
                if (!r->address.empty()) enet_address_set_host(&p.moveTo, std::string(r->address).c_str());
                p.moveTo.port = r->port;
                p.ticket = r->ticket;
                p.creating = r->request == RoomRequest::create;
                p.movePending = true;
                return;
            }
            if (auto* f = std::get_if<wire::JoinFailed>(&m)) {
                if (f->reason == JoinFailure::serviceBusy) {
                    p.retryAt = microsNow() + kBusyRetryMicros;  // as the menu does: try again
                } else {
                    p.creating = f->request == RoomRequest::joinRandom;  // no room: make one
                    ask(p, false);
                }
            } else if (auto* j = std::get_if<wire::Joined>(&m)) {
                onJoined(p, *j);
            } else if (std::holds_alternative<wire::PlayerEntered>(m)) {
                if (p.state == FleetPeer::State::waiting) paired(p);
            } else if (std::holds_alternative<wire::PlayerLeft>(m)) {
                // The other player is gone: look for a new game, as a player would.
                std::vector<uint8_t> bytes;
                ByteWriter out(bytes);
                wire::encode(out, wire::ClientMessage{wire::LeaveRoom{}});
                send(p, bytes);
                p.attemptFrom = microsNow();
                p.creating = false;
                p.state = FleetPeer::State::connecting;
            } else if (std::holds_alternative<wire::Left>(m)) {
                ask(p, false);
            } else if (auto* c = std::get_if<wire::CallRelayed>(&m)) {
                ++report.callsDelivered;
                report.callMicros.push_back(uint32_t(int32_t(microsNow()) - callSentAt(c->call)));
            }
        }
    }
    void handle(const ENetEvent& e) {
        auto* p = static_cast<FleetPeer*>(e.peer->data);
        if (!p) return;
        if (e.type == ENET_EVENT_TYPE_CONNECT) {
            ask(*p, true);
        } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
            read(*p, Bytes(e.packet->data, e.packet->dataLength));
            enet_packet_destroy(e.packet);
        } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
            if (p->state == FleetPeer::State::connecting && p->moved) {
                const auto second = std::size_t((microsNow() - start_) / 1000000);
                if (second < report.lostMovesPerSecond.size()) ++report.lostMovesPerSecond[second];
            } else if (p->state == FleetPeer::State::connecting) {
                down_[p->server] = true;  // a player would be told the address does not answer
            }
            ++report.startedOver;
            // Back to the menu: Battle again a moment later, at the next server of the list.
            p->server = nextServer(p->server);
            p->state = FleetPeer::State::connecting;
            p->startAt = microsNow() + kStartOverMicros;
        }
    }
    void step(FleetPeer& p, int64_t now) {
        if (p.startAt >= 0) {
            if (now < p.startAt) return;
            startOver(p);
            return;
        }
        if (p.movePending) {
            p.movePending = false;
            p.enet->data = nullptr;
            enet_peer_disconnect_now(p.enet, 0);
            p.state = FleetPeer::State::connecting;
            p.moved = true;
            connect(p, p.moveTo);
            return;
        }
        if (p.retryAt >= 0 && now >= p.retryAt) {
            p.retryAt = -1;
            p.creating = false;
            ask(p, false);
        }
        if (p.state != FleetPeer::State::paired) return;
        if (p.nextSend < 0) p.nextSend = now;
        if (now < p.nextSend) return;
        std::vector<uint8_t> bytes;
        BattleSender sender;
        sender.callOn(bytes, makeViewId(p.actor, 1), int32_t(now));
        send(p, bytes);
        ++report.callsSent;
        p.nextSend += 1000000 / run_.sendRate;
    }

    std::size_t nextServer(std::size_t from) const {
        for (std::size_t i = 1; i <= down_.size(); ++i)
            if (!down_[(from + i) % down_.size()]) return (from + i) % down_.size();
        return (from + 1) % down_.size();
    }

    const FleetRun& run_;
    std::vector<FleetPeer> peers_;
    std::vector<bool> down_ = std::vector<bool>(run_.servers.size(), false);  // entry addresses that did not answer
    ENetHost* host_ = nullptr;
    int64_t start_ = 0;
};
}  // namespace

FleetReport runFleetPeers(const FleetRun& run) {
    if (run.servers.empty()) throw std::runtime_error("a fleet run needs at least one server");
    if (enet_initialize() != 0) throw std::runtime_error("ENet could not be initialised");
    FleetDriver driver(run);
    driver.run();
    return driver.report;
}

void printFleetReport(const FleetRun& run, const FleetReport& r) {
    fmt::print("fleet: {} servers, {} peers, {} s\n", run.servers.size(), r.peers, run.seconds);
    fmt::print("peers paired at the end: {} of {} ({} alone in a room)\n", r.paired, r.peers, r.waitingAlone);
    fmt::print("pairings: {}, pairing time p50 {:.1f} ms, p99 {:.1f} ms\n", r.pairingMicros.size(),
               percentileMillis(r.pairingMicros, 0.5), percentileMillis(r.pairingMicros, 0.99));
    fmt::print("calls delivered: {} of {} sent, p99 {:.2f} ms\n", r.callsDelivered, r.callsSent,
               percentileMillis(r.callMicros, 0.99));
    fmt::print("peers that started over: {}\n", r.startedOver);
    fmt::print("redirects that reached no server, by second:");
    for (int n : r.lostMovesPerSecond) fmt::print(" {}", n);
    fmt::print("\n");
}
}  // namespace rooms::load
