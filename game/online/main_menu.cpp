#include "game/online/main_menu.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/common/ad_requests.hpp"
#include "game/common/pref_keys.hpp"
#include "game/frontend/scene_names.hpp"
#include "game/online/room_access.hpp"
#include "rooms/codec/text_rules.hpp"

namespace game::online {
namespace {
void show(const engine::ObjRef& object, bool shown) {
    if (object) object->setActive(shown);
}

// Real seconds before each new try while the service is busy (about 23 s in all, then the
// player decides): quick at first for a short hiccup, then slow enough not to add to the load.
constexpr std::array<float, 5> kBusyRetryDelays{1, 2, 4, 8, 8};
}  // namespace

void MainMenu::describe(engine::Registry& registry) {
    registry.add<MainMenu>("MainMenu")
        .field("nameLabel", &MainMenu::nameLabel)
        .field("nameScreen", &MainMenu::nameScreen)
        .field("nameInput", &MainMenu::nameInput)
        .field("nameHint", &MainMenu::nameHint)
        .field("mainUI", &MainMenu::mainUI)
        .field("busyLabel", &MainMenu::busyLabel)
        .field("stopButton", &MainMenu::stopButton)
        .field("inbetweenScene", &MainMenu::inbetweenScene)
        .field("gameVersion", &MainMenu::gameVersion)
        .op("SubmitName", &MainMenu::SubmitName)
        .op("Battle", &MainMenu::Battle)
        .op("BacktoOnoff", &MainMenu::BacktoOnoff)
        .op("StopTrying", &MainMenu::StopTrying);
}

void MainMenu::onCreate() {
    rooms::views::RoomService* service = roomServiceOf(*this);
    if (!service) return;
    service->addListener(*this);
    service->client().setAutomaticSceneSync(true);
    // A menu is never inside a room: a battle left without leaving its room (a control bound to
    // the battle's LoadMenu) would keep this peer out of matchmaking.
    if (service->client().inRoom()) service->client().leaveRoom();
}

void MainMenu::onRemove() {
    if (rooms::views::RoomService* service = roomServiceOf(*this)) service->removeListener(*this);
}

void MainMenu::onFirstActive() {
    hint("");
    showBusy("");
    const std::string stored = engine().preferences().getString(std::string(prefs::username));
    if (stored.empty() || !useName(stored)) showNameScreen();
}

// The field takes the keyboard as the screen shows, with its caret, so that what the player
// types first is not lost before a click on the field.
void MainMenu::showNameScreen() {
    show(nameScreen, true);
    if (auto* ui = engine::ui::UiSystem::find(engine()); ui && nameInput) ui->focus(nameInput.get());
}

void MainMenu::hint(const std::string& text) {
    if (nameHint) nameHint->text = text;
}

void MainMenu::tick() {
    if (waitingToRetry()) {
        retryIn_ -= engine().time().unscaledDelta;
        if (retryIn_ <= 0) {
            retryIn_ = -1;
            show(stopButton, false);  // the try is on its way; its answer decides
            showBusy("The service is busy, trying again");
            joinOrConnect();
        } else {
            showBusy(fmt::format("The service is busy, trying again in {:.0f} s", std::ceil(retryIn_)));
        }
    }
    if (!engine().input().keyPressed(engine::backKey)) return;
    if (waitingToRetry())
        StopTrying();
    else if (!isConnecting)
        BacktoOnoff();
}

bool MainMenu::useName(const std::string& name) {
    rooms::views::RoomService* service = roomServiceOf(*this);
    if (!rooms::isValidNickname(name) || (service && !service->client().setNickname(name))) {
        engine::logWarn("nickname '{}' refused: at most 32 bytes, no control characters", name);
        hint("That name cannot be used: it is too long or holds control characters.");
        return false;
    }
    if (nameLabel) nameLabel->text = name;
    hint("");
    show(nameScreen, false);
    return true;
}

void MainMenu::SubmitName() {
    if (!nameInput) return;
    const std::string name = nameInput->text();
    if (name.empty()) {
        hint("Type a name first.");  // the screen stays, as before, but says why
        if (auto* ui = engine::ui::UiSystem::find(engine())) ui->focus(nameInput.get());
        return;
    }
    if (!useName(name)) return;
    engine().preferences().setString(std::string(prefs::username), name);
}

void MainMenu::Battle() {
    if (!roomServiceOf(*this)) return;
    isConnecting = true;
    busyTries_ = 0;
    showBusy("");
    show(mainUI, false);
    joinOrConnect();
}

void MainMenu::joinOrConnect() {
    rooms::views::RoomService* service = roomServiceOf(*this);
    if (!service) return;
    rooms::RoomClient& client = service->client();
    if (client.isConnected()) {
        if (!joinChosenRoom(client)) backToIdle();
        return;
    }
    engine::logInfo("connecting to the room service (version {})", gameVersion);
    if (!client.connect(roomSettings(), gameVersion)) backToIdle();
}

void MainMenu::BacktoOnoff() {
    AdRequests::fullScreen();
    AdRequests::bannerLoad();
    engine().loadScene(std::string(frontend::scenes::modeSelect));
}

void MainMenu::onConnected() {
    rooms::views::RoomService* service = roomServiceOf(*this);
    if (isConnecting && service && !joinChosenRoom(service->client())) backToIdle();
}

void MainMenu::onDisconnected(const rooms::DisconnectReason& reason) {
    engine::logInfo("disconnected from the room service: {}", reason.text);
    showBusy("");
    backToIdle();
}

void MainMenu::StopTrying() {
    showBusy("");
    backToIdle();
}

void MainMenu::onRandomJoinFailed(const std::string& reason) {
    if (rooms::isServiceBusy(reason)) return serviceBusy();
    engine::logInfo("no room to join ({}); creating one", reason);
    rooms::views::RoomService* service = roomServiceOf(*this);
    if (service && !service->client().createRoom(wire::roomOptions())) backToIdle();
}

// A room asked for by name (--room) that is gone, full or closed: nothing else is joined instead.
void MainMenu::onJoinRoomFailed(const std::string& reason) {
    engine::logWarn("the room '{}' cannot be joined: {}", roomToJoin(), reason);
    backToIdle();
}

void MainMenu::onCreateRoomFailed(const std::string& reason) {
    if (rooms::isServiceBusy(reason)) return serviceBusy();
    engine::logWarn("the room could not be created: {}", reason);
    backToIdle();
}

void MainMenu::onRoomJoined() {
    showBusy("");
    rooms::views::RoomService* service = roomServiceOf(*this);
    if (!service) return;
    // The second player follows the master client's scene instead.
    if (service->client().playerCount() == 1) service->client().loadSceneForAll(inbetweenScene);
}

// The same request again a moment later, as the player would press Battle again; after the
// last try the main panel comes back with the reason.
void MainMenu::serviceBusy() {
    if (!isConnecting) return;
    if (busyTries_ >= int(kBusyRetryDelays.size())) {
        engine::logInfo("the room service stayed busy; giving up");
        backToIdle();
        showBusy("The service is busy, try again.");
        return;
    }
    retryIn_ = kBusyRetryDelays[std::size_t(busyTries_++)];
    engine::logInfo("the room service is busy; trying again in {:.0f} s", retryIn_);
    showBusy(fmt::format("The service is busy, trying again in {:.0f} s", retryIn_));
    show(stopButton, true);
}

void MainMenu::showBusy(const std::string& text) {
    if (busyLabel) busyLabel->text = text;
    if (text.empty()) show(stopButton, false);
}

void MainMenu::backToIdle() {
    isConnecting = false;
    retryIn_ = -1;
    show(stopButton, false);
    show(mainUI, true);
}
}  // namespace game::online
