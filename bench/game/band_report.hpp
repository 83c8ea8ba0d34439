#pragma once
// The frames measured while the field held about N units, and what is printed of them: the
// per-phase table, the spread of frame times, the wall time per battle second and one line per
// band that runs can be compared by.
#include <cstdio>
#include <string>
#include <vector>

namespace battle_bench {
// Milliseconds of one frame in each part of it.
struct FrameRecord {
    double tick = 0;        // the whole engine frame
    double crowd = 0;       // the crowd library's own update alone
    double agents = 0;      // the path agents' service around it (handing over and taking back)
    double physics = 0;
    double behaviours = 0;  // first activations, ticks, routines, after-tick and end-of-frame moments
    double animation = 0;
    double effects = 0;
    double audio = 0;
    double interface = 0;   // widgets and the behaviours' interface hooks
    double removals = 0;
    double other = 0;       // events, drawing, other services
    double onWorkers = 0;   // CPU time on worker threads, beside the game thread's (not in tick)
    double wall = 0;        // the frame's wall time, waiting for the workers included
    double loop = 0;        // the whole headless loop around the frame: the player, input, frame
    int units = 0;
    int knights = 0;
};

struct Band {
    int units = 0;  // the band's centre; frames within 10 % of it count
    std::vector<FrameRecord> frames;
    double battleSeconds = 0;
    int kills = 0;

    bool holds(int count) const { return count * 10 >= units * 9 && count * 10 <= units * 11; }
};

struct BandSummary {
    FrameRecord mean;
    double medianTick = 0, p99Tick = 0, maxTick = 0;
    int framesOver3xMedian = 0;
    double wallPerBattleSecond = 0;
};

BandSummary summarise(const Band& band, float frameTime);
void printReport(std::FILE* out, const std::vector<Band>& bands, float frameTime);
}  // namespace battle_bench
