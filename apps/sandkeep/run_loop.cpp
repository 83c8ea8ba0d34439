#include "apps/sandkeep/run_loop.hpp"

#include <cstdio>
#include <limits>

#include "engine/core/log.hpp"
#include "game/battle/autoplay/autoplay.hpp"
#if SANDKEEP_HAS_PLATFORM_DESKTOP
#include "apps/sandkeep/desktop_links.hpp"
#include "platform/desktop/front_end.hpp"
#endif

namespace sandkeep {
namespace {
// The campaign battle scene; every level is fought in it.
constexpr const char* battleScene = "scene1";

std::string firstScene(engine::Engine& engine, const Options& options) {
    if (!options.scene.empty()) return options.scene;
    if (options.level) return battleScene;  // --level plays that level at once, past the menus
    if (engine.buildList().empty()) throw engine::ContentError("the build list (assets/build.json) names no scene\n");
    return engine.buildList().front();
}

long long frameBudget(const Options& options) {
    if (options.frames) return *options.frames;
    if (options.seconds) return static_cast<long long>(*options.seconds / options.dt + 0.5f);
    return std::numeric_limits<long long>::max();
}

int runHeadless(engine::Engine& engine, const Options& options) {
    const long long frames = frameBudget(options);
    for (long long i = 0; i < frames && !engine.quitRequested(); ++i) engine.step(options.dt);
    engine::logInfo("headless run ended after {} frames ({:.1f} s of game time) in scene '{}'",
                    engine.time().frame, engine.time().time, engine.activeSceneName());
    return 0;
}

int autoplay(engine::Engine& engine, const Options& options) {
    game::battle::AutoplayOptions a;
    a.level = options.level.value_or(1);
    a.seed = options.seed;
    a.maxSeconds = options.maxSeconds;
    a.json = options.json;
    a.eventsFile = options.eventsFile;
    a.frameTime = options.dt;
    if (!options.scene.empty()) a.scene = options.scene;
    return game::battle::runAutoplay(engine, a);
}

#if SANDKEEP_HAS_PLATFORM_DESKTOP
int runInWindow(engine::Engine& engine, const Options& options) {
    desktop::DesktopOptions d;
    d.width = options.width;
    d.height = options.height;
    d.fullscreen = options.fullscreen;
    d.touch = options.touch;
    d.screenshot = options.screenshot;
    if (options.frames || options.seconds) d.frames = frameBudget(options);
    if (!options.screenshot.empty()) d.fixedDelta = options.dt;  // the same picture every run
    installDesktopLinks();
    return desktop::runDesktop(engine, d);
}
#endif
}  // namespace

int run(engine::Engine& engine, const Options& options) {
    if (options.autoplay) return autoplay(engine, options);
    engine.loadSceneNow(firstScene(engine, options));
    if (options.headless) return runHeadless(engine, options);
#if SANDKEEP_HAS_PLATFORM_DESKTOP
    return runInWindow(engine, options);
#else
    std::fprintf(stderr,
                 "This build of Sandkeep has no window yet. Run it headless instead:\n"
                 "  sandkeep --headless --frames 300\n");
    return 2;
#endif
}
}  // namespace sandkeep
