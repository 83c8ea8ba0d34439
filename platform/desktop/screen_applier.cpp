/*
 * Carries the game's screen settings over to the SDL window. apply compares two change counters
 * with the last ones it handled, one for quality and one for the screen, and does nothing for a
 * group that has not changed. A changed screen group goes through full screen, screen saver and
 * pointer, where setPointer replaces the cursor this class owns.
 */
#include "platform/desktop/screen_applier.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_file.hpp"

namespace desktop {
ScreenApplier::~ScreenApplier() {
    if (cursor_) {
        // The default takes over first, so the cursor being freed is no longer the active one.
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(cursor_);
    }
}

void ScreenApplier::apply(engine::Engine& engine, Window& window) {
    auto* render = engine.system<engine::RenderSystem>();
    if (!render) return;
    if (render->quality().changeCount() != qualityChanges_) {
        qualityChanges_ = render->quality().changeCount();
        window.setSwapInterval(render->quality().vsyncCount());
    }
    const auto& screen = render->screen();
    if (screen.changeCount() == screenChanges_) return;
    screenChanges_ = screen.changeCount();
    // The first time, the window's real mode is read, so a window that already opened as wanted is
    // not switched again.
    if (fullscreen_ < 0) fullscreen_ = (SDL_GetWindowFlags(window.handle()) & SDL_WINDOW_FULLSCREEN) ? 1 : 0;
    if (static_cast<int>(screen.fullscreen()) != fullscreen_) {
        fullscreen_ = screen.fullscreen() ? 1 : 0;
        window.setFullscreen(screen.fullscreen());
    }
    if (screen.sleepTimeout() == engine::SleepTimeout::never) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
    const auto& pointer = screen.pointerImage();
    setPointer(engine, pointer.isDefault() ? nullptr : pointer.sprite.name.c_str(), pointer.hotSpot);
}

// The pointer image is the system's own cursor made from the sprite: it follows the mouse
// without waiting for a frame.
void ScreenApplier::setPointer(engine::Engine& engine, const char* sprite, engine::Vec2 hotSpot) {
    SDL_Cursor* previous = cursor_;
    cursor_ = nullptr;
    if (sprite) {
        const auto file = engine.assets().path(engine::AssetKind::sprite, sprite);
        engine::SpritePixels image;
        try {
            if (!file.empty()) image = engine::decodeSpriteFile(file);
        } catch (const engine::ContentError& e) {
            // The image stays empty after a failed decode, and the code below ends with the
            // system's default pointer.
            engine::logError("{}", e.what());
        }
        if (!image.rgba.empty()) {
            const int w = image.width, h = image.height;
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), w, h, 32, w * 4,
                                                                      SDL_PIXELFORMAT_RGBA32);
            // The hot spot has to lie inside the image: for a width of 32, x 40.2 rounds to 40 and
            // is clamped to 31.
            const int hx = std::clamp(static_cast<int>(std::lround(hotSpot.x)), 0, w - 1);
            const int hy = std::clamp(static_cast<int>(std::lround(hotSpot.y)), 0, h - 1);
            cursor_ = surface ? SDL_CreateColorCursor(surface, hx, hy) : nullptr;
            SDL_FreeSurface(surface);
        }
        if (!cursor_) engine::logError("pointer image '{}' cannot be used", sprite);
    }
    SDL_SetCursor(cursor_ ? cursor_ : SDL_GetDefaultCursor());
    // Freed only now that another cursor has been set.
    if (previous) SDL_FreeCursor(previous);
}
}  // namespace desktop
