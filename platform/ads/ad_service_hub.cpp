/*
 * Passes the frame's unscaled time to both ad services during the events phase, video first, and
 * registers the hub with the engine.
 */
#include "platform/ads/ad_service_hub.hpp"

namespace platform::ads {
AdServiceHub::AdServiceHub(std::unique_ptr<VideoAdService> video, std::unique_ptr<PartnerAdService> partner)
    : video_(std::move(video)), partner_(std::move(partner)) {}

void AdServiceHub::runPhase(engine::FramePhase phase, engine::Engine& engine) {
    if (phase != engine::FramePhase::events) return;
    // Unscaled: a battle stopped at time scale 0 still gets its victory ad.
    const double now = engine.time().unscaledTime;
    video_->deliverDue(now);
    partner_->deliverDue(now);
}

AdServiceHub& installAdServices(engine::Engine& engine, std::unique_ptr<VideoAdService> video,
                                std::unique_ptr<PartnerAdService> partner) {
    // The services passed to a repeated call are destroyed on return, since the parameters own
    // them.
    if (AdServiceHub* hub = AdServiceHub::find(engine)) return *hub;
    return engine.addSystem<AdServiceHub>(std::move(video), std::move(partner));
}
}  // namespace platform::ads
