/*
 * Simulates many players that look for a game, pair up in rooms and send battle traffic over ENet,
 * and measures how the servers cope. runFleetPeers fixes the deadlines, deals the peers out to
 * threads and merges their reports after joining them. Within a thread, handle and read let server
 * messages change a peer's state, while step does what depends on time: starting, following
 * redirects, retrying, giving up and sending. Each peer belongs to one thread, and what the
 * threads share while running is read-only or atomic.
 */
#include "apps/sandkeep-rooms-load/fleet_peers.hpp"

#include <enet/enet.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>

#include "apps/sandkeep-rooms-load/battle_traffic.hpp"
#include "apps/sandkeep-rooms-load/peer_thread.hpp"
#include "apps/sandkeep-rooms-load/report.hpp"
#include "rooms/codec/limits.hpp"
#include "rooms/codec/server_messages.hpp"
#include "rooms/codec/stream_batch.hpp"
#include "rooms/codec/view_ids.hpp"

namespace rooms::load {
namespace {
constexpr int64_t kBusyRetryMicros = 500'000;
constexpr int64_t kStartOverMicros = 200'000;
constexpr int64_t kDrainMicros = 1'000'000;  // after the last send, for the last messages to land
// A player alone in a room this long (3 to 5 s, each its own) leaves it and presses Battle
// again: two players who pressed Battle in the same instant may each have opened a room.
constexpr int64_t kPatienceMicros = 3'000'000, kPatienceSpreadMicros = 2'000'000;

// The clock of the run and what the threads count together.
struct FleetClock {
    // Deadlines on the microsNow clock. A 30 s run with 5 s of warm-up starts its players during
    // the first 2 s, measures from 7 s to 30 s and stops listening at 31 s.
    int64_t start = 0, lastPress = 0, measureFrom = 0, sendUntil = 0, drainUntil = 0;
    std::atomic<int> pairedNow{0};
    std::atomic<int> counted{0};  // threads that have counted their peers at the end
    int threads = 0;
    bool inWindow(int64_t t) const { return t >= measureFrom && t < sendUntil; }
};

struct FleetPeer {
    ENetPeer* enet = nullptr;
    std::size_t server = 0;  // where it starts (over)
    enum class State { connecting, matching, waiting, paired } state = State::connecting;
    bool moved = false, creating = false;  // moved: sent here by a redirect
    uint64_t ticket = 0;
    bool master = false;
    int units = 0;
    BattleSender battle;
    int64_t attemptFrom = 0, retryAt = -1, nextSend = -1, sendPhase = 0;
    int64_t startAt = -1;  // not started yet: players come one after another
    int64_t waitingSince = -1, patience = 0;
    int64_t movedAt = 0;  // when the last redirect was followed  // alone in a room since; how long it waits so
    ENetAddress moveTo{};
    // Set by read and acted on by step, so the connection is replaced only after the event that
    // brought the redirect is fully handled.
    bool movePending = false;
};

class FleetThread {
  public:
    FleetThread(const FleetRun& run, FleetClock& clock, std::vector<FleetPeer> peers)
        : run_(run), clock_(clock), peers_(std::move(peers)) {
        report.lostMovesPerSecond.assign(std::size_t(run.seconds) + 2, 0);
    }

