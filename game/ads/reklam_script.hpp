#pragma once
// The ad controller of the first ad service: initialises the service, keeps one full-screen ad of
// its unit loaded, shows it when asked, and loads a banner. The second service stands in when a
// full-screen ad cannot be shown (its interstitial) or a banner fails to load (its banner).
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "game/ads/ad_build_settings.hpp"
#include "platform/ads/ad_kinds.hpp"

namespace platform::ads {
class VideoAdService;
}

namespace game::ads {
class ReklamRelay;

class ReklamScript : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    // The one controller that survives scene loads.
    static engine::Ref<ReklamScript> instance;
    // Back to the values at process start; run by the engine when it starts or ends.
    static void resetClassWide();

    std::string _androidGameId = build::androidGameId;
    bool _testMode = true;
    std::string _gameId;
    platform::ads::BannerPlacement _bannerPosition = platform::ads::BannerPlacement::topCenter;
    std::string _bannerAdUnitId = build::bannerUnit;
    std::string _androidAdUnitId = build::fullScreenUnit;

    ReklamScript();
    ReklamScript(const ReklamScript& other);
    ~ReklamScript() override;

    // A controller with the defaults on no scene object and not started, for one request. The
    // ad service's pending answers keep it alive; it goes when none is left.
    static std::shared_ptr<ReklamScript> makeDetached();

    void onCreate() override;

    void InitializeAds();
    void start() { InitializeAds(); }
    void LoadAd();
    void ShowAd();
    void LoadBanner();
    void ShowBannerAd();
    void HideBannerAd();
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void OnBannerClicked() { LoadBanner(); }
    void OnBannerShown() { LoadBanner(); }
    void OnBannerHidden() { LoadBanner(); }

    // The ad service's answers.
    void initialisationComplete();
    void initialisationFailed(platform::ads::AdErrorKind kind, const std::string& message);
    void fullScreenLoaded(const std::string& /*unit*/) {}
    void fullScreenLoadFailed(const std::string& unit, platform::ads::AdErrorKind kind,
                              const std::string& message);
    void showFailed(const std::string& unit, platform::ads::AdErrorKind kind, const std::string& message);
    void showStarted(const std::string& /*unit*/) {}
    void showClicked(const std::string& /*unit*/) { LoadAd(); }
    // Whatever the completion state: a skipped show reloads as a completed one does.
    void showComplete(const std::string& /*unit*/, platform::ads::ShowCompletion /*completion*/) { LoadAd(); }

  private:
    platform::ads::VideoAdService* service(const char* request) const;
    std::shared_ptr<ReklamRelay> relay() const { return relay_.lock(); }

    std::shared_ptr<ReklamRelay> ownRelay_;  // on a scene object: the controller owns its relay
    std::weak_ptr<ReklamRelay> relay_;       // detached: the relay owns the controller
};
}  // namespace game::ads
