/*
 * Turns one snapshot of counts, the rates and the directory's state into a single text page. It
 * keeps no state and takes no locks, so the caller decides how fresh and consistent the figures
 * are. Most figures go through one helper that writes the description, the type and one sample;
 * refusals have a loop of their own because they share one name across many labels.
 */
#include "rooms/metrics/server_metrics.hpp"

#include <fmt/format.h>

namespace rooms::metrics {
namespace {
// Appends three lines for a figure with a single sample. The prefix is added here, so the name
// "peers" comes out as sandkeep_rooms_peers. Help text goes in unescaped and must stay on one
// line.
void metric(std::string& out, const char* name, const char* type, const char* help, double value) {
    out += fmt::format("# HELP sandkeep_rooms_{0} {1}\n# TYPE sandkeep_rooms_{0} {2}\nsandkeep_rooms_{0} {3}\n", name,
                       help, type, value);
}
}  // namespace

std::string serverMetricsText(const CountsSnapshot& counts, const CountRates& rates, const DirectoryState& directory) {
    const ServerCounters& c = counts.counters;
    std::string out;
    metric(out, "rooms", "gauge", "Rooms open on this server.", double(counts.rooms));
    metric(out, "peers", "gauge", "Peers connected to this server.", double(counts.peers));
    metric(out, "rooms_opened_total", "counter", "Rooms opened since the server started.", double(c.roomsOpened));
    metric(out, "rooms_ended_total", "counter", "Rooms ended since the server started.", double(c.roomsEnded));
    metric(out, "messages_in_total", "counter", "Messages received from peers.", double(c.messagesIn));
    metric(out, "messages_out_total", "counter", "Messages sent to peers.", double(c.messagesOut));
    metric(out, "bytes_in_total", "counter", "Bytes of packets received from peers.", double(c.bytesIn));
    metric(out, "bytes_out_total", "counter", "Bytes of packets sent to peers.", double(c.bytesOut));
    metric(out, "messages_in_per_second", "gauge", "Messages received per second, over the last seconds.",
           rates.messagesIn);
    metric(out, "messages_out_per_second", "gauge", "Messages sent per second, over the last seconds.",
           rates.messagesOut);
    metric(out, "bytes_in_per_second", "gauge", "Bytes received per second, over the last seconds.", rates.bytesIn);
    metric(out, "bytes_out_per_second", "gauge", "Bytes sent per second, over the last seconds.", rates.bytesOut);
    metric(out, "largest_queue_bytes", "gauge", "The most data waiting for one peer.", double(counts.largestQueue));
    metric(out, "redirects_total", "counter", "Players sent on to another worker or server.", double(c.redirects));
    metric(out, "dropped_total", "counter", "Stale or racing messages dropped without blame.", double(c.dropped));
    // The format allows one HELP and one TYPE line per name, so they are written once, before the
    // samples for each reason.
    out += "# HELP sandkeep_rooms_kicks_total Peers refused, by reason.\n# TYPE sandkeep_rooms_kicks_total counter\n";
    // Starts at 1, leaving out reason 0. Reasons with no refusals are still written, as 0, so
    // their series exist from the start. The doubled braces print as single ones.
    for (uint8_t r = 1; r < kKickReasonCount; ++r)
        out += fmt::format("sandkeep_rooms_kicks_total{{reason=\"{}\"}} {}\n", kickReasonText(static_cast<KickReason>(r)),
                           c.kicksBy[r]);
    // In a fleet whose directory does not answer this is 0; outside a fleet it is 1 whatever
    // available says, so a lone server raises no alarm.
    metric(out, "directory_up", "gauge", "1 when the fleet's directory answers (1 too when the server runs alone).",
           !directory.inFleet || directory.available ? 1 : 0);
    metric(out, "directory_errors_total", "counter", "Requests to the fleet's directory that failed.",
           double(directory.errors));
    return out;
}
}  // namespace rooms::metrics
