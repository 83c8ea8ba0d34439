#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/common/autoplay/press_schedule.hpp"

namespace sandkeep {
struct Options {
    bool headless = false;
    bool checkAssets = false;
    std::string scene;        // start here instead of the first scene of the build list
    std::optional<int> frames;
    std::optional<float> seconds;
    float dt = 1.0f / 60.0f;  // fixed frame time of headless runs
    std::string profile;      // preferences and log folder
    std::string assets;       // content folder
    std::string logLevel = "info";
    int workers = -1;         // worker threads of the motion phase; -1: from the machine's cores
    std::optional<int> level; // stored under "CurrentLevel" before the first scene loads
    std::vector<game::autoplay::ScheduledPress> presses;  // --press NAME[@SECONDS]
    // Autoplay of a campaign battle (headless or in the window)
    bool autoplay = false;
    bool json = false;               // the summary as one JSON line
    std::string eventsFile;          // one JSON line per battle event
    std::uint64_t seed = 1;          // fixes every random choice
    float maxSeconds = 900;          // bound on battle seconds
    // Online (--online; with --autoplay the computer opponent plays)
    bool online = false;
    std::string server;              // host[:port] of the room server; empty: the usual setting
    std::string room;                // join this room by name instead of matchmaking
    std::string name;                // the online nickname of the computer opponent
    int games = 1;                   // battles the computer opponent plays
    std::string style = "computer";  // how it plays
    // The window (ignored headless)
    bool fullscreen = false;
    int width = 1280, height = 720;  // --size WxH
    bool touch = false;              // the mouse acts as one finger
    std::string screenshot;          // PNG of the last frame (after --frames N, default 1)
    bool adsOffline = false;         // every ad load fails with a network error
};

// Parses argv; returns an exit code when the program should stop at once (--help, bad input).
std::optional<int> parseOptions(int argc, char** argv, Options& out);
}  // namespace sandkeep
