#pragma once
// The ad identifiers: settings of the build, kept here and nowhere else. Change them for a build
// that talks to real ad accounts; the desktop's house ads accept any of them.
#include <array>

namespace game::ads::build {
// The game at the first ad service (seven digits).
inline constexpr const char* androidGameId = "4817263";
// Units configured at the first ad service.
inline constexpr const char* fullScreenUnit = "video";
inline constexpr const char* bannerUnit = "Banner_Android";
// Units of the second ad service's account.
inline constexpr const char* partnerBannerUnit = "sandkeep-top-banner";
inline constexpr const char* partnerInterstitialUnit = "sandkeep-interstitial";
// Devices the second ad service serves test ads to.
inline constexpr std::array<const char*, 2> partnerTestDevices = {"sandkeep-test-phone",
                                                                  "sandkeep-test-tablet"};
}  // namespace game::ads::build
