// sandkeep-rooms: the realtime room server of the online battle.
#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "engine/core/log.hpp"
#include "rooms/fleet/fleet_directory.hpp"
#include "rooms/metrics/metrics_endpoint.hpp"
#include "rooms/metrics/server_metrics.hpp"
#include "rooms/server/enet_server.hpp"

namespace {
// Shared by the signal handler, which sets it, and server.run, which gets it in main. It sits at
// namespace scope because a handler is given nothing but the signal number.
std::atomic<bool> stopRequested{false};
// A handler can interrupt a thread at any instruction, so an atomic built on a lock could wait for
// a lock that the interrupted thread itself holds.
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set from a signal handler");

// Does no more than store the flag, because logging, allocating or locking is not allowed in a
// signal handler. The orderly shutdown follows in main once server.run returns.
void onStopSignal(int) {
    stopRequested.store(true);
}

// The option texts for what lies outside the room server itself, kept as typed. An empty directory
// or metrics text turns that feature off; an empty publicAddress is an error only when a directory
// is set.
struct Outside {
    std::string directory, publicAddress, metrics;
};

// "HOST:PORT" or "HOST" (then `port`).
std::pair<std::string, uint16_t> hostAndPort(const std::string& text, uint16_t port) {
    // Splits at the last colon: "host:7000" gives {"host", 7000}, and "host" gives the fallback
    // port. A port that is no number, as in "host:", makes std::stoi throw, which main catches and
    // turns into exit code 1.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) return {text, port};
    return {text.substr(0, colon), uint16_t(std::stoi(text.substr(colon + 1)))};
}

// Returns null when no directory was asked for, so callers must test the pointer. The server has
// to exist already, since its real port is the fallback for the public address. Server and fleet
// refer to each other from here on, while the caller owns the fleet. Bad settings throw and end
// the program through main's handler.
std::unique_ptr<rooms::fleet::FleetDirectory> joinFleet(const Outside& o, rooms::RoomServer& server) {
    if (o.directory.empty()) return nullptr;
    const auto redis = rooms::fleet::parseRedisUrl(o.directory);
    if (!redis) throw std::runtime_error("--directory must be redis://HOST:PORT, not " + o.directory);
    if (o.publicAddress.empty()) throw std::runtime_error("--directory needs --public-address HOST:PORT");
    const auto [host, port] = hostAndPort(o.publicAddress, server.port());
    // The public port serves this comparison only; the settings below take just the host.
    // Listening on 7000 with a public "host:8000" therefore logs the warning and carries on.
    if (port != server.port())
        engine::logWarn("the public port {} is not the one listened on ({}); players must reach this server's "
                        "ports under the same numbers",
                        port, server.port());
    rooms::fleet::FleetSettings settings;
    settings.redis = *redis;
    settings.publicHost = host;
    auto fleet = std::make_unique<rooms::fleet::FleetDirectory>(settings);
    server.shared().joinFleet(*fleet);
    fleet->start(server.shared());
    return fleet;
}

// The callback keeps a reference to the server and a bare pointer to the fleet, so the endpoint
// must be destroyed before both of them. A null fleet is allowed and is reported as no directory,
// not available, with zero errors.
std::unique_ptr<rooms::metrics::MetricsEndpoint> serveMetrics(const Outside& o, const rooms::RoomServer& server,
                                                              const rooms::fleet::FleetDirectory* fleet) {
    if (o.metrics.empty()) return nullptr;
    // A text without a port passes 0 on, so the line printed below asks the endpoint for its port
    // instead of repeating the option.
    const auto [host, port] = hostAndPort(o.metrics, 0);
    auto endpoint = std::make_unique<rooms::metrics::MetricsEndpoint>(host, port, [&server, fleet] {
        const rooms::metrics::DirectoryState directory{fleet != nullptr, fleet && fleet->available(),
                                                       fleet ? fleet->errors() : 0};
        return rooms::metrics::serverMetricsText(server.counts(), server.rates(), directory);
    });
    std::printf("sandkeep-rooms metrics on http://%s:%u/metrics\n", host.c_str(), unsigned(endpoint->port()));
    return endpoint;
}

// The action is zero-initialised, which leaves SA_RESTART unset: a blocking system call that a
// signal interrupts can return early instead of being resumed.
void installStopHandlers() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
}  // namespace

