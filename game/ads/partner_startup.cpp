/*
 * Starts the second ad service from a scene object and, once it reports back, asks the shared
 * controllers for their ads.
 */
#include "game/ads/partner_startup.hpp"

#include "game/ads/ad_build_settings.hpp"
#include "game/ads/banner_controller.hpp"
#include "game/ads/interstitial_controller.hpp"
#include "game/ads/partner_service.hpp"

namespace game::ads {
void PartnerStartup::describe(engine::Registry& registry) {
    registry.add<PartnerStartup>("PartnerStartup");
}

void PartnerStartup::onCreate() {
    platform::ads::PartnerAdService* ads = partnerService("the start-up");
    if (!ads || ads->isStarted()) return;
    // The test devices are registered before the start, ahead of the first ad requests made from
    // its callback.
    ads->setTestDevices({build::partnerTestDevices.begin(), build::partnerTestDevices.end()});
    ads->start([] {
        // Both instances are looked up when the callback runs, so a controller created after this
        // one is still found.
        if (BannerController* banner = BannerController::instance.get()) banner->loadBanner();
        if (InterstitialController* interstitial = InterstitialController::instance.get())
            interstitial->loadInterstitial();
    });
}
}  // namespace game::ads
