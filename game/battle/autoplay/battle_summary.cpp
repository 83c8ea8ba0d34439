/*
 * Turns the figures of one battle into three outputs: a JSON object for programs, a closing
 * sentence for people, and a progress line with the state at one moment. The functions read the
 * struct as it stands and change nothing, so whoever fills it must do so first.
 */
#include "game/battle/autoplay/battle_summary.hpp"

#include <fmt/format.h>

#include <cmath>

namespace game::battle {
namespace {
// Widened to double before rounding, because 12.3f passed on as a double would print as
// 12.300000190734863, while 123.0 / 10.0 prints as 12.3.
double tenths(float v) {
    return std::round(static_cast<double>(v) * 10.0) / 10.0;
}
}  // namespace

nlohmann::json BattleSummary::toJson() const {
    return {{"result", result},
            {"level", level},
            {"battleSeconds", tenths(battleSeconds)},
            {"kills", kills},
            {"troopsPlaced", troopsPlaced},
            {"bombs", bombs},
            {"gold", gold},
            {"playerCastle", tenths(playerCastle)},
            {"playerCastleStart", tenths(playerCastleStart)},
            {"enemyCastle", tenths(enemyCastle)},
            {"enemyCastleStart", tenths(enemyCastleStart)},
            {"playerUnits", playerUnits},
            {"enemyUnits", enemyUnits}};
}

std::string BattleSummary::toText() const {
    return fmt::format(
        "level {}: {} after {:.1f} s of battle; {} kills, {} troops placed, {} bombs; player castle "
        "{:.0f}/{:.0f}, "
        "enemy castle {:.0f}/{:.0f}",
        level, result, battleSeconds, kills, troopsPlaced, bombs, playerCastle, playerCastleStart,
        enemyCastle, enemyCastleStart);
}

std::string BattleSummary::progressLine() const {
    return fmt::format("[{:5.0f} s] gold {:5d}  units {:3d} vs {:3d}  kills {:4d}  castles {:.0f} vs {:.0f}",
                       battleSeconds, gold, playerUnits, enemyUnits, kills, playerCastle, enemyCastle);
}
}  // namespace game::battle
