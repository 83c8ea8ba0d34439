// The castle controller's bomb: charging, arming, aiming the light, dropping, and the blast on
// the master client (for its own drops and for the client's "BombRPC").
#include "engine/render/light.hpp"
#include "game/common/battle_events.hpp"
#include "game/common/bomb.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/no_point.hpp"
#include "game/online/room_access.hpp"
#include "game/online/unit.hpp"

namespace game::online {
namespace {
const engine::Color charging{1, 0, 0, 1};
const engine::Color loaded{0, 1, 1, 1};
}  // namespace

void CastleMultiplayer::bombStep(float delta) {
    if (bombArmed()) {
        const engine::Vec3 aimed = MousePositionInWorld(false);
        if (!isNoPoint(aimed)) gameUI->bombRange->setPosition(bombLightPosition(aimed));
        return;
    }
    engine::ui::Image* bar = gameUI->bombLoadingBar.get();
    if (bombProgress < 1) {
        bombProgress = bombCharge(bombProgress, delta, bombLoadingSpeed);
        if (bar && bar->color != charging) bar->color = charging;
    } else if (bar && bar->color != loaded) {
        bombProgress = 1;
        bar->color = loaded;
    }
    if (bar) bar->fillFraction = bombProgress;
}

void CastleMultiplayer::PlaceBomb() {
    if (bombProgress >= 1 && gameUI && gameUI->bombRange) gameUI->bombRange->setActive(true);
}

void CastleMultiplayer::dropBomb(const engine::Vec3& at) {
    bombProgress = 0;
    gameUI->bombRange->setActive(false);
    if (BattleEvents::listening()) BattleEvents::emit("bomb dropped", {{"x", at.x}, {"z", at.z}});
    if (master) return explode(at, clientUnit);
    if (rooms::views::RoomService* service = roomServiceOf(*this))
        wire::send(*service, *object().get<rooms::views::RoomView>(), wire::BombRPC, at);
}

void CastleMultiplayer::BombRPC(engine::Vec3 position) {
    explode(position, masterClientUnit);
}

// A bomb never harms the side that dropped it: `victims` is the other side's unit tag.
void CastleMultiplayer::explode(const engine::Vec3& at, const std::string& victims) {
    rooms::views::RoomService* service = roomServiceOf(*this);
    if (service && bombExplosion) service->instantiate(bombExplosion.name, at, engine::Quat(1, 0, 0, 0));
    const auto& tagged = engine().objects().findAllWithTag(victims);
    const std::vector<engine::SceneObject*> inRange(tagged.begin(), tagged.end());  // Die() changes the set
    for (engine::SceneObject* o : inRange)
        if (inBombBlast(o->position(), at, bombRange))
            if (Unit* unit = o->get<Unit>()) unit->Die();
}
}  // namespace game::online
