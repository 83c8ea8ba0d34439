/*
 * Renders one battle's record in three forms: a nested JSON object, a full sentence for people and
 * a short progress line. The three methods are const and read only the record's own fields, so
 * they depend on no order of calls and leave nothing behind.
 */
#include "game/online/autoplay/online_summary.hpp"

#include <fmt/format.h>

#include <cmath>

namespace game::online {
namespace {
// The value is widened before it is rounded, so the result is the double nearest to the decimal
// tenth: 12.34f becomes 123.4, rounds to 123 and comes out as 12.3. Dividing in float instead
// would put 12.300000190734863 into the JSON.
double tenths(float v) {
    return std::round(static_cast<double>(v) * 10.0) / 10.0;
}
}  // namespace

nlohmann::json OnlineSummary::toJson() const {
    return {{"game", game},
            {"side", side},
            {"opponent", opponent},
            {"result", result},
            {"battleSeconds", tenths(battleSeconds)},
            {"kills", kills},
            {"losses", losses},
            {"troopsPlaced", troopsPlaced},
            {"bombs", bombs},
            {"moveOrders", moveOrders},
            {"gold", tenths(gold)},
            {"ownCastle", tenths(ownCastle)},
            {"ownCastleStart", tenths(ownCastleStart)},
            {"enemyCastle", tenths(enemyCastle)},
            {"enemyCastleStart", tenths(enemyCastleStart)},
            {"ownUnits", ownUnits},
            {"enemyUnits", enemyUnits},
            {"room",
             {{"callsSent", callsSent},
              {"callsReceived", callsReceived},
              {"entriesSent", entriesSent},
              {"entriesReceived", entriesReceived}}}};
}

std::string OnlineSummary::toText() const {
    // An empty nickname is shown as a question mark here, while toJson keeps it empty.
    return fmt::format(
        "online battle {} as {} against {}: {} after {:.1f} s of battle; {} kills, {} losses, {} troops "
        "placed, {} bombs, {} move orders; own castle {:.0f}/{:.0f}, enemy castle {:.0f}/{:.0f}",
        game, side, opponent.empty() ? "?" : opponent, result, battleSeconds, kills, losses, troopsPlaced, bombs,
        moveOrders, ownCastle, ownCastleStart, enemyCastle, enemyCastleStart);
}

std::string OnlineSummary::progressLine() const {
    return fmt::format("[{:5.0f} s] gold {:5.0f}  units {:3d} vs {:3d}  kills {:4d}  castles {:.0f} vs {:.0f}",
                       battleSeconds, gold, ownUnits, enemyUnits, kills, ownCastle, enemyCastle);
}
}  // namespace game::online
