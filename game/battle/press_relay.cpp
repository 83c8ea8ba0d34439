/*
 * Runs the operations bound to onPress or onRelease when the matching pointer event arrives; the
 * event's own data is not handed on to them.
 */
#include "game/battle/press_relay.hpp"

namespace game::battle {
void PressRelay::describe(engine::Registry& registry) {
    registry.add<PressRelay>("PressRelay")
        .field("onPress", &PressRelay::onPress)
        .field("onRelease", &PressRelay::onRelease);
}

void PressRelay::onPointerPress(const engine::PointerEvent&) {
    engine::ui::invokeAll(onPress);
}
void PressRelay::onPointerRelease(const engine::PointerEvent&) {
    engine::ui::invokeAll(onRelease);
}
}  // namespace game::battle
