// sandkeep-rooms-load: drives the room server with synthetic battles and measures it.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>

#include "apps/sandkeep-rooms-load/fleet_peers.hpp"
#include "apps/sandkeep-rooms-load/bot_load.hpp"
#include "apps/sandkeep-rooms-load/forwarder.hpp"
#include "apps/sandkeep-rooms-load/report.hpp"
#include "apps/sandkeep-rooms-load/slow_readers.hpp"
#include "rooms/server/server_config.hpp"

namespace {
// The signal handler does nothing but set this flag; the forwarder threads poll it and then leave
// their loops, so that the hosts are destroyed in the normal way. It is installed for the
// forwarder and the bot run, and in the other modes the signals keep their default effect.
std::atomic<bool> stopRequested{false};
void onStopSignal(int) {
    stopRequested.store(true);
}

// Resolved through the running executable's link in /proc, so the sibling programs are found
// whatever the working directory is.
std::filesystem::path ownDirectory() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// One run against one freshly started server process, either the room server or the bare
// forwarder. The config is a copy because the ports are known only once that process is up. Both
// hooks run on this thread, inside runTraffic, so they can fill the report without a lock.
rooms::load::RunReport measure(const std::string& name, const std::vector<std::string>& serverArgv,
                               const std::string& serverCpus, rooms::load::TrafficConfig config) {
    rooms::load::ServerProcess server(serverArgv, serverCpus);
    rooms::load::RunReport report;
    report.name = name;
    // Taken before a peer connects, as the level to compare the loaded samples with.
    report.idle = server.sample();
    config.port = server.port();
    // The room protocol uses the single port and the forwarder run uses this list, where the order
    // matters: pair k goes to entry k % size for both of its peers.
    config.forwarderPorts = server.ports();
    report.loadThreads = config.threads > 0 ? config.threads : rooms::load::threadsFor(config.rooms);
    report.traffic = rooms::load::runTraffic(
        config,
        [&] {
            report.atStart = server.sample();
            report.loadStart = rooms::load::sampleProcess(0);
        },
        [&] {
            report.atEnd = server.sample();
            report.loadEnd = rooms::load::sampleProcess(0);
        });
    // The load threads have been joined by now, so this shutdown does not show up among the
    // disconnects they count.
    server.stop();
    return report;
}

struct Options {
    std::vector<std::size_t> rooms{10};
    int workers = 1;
    bool baseline = false;
    std::string serverPath = (ownDirectory() / "sandkeep-rooms").string();
    std::string serverCpus;
};

// The room server with settings that fit the load: limits for one address off (every synthetic
// peer comes from 127.0.0.1), rooms for all, and peers for all plus those on their way from the
// front desk to a worker, where they count twice for a moment.
std::vector<std::string> serverArgv(const Options& o, std::size_t rooms) {
    // Two slots per room for its peers and one more for those on the move, plus 16 spare: 1000
    // rooms ask for 3016. The cap is what the workers' hosts can hold together.
    const std::size_t peers = std::min(3 * rooms + 16, std::size_t(o.workers) * rooms::kMaxPeersPerHost);
    return {o.serverPath,     "--port",          "0",   "--max-rooms",   std::to_string(rooms),
            "--max-peers",    std::to_string(peers),                   "--max-peers-per-address",
            "0",              "--workers",       std::to_string(o.workers), "--log-level",
            "warn",           "--stats-seconds", "0"};
}

// Measures one count of rooms, first on the room server and then, with the baseline on, through
// the forwarder with the same seed, unit counts and timing. The two runs follow each other, so
// they do not compete for the CPUs.
rooms::load::HeldStep measureStep(const Options& o, rooms::load::TrafficConfig config, std::size_t rooms) {
    config.rooms = rooms;
    rooms::load::HeldStep step;
    step.rooms = rooms;
    step.server = measure("rooms server", serverArgv(o, rooms), o.serverCpus, config);
    std::vector<rooms::load::RunReport> runs{step.server};
    if (o.baseline) {
        // Peers now count as ready on connecting and decode each other's client messages, as no
        // server answers them. Only this copy of the config changes, so the next count of rooms
        // starts with the room protocol again.
        config.roomProtocol = false;
        const int threads = o.workers;
        // Slots for one forwarder thread: 1000 rooms over 4 threads give 516. Pairs are dealt out
        // in turn, so a thread gets at most one pair more than an even share, which the 16 spare
        // slots cover.
        const std::size_t peers = (2 * rooms) / std::size_t(threads) + 16;
        step.withBaseline = true;
        // The forwarder is this same program, started again with its hidden options.
        step.bare = measure("bare forwarder",
                            {(ownDirectory() / "sandkeep-rooms-load").string(), "--forwarder", "--workers",
                             std::to_string(threads), "--forwarder-peers", std::to_string(peers)},
                            o.serverCpus, config);
        runs.push_back(step.bare);
    }
    rooms::load::printReport(config, runs);
    return step;
}
rooms::load::FleetAddress parseAddress(const std::string& text) {
    // The last colon separates the port, so a host that contains colons itself stays whole. A port
    // that is not a number makes stoi throw, which main reports like the other errors of a fleet
    // run.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) throw std::runtime_error("HOST:PORT expected, not " + text);
    return {text.substr(0, colon), uint16_t(std::stoi(text.substr(colon + 1)))};
}

// The room server of a fleet: sized for every peer of the run, since any server may get all.
std::vector<std::string> fleetServerArgv(const Options& o, const std::string& directory, int peers) {
    // Twice the peers, as one may hold two connections while it moves from the front desk to a
    // worker, plus 16: 200 peers ask for 416 slots. The room limit equals the number of peers,
    // enough even if each of them created its own.
    const std::size_t slots = std::min(std::size_t(2 * peers + 16), std::size_t(o.workers) * rooms::kMaxPeersPerHost);
    return {o.serverPath,   "--port",      "0",       "--workers",          std::to_string(o.workers),
            "--max-rooms",  std::to_string(peers),    "--max-peers",        std::to_string(slots),
            "--max-peers-per-address",     "0",       "--directory",        directory,
            "--public-address",            "127.0.0.1", "--log-level",      "warn",
            "--stats-seconds",             "0"};
}

// Meets on servers that run already, or on servers started here against `directory` (started
// again for each count of peers, as the single-server runs start their server again).
int runFleet(const Options& o, const rooms::load::TrafficConfig& config, const std::vector<int>& peerCounts,
             const std::vector<std::string>& addresses, const std::string& directory, int servers) {
    std::vector<std::pair<int, rooms::load::FleetReport>> held;
    for (const int peers : peerCounts) {
        rooms::load::FleetRun run;
        run.peers = peers;
        // FleetRun counts its seconds from the first press of Battle, so the time before the
        // window is added: 10 measured seconds with a warm-up of 2 give a run of 14.
        run.seconds = config.seconds + config.warmup + 2;  // the presses of Battle, warm-up, window
        run.warmup = config.warmup;
        run.unitsMin = config.unitsMin;
        run.unitsMax = config.unitsMax;
        run.seed = config.seed;
        run.threads = config.threads;
        run.steadyThrottle = config.steadyThrottle;
        for (const std::string& a : addresses) run.servers.push_back(parseAddress(a));
        std::vector<std::unique_ptr<rooms::load::ServerProcess>> started;
        // Without a directory nothing is started here and the given addresses stand alone. With
        // one, at least one server starts even if --servers was left at 0, and it joins the given
        // addresses in the list.
        for (int i = 0; !directory.empty() && i < std::max(1, servers); ++i) {
            started.push_back(
                std::make_unique<rooms::load::ServerProcess>(fleetServerArgv(o, directory, peers), o.serverCpus));
            run.servers.push_back({"127.0.0.1", started.back()->port()});
        }
        const rooms::load::FleetReport report = rooms::load::runFleetPeers(run);
        rooms::load::printFleetReport(run, report);
        // Stopped before the next count, which starts its own servers sized for its own number of
        // peers.
        for (auto& s : started) s->stop();
        held.emplace_back(peers, report);
    }
    if (held.size() > 1) rooms::load::printFleetSummary(o.workers, held);
    return 0;
}
}  // namespace

