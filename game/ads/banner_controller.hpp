#pragma once
// The second ad service's banner controller: one standard-size banner at the top of the screen,
// loaded, shown and destroyed on request. One shared object, kept across scene loads.
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "game/ads/ad_build_settings.hpp"
#include "platform/ads/partner_ad_service.hpp"

namespace game::ads {
class BannerController : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);
    static engine::Ref<BannerController> instance;  // set at creation
    // Back to the values at process start; run by the engine when it starts or ends.
    static void resetClassWide();

    std::string bannerUnitId = build::partnerBannerUnit;

    BannerController() = default;
    BannerController(const BannerController& other)
        : engine::Behaviour(other), bannerUnitId(other.bannerUnitId) {}

    void onCreate() override { instance = this; }

    // Makes the banner when there is none, then asks for an ad; a loaded banner shows itself.
    void loadBanner();
    // Shows the banner a load made; nothing when there is none.
    void showBanner();
    // Destroys the banner; the next load makes a new one.
    void destroyBanner();
    bool hasBanner() const { return banner_ != nullptr; }

    // Battles show no banner: a player reaches one past the level select, which destroys it,
    // but a battle started straight from the command line is the first scene, where the start-up
    // loads it. While held, a banner is hidden and loads wait for the release (the next scene
    // that shows banners: the menu the after-battle buttons load it for).
    void holdBanner(bool held);
    bool held() const { return held_; }

  private:
    std::unique_ptr<platform::ads::PartnerBanner> banner_;
    bool held_ = false;
    bool loadWaiting_ = false;
};
}  // namespace game::ads
