#include "rooms/server/worker_counts.hpp"

#include <algorithm>

namespace rooms {
namespace {
constexpr auto kRelaxed = std::memory_order_relaxed;
}

void WorkerCounts::publish(const CountsSnapshot& now) {
    const ServerCounters& c = now.counters;
    packetsIn_.store(c.packetsIn, kRelaxed);
    messagesIn_.store(c.messagesIn, kRelaxed);
    bytesIn_.store(c.bytesIn, kRelaxed);
    messagesOut_.store(c.messagesOut, kRelaxed);
    kicks_.store(c.kicks, kRelaxed);
    dropped_.store(c.dropped, kRelaxed);
    redirects_.store(c.redirects, kRelaxed);
    peers_.store(now.peers, kRelaxed);
    rooms_.store(now.rooms, kRelaxed);
    largestQueue_.store(now.largestQueue, kRelaxed);
}

CountsSnapshot WorkerCounts::read() const {
    CountsSnapshot s;
    ServerCounters& c = s.counters;
    c.packetsIn = packetsIn_.load(kRelaxed);
    c.messagesIn = messagesIn_.load(kRelaxed);
    c.bytesIn = bytesIn_.load(kRelaxed);
    c.messagesOut = messagesOut_.load(kRelaxed);
    c.kicks = kicks_.load(kRelaxed);
    c.dropped = dropped_.load(kRelaxed);
    c.redirects = redirects_.load(kRelaxed);
    s.peers = peers_.load(kRelaxed);
    s.rooms = rooms_.load(kRelaxed);
    s.largestQueue = largestQueue_.load(kRelaxed);
    return s;
}

CountsSnapshot& operator+=(CountsSnapshot& into, const CountsSnapshot& from) {
    ServerCounters& a = into.counters;
    const ServerCounters& b = from.counters;
    a.packetsIn += b.packetsIn;
    a.messagesIn += b.messagesIn;
    a.bytesIn += b.bytesIn;
    a.messagesOut += b.messagesOut;
    a.kicks += b.kicks;
    a.dropped += b.dropped;
    a.redirects += b.redirects;
    into.peers += from.peers;
    into.rooms += from.rooms;
    into.largestQueue = std::max(into.largestQueue, from.largestQueue);
    return into;
}
}  // namespace rooms