    void run() {
        // Without an address the host only makes outgoing connections. The slots beyond one per
        // peer are a reserve, as connect throws when none is free.
        host_ = enet_host_create(nullptr, peers_.size() + 16, kChannelCount, 0, 0);
        if (!host_) throw std::runtime_error("cannot create a host for fleet peers");
        widenBuffers(host_);
        ENetEvent e;
        while (microsNow() < clock_.drainUntil) {
            // Waits up to 1 ms for the first event, then takes those already queued without
            // waiting, so step runs about every millisecond even when nothing arrives.
            int r = enet_host_service(host_, &e, 1);
            while (r > 0) {
                handle(e);
                r = enet_host_check_events(host_, &e);
            }
            const int64_t now = microsNow();
            for (FleetPeer& p : peers_) step(p, now);
            // Sends what step has queued right away; otherwise it would sit until the next service
            // call and add to the measured latency.
            enet_host_flush(host_);
        }
        for (FleetPeer& p : peers_) {
            report.paired += p.state == FleetPeer::State::paired ? 1 : 0;
            report.waitingAlone += p.state == FleetPeer::State::waiting ? 1 : 0;
        }
        // Every thread counts before any peer leaves, or the partners of the first to leave
        // would be counted on their way to a new game.
        clock_.counted.fetch_add(1);
        while (clock_.counted.load() < clock_.threads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (FleetPeer& p : peers_)
            if (p.enet) enet_peer_disconnect_now(p.enet, 0);  // the servers hear it at once
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }

    FleetReport report;

  private:
    // State changes have to pass through here, because this keeps pairedNow equal to the number of
    // paired peers across the threads; runFleetPeers compares it with the peer count.
    void setState(FleetPeer& p, FleetPeer::State s) {
        using S = FleetPeer::State;
        if (p.state == S::paired && s != S::paired) clock_.pairedNow.fetch_sub(1);
        if (p.state != S::paired && s == S::paired) clock_.pairedNow.fetch_add(1);
        p.state = s;
    }
    void connect(FleetPeer& p, const ENetAddress& address) {
        p.enet = enet_host_connect(host_, &address, kChannelCount, 0);
        if (!p.enet) throw std::runtime_error("no free slot for a fleet peer");
        // handle finds the peer again through this pointer, so peers_ must not grow or move its
        // elements while connections are open.
        p.enet->data = &p;
        // A server that is gone is given up within two seconds.
        enet_peer_timeout(p.enet, 0, 1000, 2000);
    }
    void startOver(FleetPeer& p, int64_t now) {
        const FleetAddress& s = run_.servers[p.server];
        ENetAddress address{};
        enet_address_set_host(&address, s.host.c_str());
        address.port = s.port;
        // Comes before the assignment below, which overwrites the state without adjusting
        // pairedNow.
        setState(p, FleetPeer::State::connecting);
        // Only the server and the planned traits survive. Ticket, redirect marks, timers and
        // battle return to their defaults, startAt = -1 among them, which tells step that the peer
        // has started.
        FleetPeer fresh;
        fresh.server = p.server;
        fresh.units = p.units;
        fresh.sendPhase = p.sendPhase;
        fresh.patience = p.patience;
        fresh.attemptFrom = now;
        p = fresh;
        connect(p, address);
    }
    // Channels other than the reliable one use unreliable fragments, so a batch too large for one
    // datagram is split without being turned into reliable traffic.
    void send(FleetPeer& p, uint8_t channel) {
        const uint32_t flags =
            channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
        ENetPacket* packet = enet_packet_create(out_.data(), out_.size(), flags);
        // ENet takes over the packet when the send succeeds; after a failure it is still ours to
        // free. The packet holds its own copy of out_, so the buffer can be reused at once.
        if (enet_peer_send(p.enet, channel, packet) != 0) enet_packet_destroy(packet);
    }
    void ask(FleetPeer& p, bool greet) {
        out_.clear();
        ByteWriter out(out_);
        if (greet) wire::encode(out, wire::ClientMessage{wire::Hello{kProtocolVersion, "sandkeep-load", "1", "fleet"}});
        // The ticket is taken out as it is sent, so a later ask on the same connection falls back
        // to an ordinary request.
        const uint64_t ticket = std::exchange(p.ticket, 0);
        if (ticket != 0) wire::encode(out, wire::ClientMessage{wire::JoinTicket{ticket}});
        // A ticket without the kFleetHop bit is enough by itself. With that bit, or with no ticket
        // at all, a request has to follow: to create a room if creating is set, otherwise to join
        // a random one.
        if (ticket != 0 && !(ticket & wire::kFleetHop)) {
            // the seat is kept
        } else if (p.creating)
            wire::encode(out, wire::ClientMessage{wire::CreateRoom{"", 2, true, true}});
        else
            wire::encode(out, wire::ClientMessage{wire::JoinRandom{}});
        send(p, kReliableChannel);
        setState(p, FleetPeer::State::matching);
    }
    void paired(FleetPeer& p) {
        setState(p, FleetPeer::State::paired);
        report.pairingMicros.push_back(uint32_t(microsNow() - p.attemptFrom));
    }
    void onJoined(FleetPeer& p, const wire::Joined& j) {
        // A new sender for each room restarts the batch sequence. The actor must be set before
        // setUp, which derives the view ids from it.
        p.battle = BattleSender{};
        p.battle.roomId = j.roomId;
        p.battle.actor = j.localActor;
        p.master = j.masterActor == j.localActor;
        p.nextSend = -1;
        out_.clear();
        p.battle.setUp(out_, p.master, p.units);
        send(p, kReliableChannel);
        if (j.players.size() >= 2) {
            paired(p);
        } else {
            setState(p, FleetPeer::State::waiting);
            p.waitingSince = microsNow();
        }
    }
    // Only asks to leave: the connection stays open, and the next request goes out when read gets
    // Left. attemptFrom is left alone, so a peer that gave up waiting keeps that wait in its
    // pairing time; after PlayerLeft, read has already reset it.
    void leave(FleetPeer& p) {
        out_.clear();
        ByteWriter out(out_);
        wire::encode(out, wire::ClientMessage{wire::LeaveRoom{}});
        send(p, kReliableChannel);
        p.creating = false;
        p.waitingSince = -1;
        setState(p, FleetPeer::State::connecting);
    }
    void read(FleetPeer& p, Bytes packet) {
        ByteReader in(packet);
        while (in.ok() && !in.atEnd()) {
            const wire::ServerMessage m = wire::decodeServerMessage(in);
            if (!in.ok()) return;
            if (auto* r = std::get_if<wire::Redirect>(&m)) {
                // An empty address in the redirect means the same host on another port, so the
                // current address is the starting value.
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
                    // A failed random join leads to creating a room, and a failed create leads
                    // back to a random join.
                    p.creating = f->request == RoomRequest::joinRandom;  // no room: make one
                    ask(p, false);
                }
            } else if (auto* j = std::get_if<wire::Joined>(&m)) {
                onJoined(p, *j);
            } else if (std::holds_alternative<wire::PlayerEntered>(m)) {
                if (p.state == FleetPeer::State::waiting) paired(p);
            } else if (std::holds_alternative<wire::PlayerLeft>(m)) {
                // The other player is gone: look for a new game, as a player would.
                if (p.state == FleetPeer::State::paired) ++report.gamesLost;
                p.attemptFrom = microsNow();
                leave(p);
            } else if (std::holds_alternative<wire::Left>(m)) {
                ask(p, false);
            } else if (auto* c = std::get_if<wire::CallRelayed>(&m)) {
                countCall(clock_, callSentAt(c->call), report.calls);
            } else if (auto* s = std::get_if<wire::StreamRelayed>(&m)) {
                countBatch(clock_, streamSentAt(s->entries, s->entryCount), s->entryCount, report);
            }
        }
    }
    void handle(const ENetEvent& e) {
        auto* p = static_cast<FleetPeer*>(e.peer->data);
        // Events of a connection that step has cut off for a move have no peer any more, but a
        // received packet still has to be freed.
        if (!p) {
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            return;
        }
        if (e.type == ENET_EVENT_TYPE_CONNECT) {
            if (run_.steadyThrottle) keepThrottleOpen(e.peer);
            ask(*p, true);
        } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
            read(*p, Bytes(e.packet->data, e.packet->dataLength));
            enet_packet_destroy(e.packet);
        } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
            p->enet = nullptr;
            if (p->state == FleetPeer::State::paired) ++report.gamesLost;
            // Closed while connecting after a redirect. The loss is booked under the second the
            // redirect was followed, not the one it was noticed in: followed at 4.3 s and given up
            // at 6.3 s, it goes to bucket 4.
            if (p->state == FleetPeer::State::connecting && p->moved) {
                const auto second = std::size_t(std::max<int64_t>(0, p->movedAt - clock_.start) / 1000000);
                if (second < report.lostMovesPerSecond.size()) ++report.lostMovesPerSecond[second];
            } else if (p->state == FleetPeer::State::connecting) {
                down_[p->server] = true;  // a player would be told the address does not answer
            }
            ++report.startedOver;
            // Back to the menu: Battle again a moment later, at the next server of the list.
            setState(*p, FleetPeer::State::connecting);
            p->server = nextServer(p->server);
            // The peer has no connection until step starts it over; once sendUntil has passed, it
            // stays out.
            p->startAt = microsNow() + kStartOverMicros;
        }
    }
    void step(FleetPeer& p, int64_t now) {
        // Has to come first: a peer with startAt set has no connection, and the code below uses
        // p.enet.
        if (p.startAt >= 0) {
            if (now < p.startAt || now >= clock_.sendUntil) return;
            p.startAt = -1;
            startOver(p, now);
            return;
        }
        if (p.movePending) {
            p.movePending = false;
            // Detached first, so that handle ignores anything still queued for the old connection.
            // enet_peer_disconnect_now raises no disconnect event, so the move is not taken for a
            // lost connection.
            p.enet->data = nullptr;
            enet_peer_disconnect_now(p.enet, 0);
            setState(p, FleetPeer::State::connecting);
            p.moved = true;
            p.movedAt = now;
            connect(p, p.moveTo);
            return;
        }
        // After a busy answer the peer goes back to a random join, even if it had asked to create
        // a room.
        if (p.retryAt >= 0 && now >= p.retryAt) {
            p.retryAt = -1;
            p.creating = false;
            ask(p, false);
        }
        if (p.state == FleetPeer::State::waiting && now - p.waitingSince > p.patience && now < clock_.sendUntil) {
            ++report.gaveUpWaiting;
            leave(p);  // and, once out, a random join again
            return;
        }
        if (p.state != FleetPeer::State::paired || now >= clock_.sendUntil) return;
        const int64_t interval = 1000000 / run_.sendRate;
        // The phase puts a peer's first send somewhere within one interval, so that peers do not
        // all send together. Later sends keep to that grid: at 100 ms intervals, one due at 1000
        // ms but made at 1250 ms is followed by one at 1300 ms.
        if (p.nextSend < 0) p.nextSend = now + p.sendPhase;
        if (now < p.nextSend) return;
        sendBattleRound(p, out_, int32_t(now), clock_.inWindow(now), run_.streamEvery,
                        [&](uint8_t channel) { send(p, channel); }, report);
        while (p.nextSend <= now) p.nextSend += interval;  // a late send is not made up for
    }

