#pragma once
// The first ad service: initialised with the game's identifier and a test flag; full-screen units
// that are loaded and then shown; one banner. Every answer comes back through a watcher or a
// callback, later and on the main thread (from `deliverDue`), never inside the call that asked:
// a watcher may ask again from its callback without recursion.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_kinds.hpp"

namespace platform::ads {
class InitialisationWatcher {
  public:
    virtual ~InitialisationWatcher() = default;
    virtual void onInitialised() = 0;
    virtual void onInitialisationFailed(AdErrorKind kind, const std::string& message) = 0;
};

class FullScreenLoadWatcher {
  public:
    virtual ~FullScreenLoadWatcher() = default;
    virtual void onFullScreenLoaded(const std::string& unit) = 0;
    virtual void onFullScreenLoadFailed(const std::string& unit, AdErrorKind kind,
                                        const std::string& message) = 0;
};

class FullScreenShowWatcher {
  public:
    virtual ~FullScreenShowWatcher() = default;
    virtual void onShowFailed(const std::string& unit, AdErrorKind kind, const std::string& message) = 0;
    virtual void onShowStarted(const std::string& unit) = 0;
    virtual void onShowClicked(const std::string& unit) = 0;
    virtual void onShowComplete(const std::string& unit, ShowCompletion completion) = 0;
};

struct BannerLoadCallbacks {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failed;
};

struct BannerShowCallbacks {
    std::function<void()> clicked;
    std::function<void()> hidden;
    std::function<void()> shown;
};

// Watchers are shared: the service keeps one until its last answer is delivered.
class VideoAdService {
  public:
    virtual ~VideoAdService() = default;
    virtual bool isSupported() const = 0;
    virtual bool isInitialised() const = 0;
    virtual void initialise(const std::string& gameId, bool testMode,
                            std::shared_ptr<InitialisationWatcher> watcher) = 0;
    virtual void load(const std::string& unit, std::shared_ptr<FullScreenLoadWatcher> watcher) = 0;
    virtual void show(const std::string& unit, std::shared_ptr<FullScreenShowWatcher> watcher) = 0;
    virtual void setBannerPlacement(BannerPlacement placement) = 0;
    virtual void loadBanner(const std::string& unit, BannerLoadCallbacks callbacks) = 0;
    virtual void showBanner(const std::string& unit, BannerShowCallbacks callbacks) = 0;
    // Hides the banner without destroying it.
    virtual void hideBanner() = 0;
    // Delivers the answers that are due by `now` (unscaled seconds), on the calling thread.
    virtual void deliverDue(double now) = 0;
};
}  // namespace platform::ads
