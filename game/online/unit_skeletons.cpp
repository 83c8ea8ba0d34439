// A wizard's skeleton bursts: the master client asks for one whenever the wizard is not
// attacking, every `skeletonDelay` seconds; both peers play the burst, and only the master client
// makes the skeletons, spread over two seconds beside the wizard.
#include "game/common/random.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/room_access.hpp"
#include "game/online/unit.hpp"

namespace game::online {
engine::Routine Unit::burstLoop() {
    for (;;) {
        if (!attackingNow())
            if (rooms::views::RoomService* service = roomServiceOf(*this))
                wire::send(*service, *object().get<rooms::views::RoomView>(), wire::StartSkeletonSpawner);
        if (skeletonDelay > 0)
            co_await engine::seconds(skeletonDelay);
        else
            co_await engine::nextFrame();
    }
}

void Unit::StartSkeletonSpawner() {
    startRoutine(skeletonBurst());
}

engine::Routine Unit::skeletonBurst() {
    if (agent) agent->setStopped(true);
    if (!anims.empty()) anims.front()->setBool("Spawning", true);
    co_await engine::seconds(0.5f);
    if (spawnEffect) spawnEffect->play();
    if (master && skeletonCount > 0)
        for (int i = 0; i < skeletonCount; ++i) {
            SpawnSkeleton();
            co_await engine::seconds(2.0f / static_cast<float>(skeletonCount));
        }
    if (spawnEffect) spawnEffect->stop();
    co_await engine::seconds(0.5f);
    if (agent) agent->setStopped(false);
    if (!anims.empty()) anims.front()->setBool("Spawning", false);
}

void Unit::SpawnSkeleton() {
    const float r1 = random::range(1.0f, 2.0f);
    const float r2 = random::range(-0.5f, 0.5f);
    const engine::Vec3 at = object().position() + object().forward() * r1 + object().right() * r2;
    if (CastleMultiplayer* castle = CastleMultiplayer::LocalCastle ? CastleMultiplayer::LocalCastle->get<CastleMultiplayer>()
                                                                   : nullptr)
        castle->SpawnUnit(at, local, -1);
}
}  // namespace game::online
