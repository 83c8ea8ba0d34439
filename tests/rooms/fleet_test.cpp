// Room servers share one directory in a Redis that the test starts on a loopback port it picks;
// peers of the load tool meet on them as the game's menu makes players meet. Three servers and
// 200 peers: every peer is paired, in rooms on every server; one server is killed: its rooms
// end, the other two go on, and once its heartbeat has expired nobody is sent to it. Two servers
// and Redis stopped and started again: the rooms go on, matchmaking is busy meanwhile, and the
// servers come back into the directory and match players again.
#include <arpa/inet.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/rooms/child_process.hpp"
#include "tests/rooms/peer_steps.hpp"
#include "tests/rooms/server_process.hpp"

namespace rooms::testing {
namespace {
uint16_t freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    close(s);
    return ntohs(a.sin_port);
}

// Something accepts TCP connections on the loopback port within five seconds.
bool answersOn(uint16_t port) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool up = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(s);
        if (up) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// GET http://127.0.0.1:port/metrics, the body.
std::string scrape(const std::string& port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(std::stoi(port)));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string text;
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        const std::string ask = "GET /metrics HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (write(s, ask.data(), ask.size()) > 0)
            for (char buffer[4096]; const ssize_t n = read(s, buffer, sizeof buffer);) {
                if (n <= 0) break;
                text.append(buffer, std::size_t(n));
            }
    }
    close(s);
    return text;
}

double gauge(const std::string& metrics, const std::string& name) {
    std::stringstream in(metrics);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(name + " ")) return std::stod(line.substr(name.size() + 1));
    return -1;
}

// One inline command to the Redis on `port`; its reply as sent, or empty.
std::string askRedis(uint16_t port, const std::string& command) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        const std::string line = command + "\r\n";
        if (write(s, line.data(), line.size()) > 0) {
            char buffer[4096];
            const ssize_t n = read(s, buffer, sizeof buffer);
            if (n > 0) reply.assign(buffer, std::size_t(n));
        }
    }
    close(s);
    return reply;
}

// The ids of the servers in the fleet's directory, from a reply to SMEMBERS.
std::vector<std::string> idsIn(const std::string& reply) {
    std::vector<std::string> ids;
    std::stringstream in(reply);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '*' && line[0] != '$') ids.push_back(line.substr(0, line.find('\r')));
    return ids;
}

// Milliseconds until the heartbeat of server `id` expires; negative once it has; none when
// Redis did not answer.
std::optional<long> heartbeatLeft(uint16_t redisPort, const std::string& id) {
    const std::string reply = askRedis(redisPort, "PTTL sandkeep:server:" + id);
    if (!reply.starts_with(":")) return std::nullopt;
    return std::stol(reply.substr(1));
}

