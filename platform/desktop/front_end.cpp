/*
 * Runs the engine inside a window: run() works out each frame's time and calls frame(), which
 * feeds SDL events to the input state, steps the engine and swaps the window. Drawing is reached
 * from inside that step through the callback set on the FrameDrawing hook. The constructor plugs
 * the renderer, text measurer and mixer device into the engine, and the destructor takes them out
 * again before the window goes. runDesktop turns a DeviceError into exit code 2.
 */
#include "platform/desktop/front_end.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/core/log.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "platform/desktop/frame_drawing.hpp"
#include "platform/desktop/mixer_audio_device.hpp"
#include "platform/desktop/text_measurer.hpp"

namespace desktop {
namespace {
constexpr float longestFrame = 0.1f;  // a stall (window drag, breakpoint) is not a jump in game time

}  // namespace

FrontEnd::FrontEnd(engine::Engine& engine, DesktopOptions options)
    : engine_(engine),
      options_(std::move(options)),
      window_(options_),
      renderer_(std::make_unique<Renderer>(engine)) {
    translator_.setMouseActsAsFinger(options_.touch);
    followWindowSize();
    if (auto* render = engine_.system<engine::RenderSystem>(); render && options_.fullscreen)
        render->screen().setFullscreen(true);  // what the game reads matches the window it got
    // The callback holds `this`, so the destructor has to clear it.
    frameDrawing(engine_).setTarget([this](engine::Engine& e) { draw(e); });
    if (auto* ui = engine::ui::UiSystem::find(engine_))
        ui->setTextMeasurer(std::make_shared<TtfTextMeasurer>(renderer_->fonts()));
    // No sound device: the engine's null device stays, keeping the account of what plays.
    auto* sound = engine_.system<engine::AudioSystem>();
    if (sound && audio_.open()) {
        sound->setDevice(std::make_unique<MixerAudioDevice>());
        // Remembered so that the destructor replaces the sound device only if this front end put
        // one in.
        deviceInstalled_ = true;
    }
}

FrontEnd::~FrontEnd() {
    frameDrawing(engine_).setTarget({});
    if (auto* sound = engine_.system<engine::AudioSystem>(); sound && deviceInstalled_)
        sound->setDevice(std::make_unique<engine::NullAudioDevice>());  // before the mixer closes
    if (auto* ui = engine::ui::UiSystem::find(engine_))
        ui->setTextMeasurer(std::make_shared<engine::ui::FixedAdvanceMeasurer>());  // the fonts close now
    renderer_.reset();  // its GL objects go while the context is still there
}

void FrontEnd::followWindowSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.handle(), &w, &h);
    const int pw = window_.drawableWidth(), ph = window_.drawableHeight();
    // Window size and drawable size differ on high-density displays; the translator gets both,
    // while the engine's screen is measured in drawable pixels.
    translator_.setGeometry(w, h, pw, ph);
    engine_.setScreenSize({static_cast<float>(pw), static_cast<float>(ph)});
}

void FrontEnd::pumpEvents() {
    translator_.beginFrame(engine_.input());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (translator_.handle(event, engine_.input())) {
            case EventOutcome::resized:
                followWindowSize();
                break;
            case EventOutcome::closeRequested:
                // The rest of the queue is still drained; frame() then returns before stepping the
                // engine.
                closed_ = true;
                break;
            case EventOutcome::none:
                break;
        }
    }
}

void FrontEnd::draw(engine::Engine& engine) {
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    renderer_->draw(engine, w, h);
    // The framebuffer is read here, inside the step, because its content is no longer dependable
    // once frame() has swapped it.
    if (captureNext_) capture_ = readFramebuffer(w, h);
    captureNext_ = false;
}

bool FrontEnd::frame(float delta) {
    pumpEvents();
    if (closed_) return false;
    screen_.apply(engine_, window_);
    if (options_.beforeStep) options_.beforeStep();
    engine_.step(delta);
    window_.swap();
    // Asked after the swap, so the frame that ends the run has still been shown.
    if (options_.afterStep && !options_.afterStep()) return false;
    return !engine_.quitRequested();
}

// Without the display's vertical sync the frame waits out the refresh period itself, so that the
// game does not spin a core drawing frames nobody sees.
void FrontEnd::waitForRefresh(std::uint64_t frameStart, double ticksPerSecond) const {
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
    const double left = window_.refreshPeriod() - spent;
    // With a 60 Hz period of 16.7 ms and 5 ms spent, 11 ms are slept, the fraction being dropped.
    // A remainder of 1 ms or less is not slept at all.
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
}

int FrontEnd::run() {
    const bool timed = options_.seconds.has_value();
    // An explicit frame count wins. Otherwise a screenshot without a time limit means one frame,
    // and everything else runs unbounded (-1).
    const long long frames = options_.frames.value_or(options_.screenshot.empty() || timed ? -1 : 1);
    std::uint64_t last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    double ran = 0;
    bool lastFrame = false;
    for (long long i = 0; !lastFrame && (frames < 0 || i < frames); ++i) {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const float real = static_cast<float>(static_cast<double>(now - last) / ticksPerSecond);
        last = now;
        const float delta = options_.fixedDelta.value_or(std::min(real, longestFrame));
        // A slow window draws fewer frames in its seconds; the time, not a frame count, ends it.
        lastFrame = timed ? ran + delta >= *options_.seconds - 1e-6 : i + 1 == frames;
        // Sums the deltas given to the game. The 1e-6 tolerance in the test above absorbs
        // rounding: fifty float steps of 0.02 add up to slightly less than 1, yet the fiftieth is
        // still the last frame of a one-second run.
        ran += delta;
        if (!options_.screenshot.empty() && lastFrame) captureNext_ = true;
        // If the last frame itself ends the game after drawing, its capture is already filled and
        // the screenshot is still written.
        if (!frame(delta)) break;
        // Runs with a fixed delta do not wait, since their game time does not depend on the clock.
        if (window_.needsPacing() && !options_.fixedDelta) waitForRefresh(now, ticksPerSecond);
    }
    if (options_.screenshot.empty()) return 0;
    if (capture_.rgba.empty()) {
        if (timed)
            engine::logError("the game ended before {:.1f} s had run; no screenshot written", *options_.seconds);
        else
            engine::logError("the game ended before frame {}; no screenshot written", frames);
        return 1;
    }
    return writePng(options_.screenshot, capture_) ? 0 : 1;
}

int runDesktop(engine::Engine& engine, const DesktopOptions& options) {
    // Stays 2 when opening the window throws.
    int code = 2;
    try {
        FrontEnd frontEnd(engine, options);
        code = frontEnd.run();
        engine::logInfo("window closed after {} frames in scene '{}'", engine.time().frame,
                        engine.activeSceneName());
    } catch (const DeviceError& e) {
        std::fprintf(stderr, "sandkeep: %s. Run it headless instead: sandkeep --headless\n", e.what());
    }
    // The FrontEnd has left its scope by now, so its window and audio are gone before SDL shuts
    // down.
    SDL_Quit();
    return code;
}
}  // namespace desktop
