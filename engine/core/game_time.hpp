#pragma once
// Game time: the frame's delta times and clocks. Scaled time stops at time scale 0;
// unscaled time keeps running for the interface.
#include <cstdint>

namespace engine {
struct GameTime {
    float delta = 0;          // seconds of game time this frame (unscaled delta × scale)
    float unscaledDelta = 0;  // real seconds this frame
    double time = 0;          // game time since start
    double unscaledTime = 0;  // real time since start
    double sceneTime = 0;     // game time since the active scene was loaded
    float scale = 1;
    std::uint64_t frame = 0;  // frames stepped so far; the running frame's number during a step

    void advance(float realDelta) {
        unscaledDelta = realDelta;
        delta = realDelta * scale;
        time += delta;
        sceneTime += delta;
        unscaledTime += realDelta;
        ++frame;
    }
};
}  // namespace engine
