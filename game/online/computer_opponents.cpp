/*
 * Starts copies of the game as child processes that play against this peer, and watches them until
 * they end. A successful start adds an entry holding the process and the name of the room it was
 * sent to. In each events phase every entry is looked at, which logs an exit or counts the time
 * this peer has been out of that room, and then the ended entries are dropped. The destructor
 * stops the ones still running.
 */
#include "game/online/computer_opponents.hpp"

#include <filesystem>
#include <random>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "rooms/views/room_service.hpp"

namespace game::online {
namespace {
// An opponent left behind by its player (it should have left by itself).
constexpr double outOfTheRoomFor = 20.0;
constexpr double stopGrace = 2.0;
}  // namespace

ComputerOpponents::~ComputerOpponents() {
    for (Opponent& o : opponents_)
        if (o.process->running()) {
            engine::logInfo("stopping the computer opponent (pid {}): the game ends", o.process->pid());
            o.process->stop(stopGrace);
        }
}

// Each option and each value is an element of its own, so a room name with spaces stays one
// argument.
std::vector<std::string> ComputerOpponents::commandFor(const std::string& host, const std::string& room,
                                                       std::uint64_t seed) const {
    return {launch_.program, "--headless",  "--online",         "--autoplay", "--server",
            host,            "--room",      room,               "--games",    "1",
            "--name",        "Computer",    "--seed",           std::to_string(seed),
            "--assets",      launch_.assetsDir, "--profile",    launch_.profileDir,
            "--log-level",   "warn"};
}

// On failure `why` is filled either here or by the process start, and no entry is added.
bool ComputerOpponents::startFor(const rooms::RoomClient& client, std::string& why) {
    const std::string host = client.hostAddress();
    if (!client.inRoom() || host.empty()) {
        why = "this game is not in a room";
        return false;
    }
    std::error_code ec;
    // With the error code passed in, a directory that cannot be made does not throw, and the start
    // is still tried.
    std::filesystem::create_directories(launch_.profileDir, ec);
    const std::uint64_t seed = std::random_device{}();
    platform::ChildSpec spec{commandFor(host, client.roomName(), seed),
                             (std::filesystem::path(launch_.profileDir) / "console.txt").string()};
    auto process = platform::ChildProcess::start(spec, why);
    if (!process) return false;
    // Logged before the push_back below, which moves the process pointer away.
    engine::logInfo("computer opponent started (pid {}) for the room {} on {}", process->pid(), client.roomName(),
                    host);
    opponents_.push_back({std::move(process), client.roomName(), 0});
    return true;
}

int ComputerOpponents::running() const {
    int n = 0;
    // Tests whether there is an exit code, not its value, so an opponent that ended with 0 is not
    // counted. Ended ones can stay in the list until the next events phase, so the list's size
    // would not do.
    for (const Opponent& o : opponents_) n += o.process->exitCode() ? 0 : 1;
    return n;
}

void ComputerOpponents::runPhase(engine::FramePhase phase, engine::Engine& engine) {
    if (phase != engine::FramePhase::events || opponents_.empty()) return;
    const auto* rooms = engine.system<rooms::views::RoomService>();
    // Unscaled time, so that a changed game speed does not alter the 20 s wait.
    const double delta = engine.time().unscaledDelta;
    for (Opponent& o : opponents_) look(o, rooms ? &rooms->client() : nullptr, delta);
    // Erasing comes after the looks, which read the exit code for the log.
    std::erase_if(opponents_, [](const Opponent& o) { return o.process->exitCode().has_value(); });
}

void ComputerOpponents::look(Opponent& o, const rooms::RoomClient* client, double delta) {
    if (!o.process->running()) {
        engine::logInfo("the computer opponent (pid {}) has left (exit code {})", o.process->pid(),
                        *o.process->exitCode());
        return;
    }
    // Being in a different room counts as having left.
    const bool here = client && client->inRoom() && client->roomName() == o.room;
    // Coming back clears the count: 15 s away, a return and 10 s away give 10, not 25.
    o.leftFor = here ? 0 : o.leftFor + delta;
    if (o.leftFor < outOfTheRoomFor) return;
    engine::logInfo("stopping the computer opponent (pid {}): its player has left the room", o.process->pid());
    o.process->stop(stopGrace);
    look(o, client, 0);
}
}  // namespace game::online
