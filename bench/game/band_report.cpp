/*
 * Reduces the frames gathered for each band to means, quantiles and rates, and prints them as
 * text. The printing summarises every band first, then writes three sections from those summaries:
 * phase means, the spread of frame times, and one key=value line per band. One column list drives
 * the summing, the dividing, the header and the rows, so a phase keeps its place in all of them. A
 * band without frames keeps a zeroed summary; only the second section mentions it.
 */
#include "bench/game/band_report.hpp"

#include <algorithm>
#include <cmath>

namespace battle_bench {
namespace {
// Sorts its own copy, so the caller's order stays, and picks the sample at the rounded-down index
// without interpolating: for 600 values and q = 0.99, 593.01 gives index 593; for four values the
// median is the second.
double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(std::floor(q * static_cast<double>(v.size() - 1)));
    return v[i];
}

// The columns of the per-phase table, in the order of the frame.
struct Column {
    const char* name;
    // A pointer to member, so one loop can read the phase from a frame and write it to the mean.
    double FrameRecord::*field;
};
constexpr Column columns[] = {
    {"physics", &FrameRecord::physics},     {"behaviours", &FrameRecord::behaviours},
    {"crowd", &FrameRecord::crowd},         {"agents", &FrameRecord::agents},
    {"animation", &FrameRecord::animation}, {"effects", &FrameRecord::effects},
    {"audio", &FrameRecord::audio},         {"interface", &FrameRecord::interface},
    {"removals", &FrameRecord::removals},   {"other", &FrameRecord::other},
};
}  // namespace

BandSummary summarise(const Band& band, float frameTime) {
    BandSummary s;
    // Leaves before the division by n and the dereferenced max_element, which both need at least
    // one frame.
    if (band.frames.empty()) return s;
    std::vector<double> ticks;
    for (const FrameRecord& f : band.frames) {
        ticks.push_back(f.tick);
        for (const Column& c : columns) s.mean.*c.field += f.*c.field;
        s.mean.tick += f.tick;
        s.mean.onWorkers += f.onWorkers;
        s.mean.wall += f.wall;
        s.mean.loop += f.loop;
        s.mean.units += f.units;
        s.mean.knights += f.knights;
    }
    const auto n = static_cast<double>(band.frames.size());
    for (const Column& c : columns) s.mean.*c.field /= n;
    s.mean.tick /= n;
    s.mean.onWorkers /= n;
    s.mean.wall /= n;
    s.mean.loop /= n;
    // Until here the field holds the sum; 1499 over 3 frames rounds to 500.
    s.mean.units = static_cast<int>(std::lround(s.mean.units / n));
    s.mean.knights = static_cast<int>(std::lround(s.mean.knights / n));
    s.medianTick = quantile(ticks, 0.5);
    s.p99Tick = quantile(ticks, 0.99);
    s.maxTick = *std::max_element(ticks.begin(), ticks.end());
    // Strictly above: with a median of 4 ms, a frame of exactly 12 ms is not counted.
    s.framesOver3xMedian =
        static_cast<int>(std::count_if(ticks.begin(), ticks.end(), [&](double t) { return t > 3 * s.medianTick; }));
    // Each frame stands for `frameTime` seconds of battle.
    s.wallPerBattleSecond = s.mean.loop / 1000 / frameTime;
    return s;
}

void printReport(std::FILE* out, const std::vector<Band>& bands, float frameTime) {
    std::vector<BandSummary> all;
    // Empty bands get an entry too, so all[i] matches bands[i] in the loops below.
    for (const Band& b : bands) all.push_back(summarise(b, frameTime));

    std::fprintf(out, "\nmilliseconds per frame, mean over the band's frames\n%6s %6s", "band", "units");
    for (const Column& c : columns) std::fprintf(out, " %10s", c.name);
    std::fprintf(out, " %10s %10s %10s\n", "tick", "on workers", "wall");
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (bands[i].frames.empty()) continue;
        std::fprintf(out, "%6d %6d", bands[i].units, all[i].mean.units);
        for (const Column& c : columns) std::fprintf(out, " %10.3f", all[i].mean.*c.field);
        std::fprintf(out, " %10.3f %10.3f %10.3f\n", all[i].mean.tick, all[i].mean.onWorkers, all[i].mean.wall);
    }

    std::fprintf(out, "\n%6s %7s %9s %8s %8s %8s %9s %10s %10s %8s\n", "band", "frames", "knights", "median",
                 "p99", "max", "max/med", ">3x med", "wall/s", "kills/s");
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const Band& b = bands[i];
        const BandSummary& s = all[i];
        if (b.frames.empty()) {
            std::fprintf(out, "%6d  not reached\n", b.units);
            continue;
        }
        std::fprintf(out, "%6d %7zu %9d %8.3f %8.3f %8.3f %9.2f %10d %10.3f %8.2f\n", b.units, b.frames.size(),
                     s.mean.knights, s.medianTick, s.p99Tick, s.maxTick, s.maxTick / s.medianTick,
                     s.framesOver3xMedian, s.wallPerBattleSecond,
                     b.battleSeconds > 0 ? b.kills / b.battleSeconds : 0.0);
    }

    std::fprintf(out, "\n");
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (bands[i].frames.empty()) continue;
        const FrameRecord& m = all[i].mean;
        // Here units is the measured mean, not the band's centre, and the ratios divide means
        // rather than averaging per-frame ratios.
        std::fprintf(out, "band units=%d tick_ms=%.3f crowd_ms=%.3f ratio=%.3f workers_ms=%.3f wall_ms=%.3f wall_ratio=%.3f\n",
                     m.units, m.tick, m.crowd, m.crowd > 0 ? m.tick / m.crowd : 0.0, m.onWorkers, m.wall,
                     m.crowd > 0 ? m.wall / m.crowd : 0.0);
    }
}
}  // namespace battle_bench
