/*
 * Times the encoding of a call, the decoding of a call and the decoding of a stream batch, all in
 * memory. Each benchmark prepares its buffers first, reads the allocation count just before the
 * loop and reports the difference per iteration, so the setup is not charged to the codec.
 */
#include <benchmark/benchmark.h>

#include "bench/rooms/allocation_counter.hpp"
#include "bench/rooms/bench_messages.hpp"

namespace rooms::bench {
namespace {
void EncodeCall(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    // Room is taken before the count is read, and clear() keeps it, so the buffer adds no
    // allocations while the call fits in 256 bytes.
    bytes.reserve(256);
    const Value args[] = {Vec3{12.5f, 0.25f, -3}, int32_t{2}};
    const uint64_t before = allocations();
    for (auto _ : state) {
        bytes.clear();
        ByteWriter out(bytes);
        wire::encodeCall(out, 100001, Target::master, "ClientSpawn", args);
        benchmark::DoNotOptimize(bytes.data());
    }
    // kAvgIterations divides by the iterations run: 3000 allocations over 1000 rounds show as 3.
    state.counters["allocs/op"] =
        benchmark::Counter(double(allocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(EncodeCall);

void DecodeCall(benchmark::State& state) {
    const auto bytes = battleCall(100001);
    const uint64_t before = allocations();
    for (auto _ : state) {
        ByteReader in(bytes);
        auto m = wire::decodeClientMessage(in);
        // The result is otherwise unused, and the compiler could drop the decoding.
        benchmark::DoNotOptimize(m);
    }
    state.counters["allocs/op"] =
        benchmark::Counter(double(allocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(DecodeCall);

void DecodeStreamBatch(benchmark::State& state) {
    const auto bytes = battleStream(1, int(state.range(0)));
    const uint64_t before = allocations();
    for (auto _ : state) {
        ByteReader in(bytes);
        auto m = wire::decodeClientMessage(in);
        benchmark::DoNotOptimize(m);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["allocs/op"] =
        benchmark::Counter(double(allocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(DecodeStreamBatch)->Arg(20)->Arg(80);
}  // namespace
}  // namespace rooms::bench
