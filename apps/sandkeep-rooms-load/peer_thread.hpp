#pragma once
// One load thread: an ENet host with its share of the synthetic peers, their set-up (greeting,
// rooms, redirects, castles and units) and their traffic.
#include <atomic>
#include <cstdint>
#include <vector>

#include "apps/sandkeep-rooms-load/battle_traffic.hpp"
#include "apps/sandkeep-rooms-load/load_traffic.hpp"
#include "rooms/codec/limits.hpp"
#include "rooms/codec/server_messages.hpp"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace rooms::load {
// What the threads share: the plan, and the clock of the run.
struct RunClock {
    const TrafficConfig& config;
    std::atomic<std::size_t> mastersInRoom{0}, ready{0};
    std::atomic<bool> trafficOn{false}, stop{false};
    std::atomic<int64_t> trafficFrom{INT64_MAX}, measureFrom{INT64_MAX}, measureTo{INT64_MAX};
    int64_t connectFrom = 0;  // the peers connect one after another from then
    bool inWindow(int64_t t) const { return t >= measureFrom && t <= measureTo; }
};

struct SimPeer {
    _ENetPeer* enet = nullptr;
    uint32_t pair = 0;
    bool master = false;
    int units = 0;
    bool welcomed = false, askedToJoin = false, ready = false;
    uint16_t movePort = 0;  // set by a redirect
    uint64_t ticket = 0;
    BattleSender battle;
    int64_t sendPhase = 0;  // spreads the peers' sends over the send interval
    int64_t nextSend = -1;
    int64_t connectAt = 0;  // after the clock's connectFrom
};

class PeerThread {
  public:
    PeerThread(RunClock& clock, std::vector<SimPeer> peers) : clock_(clock), peers_(std::move(peers)) {}

    void run();
    TrafficResult result;

  private:
    void connect(SimPeer& p, uint16_t port);
    void handle(const _ENetEvent& e);
    void greet(SimPeer& p);
    void onServerPacket(SimPeer& p, Bytes packet);
    void onForwardedPacket(Bytes packet);
    void step(SimPeer& p, int64_t now);
    void setUp(SimPeer& p);
    void send(SimPeer& p, uint8_t channel);

    RunClock& clock_;
    std::vector<SimPeer> peers_;
    _ENetHost* host_ = nullptr;
    std::vector<uint8_t> out_;
    std::size_t connected_ = 0;  // peers connected so far, in plan order
};

int64_t microsNow();

// A call sent at `sentAt`, arrived now: delivered, with its delay, when it was sent inside the
// clock's measured window.
template <class Clock>
void countCall(const Clock& clock, int32_t sentAt, Direction& calls) {
    if (!clock.inWindow(sentAt)) return;
    ++calls.delivered;
    calls.latencyMicros.push_back(static_cast<uint32_t>(static_cast<int32_t>(microsNow()) - sentAt));
}
// A stream batch of `entries` entries, its first sent at `sentAt`: the batch and its entries.
template <class Clock, class Tally>
void countBatch(const Clock& clock, int32_t sentAt, std::size_t entries, Tally& tally) {
    if (clock.inWindow(sentAt)) tally.entriesDelivered += entries;
    countCall(clock, sentAt, tally.streams);
}
// One round of a peer's battle traffic: its call, and every `streamEvery`-th round the master
// client's stream batch, each sent by `send(channel)` from `out`; what is sent inside the
// measured window is counted.
template <class Peer, class Send, class Tally>
void sendBattleRound(Peer& p, std::vector<uint8_t>& out, int32_t stamp, bool counted, int streamEvery,
                     Send&& send, Tally& tally) {
    out.clear();
    p.battle.call(out, p.master, stamp);
    send(kReliableChannel);
    if (counted) ++tally.calls.sent;
    if (!p.master || p.battle.tick++ % streamEvery != 0) return;
    out.clear();
    const std::size_t entries = p.battle.stream(out, p.units, stamp);
    send(kStreamChannel);
    if (counted) {
        ++tally.streams.sent;
        tally.entriesSent += entries;
    }
}
// Gives a load host's socket buffers that outlast the moments the system gives its thread no
// core: past the system's cap where this process may (as root), else as large as the cap allows.
// The servers measured keep their own settings.
void widenBuffers(_ENetHost* host);
// Asks ENet, at both ends of the connection, to keep the packet throttle open: it would thin out
// unreliable packets when round trips grow, which on a shared machine they do whenever a thread
// waits for a core.
void keepThrottleOpen(_ENetPeer* peer);
}  // namespace rooms::load
