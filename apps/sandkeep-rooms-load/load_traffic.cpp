#include "apps/sandkeep-rooms-load/load_traffic.hpp"

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <random>
#include <stdexcept>
#include <thread>

#include "rooms/codec/client_messages.hpp"
#include "rooms/codec/limits.hpp"
#include "rooms/codec/server_messages.hpp"
#include "rooms/codec/stream_batch.hpp"
#include "rooms/codec/view_ids.hpp"

namespace rooms::load {
namespace {
using Clock = std::chrono::steady_clock;
const Clock::time_point kEpoch = Clock::now();

int64_t micros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - kEpoch).count();
}

const int32_t kMasterCastle = makeViewId(1, 1);
const int32_t kClientCastle = makeViewId(2, 1);

struct Shared {
    const TrafficConfig& config;
    std::atomic<std::size_t> mastersInRoom{0}, ready{0};
    std::atomic<bool> trafficOn{false}, stop{false};
    std::atomic<int64_t> trafficFrom{INT64_MAX}, measureFrom{INT64_MAX}, measureTo{INT64_MAX};
};

struct SimPeer {
    ENetPeer* enet = nullptr;
    uint32_t pair = 0;
    bool master = false;
    int units = 0;
    bool welcomed = false, askedToJoin = false, ready = false;
    uint32_t roomId = 0;
    uint32_t sequence = 0;
    int tick = 0;
    int64_t sendPhase = 0;  // spreads the peers' sends over the send interval
    int64_t nextSend = -1;
};

class Worker {
  public:
    Worker(Shared& shared, std::vector<SimPeer> peers) : shared_(shared), peers_(std::move(peers)) {}

    void run();
    TrafficResult result;

  private:
    void handle(const ENetEvent& e);
    void onServerPacket(SimPeer& p, Bytes packet);
    void onForwardedPacket(Bytes packet);
    void measure(int32_t sentAt, Direction& d);
    void step(SimPeer& p, int64_t now);
    void sendTick(SimPeer& p, int64_t now);
    void setUp(SimPeer& p);
    void send(SimPeer& p, uint8_t channel);
    bool inWindow(int64_t t) const { return t >= shared_.measureFrom && t <= shared_.measureTo; }

    Shared& shared_;
    std::vector<SimPeer> peers_;
    ENetHost* host_ = nullptr;
    std::vector<uint8_t> out_;
    std::vector<Value> args_ = {Vec3{1, 0, 2}, int32_t{0}};
};

void Worker::run() {
    const TrafficConfig& c = shared_.config;
    host_ = enet_host_create(nullptr, peers_.size(), kChannelCount, 0, 0);
    if (!host_) throw std::runtime_error("cannot create a load host");
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = c.port;
    for (std::size_t i = 0; i < peers_.size(); ++i) {
        SimPeer& p = peers_[i];
        p.enet = enet_host_connect(host_, &address, kChannelCount, p.pair);
        p.enet->data = &p;
    }
    result.wantedPeers = peers_.size();
    ENetEvent event;
    while (!shared_.stop.load(std::memory_order_relaxed)) {
        int r = enet_host_service(host_, &event, 1);
        while (r > 0) {
            handle(event);
            r = enet_host_check_events(host_, &event);
        }
        const int64_t now = micros();
        for (SimPeer& p : peers_) step(p, now);
        enet_host_flush(host_);
    }
    for (const SimPeer& p : peers_) result.readyPeers += p.ready ? 1 : 0;
    enet_host_destroy(host_);
}

void Worker::send(SimPeer& p, uint8_t channel) {
    const uint32_t flags =
        channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    ENetPacket* packet = enet_packet_create(out_.data(), out_.size(), flags);
    if (enet_peer_send(p.enet, channel, packet) != 0) enet_packet_destroy(packet);
}

