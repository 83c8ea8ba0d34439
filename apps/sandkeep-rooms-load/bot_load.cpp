/*
 * Runs a room server and a set of headless game processes against it, then reports results,
 * traffic and server cost. runBotLoad starts the players one by one, polls them and the server
 * until they finish, the time bound passes or the caller sets stop, and hands its samples to
 * printReport. The players report back through files in a temporary folder: their log shows that
 * they reached a room, and JSON lines in their output give the results that summaries collects and
 * tally adds up. That folder has to last until the final report is printed.
 */
#include "apps/sandkeep-rooms-load/bot_load.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "apps/sandkeep-rooms-load/report.hpp"
#include "apps/sandkeep-rooms-load/server_process.hpp"
#include "platform/process/child_process.hpp"

namespace rooms::load {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Peers for all players, plus those on their way from the front desk to a worker.
std::vector<std::string> serverArgv(const BotLoadConfig& c) {
    // One room more than the full pairs need, which also covers an odd player on its own. 10 bots
    // give 6, so --max-rooms 22 and --max-peers 46.
    const int rooms = c.bots / 2 + 1;
    return {c.serverPath,  "--port",          "0",   "--max-rooms", std::to_string(rooms + 16),
            "--max-peers", std::to_string(3 * c.bots + 16), "--max-peers-per-address", "0",
            "--workers",   std::to_string(c.workers),       "--log-level", "warn", "--stats-seconds", "0"};
}

// The index wraps around the list, which must hold at least one style because its size is the
// divisor. botArgv and runBotLoad both ask here, so a win is credited to the style the player was
// started with.
const std::string& styleOf(const BotLoadConfig& c, int i) {
    return c.styles[static_cast<std::size_t>(i) % c.styles.size()];
}

// Name and seed come from the index alone, so player i gets the same ones in each run. The port is
// a parameter because the server starts with --port 0 and is asked for its port afterwards.
std::vector<std::string> botArgv(const BotLoadConfig& c, uint16_t port, int i, const fs::path& profile) {
    std::vector<std::string> argv{c.gamePath, "--headless", "--online", "--autoplay", "--server",
                                  fmt::format("127.0.0.1:{}", port), "--name", fmt::format("Bot {}", i + 1),
                                  "--games", std::to_string(c.games), "--style", styleOf(c, i), "--seed",
                                  std::to_string(i + 1), "--json", "--max-seconds", fmt::format("{:g}", c.battleSeconds),
                                  "--dt", fmt::format("{:g}", c.frameTime), "--profile", profile.string(),
                                  "--log-level", "warn"};
    if (!c.assets.empty()) argv.insert(argv.end(), {"--assets", c.assets});
    return argv;
}

// The player's log says it is in a room (made or joined), within `seconds`.
bool inRoomSoon(const fs::path& log, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        // The log is opened afresh and read from the top on every pass. A file that does not exist
        // yet yields no lines, so the wait also covers the game's own start-up.
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            if (line.find("room service: joined ") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The players' folders go with the run, however it ends.
struct RunFolder {
    fs::path path;
    ~RunFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

struct Bot {
    std::unique_ptr<platform::ChildProcess> process;
    fs::path output;
    std::string style;
    bool stopped = false;  // by this tool, at the end of the run
};

struct Summary {
    std::string style;  // of the player that wrote it
    nlohmann::json figures;
};

// Every summary line the players have written so far.
std::vector<Summary> summaries(const std::vector<Bot>& bots) {
    std::vector<Summary> all;
    for (const Bot& b : bots) {
        std::ifstream in(b.output);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("{")) {
                // Parsed without exceptions: a line still being written when it is read comes back
                // discarded and is skipped. Each call reads the files from the start, so the
                // finished line is picked up the next time.
                nlohmann::json figures = nlohmann::json::parse(line, nullptr, false);
                if (!figures.is_discarded()) all.push_back({b.style, std::move(figures)});
            }
    }
    return all;
}

struct Tally {
    int finished = 0, masterWon = 0, clientWon = 0, unfinished = 0;
    std::map<std::string, int> wonBy, lostBy;  // by the players' styles
    double seconds = 0;
    uint64_t callsSent = 0, callsReceived = 0, entriesSent = 0, entriesReceived = 0;
};

// Both players of a battle write a summary, so battle figures are taken from one side: the
// winner's adds the battle and its length, the loser's just the count for its style. Traffic
// counters belong to one player and are added from every summary.
Tally tally(const std::vector<Summary>& all) {
    Tally t;
    int unfinishedSides = 0;
    for (const auto& [style, s] : all) {
        const std::string result = s.value("result", "");
        if (result == "victory") {  // one per finished battle
            ++t.finished;
            ++(s.value("side", "") == "master" ? t.masterWon : t.clientWon);
            ++t.wonBy[style];
            t.seconds += s.value("battleSeconds", 0.0);
        }
        if (result == "defeat") ++t.lostBy[style];
        unfinishedSides += result == "unfinished";
        const nlohmann::json room = s.value("room", nlohmann::json::object());
        t.callsSent += room.value("callsSent", uint64_t{0});
        t.callsReceived += room.value("callsReceived", uint64_t{0});
        t.entriesSent += room.value("entriesSent", uint64_t{0});
        t.entriesReceived += room.value("entriesReceived", uint64_t{0});
    }
    // An unfinished battle is reported by up to two sides. Rounding up keeps one that a single
    // side reported: 3 sides make 2 battles.
    t.unfinished = (unfinishedSides + 1) / 2;
    return t;
}

int countOf(const std::map<std::string, int>& counts, const std::string& key) {
    const auto at = counts.find(key);
    return at == counts.end() ? 0 : at->second;
}

int running(std::vector<Bot>& bots) {
    return static_cast<int>(std::count_if(bots.begin(), bots.end(), [](Bot& b) { return b.process->running(); }));
}

// Prints the report; the number of players that ended with an error.
int printReport(const BotLoadConfig& c, std::vector<Bot>& bots, const ProcessSample& idle,
                 const ProcessSample& atStart, const ProcessSample& atEnd, double peakRssKiB, double seconds) {
    const Tally t = tally(summaries(bots));
    const int rooms = c.bots / 2;
    int failed = 0, stopped = 0;
    for (Bot& b : bots) {
        // A player stopped by runBotLoad is left out, as its exit code says nothing about its
        // game. One without an exit code is not counted as failed.
        failed += !b.stopped && b.process->exitCode().value_or(0) != 0;
        stopped += b.stopped;
    }
    // CPU seconds per second of wall time: 30 CPU seconds in a 60 s run print as 50% of a core.
    const double cpu = 100.0 * (atEnd.cpuSeconds - atStart.cpuSeconds) / seconds;
    fmt::print("\nbots={} games each={} rooms={} workers={} styles={} ran {:.0f} s\n", c.bots, c.games, rooms,
               c.workers, fmt::join(c.styles, ","), seconds);
    fmt::print("battles finished: {} (won by the master client {}, by the client {}), mean {:.0f} s; "
               "unfinished (time bound, a player left): {}\n",
               t.finished, t.masterWon, t.clientWon, t.finished ? t.seconds / t.finished : 0.0, t.unfinished);
    for (const std::string& style : std::set<std::string>(c.styles.begin(), c.styles.end()))
        fmt::print("  {}: won {}, lost {}\n", style, countOf(t.wonBy, style), countOf(t.lostBy, style));
    fmt::print("players that ended with an error: {} of {}; stopped at the end of the run: {}\n", failed, c.bots,
               stopped);
    // Memory per room is the peak's growth over the idle server. A single bot makes rooms 0, hence
    // the guards against dividing by it.
    fmt::print("server CPU: {:.1f}% of a core, {:.2f}% per room; RSS {:.1f} MiB (peak {:.1f}), {:.1f} KiB per room\n",
               cpu, rooms ? cpu / rooms : 0.0, atEnd.rssKiB / 1024, peakRssKiB / 1024,
               rooms ? (peakRssKiB - idle.rssKiB) / rooms : 0.0);
    fmt::print("calls: {} sent, {} received ({:.3f}%), {:.0f}/s\n", t.callsSent, t.callsReceived,
               percentOf(t.callsReceived, t.callsSent), double(t.callsSent) / seconds);
    fmt::print("stream entries: {} sent, {} received ({:.3f}%), {:.0f}/s\n", t.entriesSent, t.entriesReceived,
               percentOf(t.entriesReceived, t.entriesSent), double(t.entriesSent) / seconds);
    return failed;
}
}  // namespace

int runBotLoad(const BotLoadConfig& c, const std::atomic<bool>& stop) {
    ServerProcess server(serverArgv(c), c.serverCpus);
    // Taken before any player exists, as the baseline for memory per room.
    const ProcessSample idle = server.sample();
    const fs::path folder = fs::temp_directory_path() / fmt::format("sandkeep-bots-{}", server.pid());
    fs::create_directories(folder);
    // Locals are destroyed in reverse order: players first, then the folder, then the server. The
    // early return below depends on this as well.
    const RunFolder removedAtTheEnd{folder};
    std::vector<Bot> bots;  // after the folder: stopped before it goes
    for (int i = 0; i < c.bots && !stop; ++i) {
        const fs::path profile = folder / fmt::format("bot-{}", i + 1);
        fs::create_directories(profile);
        std::string error;
        auto process = platform::ChildProcess::start({botArgv(c, server.port(), i, profile), (profile / "out.txt").string()},
                                                     error);
        if (!process) {
            fmt::print(stderr, "sandkeep-rooms-load: {}\n", error);
            return 1;
        }
        bots.push_back({std::move(process), profile / "out.txt", styleOf(c, i)});
        // One at a time, each in a room before the next comes: players 1 and 2 meet, then 3 and
        // 4, so that the styles taken in turn face each other (a crowd pressing Battle in one
        // instant would also make rooms for all of them before any could be found).
        if (!inRoomSoon(profile / "sandkeep.log", 30))
            fmt::print(stderr, "sandkeep-rooms-load: player {} is not in a room after 30 s\n", i + 1);
        if ((i + 1) % 10 == 0 || i + 1 == c.bots) {
            fmt::print("players in rooms: {}/{}\n", i + 1, c.bots);
            std::fflush(stdout);
        }
    }
    // The measured span begins once the players are started; CPU time the server used while they
    // came in is part of atStart and gets subtracted.
    const auto start = Clock::now();
    const ProcessSample atStart = server.sample();
    double peakRss = atStart.rssKiB;
    // Two minutes of slack per battle on top of its own bound, and one more for the run: 2 games
    // of 600 s give 2 * 720 + 60 = 1500 s.
    const double bound = c.games * (c.battleSeconds + 120) + 60;
    auto nextReport = start + std::chrono::duration<double>(c.reportEvery);
    while (!stop && running(bots) > 0 && std::chrono::duration<double>(Clock::now() - start).count() < bound) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        peakRss = std::max(peakRss, server.sample().rssKiB);
        if (Clock::now() < nextReport) continue;
        // Counted on from the planned time, not from now, so a late line does not shift the ones
        // after it.
        nextReport += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(c.reportEvery));
        const ProcessSample now = server.sample();
        const double ran = std::chrono::duration<double>(Clock::now() - start).count();
        fmt::print("[{:5.0f} s] players playing {}/{}, battles finished {}, server CPU {:.1f}% of a core, RSS {:.1f} MiB\n",
                   ran, running(bots), c.bots, tally(summaries(bots)).finished,
                   100.0 * (now.cpuSeconds - atStart.cpuSeconds) / ran, now.rssKiB / 1024);
        std::fflush(stdout);
    }
    // Sampled before the remaining players are stopped, so their shutdown is not part of the
    // figures.
    const ProcessSample atEnd = server.sample();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (Bot& b : bots)  // those still playing or waiting for a partner (an odd number)
        if (b.process->running()) {
            // Has to be set before printReport runs, which would otherwise count a nonzero exit
            // code caused by this stop as a player's error.
            b.stopped = true;
            b.process->stop(2);
        }
    const int failed = printReport(c, bots, idle, atStart, atEnd, peakRss, seconds);
    server.stop();
    return failed > 0 ? 1 : 0;
}
}  // namespace rooms::load
