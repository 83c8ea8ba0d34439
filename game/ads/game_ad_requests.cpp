/*
 * Forwards the game's ad requests to the ad controllers, finding the shared ones anew at each
 * request. This lets the handler be installed before the controllers exist; a banner load or
 * interstitial asked for that early is logged and dropped, not kept for later.
 */
#include "game/ads/game_ad_requests.hpp"

#include "engine/core/log.hpp"
#include "game/ads/banner_controller.hpp"
#include "game/ads/interstitial_controller.hpp"
#include "game/ads/reklam_script.hpp"

namespace game::ads {
// The shared `instance` is not involved: the new controller hears the show's answers itself.
void GameAdRequests::requestFullScreenAd() {
    ReklamScript::makeDetached()->ShowAd();
}

void GameAdRequests::requestBannerLoad() {
    if (BannerController* banner = BannerController::instance.get())
        banner->loadBanner();
    else
        engine::logDebug("banner load requested before the banner controller exists");
}

void GameAdRequests::requestBannerDestroy() {
    // Without a controller there is no banner to destroy, so nothing is logged.
    if (BannerController* banner = BannerController::instance.get()) banner->destroyBanner();
}

void GameAdRequests::requestInterstitialShow() {
    if (InterstitialController* interstitial = InterstitialController::instance.get())
        interstitial->showInterstitial();
    else
        engine::logDebug("interstitial requested before the interstitial controller exists");
}
}  // namespace game::ads
