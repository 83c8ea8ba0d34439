#include "game/progression/level_menu.hpp"

#include "game/common/ad_requests.hpp"
#include "game/frontend/scene_names.hpp"

namespace game::progression {
void levelmenu::describe(engine::Registry& registry) {
    registry.add<levelmenu>("levelmenu")
        .field("pausemenu", &levelmenu::pausemenu)
        .op("home", &levelmenu::home)
        .op("replay", &levelmenu::replay)
        .op("nextlevel", &levelmenu::nextlevel)
        .op("gameContinue", &levelmenu::gameContinue);
}

void levelmenu::tick() {
    if (engine().time().scale == 0 || !engine().input().keyPressed(engine::backKey)) return;
    engine().setTimeScale(0);
    AdRequests::fullScreen();
    if (pausemenu) pausemenu->setActive(true);
}

void levelmenu::home() {
    AdRequests::bannerLoad();
    engine().loadScene(frontend::scenes::menu);
}

void levelmenu::replay() {
    AdRequests::fullScreen();
    // By build index, as the build list orders it; a battle started outside the list (a test
    // scene, a scene picked on the command line) reloads by its name instead of going nowhere.
    const int index = engine().activeSceneIndex();
    if (index >= 0)
        engine().loadScene(index);
    else
        engine().reloadScene();
}

void levelmenu::nextlevel() {
    AdRequests::bannerLoad();
    engine().loadScene(frontend::scenes::levelSelect);
}

void levelmenu::gameContinue() {
    engine().setTimeScale(1);
    if (pausemenu) pausemenu->setActive(false);
}
}  // namespace game::progression
