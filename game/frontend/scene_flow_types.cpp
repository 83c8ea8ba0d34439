/*
 * Enters the front end's behaviours into the engine registry by passing it to each class's
 * describe in turn. The names, fields and operations stay with the classes, as in DESTROY and
 * quitmenu, so a change to one of them is made there, while a further type needs a call here.
 */
#include "game/frontend/scene_flow_types.hpp"

#include "game/frontend/back_to_menu.hpp"
#include "game/frontend/loading_fade_link.hpp"
#include "game/frontend/main_menu.hpp"
#include "game/frontend/mode_select.hpp"
#include "game/frontend/music_player.hpp"
#include "game/frontend/now_loading.hpp"
#include "game/frontend/page_sequence.hpp"
#include "game/frontend/quit_menu.hpp"
#include "game/frontend/splash_screen.hpp"
#include "game/frontend/stone.hpp"
#include "game/frontend/time_stop.hpp"

namespace game::frontend {
void registerSceneFlowTypes(engine::Registry& registry) {
    SplashScreen::describe(registry);
    menuManager::describe(registry);
    ONOFFSELECT::describe(registry);
    quitmenu::describe(registry);
    BACKTOMENU::describe(registry);
    nowLoading::describe(registry);
    LoadingFadeLink::describe(registry);
    DESTROY::describe(registry);
    Timestop::describe(registry);
    stone::describe(registry);
    musicPlayerAlwaysAlive::describe(registry);
    musicPlayer::describe(registry);
}
}  // namespace game::frontend
