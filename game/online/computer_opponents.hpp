#pragma once
// The computer opponents this game has started: each one the game's own program, run headless
// as a computer player sent to this peer's room on the host this peer is connected to (the
// embedded server's loopback port included). An opponent leaves when its battle ends or the
// player leaves; one still running 20 s after this peer has left its room is stopped, and all
// are stopped when the game ends (and, on Linux, killed by the kernel should the game crash).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_system.hpp"
#include "platform/process/child_process.hpp"
#include "rooms/client/room_client.hpp"

namespace game::online {
struct OpponentLaunch {
    std::string program;     // the game's own program
    std::string assetsDir;   // the content this game plays with
    std::string profileDir;  // the computer player's profile (its name, its log, its console output)
};

class ComputerOpponents : public engine::EngineSystem {
  public:
    explicit ComputerOpponents(OpponentLaunch launch) : launch_(std::move(launch)) {}
    ~ComputerOpponents() override;

    // Starts one for the room `client` is in; false, with `why`, when it cannot.
    bool startFor(const rooms::RoomClient& client, std::string& why);
    // Opponents started and not ended yet.
    int running() const;
    // The argument vector of an opponent for `room` on `host`.
    std::vector<std::string> commandFor(const std::string& host, const std::string& room, std::uint64_t seed) const;

    void runPhase(engine::FramePhase phase, engine::Engine& engine) override;

  private:
    struct Opponent {
        std::unique_ptr<platform::ChildProcess> process;
        std::string room;
        double leftFor = 0;  // seconds this peer has been out of the opponent's room
    };
    void look(Opponent& o, const rooms::RoomClient* client, double delta);

    OpponentLaunch launch_;
    std::vector<Opponent> opponents_;
};
}  // namespace game::online