// When a heartbeat of a killed server has expired (found by looking), and when every other
// server has sent one heartbeat since, and two: a server reads the others' heartbeats in the
// round that sends its own, so once it has sent two, it no longer counts the dead one in.
struct LeftOut {
    std::chrono::steady_clock::time_point oneBeatEach, twoBeatsEach;
};
std::optional<LeftOut> untilTheOthersLeftOut(uint16_t redisPort, const std::vector<std::string>& ids,
                                             double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::optional<std::string> dead;
    std::map<std::string, long> left;  // of each live server, at the last look
    std::map<std::string, int> beats;  // of each live server, since the dead one's expired
    LeftOut at;
    bool oneEach = false;
    while (std::chrono::steady_clock::now() < until) {
        for (const std::string& id : ids) {
            const std::optional<long> ms = heartbeatLeft(redisPort, id);
            if (!ms) continue;
            if (!dead && *ms < 0) dead = id;
            if (!dead || id == *dead) continue;
            if (left.contains(id) && *ms > left[id]) ++beats[id];
            left[id] = *ms;
        }
        const auto fewest = [&] {
            int n = beats.size() + 1 == ids.size() ? 1 << 30 : 0;
            for (const auto& [id, count] : beats) n = std::min(n, count);
            return n;
        }();
        if (!oneEach && dead && fewest >= 1) {
            oneEach = true;
            at.oneBeatEach = std::chrono::steady_clock::now();
        }
        if (dead && fewest >= 2) {
            at.twoBeatsEach = std::chrono::steady_clock::now();
            return at;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

std::unique_ptr<ChildProcess> startRedis(uint16_t port) {
    return std::make_unique<ChildProcess>(std::vector<std::string>{
        "/usr/bin/redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1", "--save", "", "--appendonly",
        "no"});
}

// A room server of the fleet (two workers) with its figures on a port of its own.
struct FleetServer {
    std::unique_ptr<ServerProcess> server;
    std::string metricsPort;
    double figure(const std::string& name) const { return gauge(scrape(metricsPort), name); }
};

FleetServer startFleetServer(const std::string& directory) {
    FleetServer s;
    s.server = std::make_unique<ServerProcess>(
        ROOMS_SERVER, std::vector<std::string>{"--workers", "2", "--max-peers-per-address", "0", "--directory",
                                               directory, "--public-address", "127.0.0.1", "--metrics",
                                               "127.0.0.1:0"});
    const auto line = s.server->process().waitFor("sandkeep-rooms metrics on http://127.0.0.1:");
    if (!line) throw std::runtime_error("no metrics line");
    s.metricsPort = line->substr(line->rfind(':') + 1, line->rfind('/') - line->rfind(':') - 1);
    return s;
}

// Waits up to `seconds` for every server's figure `name` to read `value`.
bool allRead(const std::vector<FleetServer>& servers, const std::string& name, double value, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        bool all = true;
        for (const FleetServer& s : servers) all = all && s.figure(name) == value;
        if (all) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The number after `prefix` in the load tool's line that starts with it, or -1.
int countIn(ChildProcess& load, const std::string& prefix, double seconds = 2) {
    const auto line = load.waitFor(prefix, seconds);
    return line ? std::stoi(line->substr(prefix.size())) : -1;
}

std::string linesOf(ChildProcess& p) {
    return fmt::format("{}", fmt::join(p.lines(), "\n"));
}

// A Redis on a free loopback port and room servers sharing it.
struct Fleet {
    uint16_t redisPort = freePort();
    std::unique_ptr<ChildProcess> redis;
    std::vector<FleetServer> servers;
    std::string addresses;  // of the servers: HOST:PORT,...
    void start(int count) {
        redis = startRedis(redisPort);
        ASSERT_TRUE(answersOn(redisPort)) << "redis-server did not start";
        const std::string directory = fmt::format("redis://127.0.0.1:{}", redisPort);
        for (int i = 0; i < count; ++i) {
            ASSERT_NO_THROW(servers.push_back(startFleetServer(directory)));
            addresses += (i ? "," : "") + servers.back().server->address();
        }
    }
    void stopRedis() {
        kill(redis->pid(), SIGTERM);
        redis->wait();
    }
};

TEST(RoomFleet, PeersPairAcrossThreeServersAndAKilledServerIsLeftBehind) {
    Fleet fleet;
    ASSERT_NO_FATAL_FAILURE(fleet.start(3));
    std::vector<FleetServer>& servers = fleet.servers;
    // Players press Battle over 2 s, play until 12 s and stop sending; the tool ends at 13 s.
    const auto loadStarted = std::chrono::steady_clock::now();
    ChildProcess load({ROOMS_LOAD, "--fleet", fleet.addresses, "--peers", "200", "--seconds", "9", "--warmup", "1"});
    ASSERT_TRUE(load.waitFor("all 200 peers paired after", 15)) << linesOf(load);
    // The servers' figures are a tenth of a second behind (on a busy machine, longer).
    double rooms[3], peers[3];
    for (int attempt = 0; attempt < 200; ++attempt) {
        for (int i = 0; i < 3; ++i) {
            rooms[i] = servers[std::size_t(i)].figure("sandkeep_rooms_rooms");
            peers[i] = servers[std::size_t(i)].figure("sandkeep_rooms_peers");
        }
        if (rooms[0] + rooms[1] + rooms[2] == 100 && peers[2] == 2 * rooms[2]) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (int i = 0; i < 3; ++i) EXPECT_GT(rooms[i], 0) << "rooms on server " << i;
    EXPECT_EQ(rooms[0] + rooms[1] + rooms[2], 100) << "two players in every room";
    EXPECT_EQ(peers[2], 2 * rooms[2]) << "every player of the server to be killed is in one of its rooms";
    const std::vector<std::string> ids = idsIn(askRedis(fleet.redisPort, "SMEMBERS sandkeep:servers"));
    ASSERT_EQ(ids.size(), 3u);
    kill(servers[2].server->process().pid(), SIGKILL);

    // Once the dead server's heartbeat has expired (3 s) and the others have read it (at their
    // next heartbeat, within a second), nobody is sent to it: not a new room from either live
    // server, where it would look the least busy.
    const auto leftOut = untilTheOthersLeftOut(fleet.redisPort, ids, 20);
    ASSERT_TRUE(leftOut) << "the dead server's heartbeat expired and both others have beaten twice since";
    const double leftOutAt = std::chrono::duration<double>(leftOut->oneBeatEach - loadStarted).count();
    auto ana = startPeer(servers[0].server->port()), ben = startPeer(servers[1].server->port());
    for (auto [peer, name] : {std::pair{ana.get(), "Ana"}, std::pair{ben.get(), "Ben"}}) {
        peer->send(fmt::format("connect {}", name));
        expectLine(*peer, "connected");
        peer->send("create");
        expectLine(*peer, "joined actor=1 master=1 players=1");
    }
    // The two live servers go on: rooms there, none of their players has lost a game.
    for (int i = 0; i < 2; ++i) EXPECT_GT(servers[std::size_t(i)].figure("sandkeep_rooms_rooms"), 0) << "server " << i;
    quitPeer(*ana);
    quitPeer(*ben);

    const auto paired = load.waitFor("peers paired at the end:", 20);
    ASSERT_TRUE(paired) << linesOf(load);
    int inPairs = 0, alone = 0;
    ASSERT_EQ(std::sscanf(paired->c_str(), "peers paired at the end: %d of 200 (%d alone", &inPairs, &alone), 2);
    EXPECT_EQ(inPairs + alone, 200) << "the killed server's players are in rooms again: " << *paired;
    EXPECT_EQ(countIn(load, "games lost (the server or the other player went away): "), int(2 * rooms[2]))
        << "exactly the killed server's players lost their game";
    const auto lost = load.waitFor("redirects that reached no server, by the second they were given:", 2);
    ASSERT_TRUE(lost);
    std::stringstream counts(lost->substr(lost->find(':') + 1));
    std::vector<int> perSecond;
    for (int n; counts >> n;) perSecond.push_back(n);
    // Counted from the round in which both others read the expiry. The tool's clock starts after
    // the test's; a redirect given before that round may still be on its way for a while on a
    // busy machine.
    for (auto second = std::size_t(std::ceil(leftOutAt + 1)); second < perSecond.size(); ++second)
        EXPECT_EQ(perSecond[second], 0) << "in second " << second << ", after the dead server's heartbeat expired";
    EXPECT_EQ(load.wait(), 0);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(servers[std::size_t(i)].server->stop(), 0);
    fleet.stopRedis();
}

TEST(RoomFleet, RoomsGoOnWhileRedisIsDownAndTheServersMatchPlayersAgainWhenItIsBack) {
    Fleet fleet;
    ASSERT_NO_FATAL_FAILURE(fleet.start(2));
    std::vector<FleetServer>& servers = fleet.servers;
    // Measured from 3 s (after the presses of Battle and a second) to 13 s.
    ChildProcess load({ROOMS_LOAD, "--fleet", fleet.addresses, "--peers", "40", "--seconds", "10", "--warmup", "1"});
    ASSERT_TRUE(load.waitFor("all 40 peers paired after", 10)) << linesOf(load);

    kill(fleet.redis->pid(), SIGKILL);  // and with it the whole directory: nothing is saved
    fleet.redis->wait();
    ASSERT_TRUE(allRead(servers, "sandkeep_rooms_directory_up", 0, 5)) << "the servers notice";
    {
        auto cleo = startPeer(servers[0].server->port());
        cleo->send("connect Cleo");
        expectLine(*cleo, "connected");
        cleo->send("join");
        expectLine(*cleo, "join random failed: the service is busy, try again");
        cleo->send("create");
        expectLine(*cleo, "create failed: the service is busy, try again");
        quitPeer(*cleo);
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));

    fleet.redis = startRedis(fleet.redisPort);
    ASSERT_TRUE(answersOn(fleet.redisPort)) << "redis-server did not start again";
    ASSERT_TRUE(allRead(servers, "sandkeep_rooms_directory_up", 1, 5)) << "the servers are back in the fleet";
    EXPECT_EQ(askRedis(fleet.redisPort, "SCARD sandkeep:servers"), ":2\r\n");
    const std::string heartbeats = askRedis(fleet.redisPort, "KEYS sandkeep:server:*");
    EXPECT_TRUE(heartbeats.starts_with("*2\r\n")) << heartbeats;
    // A player on one server opens a room; one on the other finds it through the directory.
    auto ana = startPeer(servers[0].server->port()), ben = startPeer(servers[1].server->port());
    ana->send("connect Ana");
    expectLine(*ana, "connected");
    ana->send("join");
    expectLine(*ana, "join random failed: no open room");
    ana->send("create");
    expectLine(*ana, "joined actor=1 master=1 players=1");
    ben->send("connect Ben");
    expectLine(*ben, "connected");
    ben->send("join");
    expectLine(*ben, "joined actor=2 master=1 players=2");
    expectLine(*ana, "entered 2:Ben");
    quitPeer(*ana);
    quitPeer(*ben);

    // The rooms that ran went on untouched through it all.
    const auto paired = load.waitFor("peers paired at the end:", 20);
    ASSERT_TRUE(paired) << linesOf(load);
    EXPECT_EQ(*paired, "peers paired at the end: 40 of 40 (0 alone in a room)");
    const auto calls = load.waitFor("calls delivered:", 2);
    ASSERT_TRUE(calls);
    EXPECT_NE(calls->find("sent (100.000%)"), std::string::npos) << *calls;
    const auto entries = load.waitFor("stream entries delivered:", 2);
    ASSERT_TRUE(entries);
    EXPECT_NE(entries->find("sent (100.000%)"), std::string::npos) << *entries;
    EXPECT_EQ(countIn(load, "games lost (the server or the other player went away): "), 0);
    EXPECT_EQ(countIn(load, "peers that started over: "), 0);
    EXPECT_EQ(load.wait(), 0);
    for (FleetServer& s : servers) EXPECT_EQ(s.server->stop(), 0);
    fleet.stopRedis();
}
}  // namespace
}  // namespace rooms::testing
