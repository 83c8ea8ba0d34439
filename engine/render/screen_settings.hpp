#pragma once
// What the game asks of the screen: the pointer image, whether it may sleep, full screen.
// The desktop front end applies them whenever changeCount() moves.
#include <cstdint>

#include "engine/core/asset_ref.hpp"
#include "engine/core/math.hpp"

namespace engine {
enum class SleepTimeout : std::uint8_t { systemSetting, never };

struct PointerImage {
    SpriteRef sprite;    // empty: the system's own pointer
    Vec2 hotSpot{0, 0};  // pixels from the image's top-left that point
    bool isDefault() const { return sprite.empty(); }
    bool operator==(const PointerImage&) const = default;
};

class ScreenSettings {
  public:
    const PointerImage& pointerImage() const { return pointer_; }
    void setPointerImage(SpriteRef sprite, Vec2 hotSpot = {0, 0});
    void resetPointerImage() { setPointerImage({}, {0, 0}); }

    SleepTimeout sleepTimeout() const { return sleep_; }
    void setSleepTimeout(SleepTimeout timeout);

    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);

    std::uint64_t changeCount() const { return changes_; }

  private:
    PointerImage pointer_;
    SleepTimeout sleep_ = SleepTimeout::systemSetting;
    bool fullscreen_ = false;
    std::uint64_t changes_ = 0;
};
}  // namespace engine
