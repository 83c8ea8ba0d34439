/*
 * Brings up SDL's video, a window and its OpenGL ES 3 context, and takes them down in reverse
 * order. The constructor looks for a display before starting SDL, checks the driver SDL picked,
 * and only then sets the GL attributes and creates window and context. A destructor does not run
 * for an object whose constructor throws, so each failing step releases what the earlier ones made
 * before it throws DeviceError.
 */
#include "platform/desktop/window.hpp"

#include <GLES3/gl3.h>

#include <cstdlib>
#include <string>

#include "engine/core/log.hpp"

namespace desktop {
namespace {
// SDL reads these attributes when it creates the window and the context, so they must be set
// before both. They are requests, which is why the constructor still checks the version it got.
void requestGles3() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Multisampling is done in the renderer's own framebuffer, so the quality settings can change it.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}

// A variable set to an empty string counts as not set.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// SDL falls back to drawing off screen when there is no display; a player would see nothing.
void requireDisplay() {
    if (envSet("SDL_VIDEODRIVER")) return;  // asked for by name: trust it
    if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY"))
        throw DeviceError("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
}

// SDL can start without error on a driver that shows nothing, so success of the start is not
// enough. A driver asked for through SDL_VIDEODRIVER is accepted, whichever it is.
void requireRealDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // Copied because the message below is built after the video subsystem has been shut down.
    const std::string name = driver ? driver : "";
    if (envSet("SDL_VIDEODRIVER") || (name != "offscreen" && name != "dummy")) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw DeviceError("no display to open a window on (SDL found only its '" + name + "' driver)");
}

std::uint32_t windowFlags(const DesktopOptions& o) {
    // With high density allowed, the drawable can have more pixels than the size asked for, so
    // drawing should go by drawableWidth() and drawableHeight().
    std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    return flags;
}
}  // namespace

Window::Window(const DesktopOptions& options) {
    requireDisplay();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw DeviceError(std::string("no display to open a window on (") + SDL_GetError() + ")");
    requireRealDriver();
    requestGles3();
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, windowFlags(options));
    if (!window_) {
        // Copied before the cleanup, since further SDL calls may replace the error text.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw DeviceError("cannot open a window: " + why);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw DeviceError("this display offers no OpenGL ES 3.0 context (" + why +
                          "); the game needs GLES 3 (Mesa's llvmpipe provides it in software)");
    }
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Looks at the start of the text only: "OpenGL ES 3.2" passes, while "OpenGL ES 2.0" and a
    // desktop "4.6" are refused.
    if (version.rfind("OpenGL ES 3", 0) != 0) {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw DeviceError("the display's context is '" + version + "', the game needs OpenGL ES 3.0");
    }
    engine::logInfo("window {}x{}: {}, {}", options.width, options.height, version,
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Typed text arrives as SDL's text events from here until the destructor.
    SDL_StartTextInput();
}

Window::~Window() {
    SDL_StopTextInput();
    // The context goes before its window, and both before the subsystem they depend on.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::setFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::setSwapInterval(int count) {
    // A count of 2 becomes 1 and a negative one 0, and swapInterval() reports that value, not the
    // count passed in.
    const int interval = count > 0 ? 1 : 0;
    swapInterval_ = interval;
    // Kept for needsPacing(), which is true only when an interval of 1 was refused here.
    swapControl_ = SDL_GL_SetSwapInterval(interval) == 0;
    if (!swapControl_) engine::logDebug("swap interval {}: {}", interval, SDL_GetError());
    return swapControl_;
}

double Window::refreshPeriod() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // SDL gives a refresh rate of 0 when it does not know it, which must not reach the division.
    // 144 Hz gives about 0.0069 seconds.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}
}  // namespace desktop
