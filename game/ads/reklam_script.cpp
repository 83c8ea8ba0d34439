/*
 * Runs the first service's full-screen ad and banner as a cycle of requests and answers. Load and
 * show requests hand the service a hold on the relay, and the answers come back through it to the
 * handlers here, several of which ask for the next load. A scene controller owns its relay, while
 * a detached one is owned by it. When a show or a banner load fails, the second service's shared
 * controllers are asked to fill in.
 */
#include "game/ads/reklam_script.hpp"

#include "engine/core/log.hpp"
#include "game/ads/banner_controller.hpp"
#include "game/ads/interstitial_controller.hpp"
#include "game/ads/reklam_relay.hpp"
#include "platform/ads/ad_service_hub.hpp"

namespace game::ads {
using platform::ads::AdErrorKind;
using platform::ads::errorKindName;

engine::Ref<ReklamScript> ReklamScript::instance;

void ReklamScript::resetClassWide() { instance.reset(); }

void ReklamScript::describe(engine::Registry& registry) {
    registry.add<ReklamScript>("ReklamScript")
        .field("_androidGameId", &ReklamScript::_androidGameId)
        .field("_testMode", &ReklamScript::_testMode)
        .field("_gameId", &ReklamScript::_gameId)
        .field("_bannerPosition", &ReklamScript::_bannerPosition)
        .field("_bannerAdUnitId", &ReklamScript::_bannerAdUnitId)
        .field("_androidAdUnitId", &ReklamScript::_androidAdUnitId)
        .op("InitializeAds", &ReklamScript::InitializeAds)
        .op("start", &ReklamScript::start)
        .op("LoadAd", &ReklamScript::LoadAd)
        .op("ShowAd", &ReklamScript::ShowAd)
        .op("LoadBanner", &ReklamScript::LoadBanner)
        .op("ShowBannerAd", &ReklamScript::ShowBannerAd)
        .op("HideBannerAd", &ReklamScript::HideBannerAd)
        .op("OnBannerLoaded", &ReklamScript::OnBannerLoaded)
        .op("OnBannerError", &ReklamScript::OnBannerError)
        .op("OnBannerClicked", &ReklamScript::OnBannerClicked)
        .op("OnBannerShown", &ReklamScript::OnBannerShown)
        .op("OnBannerHidden", &ReklamScript::OnBannerHidden);
}

// ownRelay_ is declared before relay_, so the weak pointer is taken from a relay that already
// exists.
ReklamScript::ReklamScript() : ownRelay_(std::make_shared<ReklamRelay>(*this)), relay_(ownRelay_) {}

// A copy is a controller of its own: it gets its own relay, never the original's answers.
ReklamScript::ReklamScript(const ReklamScript& other)
    : engine::Behaviour(other),
      _androidGameId(other._androidGameId),
      _testMode(other._testMode),
      _gameId(other._gameId),
      _bannerPosition(other._bannerPosition),
      _bannerAdUnitId(other._bannerAdUnitId),
      _androidAdUnitId(other._androidAdUnitId),
      ownRelay_(std::make_shared<ReklamRelay>(*this)),
      relay_(ownRelay_) {}

ReklamScript::~ReklamScript() {
    // The service may still hold the relay, so its pointer back is cleared here. A detached
    // controller has no ownRelay_ and is destroyed by its relay instead.
    if (ownRelay_) ownRelay_->detach();
}

// Turns the ownership round: the relay made by the constructor is cut off and dropped, and a new
// one takes the controller over. The returned pointer shares the new relay's count. If a caller
// runs ShowAd and lets go, the service's hold alone keeps both alive; when that goes too, the
// relay is destroyed and the controller with it.
std::shared_ptr<ReklamScript> ReklamScript::makeDetached() {
    auto controller = std::make_unique<ReklamScript>();
    ReklamScript* raw = controller.get();
    raw->ownRelay_->detach();
    raw->ownRelay_.reset();
    auto relay = std::make_shared<ReklamRelay>(std::move(controller));
    // Only the weak pointer is set; a shared one would make relay and controller keep each other
    // alive for good.
    raw->relay_ = relay;
    return std::shared_ptr<ReklamScript>(relay, raw);  // shares the relay's ownership
}

void ReklamScript::onCreate() {
    // Runs before the duplicate check, so a second controller also sets the banner placement;
    // isInitialised() keeps it from initialising a service that is already up.
    InitializeAds();
    if (!instance) {
        instance = this;
        object().setKeepAcrossScenes(true);
    } else if (instance.get() != this) {
        engine().objects().removeComponent(*this);  // the object stays
    }
}

platform::ads::VideoAdService* ReklamScript::service(const char* request) const {
    platform::ads::AdServiceHub* hub =
        engine::Engine::exists() ? platform::ads::AdServiceHub::find(engine::Engine::current()) : nullptr;
    if (!hub) engine::logWarn("no ad service for {}", request);
    return hub ? &hub->video() : nullptr;
}

void ReklamScript::InitializeAds() {
    // A derived value: whatever _gameId held before is replaced on each call.
    _gameId = _androidGameId;
    platform::ads::VideoAdService* ads = service("InitializeAds");
    if (!ads) return;
    ads->setBannerPlacement(_bannerPosition);
    // On an unsupported device no initialisation is asked for, so the loads that follow its
    // completion do not happen; LoadAd and ShowAd do not test for this.
    if (!ads->isInitialised() && ads->isSupported()) ads->initialise(_gameId, _testMode, relay());
}

void ReklamScript::LoadAd() {
    engine::logDebug("Loading Ad: {}", _androidAdUnitId);
    if (auto* ads = service("LoadAd")) ads->load(_androidAdUnitId, relay());
}

// No test whether an ad is loaded: the service answers through the show failure.
void ReklamScript::ShowAd() {
    engine::logDebug("Showing Ad: {}", _androidAdUnitId);
    if (auto* ads = service("ShowAd")) ads->show(_androidAdUnitId, relay());
}

void ReklamScript::LoadBanner() {
    auto* ads = service("LoadBanner");
    if (!ads) return;
    // The callbacks hold the relay instead of this: a pending answer keeps a detached controller
    // alive, and target() gives null for a scene controller that has gone.
    std::shared_ptr<ReklamRelay> self = relay();
    ads->loadBanner(_bannerAdUnitId, {[self] {
                                          if (ReklamScript* t = self->target()) t->OnBannerLoaded();
                                      },
                                      [self](const std::string& message) {
                                          if (ReklamScript* t = self->target()) t->OnBannerError(message);
                                      }});
}

void ReklamScript::ShowBannerAd() {
    auto* ads = service("ShowBannerAd");
    if (!ads) return;
    std::shared_ptr<ReklamRelay> self = relay();
    // Makes one callback for each handler, looking up the target when the event comes. The three
    // are passed by position and share a signature, so swapping them would still compile.
    const auto forward = [self](void (ReklamScript::*handler)()) {
        return [self, handler] {
            if (ReklamScript* t = self->target()) (t->*handler)();
        };
    };
    ads->showBanner(_bannerAdUnitId,
                    {forward(&ReklamScript::OnBannerClicked), forward(&ReklamScript::OnBannerHidden),
                     forward(&ReklamScript::OnBannerShown)});
}

void ReklamScript::HideBannerAd() {
    if (auto* ads = service("HideBannerAd")) ads->hideBanner();
}

void ReklamScript::OnBannerLoaded() {
    engine::logDebug("Banner loaded");
}

void ReklamScript::OnBannerError(const std::string& message) {
    engine::logDebug("Banner Error: {}", message);
    // Unlike a failed full-screen load, a failed banner load is not repeated here.
    if (BannerController* banner = BannerController::instance.get()) banner->showBanner();
}

void ReklamScript::initialisationComplete() {
    engine::logDebug("Ad service initialization complete.");
    LoadAd();
    LoadBanner();
}

void ReklamScript::initialisationFailed(AdErrorKind kind, const std::string& message) {
    engine::logDebug("Ad service initialization failed: {} - {}", errorKindName(kind), message);
}

void ReklamScript::fullScreenLoadFailed(const std::string& unit, AdErrorKind kind,
                                        const std::string& message) {
    engine::logDebug("Error loading Ad Unit: {} - {} - {}", unit, errorKindName(kind), message);
    // The retry asks for _androidAdUnitId, whatever unit the answer names, and keeps no count.
    // Each failure leads to one new load.
    LoadAd();  // at once: the service's own answer time paces the retries
}

void ReklamScript::showFailed(const std::string& unit, AdErrorKind kind, const std::string& message) {
    engine::logDebug("Error showing Ad Unit {}: {} - {}", unit, errorKindName(kind), message);
    // The reload is asked for first and does not depend on the fallback, which only logs when no
    // interstitial is ready.
    LoadAd();
    if (InterstitialController* interstitial = InterstitialController::instance.get())
        interstitial->showInterstitial();
}
}  // namespace game::ads
