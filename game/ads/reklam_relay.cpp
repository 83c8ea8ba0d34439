/*
 * Passes the video service's answers to a ReklamScript, asking target() afresh for each one, so an
 * answer for a detached or removed controller is dropped. The service holds the relay rather than
 * the controller, so a late answer still reaches a living object. The relay either points at a
 * controller that owns it or owns the controller itself.
 */
#include "game/ads/reklam_relay.hpp"

#include "game/ads/reklam_script.hpp"

namespace game::ads {
using platform::ads::AdErrorKind;

// target_ is declared before owned_ and so is initialised first; the pointer is read before the
// move empties owned.
ReklamRelay::ReklamRelay(std::unique_ptr<ReklamScript> owned)
    : target_(owned.get()), owned_(std::move(owned)) {}

// Defined here because deleting through unique_ptr needs the complete ReklamScript.
ReklamRelay::~ReklamRelay() = default;

ReklamScript* ReklamRelay::target() const {
    // A behaviour removed from its object waits for the end of the frame to go; it hears nothing more.
    return target_ && !target_->removed() ? target_ : nullptr;
}

void ReklamRelay::onInitialised() {
    if (ReklamScript* t = target()) t->initialisationComplete();
}
void ReklamRelay::onInitialisationFailed(AdErrorKind kind, const std::string& message) {
    if (ReklamScript* t = target()) t->initialisationFailed(kind, message);
}
void ReklamRelay::onFullScreenLoaded(const std::string& unit) {
    if (ReklamScript* t = target()) t->fullScreenLoaded(unit);
}
void ReklamRelay::onFullScreenLoadFailed(const std::string& unit, AdErrorKind kind,
                                         const std::string& message) {
    if (ReklamScript* t = target()) t->fullScreenLoadFailed(unit, kind, message);
}
void ReklamRelay::onShowFailed(const std::string& unit, AdErrorKind kind, const std::string& message) {
    if (ReklamScript* t = target()) t->showFailed(unit, kind, message);
}
void ReklamRelay::onShowStarted(const std::string& unit) {
    if (ReklamScript* t = target()) t->showStarted(unit);
}
void ReklamRelay::onShowClicked(const std::string& unit) {
    if (ReklamScript* t = target()) t->showClicked(unit);
}
void ReklamRelay::onShowComplete(const std::string& unit, platform::ads::ShowCompletion completion) {
    if (ReklamScript* t = target()) t->showComplete(unit, completion);
}
}  // namespace game::ads
