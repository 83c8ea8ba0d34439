#include "apps/sandkeep/run_loop.hpp"

#include <chrono>
#include <cstdio>
#include <limits>
#include <thread>

#include "apps/sandkeep/scripted_play.hpp"
#include "engine/core/log.hpp"
#include "game/battle/autoplay/autoplay.hpp"
#include "game/frontend/scene_names.hpp"
#include "rooms/views/room_service.hpp"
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
    if (options.online) return std::string(game::frontend::scenes::onlineMenu);
    if (options.level) return battleScene;  // --level plays that level at once, past the menus
    if (engine.buildList().empty()) throw engine::ContentError("the build list (assets/build.json) names no scene\n");
    return engine.buildList().front();
}

long long frameBudget(const Options& options) {
    if (options.frames) return *options.frames;
    if (options.seconds) return static_cast<long long>(*options.seconds / options.dt + 0.5f);
    if (options.autoplay && !options.online) return game::battle::autoplayFrameBound(options.maxSeconds, options.dt);
    return std::numeric_limits<long long>::max();
}

// A headless run that plays online keeps its frames to the clock: the other player, the send
// rates and the server's deadlines all run in real time.
class RealTimePacer {
  public:
    RealTimePacer(engine::Engine& engine, const Options& options)
        : rooms_(engine.system<rooms::views::RoomService>()), always_(options.online), frame_(options.dt) {}
    void afterFrame() {
        const auto now = Clock::now();
        if (!always_ && !(rooms_ && rooms_->client().isConnected())) {
            due_ = now;
            return;
        }
        due_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frame_));
        // Far behind (a slow machine, a stall): start again from now rather than racing to catch up.
        if (now - due_ > std::chrono::milliseconds(250)) due_ = now;
        if (due_ > now) std::this_thread::sleep_until(due_);
    }

  private:
    using Clock = std::chrono::steady_clock;
    rooms::views::RoomService* rooms_;
    bool always_;
    double frame_;
    Clock::time_point due_ = Clock::now();
};

int runHeadless(engine::Engine& engine, const Options& options, ScriptedPlay& play) {
    const long long frames = frameBudget(options);
    RealTimePacer pacer(engine, options);
    for (long long i = 0; i < frames && !engine.quitRequested(); ++i) {
        play.beforeStep();
        engine.step(options.dt);
        if (!play.afterStep()) break;
        pacer.afterFrame();
    }
    if (!options.autoplay)
        engine::logInfo("headless run ended after {} frames ({:.1f} s of game time) in scene '{}'",
                        engine.time().frame, engine.time().time, engine.activeSceneName());
    return 0;
}

#if SANDKEEP_HAS_PLATFORM_DESKTOP
int runInWindow(engine::Engine& engine, const Options& options, ScriptedPlay& play) {
    desktop::DesktopOptions d;
    d.width = options.width;
    d.height = options.height;
    d.fullscreen = options.fullscreen;
    d.touch = options.touch;
    d.screenshot = options.screenshot;
    if (options.frames) d.frames = *options.frames;
    d.seconds = options.seconds;  // seconds as they pass in the window, however fast it draws
    // --frames N: the same picture every run; --seconds: the picture at the end of them.
    if (!options.screenshot.empty() && !options.seconds) d.fixedDelta = options.dt;
    d.beforeStep = [&play] { play.beforeStep(); };
    d.afterStep = [&play] { return play.afterStep(); };
    installDesktopLinks();
    return desktop::runDesktop(engine, d);
}
#endif
}  // namespace

int run(engine::Engine& engine, const Options& options) {
    ScriptedPlay play(engine, options);
    if (!play.begin(firstScene(engine, options))) return 1;
#if SANDKEEP_HAS_PLATFORM_DESKTOP
    const int code = options.headless ? runHeadless(engine, options, play) : runInWindow(engine, options, play);
#else
    if (!options.headless) {
        std::fprintf(stderr,
                     "This build of Sandkeep has no window yet. Run it headless instead:\n"
                     "  sandkeep --headless --frames 300\n");
        return 2;
    }
    const int code = runHeadless(engine, options, play);
#endif
    const int scripted = play.finish();
    return code != 0 ? code : scripted;
}
}  // namespace sandkeep