    // Takes the first server after from that is not marked down, trying from itself last. With
    // three servers, from = 0 and server 1 down, the answer is 2; when all are down it is simply
    // the next one.
    std::size_t nextServer(std::size_t from) const {
        for (std::size_t i = 1; i <= down_.size(); ++i)
            if (!down_[(from + i) % down_.size()]) return (from + i) % down_.size();
        return (from + 1) % down_.size();
    }

    const FleetRun& run_;
    FleetClock& clock_;
    std::vector<FleetPeer> peers_;
    // Built from run_, so it must stay declared after it. A mark is not taken back during the run,
    // and each thread finds out for itself.
    std::vector<bool> down_ = std::vector<bool>(run_.servers.size(), false);  // entry addresses that did not answer
    ENetHost* host_ = nullptr;
    std::vector<uint8_t> out_;
};

void merge(FleetReport& into, const FleetReport& from) {
    into.paired += from.paired;
    into.waitingAlone += from.waitingAlone;
    into.pairingMicros.insert(into.pairingMicros.end(), from.pairingMicros.begin(), from.pairingMicros.end());
    for (auto [to, of] : {std::pair{&into.calls, &from.calls}, std::pair{&into.streams, &from.streams}}) {
        to->sent += of->sent;
        to->delivered += of->delivered;
        to->latencyMicros.insert(to->latencyMicros.end(), of->latencyMicros.begin(), of->latencyMicros.end());
    }
    into.entriesSent += from.entriesSent;
    into.entriesDelivered += from.entriesDelivered;
    into.lostMovesPerSecond.resize(std::max(into.lostMovesPerSecond.size(), from.lostMovesPerSecond.size()), 0);
    for (std::size_t i = 0; i < from.lostMovesPerSecond.size(); ++i)
        into.lostMovesPerSecond[i] += from.lostMovesPerSecond[i];
    into.startedOver += from.startedOver;
    into.gaveUpWaiting += from.gaveUpWaiting;
    into.gamesLost += from.gamesLost;
}

