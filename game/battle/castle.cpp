/*
 * Watches a castle part's lives each tick and, once they run out, puts its broken version in its
 * place, reports the fall and removes the part.
 */
#include "game/battle/castle.hpp"

#include <cmath>

#include "game/common/battle_events.hpp"

namespace game::battle {
void Castle::describe(engine::Registry& registry) {
    registry.add<Castle>("Castle")
        .field("lives", &Castle::lives)
        .field("size", &Castle::size)
        .field("fracture", &Castle::fracture);
}

engine::Quat Castle::fractureRotation(const engine::SceneObject& part) {
    if (part.name() == "Castle gate" || part.name() == "1") return engine::Quat(1, 0, 0, 0);
    const engine::Vec3 f = part.forward();
    // Yaw alone is kept: a part facing +X has f = (1, 0, 0), so atan2(1, 0) gives 90 degrees, and
    // any pitch in f.y is left out.
    const float yaw = std::atan2(f.x, f.z);  // +Z forward, +X right
    return glm::angleAxis(yaw, engine::Vec3(0, 1, 0));
}

void Castle::tick() {
    if (lives > 0 || fallen_) return;
    // Placed once: the part stays in the scene until the end of this frame.
    fallen_ = true;
    lives = 0;
    if (fracture) engine().place(fracture, object().position(), fractureRotation(object()));
    if (BattleEvents::listening())
        BattleEvents::emit("castle part fell", {{"part", object().name()}, {"side", object().tag()}});
    engine().objects().remove(object());
}
}  // namespace game::battle
