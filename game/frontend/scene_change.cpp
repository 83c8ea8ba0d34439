/*
 * Holds the tap sound, button scaling and timed scene change that screens share.
 */
#include "game/frontend/scene_change.hpp"

#include "engine/audio/audio_source.hpp"
#include "game/frontend/now_loading.hpp"

namespace game::frontend {
void playSfx(engine::SceneObject& on, const engine::AudioClipRef& clip) {
    auto* source = on.get<engine::AudioSource>();
    if (!source) return;
    source->setClip(clip);
    if (!source->isPlaying()) source->play();
}

void pressButton(const engine::ObjRef& button, engine::Vec3 scale) {
    if (button) button->setLocalScale(scale);
}

// The clip and level are copies kept in the coroutine across the wait; self is a reference and
// must outlive it.
engine::Routine leaveFor(engine::Behaviour& self, engine::AudioClipRef tapSfx, std::string level) {
    playSfx(self.object(), tapSfx);
    nowLoading::canFade = true;
    co_await engine::seconds(0.5f);
    self.engine().loadScene(level);
}
}  // namespace game::frontend
