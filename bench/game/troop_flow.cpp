#include "bench/game/troop_flow.hpp"

#include "game/battle/character_manager.hpp"
#include "game/battle/enemy_spawner.hpp"
#include "game/common/tags.hpp"

namespace battle_bench {
namespace {
// The fighting troops of the troop list; wizards would bury the field in skeletons.
constexpr int fighters[] = {0, 1, 2, 4, 5};
}  // namespace

void TroopFlow::onFirstActive() {
    deployment_ = engine().objects().findOfType<game::battle::CharacterManager>();
    spawner_ = engine().objects().findOfType<game::battle::EnemySpawner>();
    ground_ = engine().objects().find("Ground");
}

void TroopFlow::tick() {
    if (!plan_ || engine().timeScale() <= 0) return;
    auto& objects = engine().objects();
    const int knights = static_cast<int>(objects.countWithTag(game::tags::knight));
    const int enemies = static_cast<int>(objects.countWithTag(game::tags::enemy));
    for (int i = 0; i < plan_->mostPerFrame && knights + i < plan_->perSide; ++i) placeTroop();
    for (int i = 0; i < plan_->mostPerFrame && enemies + i < plan_->perSide; ++i) placeEnemy();
}

// In front of the player's castle, as the player places them.
void TroopFlow::placeTroop() {
    if (!deployment_ || !ground_) return;
    std::uniform_real_distribution<float> across(-25, 25), ahead(-42, -25);
    const engine::Vec3 at{across(random_), 0, ahead(random_)};
    const int chosen = deployment_->selectedUnit;
    deployment_->selectedUnit = fighters[nextTroop_++ % std::size(fighters)];
    const auto* troop = deployment_->selectedTroop();
    deployment_->CreateUnit({ground_, at, {0, 1, 0}});
    if (troop) game::battle::CharacterManager::gold += troop->troopCosts;  // the flow's troops are free
    deployment_->selectedUnit = chosen;
    ++plan_->placed;
}

// At one of the spawn points, spread a little sideways so that a frame's copies do not stand
// inside each other.
void TroopFlow::placeEnemy() {
    if (!spawner_ || spawner_->spawnObjects.empty()) return;
    std::uniform_int_distribution<std::size_t> point(0, spawner_->spawnObjects.size() - 1);
    const engine::SceneObject* spawn = spawner_->spawnObjects[point(random_)].get();
    if (!spawn) return;
    std::uniform_real_distribution<float> spread(-4, 4);
    const engine::Vec3 at = spawn->position() + engine::Vec3(spread(random_), 0, spread(random_));
    const engine::TemplateRef* kinds[] = {&spawner_->enemy, &spawner_->enemy2, &spawner_->enemy3};
    engine().place(*kinds[nextEnemy_++ % 3], at, spawn->rotation(), spawner_->enemyParent.get());
    ++plan_->placed;
}
}  // namespace battle_bench
