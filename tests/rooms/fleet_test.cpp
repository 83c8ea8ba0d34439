// Three room servers share one directory in a Redis that the test starts on a loopback port it
// picks; 200 peers of the load tool meet on them as the game's menu makes players meet. One
// server is killed in the middle: its rooms end, the other two go on, and once its heartbeat has
// expired nobody is sent to it.
#include <arpa/inet.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/rooms/child_process.hpp"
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

TEST(RoomFleet, PeersPairAcrossThreeServersAndAKilledServerIsLeftBehind) {
    const uint16_t redisPort = freePort();
    ChildProcess redis({"/usr/bin/redis-server", "--port", std::to_string(redisPort), "--bind", "127.0.0.1", "--save",
                        "", "--appendonly", "no"});
    ASSERT_TRUE(answersOn(redisPort)) << "redis-server did not start";
    const std::string directory = fmt::format("redis://127.0.0.1:{}", redisPort);

    std::vector<std::unique_ptr<ServerProcess>> servers;
    std::vector<std::string> metricsPorts;
    std::string addresses;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NO_THROW(servers.push_back(std::make_unique<ServerProcess>(
            ROOMS_SERVER, std::vector<std::string>{"--workers", "2", "--max-peers-per-address", "0", "--directory",
                                                   directory, "--public-address", "127.0.0.1", "--metrics",
                                                   "127.0.0.1:0"})));
        const auto line = servers.back()->process().waitFor("sandkeep-rooms metrics on http://127.0.0.1:");
        ASSERT_TRUE(line);
        metricsPorts.push_back(line->substr(line->rfind(':') + 1, line->rfind('/') - line->rfind(':') - 1));
        addresses += (i ? "," : "") + servers.back()->address();
    }
    ChildProcess load({ROOMS_LOAD, "--fleet", addresses, "--peers", "200", "--seconds", "10"});
    std::this_thread::sleep_for(std::chrono::seconds(3));
    for (const std::string& port : metricsPorts)
        EXPECT_GT(gauge(scrape(port), "sandkeep_rooms_rooms"), 0) << "rooms spread over every server";
    kill(servers[2]->process().pid(), SIGKILL);

    const auto paired = load.waitFor("peers paired at the end:", 20);
    ASSERT_TRUE(paired) << fmt::format("{}", fmt::join(load.lines(), "\n"));
    // Every peer is in a room; the killed server's players all started over in one instant, and a
    // few of them opened rooms at once instead of finding each other's: they wait for a player.
    int inPairs = 0, alone = 0;
    ASSERT_EQ(std::sscanf(paired->c_str(), "peers paired at the end: %d of 200 (%d alone", &inPairs, &alone), 2);
    EXPECT_EQ(inPairs + alone, 200) << *paired;
    EXPECT_GE(inPairs, 190) << *paired;
    const auto started = load.waitFor("peers that started over:", 2);
    ASSERT_TRUE(started);
    EXPECT_NE(*started, "peers that started over: 0") << "the killed server's players had to start over";
    const auto lost = load.waitFor("redirects that reached no server, by second:", 2);
    ASSERT_TRUE(lost);
    std::stringstream counts(lost->substr(lost->find(':') + 1));
    std::vector<int> perSecond;
    for (int n; counts >> n;) perSecond.push_back(n);
    ASSERT_EQ(perSecond.size(), 11u);
    for (std::size_t second = 8; second < perSecond.size(); ++second)
        EXPECT_EQ(perSecond[second], 0) << "in second " << second << ", after the dead server's heartbeat expired";
    EXPECT_EQ(load.wait(), 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(gauge(scrape(metricsPorts[std::size_t(i)]), "sandkeep_rooms_rooms"), 0) << "server " << i << " goes on";
        EXPECT_EQ(servers[std::size_t(i)]->stop(), 0);
    }
    kill(redis.pid(), SIGTERM);
    redis.wait();
}
}  // namespace
}  // namespace rooms::testing
