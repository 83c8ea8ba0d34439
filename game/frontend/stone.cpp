/*
 * Schedules the object's removal once, on first activation, with no per-frame work.
 */
#include "game/frontend/stone.hpp"

namespace game::frontend {
void stone::describe(engine::Registry& registry) {
    registry.add<stone>("stone");
}

void stone::onFirstActive() {
    engine().objects().removeAfter(object(), lifetime);
}
}  // namespace game::frontend
