#pragma once
// The controller of one castle in an online battle; each peer holds two, its own castle and a
// copy of the other's. The player's side: set-up, gold, troop buttons, placing troops, selection
// mode and move orders, the bomb (castle_input, castle_troops, castle_bomb). The battle state,
// which the master client decides: castle parts and strengths and their stream, kills, the end
// of the battle and the result panel (castle_state, castle_end). castle_calls takes the remote
// calls and applies the rules of who may ask what.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "game/common/troop.hpp"
#include "game/online/castle_part.hpp"
#include "game/online/game_ui.hpp"
#include "game/online/message_set.hpp"
#include "rooms/views/state_stream.hpp"

namespace game::online {
class BoxSelectUnits;
class Unit;

class CastleMultiplayer : public engine::Behaviour, public wire::SideTags, public rooms::views::StateStream {
  public:
    static engine::ObjRef LocalCastle;  // this peer's own castle object
    // Back to the values at process start; run by the engine when it starts or ends.
    static void resetClassWide();
    static void describe(engine::Registry& registry);

    // Tuning values from the castle template.
    std::vector<Troop> troops;  // in button order; the index is the troop index on the wire
    engine::TemplateRef skeleton;
    float maxGold = 0;
    float goldDelay = 0;
    float goldAmount = 0;
    engine::TemplateRef spawnEffect;
    bool ownHalfOnly = false;
    bool highlightSelectedButton = false;
    engine::Color buttonHighlight{1, 1, 0, 1};
    float bombLoadingSpeed = 0;
    float bombRange = 0;  // the blast's diameter, and the aiming light's cone in degrees
    engine::TemplateRef bombExplosion;
    engine::Key toggleSelectionMode = engine::Key::none;
    engine::Key clearSelection = engine::Key::none;
    engine::TemplateRef spawnCircle;
    engine::Color clientColor{0, 0, 1, 1}, masterClientColor{1, 0, 0, 1};
    engine::Color loseColor{0.5f, 0, 0, 1}, victoryColor{0, 0.5f, 0, 1};
    std::vector<CastlePart> castleParts;  // in a fixed order: the part index on the wire

    // The player's side, at run time.
    bool master = false;  // this peer is the master client (fixed at creation)
    engine::Ref<GameUI> gameUI;
    engine::Ref<BoxSelectUnits> boxSelection;
    int selectedUnit = 0;
    float gold = 0;
    float clickTime = 0;
    float bombProgress = 0;
    bool selectionMode = false;

    // The battle state, at run time.
    float masterCastleStrengthStart = 0, clientCastleStrengthStart = 0;
    float masterCastleStrength = 0, clientCastleStrength = 0;
    float lastMasterCastleStrength = 0, lastClientCastleStrength = 0;
    float strengthbarSpeedMaster = 0, strengthbarSpeedClient = 0;
    float lastSerializeTime = 0;
    float battleDuration = 0;
    int masterKills = 0;
    int clientKills = 0;
    bool battleEnded = false;

    void onCreate() override;
    void tick() override;

    // Set-up, called on both castles on both peers by the start signal.
    void Initialize();
    bool initialized() const { return initialized_; }
    bool ownCastle() const { return LocalCastle == &object(); }
    // This object is the master client's castle (on either peer).
    bool mastersCastle() const { return ownCastle() == master; }

    // The player's side.
    void SelectUnit(int unit);
    void ChangeSelectionMode();
    void ClearSelection();
    void PlaceBomb();
    void AddGold();
    engine::SceneObject* SpawnUnit(const engine::Vec3& position, bool masterClient, int selected);
    void ClientSpawn(engine::Vec3 position, int selected);
    void MoveSelectedRPC(engine::Vec3 targetPosition, std::vector<int> ids);
    void BombRPC(engine::Vec3 position);
    std::vector<Unit*> SelectedUnits() const;
    // The ground (or, unless `groundOnly`, a unit) under the pointer; the zero vector for none.
    engine::Vec3 MousePositionInWorld(bool groundOnly);
    bool CanSpawn(float xPos);
    void TrySpawn();

    // The battle state.
    void CollectCastleStrengths(bool initialization);
    float TotalStrength() const;
    void SetFlagColors();
    void AttackCastle(engine::SceneObject& castlePart, float damage);
    void CheckCastle(int castlePartIndex);
    void DestroyCastlePart(int castlePartIndex);
    void DestroyUnit(engine::SceneObject& unit, const std::string& type, const engine::TemplateRef& dieEffect);
    void UnitKilled(const std::string& tag, const std::string& type);
    void KillNotification(const std::string& unitType);
    void ClientKillNotification(std::string type);
    void EndBattle(bool masterWon);
    void EndBattleClient(float duration, bool masterWon, int mastersKills, int clientsKills);
    void EndBattleLocally(float duration, bool masterWon, int mastersKills, int clientsKills);
    void Disconnect();

    void writeState(rooms::StreamWriter& out) override;
    void readState(rooms::StreamReader& in, const rooms::views::Origin& from) override;

    // Remote calls as they arrive (castle_calls.cpp): the sender's rule has passed; these check
    // what only the castle knows (indexes, units) and then run the operations above.
    void onClientSpawn(const rooms::views::Origin& from, engine::Vec3 position, int selected);
    void onMoveSelectedRPC(const rooms::views::Origin& from, engine::Vec3 targetPosition, std::vector<int> ids);
    void onDestroyCastlePart(const rooms::views::Origin& from, int castlePartIndex);
    static void bindCalls(rooms::views::RemoteCalls& calls);

  private:
    void joinStartedBattle();
    void showOwnCamera(bool shown);
    void tagCastleParts();
    void bakeWalkMeshAgain();
    void inputStep(float delta);
    void pressStep();
    void selectionHintStep(float delta);
    void bombStep(float delta);
    void goldStep();
    void keyStep();
    void makeTroopButtons();
    void recolourTroopButtons();
    void giveMoveOrder();
    void dropBomb(const engine::Vec3& at);
    void explode(const engine::Vec3& at, const std::string& victims);
    void setBarColours();
    void keepTheViewOfTheField();
    void showStrengths(float delta);
    void takeStartStrengths();
    const Troop* troopAt(int index) const;
    bool touchLayout() const;
    bool bombArmed() const;
    engine::Routine GoldWarning();
    engine::Routine WrongSideWarning(engine::ObjRef warning);
    engine::Routine SelectionModeHint();

    bool initialized_ = false;
};

// "master" or "client": a side as the battle's events and the computer player's summary name it.
inline const char* sideName(bool mastersSide) {
    return mastersSide ? "master" : "client";
}

// The castle controller on a castle part's parent object; none when there is none.
CastleMultiplayer* castleOf(const engine::SceneObject& castlePart);
}  // namespace game::online
