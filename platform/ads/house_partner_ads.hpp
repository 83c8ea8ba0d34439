#pragma once
// The second ad service on this machine: a top banner and an interstitial promo card of the
// game's own, with answers that come after a short delay.
#include "engine/core/engine.hpp"
#include "platform/ads/delayed_answers.hpp"
#include "platform/ads/house_ad_settings.hpp"
#include "platform/ads/partner_ad_service.hpp"
#include "platform/ads/promo_widgets.hpp"

namespace platform::ads {
class HousePartnerAds final : public PartnerAdService {
  public:
    HousePartnerAds(engine::Engine& engine, HouseAdSettings settings);

    void setTestDevices(std::vector<std::string> deviceIds) override;
    bool isStarted() const override { return started_; }
    void start(std::function<void()> done) override;
    std::unique_ptr<PartnerBanner> makeBanner(const std::string& unit, BannerSize size,
                                              ScreenEdge edge) override;
    void loadInterstitial(const std::string& unit, std::function<void(InterstitialLoad)> done) override;
    void deliverDue(double now) override { answers_.deliverDue(now); }

    // For the house banners and interstitials.
    void answerLater(std::function<void()> answer, double delay);
    double answerDelay() const { return settings_.answerDelay; }
    double cardSeconds() const { return settings_.cardSeconds; }
    // Why an ad cannot be had now, or nothing.
    const char* refusal(AdErrorKind& kind) const;
    PromoWidgets& widgets() { return widgets_; }
    DelayedAnswers& answers() { return answers_; }
    double now() const { return engine_.time().unscaledTime; }
    bool& cardShowing() { return cardShowing_; }

  private:
    engine::Engine& engine_;
    HouseAdSettings settings_;
    DelayedAnswers answers_;
    PromoWidgets widgets_;
    std::vector<std::string> testDevices_;
    bool started_ = false;
    bool starting_ = false;
    bool cardShowing_ = false;
};
}  // namespace platform::ads
