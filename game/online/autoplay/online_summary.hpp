#pragma once
// What one online battle came to for the computer player, as a line for people and as one JSON
// line; and the short line printed every 10 s of battle time.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace game::online {
struct OnlineSummary {
    int game = 1;                       // the battle's number in this run (--games)
    std::string side;                   // "master" or "client"
    std::string opponent;               // the other player's nickname
    std::string result = "unfinished";  // "victory", "defeat", or "unfinished" (left, time bound)
    float battleSeconds = 0;            // the master client's count, as the result panel shows it
    int kills = 0, losses = 0;          // units of the other side / of this side killed
    int troopsPlaced = 0, bombs = 0, moveOrders = 0;
    float gold = 0;
    float ownCastle = 0, ownCastleStart = 0, enemyCastle = 0, enemyCastleStart = 0;
    int ownUnits = 0, enemyUnits = 0;
    // This peer's room traffic in the battle: remote calls, and state-stream entries, sent and received.
    std::uint64_t callsSent = 0, callsReceived = 0, entriesSent = 0, entriesReceived = 0;

    nlohmann::json toJson() const;
    std::string toText() const;
    std::string progressLine() const;
};
}  // namespace game::online
