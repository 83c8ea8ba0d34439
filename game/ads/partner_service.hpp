#pragma once
// The second ad service, as the game's controllers reach it; null (with a warning) when the
// engine has no ad services.
#include "platform/ads/partner_ad_service.hpp"

namespace game::ads {
platform::ads::PartnerAdService* partnerService(const char* request);
}  // namespace game::ads
