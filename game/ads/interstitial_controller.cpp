/*
 * Keeps the second service's interstitial in two slots. A load's answer fills interstitial_, where
 * ready() looks for it; a show moves the ad on to showing_ and then asks for a replacement when
 * the ad opens, closes or fails to open. A failed load is only logged, so the next attempt comes
 * from another caller. Callbacks hold a Ref and test it, since an answer may come after the
 * controller has gone.
 */
#include "game/ads/interstitial_controller.hpp"

#include "engine/core/log.hpp"
#include "game/ads/partner_service.hpp"

namespace game::ads {
using platform::ads::AdErrorKind;
using platform::ads::errorKindName;

engine::Ref<InterstitialController> InterstitialController::instance;

void InterstitialController::resetClassWide() { instance.reset(); }

void InterstitialController::describe(engine::Registry& registry) {
    registry.add<InterstitialController>("InterstitialController")
        .field("interstitialUnitId", &InterstitialController::interstitialUnitId)
        .op("loadInterstitial", &InterstitialController::loadInterstitial)
        .op("showInterstitial", &InterstitialController::showInterstitial);
}

void InterstitialController::onCreate() {
    instance = this;
    loadInterstitial();
}

void InterstitialController::loadInterstitial() {
    platform::ads::PartnerAdService* ads = partnerService("the interstitial");
    if (!ads) return;
    engine::Ref<InterstitialController> self(this);
    ads->loadInterstitial(interstitialUnitId, [self](platform::ads::InterstitialLoad result) {
        InterstitialController* c = self.get();
        if (!c) return;  // gone before its interstitial came
        // A null interstitial is the sign of failure; an ad loaded earlier stays in interstitial_
        // and can still be shown.
        if (!result.interstitial) {
            engine::logDebug("Interstitial failed to load: {} - {}", errorKindName(result.error),
                            result.message);
            return;
        }
        c->interstitial_ = std::move(result.interstitial);
    });
}

void InterstitialController::showInterstitial() {
    if (!ready()) {
        engine::logDebug("Interstitial ad is not ready yet");
        return;
    }
    engine::Ref<InterstitialController> self(this);
    const auto reload = [self] {
        if (InterstitialController* c = self.get()) c->loadInterstitial();
    };
    // Moving the ad out makes ready() false at once, so a second request before the next load is
    // answered only logs.
    showing_ = std::move(interstitial_);  // kept while it shows, until the next one is shown
    showing_->show({reload, reload, [reload](AdErrorKind kind, const std::string& message) {
                        engine::logDebug("Interstitial failed to open: {} - {}", errorKindName(kind), message);
                        reload();
                    }});
}
}  // namespace game::ads
