// The bomb of the deployment manager: its charge, its aim and where it falls.
#include "engine/render/light.hpp"
#include "game/battle/battle_events.hpp"
#include "game/battle/character.hpp"
#include "game/battle/character_manager.hpp"
#include "game/battle/effect_placement.hpp"
#include "game/common/tags.hpp"

namespace game::battle {
void CharacterManager::aimBomb(const engine::Vec3& at) {
    bombRange->setPosition({at.x, 75, at.z});
    if (auto* light = bombRange->get<engine::Light>()) light->spotAngle = BombRange;
    bombRange->setActive(true);
}

void CharacterManager::placeBomb() {
    isPlacingBomb = true;
}

void CharacterManager::chargeBomb(float delta) {
    if (bombProgress < 1)
        bombProgress += delta * bombLoadingSpeed;
    else
        bombProgress = 1;
}

void CharacterManager::dropBomb(const engine::Vec3& at) {
    if (bombExplosion) placeEffect(engine(), bombExplosion, at, engine::Quat(1, 0, 0, 0));
    bombProgress = 0;
    isPlacingBomb = false;
    bombRange->setActive(false);
    int struck = 0;
    for (engine::SceneObject* e : engine().objects().findAllWithTag(tags::enemy)) {
        if (glm::distance(e->position(), at) > BombRange * 0.5f) continue;
        if (Character* c = e->get<Character>()) c->lives = 0;
        ++struck;
    }
    if (BattleEvents::listening())
        BattleEvents::emit("bomb dropped", {{"x", at.x}, {"z", at.z}, {"enemies", struck}});
}
}  // namespace game::battle
