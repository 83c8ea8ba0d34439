#pragma once
// What the ad service holds on to while its answers for a ReklamScript are due. It forwards them
// to the controller while that lives; a detached controller lives exactly as long as its relay.
#include <memory>

#include "platform/ads/video_ad_service.hpp"

namespace game::ads {
class ReklamScript;

class ReklamRelay final : public platform::ads::InitialisationWatcher,
                          public platform::ads::FullScreenLoadWatcher,
                          public platform::ads::FullScreenShowWatcher {
  public:
    explicit ReklamRelay(ReklamScript& target) : target_(&target) {}
    explicit ReklamRelay(std::unique_ptr<ReklamScript> owned);
    ~ReklamRelay() override;

    // The controller is going: later answers are dropped.
    void detach() { target_ = nullptr; }
    ReklamScript* target() const;

    void onInitialised() override;
    void onInitialisationFailed(platform::ads::AdErrorKind kind, const std::string& message) override;
    void onFullScreenLoaded(const std::string& unit) override;
    void onFullScreenLoadFailed(const std::string& unit, platform::ads::AdErrorKind kind,
                                const std::string& message) override;
    void onShowFailed(const std::string& unit, platform::ads::AdErrorKind kind,
                      const std::string& message) override;
    void onShowStarted(const std::string& unit) override;
    void onShowClicked(const std::string& unit) override;
    void onShowComplete(const std::string& unit, platform::ads::ShowCompletion completion) override;

  private:
    ReklamScript* target_;
    std::unique_ptr<ReklamScript> owned_;
};
}  // namespace game::ads
