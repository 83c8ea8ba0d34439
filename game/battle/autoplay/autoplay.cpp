/*
 * Runs a whole battle headless by wrapping each engine step in the session's beforeFrame() and
 * afterFrame(), with the caller's hooks nearest to the step, and turns the outcome into a summary
 * or an exit code.
 */
#include "game/battle/autoplay/autoplay.hpp"

#include <cstdio>

#include "engine/core/engine.hpp"
#include "game/battle/autoplay/autoplay_session.hpp"

namespace game::battle {
long long autoplayFrameBound(float maxSeconds, float frameTime) {
    // The defaults, 900 s at 1/60 s a frame, allow about 111,600 frames: 930 s worth, doubled.
    return static_cast<long long>((maxSeconds + 30) / frameTime) * 2;
}

std::optional<BattleSummary> playBattle(engine::Engine& engine, const AutoplayOptions& o) {
    AutoplaySession session(engine, o);
    if (!session.begin()) return std::nullopt;
    const long long frameBound = autoplayFrameBound(o.maxSeconds, o.frameTime);
    for (long long frame = 0; frame < frameBound; ++frame) {
        session.beforeFrame();
        if (o.beforeFrame) o.beforeFrame();
        engine.step(o.frameTime);
        if (o.afterFrame) o.afterFrame();
        if (!session.afterFrame()) break;
        if (o.stopWhen && o.stopWhen()) break;
    }
    // Running out of frames is no failure: the summary then reports the battle as it stands.
    if (session.failed()) return std::nullopt;
    return session.summary();
}

void printSummary(const BattleSummary& summary, bool json) {
    std::printf("%s\n", json ? summary.toJson().dump().c_str() : summary.toText().c_str());
    std::fflush(stdout);
}

int runAutoplay(engine::Engine& engine, const AutoplayOptions& options) {
    const auto summary = playBattle(engine, options);
    if (!summary) return 1;
    printSummary(*summary, options.json);
    return 0;
}
}  // namespace game::battle
