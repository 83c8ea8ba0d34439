/*
 * Handles the mode select's taps and back key by starting routines. The campaign button goes
 * straight to loadLevel, while the online button first waits, asks for the ad and then runs the
 * same loadLevel.
 */
#include "game/frontend/mode_select.hpp"

#include "game/common/ad_requests.hpp"
#include "game/frontend/now_loading.hpp"
#include "game/frontend/scene_change.hpp"
#include "game/frontend/scene_names.hpp"

namespace game::frontend {
void ONOFFSELECT::describe(engine::Registry& registry) {
    auto type = registry.add<ONOFFSELECT>("ONOFFSELECT");
    describeMenuScreen(type);
}

void ONOFFSELECT::tick() {
    inputManager();
    // Runs for every frame the key is held, so several quit routines may wait side by side.
    if (backKeyHeld()) startRoutine(quitLevel(std::string(scenes::menu)));
}

void ONOFFSELECT::inputManager() {
    const std::string* name = resolveTap();
    if (!name) return;
    if (*name == "MenuButton_02") {
        startRoutine(loadLevel(std::string(scenes::levelSelect)));
    } else if (*name == "MenuButton_01") {
        playSfx(menuTapSfx);
        startRoutine(goOnline());
    }
}

engine::Routine ONOFFSELECT::loadLevel(std::string _level) {
    playSfx(menuTapSfx);
    pressButton(objectTapped, {6.8f, 0.001f, 2.2f});
    nowLoading::canFade = true;
    co_await engine::seconds(2.5f);
    engine().loadScene(_level);
}

engine::Routine ONOFFSELECT::quitLevel(std::string _level) {
    return leaveFor(*this, menuTapSfx, std::move(_level));
}

engine::Routine ONOFFSELECT::goOnline() {
    co_await engine::seconds(0.5f);
    AdRequests::fullScreen();
    AdRequests::bannerDestroy();
    // Awaiting loadLevel chains its press, overlay and 2.5 s wait after the first half second: the
    // online menu loads 3 s after the tap.
    co_await loadLevel(std::string(scenes::onlineMenu));
}
}  // namespace game::frontend
