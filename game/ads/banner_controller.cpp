#include "game/ads/banner_controller.hpp"

#include "engine/core/log.hpp"
#include "game/ads/partner_service.hpp"

namespace game::ads {
engine::Ref<BannerController> BannerController::instance;

void BannerController::resetClassWide() { instance.reset(); }

void BannerController::describe(engine::Registry& registry) {
    registry.add<BannerController>("BannerController")
        .field("bannerUnitId", &BannerController::bannerUnitId)
        .op("loadBanner", &BannerController::loadBanner)
        .op("showBanner", &BannerController::showBanner)
        .op("destroyBanner", &BannerController::destroyBanner);
}

void BannerController::loadBanner() {
    platform::ads::PartnerAdService* ads = partnerService("the banner");
    if (!ads) return;
    if (!banner_)
        banner_ = ads->makeBanner(bannerUnitId, platform::ads::BannerSize::standard,
                                  platform::ads::ScreenEdge::top);
    banner_->requestAd({[] { engine::logDebug("Top banner loaded"); },
                        [](platform::ads::AdErrorKind kind, const std::string& message) {
                            engine::logDebug("Top banner failed to load: {} - {}",
                                            platform::ads::errorKindName(kind), message);
                        }});
}

void BannerController::showBanner() {
    if (banner_) banner_->show();
}

void BannerController::destroyBanner() {
    banner_.reset();
}
}  // namespace game::ads
