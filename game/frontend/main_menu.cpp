/*
 * Turns each finished tap or held back key on the main menu into a started routine. A tick
 * resolves the tap first and picks the branch by the struck object's name; an unknown name does
 * nothing. The routines then carry the wait, after which a scene is loaded or a link is opened.
 */
#include "game/frontend/main_menu.hpp"

#include "game/frontend/now_loading.hpp"
#include "game/frontend/outside_links.hpp"
#include "game/frontend/scene_change.hpp"
#include "game/frontend/scene_names.hpp"

namespace game::frontend {
void menuManager::describe(engine::Registry& registry) {
    auto type = registry.add<menuManager>("menuManager");
    describeMenuScreen(type);
    type.field("subject", &menuManager::subject)
        .field("body", &menuManager::body)
        .op("OnAndroidTextSharingClick", &menuManager::OnAndroidTextSharingClick);
}

menuManager::menuManager() : body(links::storePage()) {}

void menuManager::tick() {
    inputManager();
    // This tests for a held key, so every frame of a long press starts another quit routine; the
    // one whose wait ends first changes the scene.
    if (backKeyHeld()) startRoutine(quitLevel(std::string(scenes::quit)));
}

void menuManager::inputManager() {
    const std::string* name = resolveTap();
    if (!name) return;
    if (*name == "MenuButton_01") {
        startRoutine(loadLevel(std::string(scenes::modeSelect)));
    } else if (*name == "MenuButton_02") {
        playSfx(menuTapSfx);
        startRoutine(openAfterTap(links::storePage()));
    } else if (*name == "MenuButton_03") {
        playSfx(menuTapSfx);
        startRoutine(openAfterTap(links::developerPageByName()));
    } else if (*name == "MenuButton_05") {
        playSfx(menuTapSfx);
        startRoutine(openAfterTap(links::privacyPage()));
    } else if (*name == "MenuButton_06") {
        startRoutine(ShareAndroidText());
    }
}

engine::Routine menuManager::loadLevel(std::string _level) {
    playSfx(menuTapSfx);
    // Done before the wait, because objectTapped is replaced by the next tap that hits something.
    pressButton(objectTapped, {6.8f, 0.001f, 2.2f});
    nowLoading::canFade = true;
    co_await engine::seconds(2.5f);
    engine().loadScene(_level);
}

engine::Routine menuManager::quitLevel(std::string _level) {
    return leaveFor(*this, menuTapSfx, std::move(_level));
}

engine::Routine menuManager::ShareAndroidText() {
    co_await engine::endOfFrame();
    OutsideLinks::share(subject, body);
}

void menuManager::OnAndroidTextSharingClick() {
    startRoutine(ShareAndroidText());
}

// The address is taken by value: the coroutine keeps its own copy across the half-second wait.
engine::Routine menuManager::openAfterTap(std::string address) {
    co_await engine::seconds(0.5f);
    OutsideLinks::open(address);
}
}  // namespace game::frontend
