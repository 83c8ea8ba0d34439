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
    if (held_) {
        loadWaiting_ = true;
        return;
    }
    platform::ads::PartnerAdService* ads = partnerService("the banner");
    if (!ads) return;
    if (!banner_)
        banner_ = ads->makeBanner(bannerUnitId, platform::ads::BannerSize::standard,
                                  platform::ads::ScreenEdge::top);
    // A banner shows itself when its ad comes; one asked for before a battle held the banner may
    // come during it, and goes off the screen again at once. The banner is this controller's
    // own and answers only while it lives, so `this` is alive when the answer comes.
    banner_->requestAd({[this] {
                            engine::logDebug("Top banner loaded");
                            if (held_ && banner_) banner_->hide();
                        },
                        [](platform::ads::AdErrorKind kind, const std::string& message) {
                            engine::logDebug("Top banner failed to load: {} - {}",
                                            platform::ads::errorKindName(kind), message);
                        }});
}

void BannerController::showBanner() {
    if (banner_ && !held_) banner_->show();
}

void BannerController::destroyBanner() {
    banner_.reset();
    loadWaiting_ = false;
}

void BannerController::holdBanner(bool held) {
    if (held == held_) return;
    held_ = held;
    if (held) {
        if (banner_) banner_->hide();
        return;
    }
    if (banner_) banner_->show();
    if (loadWaiting_) {
        loadWaiting_ = false;
        loadBanner();
    }
}
}  // namespace game::ads
