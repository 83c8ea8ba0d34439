#pragma once
// What every menu screen controller shares: at creation the game runs again (time scale 1), the
// master volume is 1 and the sound flag is stored; the screen never sleeps; a tap is a ray from
// the main camera whose first hit names the button. The screen's object carries one audio
// source, used for the tap sound.
#include <string>

#include "engine/core/engine.hpp"
#include "game/frontend/menu_tap.hpp"

namespace game::frontend {
class MenuScreen : public engine::Behaviour {
  public:
    engine::AudioClipRef menuTapSfx;
    engine::ObjRef objectTapped;  // the object hit by the last tap
    MenuHit hitInfo;              // the last hit
    engine::Ray ray;              // the last ray cast

    void onCreate() override;
    void onFirstActive() override;

    void playSfx(const engine::AudioClipRef& sfx);

  protected:
    // The name of the object this frame's tap struck, or nullptr when there was no tap or no hit.
    // Fills `ray`, `hitInfo` and `objectTapped` on the way.
    const std::string* resolveTap();
    bool backKeyHeld() const;
};

// Registers the fields every screen has.
template <class T>
void describeMenuScreen(engine::TypeBuilder<T>& type) {
    type.field("menuTapSfx", &T::menuTapSfx);
}
}  // namespace game::frontend