void Worker::handle(const ENetEvent& e) {
    auto* p = static_cast<SimPeer*>(e.peer->data);
    switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (!shared_.config.roomProtocol) {
                p->ready = true;
                ++shared_.ready;
                break;
            }
            out_.clear();
            {
                ByteWriter out(out_);
                wire::encode(
                    out, wire::ClientMessage{wire::Hello{kProtocolVersion, "sandkeep-load", "1", "load"}});
                if (p->master) wire::encode(out, wire::ClientMessage{wire::CreateRoom{"", 2, true, true}});
            }
            send(*p, kReliableChannel);
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            const Bytes packet(e.packet->data, e.packet->dataLength);
            if (shared_.config.roomProtocol)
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

void Worker::measure(int32_t sentAt, Direction& d) {
    if (!inWindow(sentAt)) return;
    ++d.delivered;
    d.latencyMicros.push_back(static_cast<uint32_t>(static_cast<int32_t>(micros()) - sentAt));
}

int32_t callSentAt(const wire::Call& call) {
    ValueCursor args(call.args);
    args.readVec3();
    return args.readInt();
}

int32_t streamSentAt(Bytes entries, std::size_t count) {
    StreamEntryCursor cursor(entries, count);
    StreamEntry castle;
    if (!cursor.next(castle)) return -1;
    ValueCursor values(castle.values);
    values.readFloat();
    values.readFloat();
    return values.readInt();
}

void Worker::onServerPacket(SimPeer& p, Bytes packet) {
    ByteReader in(packet);
    while (in.ok() && !in.atEnd()) {
        const wire::ServerMessage m = wire::decodeServerMessage(in);
        if (!in.ok()) break;
        if (std::holds_alternative<wire::Welcome>(m)) {
            p.welcomed = true;
        } else if (auto* j = std::get_if<wire::Joined>(&m)) {
            p.roomId = j->roomId;
            setUp(p);
        } else if (auto* c = std::get_if<wire::CallRelayed>(&m)) {
            measure(callSentAt(c->call), result.calls);
        } else if (auto* s = std::get_if<wire::StreamRelayed>(&m)) {
            const int32_t sentAt = streamSentAt(s->entries, s->entryCount);
            if (inWindow(sentAt)) result.streamEntries += s->entryCount;
            measure(sentAt, result.streams);
        }
    }
}

void Worker::onForwardedPacket(Bytes packet) {
    ByteReader in(packet);
    while (in.ok() && !in.atEnd()) {
        const wire::ClientMessage m = wire::decodeClientMessage(in);
        if (!in.ok()) break;
        if (auto* c = std::get_if<wire::Call>(&m)) {
            measure(callSentAt(*c), result.calls);
        } else if (auto* s = std::get_if<wire::StreamBatch>(&m)) {
            const int32_t sentAt = streamSentAt(s->entries, s->entryCount);
            if (inWindow(sentAt)) result.streamEntries += s->entryCount;
            measure(sentAt, result.streams);
        }
    }
}

// The master instantiates its castle and both sides' units, the client its castle.
void Worker::setUp(SimPeer& p) {
    out_.clear();
    ByteWriter out(out_);
    if (p.master) {
        wire::encode(
            out, wire::ClientMessage{wire::Instantiate{kMasterCastle, "castle", {8, 0, 0}, {0, 1, 0, 0}}});
        for (int u = 0; u < 2 * p.units; ++u)
            wire::encode(out, wire::ClientMessage{
                                  wire::Instantiate{makeViewId(1, 2 + u), "knight", {float(u), 0, 0}, {}}});
    } else {
        wire::encode(out, wire::ClientMessage{wire::Instantiate{kClientCastle, "castle", {-8, 0, 0}, {}}});
    }
    send(p, kReliableChannel);
    p.ready = true;
    ++shared_.ready;
    if (p.master) ++shared_.mastersInRoom;
}

void Worker::step(SimPeer& p, int64_t now) {
    if (shared_.config.roomProtocol && !p.master && p.welcomed && !p.askedToJoin &&
        shared_.mastersInRoom.load() == shared_.config.rooms) {
        p.askedToJoin = true;
        out_.clear();
        ByteWriter out(out_);
        wire::encode(out, wire::ClientMessage{wire::JoinRandom{}});
        send(p, kReliableChannel);
    }
    if (!p.ready || !shared_.trafficOn.load(std::memory_order_relaxed)) return;
    if (p.nextSend < 0) p.nextSend = shared_.trafficFrom + p.sendPhase;
    if (now < p.nextSend) return;
    sendTick(p, now);
    // A late tick is not made up for: the peers keep their phases and the load stays even.
    const int64_t interval = 1000000 / shared_.config.sendRate;
    while (p.nextSend <= now) p.nextSend += interval;
}

void Worker::sendTick(SimPeer& p, int64_t now) {
    const int32_t stamp = static_cast<int32_t>(now);
    const bool counted = inWindow(now);
    args_[1] = stamp;
    out_.clear();
    ByteWriter out(out_);
    if (p.master)
        wire::encodeCall(out, kMasterCastle, Target::others, "SetLocalState", args_);
    else
        wire::encodeCall(out, kClientCastle, Target::master, "ClientSpawn", args_);
    send(p, kReliableChannel);
    if (counted) ++result.calls.sent;

    if (!p.master || p.tick++ % shared_.config.streamEvery != 0) return;
    out_.clear();
    const std::size_t countAt = wire::beginStreamBatch(out, p.roomId, ++p.sequence);
    StreamEntryWriter entries(out_);
    entries.beginEntry(kMasterCastle);
    writeFloat(out, 1000.f);
    writeFloat(out, 1000.f);
    writeInt(out, stamp);
    for (int i = 0; i < 3; ++i) entries.valueWritten();
    entries.endEntry();
    for (int u = 0; u < 2 * p.units; ++u) {
        entries.beginEntry(makeViewId(1, 2 + u));
        writeFloat(out, 100.f);
        writeVec3(out, {float(u), 0, float(p.tick % 50)});
        writeQuat(out, {0, 0.7071f, 0, 0.7071f});
        writeBool(out, (u + p.tick) % 3 == 0);
        int values = 4;
        if (u % 4 == 0) {  // archers also stream their arrow force
            writeVec3(out, {0, 3, 9});
            ++values;
        }
        for (int v = 0; v < values; ++v) entries.valueWritten();
        entries.endEntry();
    }
    wire::setEntryCount(out_, countAt, entries.entries());
    send(p, kStreamChannel);
    if (counted) ++result.streams.sent;
}

void merge(TrafficResult& into, const TrafficResult& from) {
    into.calls.sent += from.calls.sent;
    into.calls.delivered += from.calls.delivered;
    into.streams.sent += from.streams.sent;
    into.streams.delivered += from.streams.delivered;
    into.streamEntries += from.streamEntries;
    for (auto [to, of] : {std::pair{&into.calls, &from.calls}, std::pair{&into.streams, &from.streams}})
        to->latencyMicros.insert(to->latencyMicros.end(), of->latencyMicros.begin(), of->latencyMicros.end());
    into.readyPeers += from.readyPeers;
    into.wantedPeers += from.wantedPeers;
    into.disconnects += from.disconnects;
}

void sleepUntil(int64_t t) {
    const int64_t now = micros();
    if (t > now) std::this_thread::sleep_for(std::chrono::microseconds(t - now));
}
}  // namespace

