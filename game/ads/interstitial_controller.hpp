#pragma once
// The second ad service's interstitial controller: keeps one interstitial loaded and shows it
// when asked. One shared object, kept across scene loads.
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "game/ads/ad_build_settings.hpp"
#include "platform/ads/partner_ad_service.hpp"

namespace game::ads {
class InterstitialController : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);
    static engine::Ref<InterstitialController> instance;  // set at creation
    // Back to the values at process start; run by the engine when it starts or ends.
    static void resetClassWide();

    std::string interstitialUnitId = build::partnerInterstitialUnit;

    InterstitialController() = default;
    InterstitialController(const InterstitialController& other)
        : engine::Behaviour(other), interstitialUnitId(other.interstitialUnitId) {}

    void onCreate() override;

    void loadInterstitial();
    // Shows the loaded interstitial; without one that can be shown, logs an error and does nothing.
    void showInterstitial();
    bool ready() const { return interstitial_ && interstitial_->canShow(); }

  private:
    std::unique_ptr<platform::ads::PartnerInterstitial> interstitial_;
    std::unique_ptr<platform::ads::PartnerInterstitial> showing_;
};
}  // namespace game::ads
