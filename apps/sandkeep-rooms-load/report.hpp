#pragma once
// One measured run against one server, the table that compares the room server with the bare
// forwarder at one room count, and the summary of rooms held over several room counts.
#include <cstdint>
#include <string>
#include <vector>

#include "apps/sandkeep-rooms-load/load_traffic.hpp"
#include "apps/sandkeep-rooms-load/server_process.hpp"

namespace rooms::load {
struct RunReport {
    std::string name;
    TrafficResult traffic;
    ProcessSample idle, atStart, atEnd;   // the server before traffic and at the window's edges
    ProcessSample loadStart, loadEnd;     // this tool, at the window's edges
    int loadThreads = 0;
};

// `part` as a percentage of `whole` (0 of nothing).
double percentOf(uint64_t part, uint64_t whole);
double deliveredPerSecond(const RunReport& r);
double percentileMillis(std::vector<uint32_t> micros, double p);
double p99Millis(const RunReport& r);
// Every call and every stream entry sent in the window arrived.
bool everythingDelivered(const TrafficResult& t);
void printReport(const TrafficConfig& config, const std::vector<RunReport>& runs);

// One room count against the room server and, when measured, the forwarder.
struct HeldStep {
    std::size_t rooms = 0;
    RunReport server;
    bool withBaseline = false;
    RunReport bare;
};
// Rooms are held when everything is delivered and the p99 relay latency stays within twice the
// forwarder's at the same count.
bool holds(const HeldStep& step);
void printHeldSummary(int workers, const std::vector<HeldStep>& steps);
}  // namespace rooms::load
