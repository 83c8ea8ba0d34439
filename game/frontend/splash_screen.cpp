/*
 * Starts a routine when the splash first becomes active, which waits 3 seconds, asks for the menu
 * scene and then requests the banner advert.
 */
#include "game/frontend/splash_screen.hpp"

#include "game/common/ad_requests.hpp"
#include "game/frontend/scene_names.hpp"

namespace game::frontend {
void SplashScreen::describe(engine::Registry& registry) {
    registry.add<SplashScreen>("SplashScreen");
}

void SplashScreen::onFirstActive() {
    startRoutine(loadMenu());
}

engine::Routine SplashScreen::loadMenu() {
    co_await engine::seconds(showSeconds);
    engine().loadScene(scenes::menu);
    AdRequests::bannerLoad();
}
}  // namespace game::frontend
