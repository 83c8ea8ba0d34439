#include "game/online/lobby.hpp"

#include "engine/core/log.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/message_set.hpp"
#include "game/online/room_access.hpp"

namespace game::online {
void Lobby::describe(engine::Registry& registry) {
    registry.add<Lobby>("Lobby")
        .field("menuScene", &Lobby::menuScene)
        .field("gameScene", &Lobby::gameScene)
        .field("castleTemplate", &Lobby::castleTemplate)
        .op("LeaveRoom", &Lobby::LeaveRoom);
}

void Lobby::onCreate() {
    if (rooms::views::RoomService* service = roomServiceOf(*this)) service->addListener(*this);
}

void Lobby::onRemove() {
    if (rooms::views::RoomService* service = roomServiceOf(*this)) service->removeListener(*this);
}

void Lobby::onFirstActive() {
    rooms::views::RoomService* service = roomServiceOf(*this);
    // Without a room there is nothing to wait for (a castle could not be created either).
    if (!service || !service->client().inRoom()) {
        if (inBattle()) return;  // the battle's own start sends the player back, and says why
        // Reached without a room (say from the command line): the player is told why it goes back.
        engine::logWarn("'{}' is played in a room of the online battle; there is none, so back to '{}'",
                        engine().activeSceneName(), menuScene);
        engine().loadScene(menuScene);
        return;
    }
    master = service->client().isMasterClient();
    createCastle(*service);
    // The second player may have entered before this scene's first frame, while no one listened.
    if (master && service->client().playerCount() >= wire::maxPlayers && !inBattle())
        service->client().loadSceneForAll(gameScene);
}

// A lobby may also stand in the battle scene, for a player who came straight in: there it only
// makes the castle.
bool Lobby::inBattle() {
    return engine().activeSceneName() == gameScene;
}

void Lobby::createCastle(rooms::views::RoomService& service) {
    if (!castleTemplate || CastleMultiplayer::LocalCastle) return;
    const wire::Placement at = wire::castlePlacement(castleTemplate.prototype->localPosition(), master);
    if (!service.instantiate(castleTemplate.name, at.position, at.rotation))
        engine::logError("the castle '{}' could not be created over the room", castleTemplate.name);
}

void Lobby::onPlayerEntered(const rooms::Player& player) {
    engine::logInfo("Second player entered ({})", player.nickname);
    rooms::views::RoomService* service = roomServiceOf(*this);
    if (master && service && !inBattle()) service->client().loadSceneForAll(gameScene);
}

// In the battle scene, leaving the room is the battle's own business (its result may stay on screen).
void Lobby::onRoomLeft() {
    if (!inBattle()) engine().loadScene(menuScene);
}

void Lobby::LeaveRoom() {
    if (rooms::views::RoomService* service = roomServiceOf(*this)) service->client().leaveRoom();
}
}  // namespace game::online
