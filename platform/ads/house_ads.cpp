/*
 * Builds both house ad services on the same engine and settings, passes their ownership on and
 * returns the hub that joins them.
 */
#include "platform/ads/house_ads.hpp"

#include "platform/ads/house_partner_ads.hpp"
#include "platform/ads/house_video_ads.hpp"

namespace platform::ads {
AdServiceHub& installHouseAds(engine::Engine& engine, const HouseAdSettings& settings) {
    return installAdServices(engine, std::make_unique<HouseVideoAds>(engine, settings),
                             std::make_unique<HousePartnerAds>(engine, settings));
}
}  // namespace platform::ads
