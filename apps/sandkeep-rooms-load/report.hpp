#pragma once
// One measured run against one server, and the table that compares runs.
#include <string>
#include <vector>

#include "apps/sandkeep-rooms-load/load_traffic.hpp"
#include "apps/sandkeep-rooms-load/server_process.hpp"

namespace rooms::load {
struct RunReport {
    std::string name;
    TrafficResult traffic;
    ProcessSample idle, atStart, atEnd;  // the server before traffic and at the window's edges
};

double deliveredPerSecond(const RunReport& r);
double percentileMillis(std::vector<uint32_t> micros, double p);
void printReport(const TrafficConfig& config, const std::vector<RunReport>& runs);
}  // namespace rooms::load
