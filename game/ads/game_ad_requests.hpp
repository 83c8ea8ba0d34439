#pragma once
// The game's ad requests served by the ad controllers: a full-screen ad through a new detached
// ReklamScript, the banner and the interstitial through the second service's shared controllers.
#include "game/common/ad_requests.hpp"

namespace game::ads {
class GameAdRequests final : public AdRequests {
  public:
    void requestFullScreenAd() override;
    void requestBannerLoad() override;
    void requestBannerDestroy() override;
    void requestInterstitialShow() override;
};
}  // namespace game::ads
