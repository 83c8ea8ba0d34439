#include "game/frontend/now_loading.hpp"

#include "engine/render/mesh_renderer.hpp"

namespace game::frontend {
void nowLoading::resetClassWide() { canFade = false; }

void nowLoading::describe(engine::Registry& registry) {
    registry.add<nowLoading>("nowLoading");
}

void nowLoading::onFirstActive() {
    hide();
}

void nowLoading::hide() {
    canFade = false;
    fadeFlag = false;
    object().setPosition(hiddenPosition);
    setAlpha(0);
}

// A change of scene that failed (a scene missing from this build) leaves the player on this
// screen: the overlay goes away again instead of covering it for good.
void nowLoading::tick() {
    if (fadeFlag && engine().failedSceneLoads() != failedLoadsAtFade_) {
        stopAllRoutines();
        hide();
        return;
    }
    if (!canFade || fadeFlag) return;
    fadeFlag = true;
    failedLoadsAtFade_ = engine().failedSceneLoads();
    startRoutine(fade());
}

engine::Routine nowLoading::fade() {
    object().setPosition(shownPosition);
    float t = 0;
    do {
        t += 2 * engine().time().delta;
        setAlpha(t);
        co_await engine::nextFrame();
    } while (t < 1);
}

void nowLoading::setAlpha(float alpha) {
    alpha_ = alpha;
    if (auto* renderer = object().get<engine::MeshRenderer>()) {
        engine::Color c = renderer->color();
        c.a = alpha;
        renderer->setColor(c);
    }
}
}  // namespace game::frontend
