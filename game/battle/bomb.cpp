// The bomb of the deployment manager: its charge, its aim and where it falls.
#include "engine/render/light.hpp"
#include "game/common/battle_events.hpp"
#include "game/battle/character.hpp"
#include "game/battle/character_manager.hpp"
#include "game/battle/effect_placement.hpp"
#include "game/common/bomb.hpp"
#include "game/common/tags.hpp"

namespace game::battle {
// The light's spot angle takes the same BombRange that dropBomb uses for the blast test, so a
// change to it alters both.
void CharacterManager::aimBomb(const engine::Vec3& at) {
    bombRange->setPosition(bombLightPosition(at));
    if (auto* light = bombRange->get<engine::Light>()) light->spotAngle = BombRange;
    bombRange->setActive(true);
}

void CharacterManager::placeBomb() {
    isPlacingBomb = true;
}

void CharacterManager::chargeBomb(float delta) {
    bombProgress = bombCharge(bombProgress, delta, bombLoadingSpeed);
}

void CharacterManager::dropBomb(const engine::Vec3& at) {
    if (bombExplosion) placeEffect(engine(), bombExplosion, at, engine::Quat(1, 0, 0, 0));
    // The charge is spent with the drop, so loading starts again from 0.
    bombProgress = 0;
    isPlacingBomb = false;
    bombRange->setActive(false);
    int struck = 0;
    for (engine::SceneObject* e : engine().objects().findAllWithTag(tags::enemy)) {
        if (!inBombBlast(e->position(), at, BombRange)) continue;
        // Zero lives is only a mark here: the character's own tick sees lives below 1, pays the
        // gold, counts the kill and removes the object at the end of the frame. So this line takes
        // nothing out of the tagged list while the loop walks it.
        if (Character* c = e->get<Character>()) c->lives = 0;
        ++struck;
    }
    if (BattleEvents::listening())
        BattleEvents::emit("bomb dropped", {{"x", at.x}, {"z", at.z}, {"enemies", struck}});
}
}  // namespace game::battle
