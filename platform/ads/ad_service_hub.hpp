#pragma once
// Where the game finds the two ad services, and the frame's moment at which their answers are
// delivered (the events phase, on the main thread).
#include <memory>

#include "engine/core/engine.hpp"
#include "platform/ads/partner_ad_service.hpp"
#include "platform/ads/video_ad_service.hpp"

namespace platform::ads {
class AdServiceHub : public engine::EngineSystem {
  public:
    AdServiceHub(std::unique_ptr<VideoAdService> video, std::unique_ptr<PartnerAdService> partner);

    static AdServiceHub* find(engine::Engine& engine) { return engine.system<AdServiceHub>(); }
    VideoAdService& video() { return *video_; }
    PartnerAdService& partner() { return *partner_; }

    void runPhase(engine::FramePhase phase, engine::Engine& engine) override;

  private:
    std::unique_ptr<VideoAdService> video_;
    std::unique_ptr<PartnerAdService> partner_;
};

// Installs the services once; a second call replaces nothing and returns the first hub.
AdServiceHub& installAdServices(engine::Engine& engine, std::unique_ptr<VideoAdService> video,
                                std::unique_ptr<PartnerAdService> partner);
}  // namespace platform::ads
