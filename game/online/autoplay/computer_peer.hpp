#pragma once
// The online computer player: from the online menu through the waiting room into the battle and
// back, as many battles as asked, through the same controls a player uses (the name field, the
// Battle button, the battle screen, the result panel's way back). It plays as the master client
// or as the client, whichever the room makes it, prints a progress line every 10 s of battle
// time and one summary line per battle, and writes the battle's events when asked.
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/core/engine.hpp"
#include "game/common/autoplay/battle_recorder.hpp"
#include "game/common/autoplay/player_session.hpp"
#include "game/online/autoplay/online_driver.hpp"
#include "game/online/autoplay/online_strategy.hpp"
#include "game/online/autoplay/online_summary.hpp"

namespace game::online {
struct ComputerPeerOptions {
    std::string name = "Computer";  // the nickname, typed into the name screen
    int games = 1;                  // battles to play before the run ends
    std::uint64_t seed = 1;         // fixes every choice of the player
    PlayStyle style = PlayStyle::computer;
    float maxSeconds = 900;  // a battle still going after this many seconds is left
    bool json = false;       // summaries as one JSON line each
    std::string eventsFile;  // one JSON line per battle event, when set
    bool quiet = false;      // no progress lines
};

class ComputerPeer : public autoplay::PlayerSession {
  public:
    ComputerPeer(engine::Engine& engine, ComputerPeerOptions options);
    ~ComputerPeer() override;

    bool begin() override;
    void beforeFrame() override;
    bool afterFrame() override;
    bool failed() const override { return failed_; }
    void finish() override;
    autoplay::InputScript& script() override { return script_; }

    int gamesPlayed() const { return gamesPlayed_; }
    // The summaries of the battles played so far.
    const std::vector<OnlineSummary>& summaries() const { return summaries_; }

  private:
    struct Battle;
    void menuStep();
    void waitingStep();
    void battleStep();
    void startBattle(CastleMultiplayer& own);
    void endBattle(const char* why);
    void report(const OnlineSummary& summary);
    OnlineSummary look() const;
    void countLosses(const CastleMultiplayer& castle);
    bool press(std::string_view path);
    void fail(const std::string& why);
    CastleMultiplayer* ownCastle() const;

    engine::Engine& engine_;
    ComputerPeerOptions options_;
    std::unique_ptr<autoplay::BattleRecorder> recorder_;
    autoplay::InputScript script_;
    std::unique_ptr<Battle> battle_;
    std::vector<OnlineSummary> summaries_;
    int gamesPlayed_ = 0;
    int attempts_ = 0;          // Battle presses for the coming game
    bool waitingForRoom_ = false;  // Battle was pressed; the menu should go
    float menuWait_ = 0;        // seconds the menu has been on screen without being acted on
    std::mt19937_64 rng_;       // the player's own timing (its battles have their own seeds)
    float hesitation_ = 0;      // before pressing Battle
    float patience_ = 12;       // alone in its own room before it looks again
    std::string scene_;
    bool failed_ = false, done_ = false;
};
}  // namespace game::online
