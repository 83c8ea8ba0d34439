#pragma once
// What the online battle screen shows the computer player now: its gold and troop buttons, the
// bomb's bar, the units of both sides it can see, both castles and their strength bars.
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace game::online {
struct SeenUnit {
    engine::Vec3 position{0, 0, 0};
    std::string type;  // "Knight", "Skeleton" ...
    float health = 0;
};

struct OnlineView {
    float battleSeconds = 0;
    float gold = 0, maxGold = 0;
    std::vector<int> prices;  // per troop button shown, by troop index (-1: no button)
    bool bombCharged = false;
    float bombRadius = 0;  // units this close to the impact die
    std::vector<SeenUnit> own, enemies;
    engine::Vec3 ownCastle{0, 0, 0}, enemyCastle{0, 0, 0};
    // As the bars read (the client's run a little ahead of the stream and are held at 0); known
    // while the master client's castle is on this peer.
    float ownStrength = 0, enemyStrength = 0, ownStrengthStart = 0, enemyStrengthStart = 0;
    bool strengthsKnown = false;
    bool ownHalfOnly = true;

    // The own half: the castle's side of the field, past the neutral strip.
    bool onOwnHalf(const engine::Vec3& p) const;
    // The point moved onto the own half (a step past the strip) if it is not there.
    engine::Vec3 ontoOwnHalf(engine::Vec3 p) const;
    // From the own castle towards the other, on the ground.
    engine::Vec3 forward() const;
    std::vector<engine::Vec3> ownPositions() const;
    std::vector<engine::Vec3> enemyPositions() const;
};
}  // namespace game::online
