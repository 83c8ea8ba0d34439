#pragma once
// Where the game's screens ask for ads: a full-screen ad, and the second ad service's banner
// (load, destroy) and interstitial (show). The ads subsystem installs its own handler; until one
// is installed each request is only written to the log. A request never fails the caller.
#include <memory>

namespace game {
class AdRequests {
  public:
    virtual ~AdRequests() = default;
    virtual void requestFullScreenAd() = 0;
    // A handler that only serves full-screen ads logs the others.
    virtual void requestBannerLoad();
    virtual void requestBannerDestroy();
    virtual void requestInterstitialShow();

    // Replaces the handler (nullptr restores the logging one).
    static void install(std::unique_ptr<AdRequests> handler);
    // Each asks the installed handler and returns at once.
    static void fullScreen();
    static void bannerLoad();
    static void bannerDestroy();
    static void interstitialShow();
    // Full-screen requests made since the process started, whoever handled them (tests and the
    // autoplay read it).
    static int requestCount();
};
}  // namespace game
