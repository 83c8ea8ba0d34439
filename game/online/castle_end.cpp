// The castle controller's kills and the end of the battle: units removed on the master client
// with their death effect and counted, kill lines on the right peer, the result on both peers,
// and leaving the room.
#include <algorithm>
#include <cctype>

#include "engine/render/camera.hpp"
#include "engine/ui/layout_rect.hpp"
#include "game/common/battle_events.hpp"
#include "game/common/battle_texts.hpp"
#include "game/common/widgets.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/room_access.hpp"

namespace game::online {
namespace {
std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}
}  // namespace

void CastleMultiplayer::DestroyUnit(engine::SceneObject& unit, const std::string& type,
                                    const engine::TemplateRef& dieEffect) {
    const auto* view = unit.get<rooms::views::RoomView>();
    rooms::views::RoomService* service = roomServiceOf(*this);
    // Only the owner (the master client) removes units; and a unit struck twice in the frame it
    // dies (a bomb and a blow) is counted once.
    if (!service || !view || !view->isMine() || unit.pendingRemoval()) return;
    if (dieEffect) {
        const wire::Placement at = wire::deathEffectPlacement(unit.position(), unit.rotation());
        service->instantiate(dieEffect.name, at.position, at.rotation);
    }
    UnitKilled(unit.tag(), type);
    service->remove(unit);
}

void CastleMultiplayer::UnitKilled(const std::string& tag, const std::string& type) {
    if (tag == clientUnit) {
        if (CastleMultiplayer* own = LocalCastle ? LocalCastle->get<CastleMultiplayer>() : nullptr) ++own->masterKills;
        KillNotification(type);
        return;
    }
    ++clientKills;
    if (rooms::views::RoomService* service = roomServiceOf(*this))
        wire::send(*service, *object().get<rooms::views::RoomView>(), wire::ClientKillNotification, type);
}

void CastleMultiplayer::ClientKillNotification(std::string type) {
    KillNotification(type);
}

// Kill lines stand newest on top; the line template takes itself away after a while.
void CastleMultiplayer::KillNotification(const std::string& unitType) {
    if (BattleEvents::listening()) BattleEvents::emit("enemy killed", {{"unit", unitType}});
    if (!gameUI || !gameUI->killLabel || !gameUI->killList) return;
    engine::SceneObject& list = *gameUI->killList;
    for (engine::SceneObject* older : list.children())
        if (auto* rect = older->get<engine::ui::LayoutRect>()) rect->offset.y -= rect->size.y;
    const engine::SceneObject& proto =
        gameUI->killLabel.prototype ? *gameUI->killLabel.prototype : engine().templates().get(gameUI->killLabel.name);
    engine::SceneObject& line = engine().objects().copy(proto, &list);
    setText(&line, "ENEMY " + upperCase(unitType) + " KILLED");
}

void CastleMultiplayer::EndBattle(bool masterWon) {
    if (battleEnded) return;  // both castles at 0 in one check: the first one found decides
    EndBattleLocally(battleDuration, masterWon, masterKills, clientKills);
    rooms::views::RoomService* service = roomServiceOf(*this);
    if (!service) return;
    const auto& view = *object().get<rooms::views::RoomView>();
    wire::send(*service, view, wire::EndBattleClient, battleDuration, masterWon, masterKills, clientKills);
    wire::send(*service, view, wire::Disconnect);
}

void CastleMultiplayer::EndBattleClient(float duration, bool masterWon, int mastersKills, int clientsKills) {
    EndBattleLocally(duration, masterWon, mastersKills, clientsKills);
}

void CastleMultiplayer::EndBattleLocally(float duration, bool masterWon, int mastersKills, int clientsKills) {
    if (!gameUI) return;
    const bool lost = master != masterWon;
    if (engine::SceneObject* panel = gameUI->battleResultPanel.get())
        setColor(panel, lost ? loseColor : victoryColor);
    setText(gameUI->battleResultTitle.get(), lost ? "DEFEAT" : "VICTORY");
    if (gameUI->battleResultKilledEnemies)
        gameUI->battleResultKilledEnemies->text = std::to_string(master ? mastersKills : clientsKills);
    if (gameUI->battleResultKilledAllies)
        gameUI->battleResultKilledAllies->text = std::to_string(master ? clientsKills : mastersKills);
    if (gameUI->battleResultDuration) gameUI->battleResultDuration->text = durationText(duration);
    if (gameUI->gamePanel) gameUI->gamePanel->setActive(false);
    if (gameUI->battleResultPanel) gameUI->battleResultPanel->setActive(true);
    keepTheViewOfTheField();
    for (engine::Component* c : engine().objects().findAllOfType(engine::typeId<CastleMultiplayer>()))
        static_cast<CastleMultiplayer*>(c)->battleEnded = true;
    if (BattleEvents::listening())
        BattleEvents::emit(lost ? "defeat" : "victory", {{"battleSeconds", duration},
                                                         {"kills", master ? mastersKills : clientsKills},
                                                         {"losses", master ? clientsKills : mastersKills}});
}

// Leaving the room takes the castles away, their cameras with them; the own one stays in the
// scene, so that the field is still seen behind the result.
void CastleMultiplayer::keepTheViewOfTheField() {
    if (!LocalCastle) return;
    for (engine::SceneObject* child : LocalCastle->children())
        if (child->get<engine::Camera>()) return child->setParent(nullptr, true);
}

void CastleMultiplayer::Disconnect() {
    if (rooms::views::RoomService* service = roomServiceOf(*this)) service->client().leaveRoom();
}
}  // namespace game::online
