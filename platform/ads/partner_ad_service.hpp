#pragma once
// The second ad service: a start-up with test devices, banners made for a unit and placed at an
// edge of the screen, and interstitials that are loaded and then shown. As with the first
// service, every answer comes later, on the main thread, from `deliverDue`.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_kinds.hpp"

namespace platform::ads {
enum class BannerSize { standard };  // 320 × 50 units
enum class ScreenEdge { top, bottom };

struct BannerAdEvents {
    std::function<void()> loaded;
    std::function<void(AdErrorKind kind, const std::string& message)> failed;
};

// One banner; destroying the object takes the banner off the screen for good.
class PartnerBanner {
  public:
    virtual ~PartnerBanner() = default;
    // Asks for an ad; a banner whose ad has loaded shows itself.
    virtual void requestAd(BannerAdEvents events) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
};

struct InterstitialEvents {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(AdErrorKind kind, const std::string& message)> failedToOpen;
};

// One loaded interstitial; it can be shown once.
class PartnerInterstitial {
  public:
    virtual ~PartnerInterstitial() = default;
    virtual bool canShow() const = 0;
    virtual void show(InterstitialEvents events) = 0;
};

// Either an interstitial, or the reason there is none.
struct InterstitialLoad {
    std::unique_ptr<PartnerInterstitial> interstitial;
    AdErrorKind error = AdErrorKind::internal;
    std::string message;
};

class PartnerAdService {
  public:
    virtual ~PartnerAdService() = default;
    // Devices that receive test ads; to be set before `start`.
    virtual void setTestDevices(std::vector<std::string> deviceIds) = 0;
    virtual bool isStarted() const = 0;
    virtual void start(std::function<void()> done) = 0;
    virtual std::unique_ptr<PartnerBanner> makeBanner(const std::string& unit, BannerSize size,
                                                      ScreenEdge edge) = 0;
    virtual void loadInterstitial(const std::string& unit, std::function<void(InterstitialLoad)> done) = 0;
    virtual void deliverDue(double now) = 0;
};
}  // namespace platform::ads
