#pragma once
// The advertising subsystem's part of the game's composition.
#include "engine/core/engine.hpp"

namespace game::ads {
void registerAdsTypes(engine::Registry& registry);

// Sends the game's ad requests to the ad controllers and, at the first scene, places the second
// ad service's shared object "Ad services" (banner controller, interstitial controller,
// start-up), kept across scene loads; at every scene it holds or releases the banner. The ad services themselves are installed apart
// (platform::ads::installAdServices or installHouseAds). When the engine goes, the requests
// fall back to the log.
void installAds(engine::Engine& engine);

// Whether a scene shows the top banner: all do but those whose settings say "adBanner": false
// (the battles), where the banner controller holds its banner (BannerController::holdBanner).
bool showsAdBanner(const nlohmann::json& sceneSettings);

// The object "Ad services" with the second service's three behaviours.
engine::SceneObject& placeSecondServiceObject(engine::Engine& engine);

// Forgets the controllers' shared references (a new engine starts without them).
void forgetSharedControllers();
}  // namespace game::ads
