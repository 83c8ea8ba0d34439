#pragma once
// The game's SDL2 window with its OpenGL ES 3.0 context.
#include <SDL2/SDL.h>

#include "platform/desktop/desktop_options.hpp"
#include "platform/desktop/device_error.hpp"

namespace desktop {
class Window {
  public:
    // Starts SDL's video and opens the window; throws DeviceError naming what is missing.
    explicit Window(const DesktopOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    std::uint32_t id() const { return SDL_GetWindowID(window_); }
    // Pixels of the drawable area (differs from the window size on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    void setFullscreen(bool on);
    // 0: no vertical sync; 1 or more: wait for the vertical blank (SDL cannot skip blanks).
    // False when the display offers no swap control (Xvfb's does not).
    bool setSwapInterval(int count);
    int swapInterval() const { return swapInterval_; }  // the one asked for last
    // Vertical sync was asked for and the display cannot give it: the loop paces itself.
    bool needsPacing() const { return swapInterval_ > 0 && !swapControl_; }
    // Seconds between the display's refreshes (1/60 when it does not say).
    double refreshPeriod() const;
    void swap() { SDL_GL_SwapWindow(window_); }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int swapInterval_ = -1;
    bool swapControl_ = true;
};
}  // namespace desktop
