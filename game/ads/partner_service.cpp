/*
 * Looks up the current engine's ad hub afresh on each call and returns its partner service;
 * without an engine or a hub, callers must handle null.
 */
#include "game/ads/partner_service.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "platform/ads/ad_service_hub.hpp"

namespace game::ads {
platform::ads::PartnerAdService* partnerService(const char* request) {
    platform::ads::AdServiceHub* hub =
        engine::Engine::exists() ? platform::ads::AdServiceHub::find(engine::Engine::current()) : nullptr;
    if (!hub) engine::logWarn("no ad service for {}", request);
    return hub ? &hub->partner() : nullptr;
}
}  // namespace game::ads
