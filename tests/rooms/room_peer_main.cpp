// room_peer: a peer process for the end-to-end tests of the room service.
//   room_peer --port P            commands on standard input, notifications on standard output
//   room_peer --port P --rogue X  breaks rule X and reports how the server answered
//   room_peer --port P --attack X goes for the server's resources and reports what it did
#include <poll.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <string>

#include "tests/rooms/peer_commands.hpp"

namespace {
// Commands that arrived complete on standard input; false at end of input.
bool readCommands(std::string& pending, std::vector<std::string>& commands, int waitMs) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, waitMs) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending.append(buffer, std::size_t(n));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
        commands.push_back(pending.substr(0, end));
        pending.erase(0, end + 1);
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    uint16_t port = 0;
    std::string rogue;
    rooms::testing::AttackOptions attack;
    CLI::App app{"room_peer: scripted room-service peer for the end-to-end tests"};
    app.add_option("--port", port, "room server port on 127.0.0.1")->required();
    app.add_option("--rogue", rogue,
                   "break one rule: loadscene, stream-foreign, foreign-id, oversized, oversized-reliable, flood");
    app.add_option("--attack", attack.attack, "attack the server's resources: silent-flood, slow-reader");
    app.add_option("--bind", attack.bindAddress, "with --attack silent-flood: the address to connect from")
        ->capture_default_str();
    app.add_option("--count", attack.count, "with --attack silent-flood: connections")->capture_default_str();
    app.add_option("--seconds", attack.seconds,
                   "with --attack: how long to flood, or how long to read nothing")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    if (!rogue.empty()) return rooms::testing::runRoguePeer(port, rogue);
    if (!attack.attack.empty()) return rooms::testing::runAttackPeer(port, attack);

    rooms::testing::ScriptedPeer peer(port);
    std::string pending;
    bool open = true, quitSent = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!peer.finished() && std::chrono::steady_clock::now() < deadline) {
        std::vector<std::string> commands;
        if (open)
            open = readCommands(pending, commands, 1);
        else
            usleep(1000);
        for (const std::string& c : commands)
            if (!peer.run(c)) return 0;
        if (!open && !quitSent) {
            quitSent = true;  // input closed: as if told to quit
            if (!peer.run("quit")) return 0;
        }
        peer.poll();
    }
    return peer.finished() ? 0 : 3;
}