// Parses the options and runs one mode. The checks go in a fixed order, forwarder, bots, fleet,
// slow readers, then battles, and the first that applies returns, so options of a later mode given
// along with it are ignored.
int main(int argc, char** argv) {
    rooms::load::TrafficConfig config;
    Options o;
    bool forwarder = false;
    std::size_t forwarderPeers = 0;
    std::string loadCpus;
    int slowReaders = 0;
    std::vector<std::string> fleetAddresses;
    std::string directory;
    int servers = 0;
    std::vector<int> fleetPeers{200};
    rooms::load::BotLoadConfig bots;
    CLI::App app{"sandkeep-rooms-load: synthetic online battles against the room server"};
    app.add_option("--rooms", o.rooms, "rooms of two peers; several counts (--rooms 1000,2000) run one after another "
                                       "and end with the rooms held")
        ->delimiter(',')
        ->capture_default_str()
        ->check(CLI::Range(1, 20000));
    app.add_option("--workers", o.workers, "room workers of the server (and threads of the forwarder)")
        ->capture_default_str()
        ->check(CLI::Range(1, 256));
    app.add_option("--seconds", config.seconds, "measured seconds")
        ->capture_default_str()
        ->check(CLI::Range(1.0, 600.0));
    app.add_option("--warmup", config.warmup, "seconds of traffic before measuring")->capture_default_str();
    app.add_option("--units-min", config.unitsMin, "fewest units per side")->capture_default_str();
    app.add_option("--units-max", config.unitsMax, "most units per side")->capture_default_str();
    app.add_option("--threads", config.threads, "load threads, one ENet host each (0: one per core it may use, or per 1,500 peers if more)")
        ->capture_default_str();
    app.add_option("--seed", config.seed, "seed for unit counts")->capture_default_str();
    app.add_flag("--baseline", o.baseline,
                 "also run the same traffic through a bare ENet forwarder (as many threads as workers) and compare");
    app.add_flag("--steady-throttle", config.steadyThrottle,
                 "the peers ask ENet (at both ends) to keep its packet throttle open, so that round trips "
                 "that grow while threads wait for a core do not thin out the streams");
    app.add_option("--server", o.serverPath, "the room server program")->capture_default_str();
    app.add_option("--server-cpus", o.serverCpus, "pin the server (and forwarder) to these CPUs, e.g. 0-7");
    app.add_option("--load-cpus", loadCpus, "pin the load peers to these CPUs, e.g. 8-14");
    app.add_option("--slow-readers", slowReaders,
                   "instead of battles: N readers that fall behind in one room with a sender at its budget, "
                   "for --seconds; prints the server's memory every 5 s")
        ->check(CLI::Range(1, 15));
    app.add_option("--fleet", fleetAddresses,
                   "instead of battles: HOST:PORT,... of running servers of one fleet; --peers meet there as the "
                   "game's menu makes them meet")
        ->delimiter(',');
    app.add_option("--directory", directory,
                   "redis://HOST:PORT: start --servers room servers sharing this directory, then meet there as "
                   "with --fleet");
    app.add_option("--servers", servers, "with --directory: how many servers")->check(CLI::Range(1, 16));
    app.add_option("--peers", fleetPeers,
                   "with --fleet or --directory: peers; several counts (--peers 2000,4000) run one after another "
                   "and end with the rooms held")
        ->delimiter(',')
        ->capture_default_str()
        ->check(CLI::Range(2, 40000));
    app.add_option("--bots", bots.bots,
                   "instead of battles: N computer players, each the game in its own process, against one server; "
                   "reports the battles and their results, the server's CPU and memory per room, and the players' "
                   "calls and stream entries apart")
        ->check(CLI::Range(2, 2000));
    app.add_option("--games", bots.games, "with --bots: battles each player plays")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000));
    app.add_option("--battle-seconds", bots.battleSeconds, "with --bots: each player's bound on one battle")
        ->capture_default_str()
        ->check(CLI::Range(10.0, 3600.0));
    app.add_option("--bot-dt", bots.frameTime, "with --bots: the players' frame time in seconds")
        ->capture_default_str()
        ->check(CLI::Range(0.005, 0.2));
    app.add_option("--style", bots.styles,
                   "with --bots: how the players play, computer, beginner or careful; several (computer,beginner) "
                   "are taken in turn, so that each pair arriving together has one of each")
        ->delimiter(',')
        ->capture_default_str()
        ->check(CLI::IsMember({"computer", "beginner", "careful"}));
    // Set before the option is added, because capture_default_str records the value it finds at
    // that moment for the help text.
    bots.gamePath = (ownDirectory() / "sandkeep").string();
    app.add_option("--game", bots.gamePath, "with --bots: the game program")->capture_default_str();
    app.add_option("--assets", bots.assets, "with --bots: the game's content folder (default: the game's own)");
    // An empty group keeps an option out of the help; measureStep passes these two when it starts
    // the baseline.
    app.add_flag("--forwarder", forwarder, "be the bare forwarder (used by --baseline)")->group("");
    app.add_option("--forwarder-peers", forwarderPeers, "forwarder peers per thread")->group("");
    // On a bad option, and also on --help, the macro prints the message and returns from main.
    CLI11_PARSE(app, argc, argv);

    if (forwarder) {
        std::signal(SIGTERM, onStopSignal);
        std::signal(SIGINT, onStopSignal);
        return rooms::load::runForwarder(o.workers, forwarderPeers, stopRequested);
    }
    // Asks whether the option was given, not what its value is, so a default in the bot config
    // cannot select this mode.
    if (app.count("--bots") > 0) {
        bots.workers = o.workers;
        bots.serverPath = o.serverPath;
        bots.serverCpus = o.serverCpus;
        std::signal(SIGTERM, onStopSignal);  // the players and the server are stopped, the report printed
        std::signal(SIGINT, onStopSignal);
        try {
            return rooms::load::runBotLoad(bots, stopRequested);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "sandkeep-rooms-load: %s\n", e.what());
            return 1;
        }
    }
    // Done before a load thread exists, since threads inherit the affinity of the one that creates
    // them. threadsFor also counts the cores of that affinity: with 8-14 it starts from seven. The
    // forwarder and bot modes have returned already and take no notice of --load-cpus.
    if (!loadCpus.empty() && !rooms::load::pinToCpus(0, loadCpus)) {
        std::fprintf(stderr, "cannot pin the load to %s\n", loadCpus.c_str());
        return 1;
    }
    if (!fleetAddresses.empty() || !directory.empty()) {
        try {
            return runFleet(o, config, fleetPeers, fleetAddresses, directory, servers);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "sandkeep-rooms-load: %s\n", e.what());
            return 1;
        }
    }
    if (slowReaders > 0) {
        try {
            // The values are matched by position, so they must keep the order of the struct's
            // fields. The 5 is the interval in seconds at which memory is printed.
            return rooms::load::runSlowReaderAttack(
                {o.serverPath, o.serverCpus, slowReaders, config.seconds, 5, o.workers});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "sandkeep-rooms-load: %s\n", e.what());
            return 1;
        }
    }
    std::vector<rooms::load::HeldStep> steps;
    try {
        // Each step prints its own report as it finishes. If a later one throws, those reports are
        // already out and only the closing summary is lost.
        for (std::size_t rooms : o.rooms) steps.push_back(measureStep(o, config, rooms));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sandkeep-rooms-load: %s\n", e.what());
        return 1;
    }
    // With a single count there is nothing to compare, and its report has said it all.
    if (steps.size() > 1) rooms::load::printHeldSummary(o.workers, steps);
    return 0;
}