int main(int argc, char** argv) {
    rooms::ServerConfig config;
    Outside outside;
    std::string logLevel = "info";
    CLI::App app{
        "sandkeep-rooms: room server for Sandkeep's online battle (ENet, many rooms in one process)"};
    app.add_option("--port", config.port, "UDP port to listen on (0: any free port)")->capture_default_str();
    app.add_option("--bind", config.bindAddress, "address to listen on; 0.0.0.0 serves every interface")
        ->capture_default_str();
    app.add_option("--max-rooms", config.maxRooms, "rooms open at once")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--max-peers", config.maxPeers, "peers connected at once")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one. It is
    // set before the option is added so that capture_default_str shows this machine's number in
    // the help.
    config.workers = int(std::max(1u, std::thread::hardware_concurrency()));
    app.add_option("--workers", config.workers,
                   "threads that hold rooms, one ENet host each (default: one per core); with more than one, "
                   "players meet on --port and play on the ports after it")
        ->capture_default_str()
        ->check(CLI::Range(1, rooms::kMaxWorkers));
    // A reference into config, so the options below write straight into the settings the server is
    // built from.
    rooms::PeerLimits& limits = config.peerLimits;
    app.add_option("--greeting-seconds", limits.greetingSeconds,
                   "a peer that has not greeted this long after connecting is dropped")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--max-peers-per-address", limits.peersPerAddress,
                   "connections from one IP address at once (0: no limit)")
        ->capture_default_str();
    // The option counts in KiB while the limit is in bytes, so the value passes through this
    // variable: divided here for the default, multiplied back after parsing. An entry of 256
    // becomes 262144 bytes.
    std::size_t queuedKiB = limits.queuedBytes / 1024;
    app.add_option("--max-queued-kib", queuedKiB,
                   "KiB waiting to be sent to one peer; a peer that stays over is dropped")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--queue-grace-seconds", limits.queueGraceSeconds,
                   "how long a peer may stay over --max-queued-kib")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    app.add_option("--actors-per-room", limits.actorsPerRoom,
                   "players a room takes over its life before it closes to joins")
        ->capture_default_str()
        ->check(CLI::Range(1, rooms::kMaxActor));
    app.add_option("--directory", outside.directory,
                   "redis://HOST:PORT: share the directory of open rooms with the other servers of a fleet");
    app.add_option("--public-address", outside.publicAddress,
                   "HOST[:PORT] where players reach this server (with --directory); its workers' ports must be "
                   "reachable there under the same numbers");
    app.add_option("--metrics", outside.metrics, "HOST:PORT to serve figures on, as Prometheus text at /metrics");
    app.add_option("--log-level", logLevel, "debug, info, warn, error or off")
        ->capture_default_str()
        ->check(CLI::IsMember({"debug", "info", "warn", "error", "off"}));
    app.add_option("--stats-seconds", config.statsIntervalSeconds,
                   "seconds between lines of counts (0: none)")
        ->capture_default_str();
    // Returns from main on --help or a bad argument, so nothing below runs with half-read options.
    CLI11_PARSE(app, argc, argv);
    limits.queuedBytes = queuedKiB * 1024;

    engine::Log::instance().setStderrLevel(engine::Log::parseLevel(logLevel, engine::LogLevel::info));
    // Installed before the server is built, so a signal during start-up is kept in the flag that
    // run is handed.
    installStopHandlers();
    try {
        rooms::RoomServer server(config);
        // The order of these locals matters: metrics is destroyed first, then fleet, then server,
        // so nothing outlives what it points to.
        const auto fleet = joinFleet(outside, server);
        // Always printed first: scripts and tests read the port from this line.
        std::printf("sandkeep-rooms listening on %s:%u\n", config.bindAddress.c_str(),
                    unsigned(server.port()));
        const auto metrics = serveMetrics(outside, server, fleet.get());
        // Standard output is fully buffered when it goes to a pipe; without the flush a script
        // waiting for the port could see nothing while the server runs.
        std::fflush(stdout);
        server.run(stopRequested);
        if (fleet) fleet->stop();
        engine::logInfo("stopped: {} peers were disconnected", server.counts().counters.kicks);
    } catch (const std::exception& e) {
        engine::logError("{}", e.what());
        return 1;
    }
    return 0;
}
