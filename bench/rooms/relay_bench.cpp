// The server's rules on one message, without the network: decode, check, re-encode for the
// receivers. A null transport stands in for ENet.
#include <benchmark/benchmark.h>

#include "bench/rooms/allocation_counter.hpp"
#include "bench/rooms/bench_messages.hpp"
#include "rooms/codec/server_messages.hpp"
#include "rooms/server/server_core.hpp"

namespace rooms::bench {
namespace {
struct NullTransport : Transport {
    uint64_t bytes = 0;
    void send(PeerId, uint8_t, Bytes packet) override { bytes += packet.size(); }
    void sendOn(PeerId, uint8_t, const Incoming& packet) override { bytes += packet.bytes.size(); }
    void disconnect(PeerId, KickReason, DisconnectMode) override {}
};

// The rate limits would stop a loop this fast; they are measured elsewhere (server tests).
ServerConfig unlimited() {
    ServerConfig config;
    config.limits = RateLimits{1e12, 1e12, 1e12, 1e12, 1e12, 1e12};
    return config;
}

// Alice's room with 80 units and Bob's castle.
struct BattleRoom {
    NullTransport net;
    ServerCore core{unlimited(), net};

    BattleRoom() {
        for (PeerId p : {1u, 2u}) {
            core.peerConnected(p, 0);
            send(p, wire::Hello{kProtocolVersion, "sandkeep", "1", p == 1 ? "Alice" : "Bob"});
        }
        send(1, wire::CreateRoom{"", 2, true, true});
        send(2, wire::JoinRandom{});
        for (int u = 0; u < 80; ++u) send(1, wire::Instantiate{makeViewId(1, 2 + u), "knight", {}, {}});
        send(2, wire::Instantiate{makeViewId(2, 1), "castle", {}, {}});
    }
    void send(PeerId p, const wire::ClientMessage& m) {
        std::vector<uint8_t> bytes;
        ByteWriter out(bytes);
        wire::encode(out, m);
        core.packetReceived(p, kReliableChannel, bytes, 0);
    }
};

void RelayCall(benchmark::State& state) {
    BattleRoom room;
    auto call = battleCall(makeViewId(2, 1));
    const uint64_t before = allocations();
    double now = 0;
    for (auto _ : state) room.core.packetReceived(2, kReliableChannel, call, now += 1e-6);
    state.counters["allocs/op"] =
        benchmark::Counter(double(allocations() - before), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(RelayCall);

void RelayStreamBatch(benchmark::State& state) {
    BattleRoom room;
    const auto batch = battleStream(1, int(state.range(0)));
    // The relay turns the packet into the relayed batch in place, as it does with ENet's: each
    // round starts from the batch as the peer sent it.
    std::vector<uint8_t> packet = batch;
    const uint64_t before = allocations();
    double now = 0;
    for (auto _ : state) {
        std::copy(batch.begin(), batch.begin() + wire::kStreamHeaderBytes, packet.begin());
        room.core.packetReceived(1, kStreamChannel, packet, now += 1e-6);
    }
    state.counters["allocs/op"] =
        benchmark::Counter(double(allocations() - before), benchmark::Counter::kAvgIterations);
    state.counters["entries/s"] =
        benchmark::Counter(double(state.iterations()) * double(state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(RelayStreamBatch)->Arg(20)->Arg(80);
}  // namespace
}  // namespace rooms::bench
