/*
 * Turns two snapshots of a worker's counters into rates, and adds snapshots up into one total.
 */
#include "rooms/server/worker_counts.hpp"

#include <algorithm>

namespace rooms {
CountRates ratesBetween(const CountsSnapshot& before, const CountsSnapshot& after, double seconds) {
    // No elapsed time gives all zeros instead of a division by zero. Otherwise 100 messages before
    // and 160 after, 2 seconds apart, make 30 per second.
    if (seconds <= 0) return {};
    const ServerCounters& a = before.counters;
    const ServerCounters& b = after.counters;
    return {double(b.messagesIn - a.messagesIn) / seconds, double(b.messagesOut - a.messagesOut) / seconds,
            double(b.bytesIn - a.bytesIn) / seconds, double(b.bytesOut - a.bytesOut) / seconds};
}

CountsSnapshot& operator+=(CountsSnapshot& into, const CountsSnapshot& from) {
    ServerCounters& a = into.counters;
    const ServerCounters& b = from.counters;
    a.packetsIn += b.packetsIn;
    a.messagesIn += b.messagesIn;
    a.bytesIn += b.bytesIn;
    a.messagesOut += b.messagesOut;
    a.bytesOut += b.bytesOut;
    a.kicks += b.kicks;
    a.dropped += b.dropped;
    a.redirects += b.redirects;
    a.roomsOpened += b.roomsOpened;
    a.roomsEnded += b.roomsEnded;
    for (std::size_t r = 0; r < kKickReasonCount; ++r) a.kicksBy[r] += b.kicksBy[r];
    into.peers += from.peers;
    into.rooms += from.rooms;
    // The largest queue is a peak, so 3 and 7 combine to 7, not 10.
    into.largestQueue = std::max(into.largestQueue, from.largestQueue);
    return into;
}
}  // namespace rooms