TrafficResult runTrafficWithHooks(const TrafficConfig& config, void (*onStart)(void*), void (*onEnd)(void*),
                                  void* context) {
    if (enet_initialize() != 0) throw std::runtime_error("ENet could not be initialised");
    Shared shared{config};
    std::mt19937 random(config.seed);
    std::uniform_int_distribution<int> units(config.unitsMin, config.unitsMax);
    const int threads = std::max(1, config.threads);
    std::vector<std::vector<SimPeer>> perThread(threads);
    const int64_t sendInterval = 1000000 / config.sendRate;
    for (std::size_t room = 0; room < config.rooms; ++room) {
        const int u = units(random);
        for (bool master : {true, false}) {
            SimPeer p;
            p.pair = static_cast<uint32_t>(room);
            p.master = master;
            p.units = u;
            p.sendPhase = int64_t(random() % sendInterval);
            perThread[(room * 2 + (master ? 0 : 1)) % threads].push_back(p);
        }
    }
    std::vector<std::unique_ptr<Worker>> workers;
    for (auto& peers : perThread) workers.push_back(std::make_unique<Worker>(shared, std::move(peers)));
    std::vector<std::thread> running;
    for (auto& w : workers) running.emplace_back([&w] { w->run(); });

    const int64_t setupDeadline = micros() + 60'000'000;
    while (shared.ready.load() < 2 * config.rooms && micros() < setupDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int64_t start = micros();
    shared.trafficFrom = start;
    shared.measureFrom = start + int64_t(config.warmup * 1e6);
    shared.measureTo = shared.measureFrom + int64_t(config.seconds * 1e6);
    shared.trafficOn = true;
    sleepUntil(shared.measureFrom);
    onStart(context);
    sleepUntil(shared.measureTo);
    onEnd(context);
    sleepUntil(shared.measureTo + 1'000'000);  // let the last messages arrive
    shared.stop = true;
    for (auto& t : running) t.join();

    TrafficResult total;
    for (auto& w : workers) merge(total, w->result);
    total.measuredSeconds = config.seconds;
    return total;
}
}  // namespace rooms::load
