#pragma once
// Autoplay: plays a campaign battle through the real input path (start button, troop buttons,
// taps on the ground, the bomb, selection and move orders), prints a progress line every 10 s of
// battle time and a summary at the end. Headless here; the window's loop runs an
// AutoplaySession (autoplay_session.hpp) between its frames.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/battle/autoplay/battle_summary.hpp"

namespace engine {
class Engine;
}

namespace game::battle {
struct AutoplayOptions {
    int level = 1;           // stored under "CurrentLevel" before the battle scene loads
    std::uint64_t seed = 1;  // fixes every random choice of the game and of the player
    float maxSeconds = 900;  // bound on battle seconds
    bool json = false;       // summary as one JSON line
    std::string eventsFile;  // one JSON line per battle event, when set
    float frameTime = 1.0f / 60.0f;
    bool passive = false;  // a player who never acts (the castle falls)
    bool quiet = false;    // no progress lines
    bool summaryLine = false;  // the session prints the summary itself when the battle ends
    std::string scene = "scene1";
    // Called around every frame of the battle (benchmarks time frames and keep troops flowing).
    std::function<void()> beforeFrame, afterFrame;
    // Ends the battle early when it answers true after a frame (a benchmark that has measured enough).
    std::function<bool()> stopWhen;
};

// Frames a headless battle may take at most: paused frames (start screen, fades) count toward
// it as well as battle time.
long long autoplayFrameBound(float maxSeconds, float frameTime);

// Plays one battle to its end or to the time bound; returns the process exit code
// (0 for a battle played to a result or to the bound, 1 when it could not be played).
int runAutoplay(engine::Engine& engine, const AutoplayOptions& options);
// The same, handing the summary back (tests and benchmarks).
std::optional<BattleSummary> playBattle(engine::Engine& engine, const AutoplayOptions& options);
// The summary line at the end of a battle: text, or one JSON line.
void printSummary(const BattleSummary& summary, bool json);
}  // namespace game::battle
