/*
 * Each setter compares the new value with the stored one and returns early when they are equal, so
 * the change count rises by one per real change.
 */
#include "engine/render/screen_settings.hpp"

namespace engine {
void ScreenSettings::setPointerImage(SpriteRef sprite, Vec2 hotSpot) {
    PointerImage next{std::move(sprite), hotSpot};
    if (next == pointer_) return;
    pointer_ = std::move(next);
    ++changes_;
}

void ScreenSettings::setSleepTimeout(SleepTimeout timeout) {
    if (timeout == sleep_) return;
    sleep_ = timeout;
    ++changes_;
}

void ScreenSettings::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    fullscreen_ = on;
    ++changes_;
}
}  // namespace engine
