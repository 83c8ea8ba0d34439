#pragma once
// The baseline: a bare ENet forwarder with no rooms and no checks. Peers that connect with the
// same connect data form a pair; every packet goes unchanged to the other of the pair.
#include <atomic>
#include <cstdint>

namespace rooms::load {
// Listens on 127.0.0.1:`port` (0: any), prints the port, forwards until `stop` is set.
int runForwarder(uint16_t port, std::size_t maxPeers, const std::atomic<bool>& stop);
}  // namespace rooms::load
