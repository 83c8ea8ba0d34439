#pragma once
// Load with real players: N computer players, each the game itself in its own process
// (sandkeep --headless --online --autoplay), against one room server started here. They pair up
// through the server's matchmaking as players do and play their battles; the report gives the
// battles finished and their results, the server's CPU and memory per room, and the players'
// room traffic with calls and stream entries counted apart.
#include <atomic>
#include <string>
#include <vector>

namespace rooms::load {
struct BotLoadConfig {
    int bots = 2;
    int games = 1;              // battles each player plays
    double battleSeconds = 600;  // each player's bound on one battle
    double frameTime = 0.05;    // the players' fixed frame time (coarser frames: less CPU per player)
    int workers = 1;
    // How the players play, taken in turn (players 1, 3, 5 ... the first, 2, 4, 6 ... the second of
    // two): "computer", "beginner" or "careful". Players start one at a time and meet in pairs.
    std::vector<std::string> styles{"computer"};
    std::string serverPath, gamePath, assets;  // assets empty: the game's own
    std::string serverCpus;
    double reportEvery = 10;  // seconds between progress lines
};

// Runs the players to the end of their games (or a bound of the whole run, or until `stop`); the
// exit code: 1 when a player ended with an error.
int runBotLoad(const BotLoadConfig& config, const std::atomic<bool>& stop);
}  // namespace rooms::load
