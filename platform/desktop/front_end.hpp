#pragma once
// The desktop front end: the window, its input, drawing and sound around the engine's frames.
#include <memory>

#include "engine/core/engine.hpp"
#include "platform/desktop/desktop_options.hpp"
#include "platform/desktop/input_translator.hpp"
#include "platform/desktop/mixer_audio.hpp"
#include "platform/desktop/renderer.hpp"
#include "platform/desktop/screen_applier.hpp"
#include "platform/desktop/screenshot.hpp"
#include "platform/desktop/window.hpp"

namespace desktop {
class FrontEnd {
  public:
    // Opens the window (throws DeviceError when there is no display or no GLES 3) and attaches
    // drawing to the engine's frame.
    FrontEnd(engine::Engine& engine, DesktopOptions options);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // One frame: SDL events into the input state, the engine's step (which draws), then the
    // frame is shown. False once the window was closed or the game quit.
    bool frame(float delta);
    // Frames until the window closes, the game quits or the frame bound is reached; then the
    // screenshot, if one was asked for. Returns the process exit code.
    int run();
    // Reads the next frame back before it is shown (into lastCapture()).
    void captureNextFrame() { captureNext_ = true; }
    const Pixels& lastCapture() const { return capture_; }

    Window& window() { return window_; }
    Renderer& renderer() { return *renderer_; }
    InputTranslator& input() { return translator_; }
    MixerAudio& audio() { return audio_; }

  private:
    void pumpEvents();
    void followWindowSize();
    void draw(engine::Engine& engine);
    void waitForRefresh(std::uint64_t frameStart, double ticksPerSecond) const;

    engine::Engine& engine_;
    DesktopOptions options_;
    Window window_;
    std::unique_ptr<Renderer> renderer_;
    ScreenApplier screen_;
    MixerAudio audio_;
    bool deviceInstalled_ = false;
    InputTranslator translator_;
    Pixels capture_;
    bool captureNext_ = false;
    bool closed_ = false;
};

// Opens the window and runs the game in it; returns the process exit code. No display or no
// GLES 3: one line saying so and exit code 2.
int runDesktop(engine::Engine& engine, const DesktopOptions& options);
}  // namespace desktop
