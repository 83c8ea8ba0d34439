#pragma once
// How the desktop front end opens its window and how long it runs.
#include <functional>
#include <optional>
#include <string>

namespace desktop {
struct DesktopOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;              // tests draw into a window nobody sees
    bool touch = false;               // the mouse acts as finger 0, to try the touch layouts
    std::string screenshot;           // write the last frame here as PNG, then exit
    std::optional<long long> frames;  // stop after this many frames
    // Stop once this many seconds have run (the frame times given to the game, the clock of
    // scheduled presses): the frame that reaches them is the last, and the one captured.
    std::optional<double> seconds;
    std::optional<float> fixedDelta;  // frame time for reproducible runs (screenshots); else real time
    std::string title = "Sandkeep";
    // Around each engine step, after the window's events are in the input state: scripted
    // input joins the player's (autoplay, scheduled presses). afterStep false ends the run.
    std::function<void()> beforeStep;
    std::function<bool()> afterStep;
};
}  // namespace desktop
