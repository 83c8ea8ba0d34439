/*
 * Turns a tap on one of five named buttons into quitting, a scene change, an opened address or a
 * share. Each tick resolves the tap and, except for quitting, starts a routine that plays the
 * sound, scales the button and acts half a second later. Addresses and shared text leave through
 * OutsideLinks.
 */
#include "game/frontend/quit_menu.hpp"

#include "game/frontend/outside_links.hpp"
#include "game/frontend/scene_change.hpp"
#include "game/frontend/scene_names.hpp"

namespace game::frontend {
namespace {
// The pressed scales are the larger ones: 6.4 against 6 in x here, and 12.6 against 12 for the
// wide button that moregame uses.
constexpr engine::Vec3 pressedScale{6.4f, 0.001f, 1.8f};
constexpr engine::Vec3 restingScale{6, 0.001f, 1.5f};
constexpr engine::Vec3 pressedWideScale{12.6f, 0.001f, 8.4f};
constexpr engine::Vec3 restingWideScale{12, 0.001f, 8};
}  // namespace

void quitmenu::describe(engine::Registry& registry) {
    auto type = registry.add<quitmenu>("quitmenu");
    describeMenuScreen(type);
    type.field("subject", &quitmenu::subject)
        .field("body", &quitmenu::body)
        .op("OnAndroidTextSharingClick", &quitmenu::OnAndroidTextSharingClick);
}

// One value serves two buttons: rateus opens it as an address and ShareAndroidText sends it as the
// text. It is also a registered field, so changing it affects both.
quitmenu::quitmenu() : body(links::storePage()) {}

void quitmenu::tick() {
    inputManager();
}

void quitmenu::inputManager() {
    const std::string* name = resolveTap();
    if (!name) return;
    if (*name == "MenuButton_01") {
        engine().quit();
    } else if (*name == "MenuButton_02") {
        startRoutine(loadLevel(std::string(scenes::menu)));
    } else if (*name == "MenuButton_03") {
        startRoutine(rateus(body));
    } else if (*name == "MenuButton_04") {
        startRoutine(moregame(links::developerPageByNumber()));
    } else if (*name == "MenuButton_05") {
        startRoutine(ShareAndroidText());
    }
}

// Unlike the other screens, the way back from the quit screen does not fade the overlay.
engine::Routine quitmenu::loadLevel(std::string _level) {
    playSfx(menuTapSfx);
    pressButton(objectTapped, pressedScale);
    co_await engine::seconds(0.5f);
    engine().loadScene(_level);
}

// Not a coroutine itself: it hands back the routine of openLink, which takes its address by value
// and so keeps it through the wait.
engine::Routine quitmenu::rateus(std::string _name) {
    return openLink(std::move(_name), pressedScale, restingScale);
}

engine::Routine quitmenu::moregame(std::string _name) {
    return openLink(std::move(_name), pressedWideScale, restingWideScale);
}

// The button is pressed in, the address opens half a second later, and the button comes back.
engine::Routine quitmenu::openLink(std::string address, engine::Vec3 pressed, engine::Vec3 resting) {
    playSfx(menuTapSfx);
    pressButton(objectTapped, pressed);
    co_await engine::seconds(0.5f);
    // A std::exception from the handler ends inside OutsideLinks::open, so the next line still
    // brings the button back.
    OutsideLinks::open(address);
    pressButton(objectTapped, resting);
}

engine::Routine quitmenu::ShareAndroidText() {
    playSfx(menuTapSfx);
    pressButton(objectTapped, pressedScale);
    co_await engine::seconds(0.5f);
    pressButton(objectTapped, restingScale);
    OutsideLinks::share(subject, body);
}

// A second way into the share routine, bound by name and not through a tap, so objectTapped may be
// empty; pressButton then does nothing.
void quitmenu::OnAndroidTextSharingClick() {
    startRoutine(ShareAndroidText());
}
}  // namespace game::frontend
