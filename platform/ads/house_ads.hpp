#pragma once
// This machine's ad services: both served by the game's own house ads.
#include "engine/core/engine.hpp"
#include "platform/ads/ad_service_hub.hpp"
#include "platform/ads/house_ad_settings.hpp"

namespace platform::ads {
AdServiceHub& installHouseAds(engine::Engine& engine, const HouseAdSettings& settings);
}  // namespace platform::ads
