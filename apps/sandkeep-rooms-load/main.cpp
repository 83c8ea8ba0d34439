// sandkeep-rooms-load: drives the room server with synthetic battles and measures it.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <filesystem>

#include "apps/sandkeep-rooms-load/forwarder.hpp"
#include "apps/sandkeep-rooms-load/report.hpp"

namespace {
std::atomic<bool> stopRequested{false};
void onStopSignal(int) {
    stopRequested.store(true);
}

std::filesystem::path ownDirectory() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

rooms::load::RunReport measure(const std::string& name, const std::vector<std::string>& serverArgv,
                               const std::string& serverCpus, rooms::load::TrafficConfig config) {
    rooms::load::ServerProcess server(serverArgv, serverCpus);
    rooms::load::RunReport report;
    report.name = name;
    report.idle = server.sample();
    config.port = server.port();
    report.traffic = rooms::load::runTraffic(
        config, [&] { report.atStart = server.sample(); }, [&] { report.atEnd = server.sample(); });
    server.stop();
    return report;
}
}  // namespace

int main(int argc, char** argv) {
    rooms::load::TrafficConfig config;
    bool baseline = false, forwarder = false;
    std::string serverPath = (ownDirectory() / "sandkeep-rooms").string();
    std::string serverCpus, loadCpus;
    uint16_t forwarderPort = 0;
    CLI::App app{"sandkeep-rooms-load: synthetic online battles against the room server"};
    app.add_option("--rooms", config.rooms, "rooms of two peers")
        ->capture_default_str()
        ->check(CLI::Range(1, 2000));
    app.add_option("--seconds", config.seconds, "measured seconds")
        ->capture_default_str()
        ->check(CLI::Range(1.0, 600.0));
    app.add_option("--warmup", config.warmup, "seconds of traffic before measuring")->capture_default_str();
    app.add_option("--units-min", config.unitsMin, "fewest units per side")->capture_default_str();
    app.add_option("--units-max", config.unitsMax, "most units per side")->capture_default_str();
    app.add_option("--threads", config.threads, "load threads (one ENet host each)")->capture_default_str();
    app.add_option("--seed", config.seed, "seed for unit counts")->capture_default_str();
    app.add_flag("--baseline", baseline,
                 "also run the same traffic through a bare ENet forwarder and compare");
    app.add_option("--server", serverPath, "the room server program")->capture_default_str();
    app.add_option("--server-cpus", serverCpus, "pin the server (and forwarder) to these CPUs, e.g. 0,1");
    app.add_option("--load-cpus", loadCpus, "pin the load peers to these CPUs, e.g. 2-7");
    app.add_flag("--forwarder", forwarder, "be the bare forwarder (used by --baseline)")->group("");
    app.add_option("--port", forwarderPort, "forwarder port")->group("");
    CLI11_PARSE(app, argc, argv);

    if (forwarder) {
        std::signal(SIGTERM, onStopSignal);
        std::signal(SIGINT, onStopSignal);
        return rooms::load::runForwarder(forwarderPort, 2 * config.rooms + 16, stopRequested);
    }
    if (!loadCpus.empty() && !rooms::load::pinToCpus(0, loadCpus)) {
        std::fprintf(stderr, "cannot pin the load to %s\n", loadCpus.c_str());
        return 1;
    }
    const std::string rooms = std::to_string(config.rooms);
    std::vector<rooms::load::RunReport> runs;
    try {
        runs.push_back(
            measure("rooms server",
                    {serverPath, "--port", "0", "--max-rooms", rooms, "--max-peers",
                     std::to_string(2 * config.rooms + 16), "--log-level", "warn", "--stats-seconds", "0"},
                    serverCpus, config));
        if (baseline) {
            config.roomProtocol = false;
            runs.push_back(measure("bare forwarder",
                                   {(ownDirectory() / "sandkeep-rooms-load").string(), "--forwarder",
                                    "--port", "0", "--rooms", rooms},
                                   serverCpus, config));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sandkeep-rooms-load: %s\n", e.what());
        return 1;
    }
    rooms::load::printReport(config, runs);
    return 0;
}
