#pragma once
// The game's wishes for the window: full screen, vertical sync, the pointer image with its hot
// spot, whether the screen may sleep. Applied when the render module's settings change.
#include <SDL2/SDL.h>

#include <cstdint>

#include "engine/core/engine.hpp"
#include "platform/desktop/window.hpp"

namespace desktop {
class ScreenApplier {
  public:
    ScreenApplier() = default;
    ~ScreenApplier();
    ScreenApplier(const ScreenApplier&) = delete;
    ScreenApplier& operator=(const ScreenApplier&) = delete;

    void apply(engine::Engine& engine, Window& window);

  private:
    void setPointer(engine::Engine& engine, const char* sprite, engine::Vec2 hotSpot);

    std::uint64_t screenChanges_ = UINT64_MAX;
    int fullscreen_ = -1;  // as last applied; -1: as the window opened
    std::uint64_t qualityChanges_ = UINT64_MAX;
    SDL_Cursor* cursor_ = nullptr;
};
}  // namespace desktop
