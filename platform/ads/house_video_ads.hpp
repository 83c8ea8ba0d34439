#pragma once
// The first ad service on this machine: the game's own promo card as the full-screen unit and
// its own banner, with answers that come after a short delay.
#include <set>

#include "engine/core/engine.hpp"
#include "platform/ads/delayed_answers.hpp"
#include "platform/ads/house_ad_settings.hpp"
#include "platform/ads/promo_widgets.hpp"
#include "platform/ads/video_ad_service.hpp"

namespace platform::ads {
class HouseVideoAds final : public VideoAdService {
  public:
    HouseVideoAds(engine::Engine& engine, HouseAdSettings settings);

    bool isSupported() const override { return settings_.supported; }
    bool isInitialised() const override { return initialised_; }
    void initialise(const std::string& gameId, bool testMode,
                    std::shared_ptr<InitialisationWatcher> watcher) override;
    void load(const std::string& unit, std::shared_ptr<FullScreenLoadWatcher> watcher) override;
    void show(const std::string& unit, std::shared_ptr<FullScreenShowWatcher> watcher) override;
    void setBannerPlacement(BannerPlacement placement) override { placement_ = placement; }
    void loadBanner(const std::string& unit, BannerLoadCallbacks callbacks) override;
    void showBanner(const std::string& unit, BannerShowCallbacks callbacks) override;
    void hideBanner() override;
    void deliverDue(double now) override { answers_.deliverDue(now); }

    bool cardShown() const { return showing_; }

  private:
    struct Showing {
        std::string unit;
        std::shared_ptr<FullScreenShowWatcher> watcher;
        engine::ObjRef card;
        DelayedAnswers::Token timeout = 0;
    };
    void answerLater(std::function<void()> answer, double delay);
    void answerLater(std::function<void()> answer) { answerLater(std::move(answer), settings_.answerDelay); }
    // How long the answer to the next load waits: longer after every failed load in a row.
    double loadAnswerDelay() const;
    void startShow(const std::string& unit, std::shared_ptr<FullScreenShowWatcher> watcher);
    void endShow(ShowCompletion completion);
    // Why a request cannot be served now, or nothing.
    const char* refusal(AdErrorKind& kind) const;

    engine::Engine& engine_;
    HouseAdSettings settings_;
    DelayedAnswers answers_;
    PromoWidgets widgets_;
    bool initialised_ = false;
    bool initialising_ = false;
    std::set<std::string> loadedUnits_;
    int failedLoadsInARow_ = 0;
    bool showing_ = false;
    Showing show_;
    BannerPlacement placement_ = BannerPlacement::bottomCenter;
    std::string bannerUnit_;  // the unit of the loaded banner; empty until one has loaded
    engine::ObjRef banner_;
    bool bannerShown_ = false;
    BannerShowCallbacks bannerCallbacks_;
};
}  // namespace platform::ads
