/*
 * Sets the time scale back to zero on each tick, overriding earlier changes.
 */
#include "game/frontend/time_stop.hpp"

namespace game::frontend {
void Timestop::describe(engine::Registry& registry) {
    registry.add<Timestop>("Timestop");
}

void Timestop::tick() {
    engine().setTimeScale(0);
}
}  // namespace game::frontend
