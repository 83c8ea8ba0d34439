/*
 * Takes a battle from the scene's first frame to its start, and back to the menu when the room is
 * lost too early. The master client sends the start signal after a short wait; StartGame then
 * marks the battle as started, initialises the castles present and runs the banner. When the other
 * player leaves, this peer leaves the room too, and the room-left callback decides between staying
 * and loading the menu. The routines fetch the room service anew where they need it.
 */
#include "game/online/initialize_game.hpp"

#include "engine/anim/animation_controller.hpp"
#include "engine/core/log.hpp"
#include "game/common/ad_requests.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/message_set.hpp"
#include "game/online/room_access.hpp"

namespace game::online {
void InitializeGame::describe(engine::Registry& registry) {
    registry.add<InitializeGame>("InitializeGame")
        .field("menuScene", &InitializeGame::menuScene)
        .field("startUI", &InitializeGame::startUI)
        .field("localPlayerName", &InitializeGame::localPlayerName)
        .field("enemyPlayerName", &InitializeGame::enemyPlayerName)
        .op("StartGame", &InitializeGame::StartGame)
        .op("LoadMenu", &InitializeGame::LoadMenu);
}

void InitializeGame::onCreate() {
    if (rooms::views::RoomService* service = roomServiceOf(*this)) service->addListener(*this);
}

// Undoes the registration made in onCreate, so the service does not keep a listener that is gone.
void InitializeGame::onRemove() {
    if (rooms::views::RoomService* service = roomServiceOf(*this)) service->removeListener(*this);
}

void InitializeGame::onFirstActive() {
    rooms::views::RoomService* service = roomServiceOf(*this);
    if (!service || !service->client().inRoom()) {
        // Reached without a room (say from the command line): the player is told why it goes back.
        engine::logWarn("'{}' is played in a room of the online battle; there is none, so back to '{}'",
                        engine().activeSceneName(), menuScene);
        engine().loadScene(menuScene);
        return;
    }
    service->client().setSendRate(wire::sendRate);
    service->client().setStreamRate(wire::streamRate);
    startRoutine(signalStart());
}

engine::Routine InitializeGame::signalStart() {
    co_await engine::seconds(0.7f);
    rooms::views::RoomService* service = roomServiceOf(*this);
    // Checked after the wait, since the room or the master client may have changed meanwhile. Only
    // the master client sends, so the two peers do not both signal.
    if (!service || !service->client().isMasterClient()) co_return;
    const auto* view = object().get<rooms::views::RoomView>();
    // A view with id 0 is treated like a missing one: the signal needs a view with an id to travel
    // on.
    if (!view || view->id() == 0) {
        engine::logError("'{}' has no scene room view; the start signal cannot be sent", object().name());
        co_return;
    }
    wire::send(*service, *view, wire::StartGame);
}

// The start is kept as a state, not only an event: a castle made or received after the signal
// (a late player's castle, or one whose creation reached this peer after it) initialises itself
// when it first finds the battle started, whatever the order in which the two arrived.
void InitializeGame::StartGame() {
    // A repeated signal ends here, so the banner is not run twice.
    if (started_) return;
    // Set before the castles are initialised, so anything they call already sees started() as
    // true.
    started_ = true;
    std::vector<CastleMultiplayer*> castles;
    engine().objects().findAllOfType(castles);
    for (CastleMultiplayer* castle : castles)
        if (!castle->initialized()) castle->Initialize();
    startRoutine(showBanner());
}

engine::Routine InitializeGame::showBanner() {
    rooms::views::RoomService* service = roomServiceOf(*this);
    std::string own, other;
    if (service) {
        own = service->client().localPlayer().nickname;
        // Without another player the name stays empty, and the enemy labels are blanked.
        if (auto next = service->client().nextPlayer()) other = next->nickname;
    }
    for (std::size_t i = 0; i < localPlayerName.size(); ++i) {
        if (localPlayerName[i]) localPlayerName[i]->text = own;
        // The lists are paired by index and the local one sets the length: with 3 local and 2
        // enemy labels, the third round writes only the local one.
        if (i < enemyPlayerName.size() && enemyPlayerName[i]) enemyPlayerName[i]->text = other;
    }
    if (!startUI) co_return;
    if (auto* controller = startUI->get<engine::AnimationController>()) controller->setTrigger("start");
    co_await engine::seconds(3);
    // Tested again because the banner may have gone during the 3 s wait.
    if (startUI) startUI->setActive(false);
}

void InitializeGame::onPlayerLeft(const rooms::Player& player) {
    engine::logInfo("Other player left the room ({})", player.nickname);
    if (rooms::views::RoomService* service = roomServiceOf(*this)) service->client().leaveRoom();
}

void InitializeGame::onRoomLeft() {
    // After the end of the battle the scene stays, so the result can remain on screen.
    if (!BattleEnded()) LoadMenu();
}

// Does not leave the room itself; when this is called inside one, the online menu leaves it on
// creation.
void InitializeGame::LoadMenu() {
    AdRequests::fullScreen();
    engine().loadScene(menuScene);
}

// Without a local castle the answer is false, so losing the room then leads to the menu.
bool InitializeGame::BattleEnded() const {
    const CastleMultiplayer* castle =
        CastleMultiplayer::LocalCastle ? CastleMultiplayer::LocalCastle->get<CastleMultiplayer>() : nullptr;
    return castle && castle->battleEnded;
}
}  // namespace game::online
