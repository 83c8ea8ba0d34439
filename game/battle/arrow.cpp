/*
 * Settles what an arrow does when it meets something: it sticks to a unit whose tag differs from
 * its archer's, vanishes on the battle ground, and passes the rest.
 */
#include "game/battle/arrow.hpp"

#include "game/common/tags.hpp"

namespace game::battle {
void Arrow::describe(engine::Registry& registry) { registry.add<Arrow>("Arrow"); }

void Arrow::onFirstActive() {
    // Copied once, so a later strike needs no living archer.
    if (arrowOwner) archerTag = arrowOwner->tag();
    engine().objects().removeAfter(object(), lifetime);
}

void Arrow::onTriggerEnter(engine::SceneObject& other) {
    const bool unit = other.compareTag(tags::enemy) || other.compareTag(tags::knight);
    if (unit && other.tag() != archerTag) {
        stuck_ = true;
        object().setParent(&other);
        return;
    }
    if (other.compareTag(tags::battleGround)) engine().objects().removeNow(object());
}
}  // namespace game::battle
