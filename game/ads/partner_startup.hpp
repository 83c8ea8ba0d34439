#pragma once
// The second ad service's start-up: registers the test devices and starts the service once per
// run; when it has started, the banner controller loads its banner and the interstitial
// controller its interstitial.
#include "engine/core/engine.hpp"

namespace game::ads {
class PartnerStartup : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    void onCreate() override;
};
}  // namespace game::ads
