/*
 * Turns taps and the back key into scene changes. Every tick resolves the tapped object's name; a
 * level name becomes the stored current level before its routine starts, because the routine waits
 * half a second and then loads the same battle scene for every level. Level and online choices
 * share one exit that shows ads, while the back key leaves through the frontend's own routine.
 */
#include "game/progression/level_select_manager.hpp"

#include "game/common/ad_requests.hpp"
#include "game/common/pref_keys.hpp"
#include "game/frontend/now_loading.hpp"
#include "game/frontend/scene_change.hpp"
#include "game/frontend/scene_names.hpp"

namespace game::progression {
namespace {
constexpr std::string_view levelButtonPrefix = "MenuButton_";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

std::optional<int> levelOfButton(std::string_view objectName) {
    // The exact length keeps the two digit reads below in bounds and turns away one-digit and
    // three-digit numbers.
    if (objectName.size() != levelButtonPrefix.size() + 2 || !objectName.starts_with(levelButtonPrefix))
        return std::nullopt;
    const char tens = objectName[levelButtonPrefix.size()];
    const char ones = objectName[levelButtonPrefix.size() + 1];
    if (!isDigit(tens) || !isDigit(ones)) return std::nullopt;
    const int level = (tens - '0') * 10 + (ones - '0');
    // Two digits can spell 00 to 99, so 00 and 35 to 99 still have to be refused here.
    if (level < 1 || level > levelselectmanager::levelCount) return std::nullopt;
    return level;
}

void levelselectmanager::describe(engine::Registry& registry) {
    auto type = registry.add<levelselectmanager>("levelselectmanager");
    frontend::describeMenuScreen(type);
    type.op("inputManager", &levelselectmanager::inputManager);
}

void levelselectmanager::onFirstActive() {
    MenuScreen::onFirstActive();
    // Replaces the choice of the last visit, so the store says level 1 until a button is tapped.
    engine().preferences().setString(prefs::currentLevel, "1");
}

void levelselectmanager::tick() {
    inputManager();
    // Held, not only pressed: while the key stays down a leave starts every frame, all to the menu.
    if (backKeyHeld()) startRoutine(quitLevel(std::string(frontend::scenes::menu)));
}

void levelselectmanager::inputManager() {
    const std::string* name = resolveTap();
    if (!name) return;
    if (const auto level = levelOfButton(*name)) {
        // Written as a plain number, so "MenuButton_07" stores "7" and not "07".
        engine().preferences().setString(prefs::currentLevel, std::to_string(*level));
        startRoutine(loadLevel(*name));
    } else if (*name == "multiplayer") {
        startRoutine(loadMP(std::string(frontend::scenes::onlineMenu)));
    }
}

engine::Routine levelselectmanager::loadLevel(std::string) {
    return leaveWithAds(std::string(battleScene));
}

engine::Routine levelselectmanager::loadLevel2(std::string) {
    return leaveWithAds(std::string(battleScene));
}

engine::Routine levelselectmanager::loadMP(std::string _level) {
    return leaveWithAds(std::move(_level));
}

engine::Routine levelselectmanager::quitLevel(std::string _level) {
    return frontend::leaveFor(*this, menuTapSfx, std::move(_level));
}

engine::Routine levelselectmanager::leaveWithAds(std::string scene) {
    playSfx(menuTapSfx);
    frontend::pressButton(objectTapped, pressedScale);
    // The pressed scale and the overlay flag are set ahead of the wait; the ads and the load come
    // after it.
    frontend::nowLoading::canFade = true;
    co_await engine::seconds(0.5f);
    AdRequests::bannerDestroy();
    AdRequests::interstitialShow();
    // A scene that is not installed (the online mode, for now) is logged by the engine and the
    // level select stays.
    engine().loadScene(scene);
}
}  // namespace game::progression
