#pragma once
// The baseline: a bare ENet forwarder with no rooms and no checks. Peers that connect with the
// same connect data form a pair; every packet goes unchanged to the other of the pair. With
// several threads, each has its own host and port, and both peers of a pair use the same one.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace rooms::load {
// Listens on 127.0.0.1 (any free ports), prints "forwarder listening on 127.0.0.1:P1,P2,...",
// forwards until `stop` is set.
int runForwarder(int threads, std::size_t peersPerThread, const std::atomic<bool>& stop);
}  // namespace rooms::load
