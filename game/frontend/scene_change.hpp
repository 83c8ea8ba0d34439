#pragma once
// The steps the screens share on their way to another scene: the tap sound, the pressed look of
// a flat button, and the timed routines that end by loading a scene.
#include <string>

#include "engine/core/engine.hpp"

namespace game::frontend {
// Puts `clip` into the object's audio source, then starts it only if it is not already playing:
// a tap while the sound plays changes the clip but does not restart the sound.
void playSfx(engine::SceneObject& on, const engine::AudioClipRef& clip);

// Sets the local scale of the tapped button (nothing when it is gone).
void pressButton(const engine::ObjRef& button, engine::Vec3 scale);

// The back-key routine: tap sound; the loading overlay fades in; 0.5 s later `level` loads.
engine::Routine leaveFor(engine::Behaviour& self, engine::AudioClipRef tapSfx, std::string level);
}  // namespace game::frontend