double share(uint64_t part, uint64_t whole) {
    return whole ? 100.0 * double(part) / double(whole) : 0;
}
}  // namespace

FleetReport runFleetPeers(const FleetRun& run) {
    if (run.servers.empty()) throw std::runtime_error("a fleet run needs at least one server");
    if (enet_initialize() != 0) throw std::runtime_error("ENet could not be initialised");
    // Without a given count, threadsFor decides from the number of pairs, rounded up: 9 peers make
    // 5.
    const int threads = run.threads > 0 ? run.threads : threadsFor(std::size_t(run.peers + 1) / 2);
    FleetClock clock;
    clock.threads = threads;
    clock.start = microsNow() + 50'000;  // once every thread is up
    // Players press Battle one after another over the first seconds, not all in one instant
    // (when they do, every random join fails and every one of them opens a room).
    const int64_t spread = int64_t(std::min(2.0, run.seconds / 3) * 1e6);
    clock.lastPress = clock.start + spread;
    clock.measureFrom = clock.lastPress + int64_t(run.warmup * 1e6);
    clock.sendUntil = clock.start + int64_t(run.seconds * 1e6);
    clock.drainUntil = clock.sendUntil + kDrainMicros;

    // One generator, drawn from in peer order, so the same seed and settings give the same plan
    // whatever the number of threads.
    std::mt19937 random(run.seed);
    std::uniform_int_distribution<int> units(run.unitsMin, run.unitsMax);
    std::vector<std::vector<FleetPeer>> planned(static_cast<std::size_t>(threads));
    for (int i = 0; i < run.peers; ++i) {
        FleetPeer p;
        p.server = std::size_t(i) % run.servers.size();
        p.startAt = clock.start + spread * i / run.peers;
        p.attemptFrom = p.startAt;
        p.units = units(random);
        p.sendPhase = int64_t(random() % uint64_t(1000000 / run.sendRate));
        p.patience = kPatienceMicros + int64_t(random() % uint64_t(kPatienceSpreadMicros));
        planned[std::size_t(i % threads)].push_back(p);
    }
    std::vector<std::unique_ptr<FleetThread>> fleetThreads;
    for (auto& peers : planned) fleetThreads.push_back(std::make_unique<FleetThread>(run, clock, std::move(peers)));
    std::atomic<bool> failed{false};
    std::vector<std::thread> running;
    for (auto& t : fleetThreads)
        running.emplace_back([&t, &failed, &clock] {
            // An exception leaving a thread function would end the whole process, so it becomes
            // the failed flag, and runFleetPeers throws in its place after the join.
            try {
                t->run();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "sandkeep-rooms-load: a fleet thread stopped: %s\n", e.what());
                failed = true;
                clock.counted.fetch_add(1);  // before its count; the others do not wait for it
            }
        });
    FleetReport report;
    // Watches for the moment every peer is first in a pair; a test waits for this line.
    while (microsNow() < clock.drainUntil && !failed) {
        // A negative value means not seen yet, so only the first such moment is kept. The loop
        // looks about every 2 ms, and a shorter moment can go unnoticed.
        if (report.allPairedMillis < 0 && clock.pairedNow.load() == run.peers) {
            report.allPairedMillis = double(microsNow() - clock.start) / 1000;
            fmt::print("all {} peers paired after {:.0f} ms\n", run.peers, report.allPairedMillis);
            std::fflush(stdout);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The reports are plain data of their threads and may be read only once these have ended. The
    // throw waits as well, since destroying a joinable std::thread terminates the program.
    for (auto& t : running) t.join();
    if (failed) throw std::runtime_error("the fleet run stopped");
    report.peers = run.peers;
    report.threads = threads;
    report.windowSeconds = double(clock.sendUntil - clock.measureFrom) / 1e6;
    for (auto& t : fleetThreads) merge(report, t->report);
    return report;
}

// Allows no loss at all: one missing call or entry fails the run. Requiring calls.sent > 0 keeps a
// run that counted no calls from passing with 0 of 0.
bool fleetHolds(const FleetReport& r) {
    return r.paired == r.peers && r.calls.sent > 0 && r.calls.delivered == r.calls.sent &&
           r.entriesDelivered == r.entriesSent;
}

void printFleetReport(const FleetRun& run, const FleetReport& r) {
    fmt::print("fleet: {} servers, {} peers, {} s ({:.0f} s measured), {} load threads{}\n", run.servers.size(), r.peers,
               run.seconds, r.windowSeconds, r.threads, run.steadyThrottle ? ", steady throttle" : "");
    fmt::print("peers paired at the end: {} of {} ({} alone in a room)\n", r.paired, r.peers, r.waitingAlone);
    if (r.allPairedMillis >= 0)
        fmt::print("every peer was paired {:.0f} ms after the first pressed Battle\n", r.allPairedMillis);
    else
        fmt::print("never were all peers paired at once\n");
    // Takes in every pairing, those after a lost game included, so there can be more pairings than
    // peers.
    fmt::print("pairings: {}, pairing time p50 {:.1f} ms, p99 {:.1f} ms\n", r.pairingMicros.size(),
               percentileMillis(r.pairingMicros, 0.5), percentileMillis(r.pairingMicros, 0.99));
    fmt::print("calls delivered: {} of {} sent ({:.3f}%), p50 {:.2f} ms, p99 {:.2f} ms\n", r.calls.delivered,
               r.calls.sent, share(r.calls.delivered, r.calls.sent), percentileMillis(r.calls.latencyMicros, 0.5),
               percentileMillis(r.calls.latencyMicros, 0.99));
    fmt::print("stream entries delivered: {} of {} sent ({:.3f}%), batches p50 {:.2f} ms, p99 {:.2f} ms\n",
               r.entriesDelivered, r.entriesSent, share(r.entriesDelivered, r.entriesSent),
               percentileMillis(r.streams.latencyMicros, 0.5), percentileMillis(r.streams.latencyMicros, 0.99));
    fmt::print("games lost (the server or the other player went away): {}\n", r.gamesLost);
    fmt::print("peers that started over: {}\n", r.startedOver);
    fmt::print("peers that gave up waiting alone and joined again: {}\n", r.gaveUpWaiting);
    fmt::print("redirects that reached no server, by the second they were given:");
    for (int n : r.lostMovesPerSecond) fmt::print(" {}", n);
    fmt::print("\n");
    fmt::print("rooms held: {} ({})\n", fleetHolds(r) ? r.peers / 2 : 0,
               fleetHolds(r) ? "every peer paired, everything sent in the window delivered" : "NOT held");
    std::fflush(stdout);
}

void printFleetSummary(int workers, const std::vector<std::pair<int, FleetReport>>& runs) {
    fmt::print("\nworkers={} per server: rooms held (every peer paired, everything delivered)\n", workers);
    fmt::print("{:>7} {:>7} {:>13} {:>13} {:>10} {:>10} {:>11} {:>11} {:>6}\n", "peers", "rooms", "pairing p50",
               "pairing p99", "calls", "entries", "calls p99", "batch p99", "held");
    int most = 0;
    for (const auto& [peers, r] : runs) {
        fmt::print("{:>7} {:>7} {:>10.1f} ms {:>10.1f} ms {:>9.3f}% {:>9.3f}% {:>8.2f} ms {:>8.2f} ms {:>6}\n", peers,
                   r.paired / 2, percentileMillis(r.pairingMicros, 0.5), percentileMillis(r.pairingMicros, 0.99),
                   share(r.calls.delivered, r.calls.sent), share(r.entriesDelivered, r.entriesSent),
                   percentileMillis(r.calls.latencyMicros, 0.99), percentileMillis(r.streams.latencyMicros, 0.99),
                   fleetHolds(r) ? "yes" : "no");
        // The largest run that held counts, wherever it stands in the list: 100 peers held and 200
        // not held give 50 rooms.
        if (fleetHolds(r)) most = std::max(most, peers / 2);
    }
    fmt::print("rooms held: {}\n", most);
}
}  // namespace rooms::load
