#include "game/frontend/now_loading.hpp"

#include "engine/render/mesh_renderer.hpp"

namespace game::frontend {
void nowLoading::describe(engine::Registry& registry) {
    registry.add<nowLoading>("nowLoading");
}

void nowLoading::onFirstActive() {
    canFade = false;
    fadeFlag = false;
    object().setPosition(hiddenPosition);
    setAlpha(0);
}

void nowLoading::tick() {
    if (!canFade || fadeFlag) return;
    fadeFlag = true;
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
