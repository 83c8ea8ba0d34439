/*
 * Serves banners and interstitials from the game's own promo widgets, posting outcomes to a queue
 * that `deliverDue` runs. Loads wait the configured delay and only then check `refusal`, so what
 * counts is the service's state when the answer falls due. Banners and interstitials keep a
 * reference back to the service and use its queue, widgets and clock, so the service must outlive
 * them. One `cardShowing_` flag is shared by the interstitials and keeps a second card from
 * opening while one is up.
 */
#include "platform/ads/house_partner_ads.hpp"

#include "engine/core/log.hpp"

namespace platform::ads {
namespace {
// Whether the ad has loaded and whether its widget is placed are kept apart, so a hidden banner
// can be shown again without a new request.
class HouseBanner final : public PartnerBanner {
  public:
    HouseBanner(HousePartnerAds& service, std::string unit, ScreenEdge edge)
        : service_(service), unit_(std::move(unit)), edge_(edge), alive_(std::make_shared<bool>(true)) {}
    ~HouseBanner() override {
        *alive_ = false;
        service_.widgets().remove(widget_);
    }

    void requestAd(BannerAdEvents events) override {
        // The posted answer holds a bare `this` and can outlive the banner. `alive_` is the flag's
        // only owner, so the weak pointer expires with the banner; it must be tested before any
        // member is touched.
        std::weak_ptr<bool> alive = alive_;
        service_.answerLater(
            [this, alive, events = std::move(events)] {
                if (alive.expired()) return;  // destroyed before its ad came
                AdErrorKind kind{};
                if (const char* why = service_.refusal(kind)) {
                    if (events.failed) events.failed(kind, why);
                    return;
                }
                loaded_ = true;
                show();
                if (events.loaded) events.loaded();
            },
            service_.answerDelay());
    }
    // Does nothing before the ad has loaded or while the widget is in place, so repeated calls do
    // not stack banners.
    void show() override {
        if (loaded_ && !widget_)
            widget_ = service_.widgets().placeBanner(
                edge_ == ScreenEdge::top ? BannerPlacement::topCenter : BannerPlacement::bottomCenter, {});
    }
    void hide() override { service_.widgets().remove(widget_); }

  private:
    HousePartnerAds& service_;
    std::string unit_;
    ScreenEdge edge_;
    std::shared_ptr<bool> alive_;
    bool loaded_ = false;
    engine::ObjRef widget_;
};

class HouseInterstitial final : public PartnerInterstitial {
  public:
    explicit HouseInterstitial(HousePartnerAds& service) : service_(service) {}

    bool canShow() const override { return !used_ && !service_.cardShowing(); }
    void show(InterstitialEvents events) override {
        if (!canShow()) {
            const char* why = used_ ? "this interstitial has been shown" : "another ad is showing";
            // A refused show leaves `used_` as it was. `why` points at a string literal, so the
            // bare pointer stays valid until the answer is delivered.
            if (events.failedToOpen)
                service_.answerLater([events, why] { events.failedToOpen(AdErrorKind::alreadyShowing, why); },
                                     0);
            return;
        }
        used_ = true;
        // Set at once, before any answer is delivered, so another interstitial asked to show in
        // the meantime is refused.
        service_.cardShowing() = true;
        // Shared by the close button and the timer. The card and the timer's token are filled in
        // after the close action is made, which works because the action reads them through this
        // state.
        auto state = std::make_shared<Open>();
        state->events = std::move(events);
        // A local reference lets the close action capture the service itself and not `this`.
        HousePartnerAds& service = service_;
        // The card and its timer outlive this object: the game drops a shown interstitial at once.
        const auto close = [&service, state] {
            // Button and timer both lead here; the first one ends the show and a later call does
            // nothing.
            if (state->closed) return;
            state->closed = true;
            service.answers().cancel(state->timeout);
            service.widgets().remove(state->card);
            service.cardShowing() = false;
            if (state->events.closed) service.answerLater(state->events.closed, 0);
        };
        state->card = service.widgets().placeCard({close, {}});
        // Posted even when no card was placed, so a headless show still closes after
        // `cardSeconds`.
        state->timeout = service.answers().post(service.now() + service.cardSeconds(), close);
        if (state->events.opened) service.answerLater(state->events.opened, 0);
    }

  private:
    struct Open {
        InterstitialEvents events;
        engine::ObjRef card;
        DelayedAnswers::Token timeout = 0;
        bool closed = false;
    };
    HousePartnerAds& service_;
    bool used_ = false;
};
}  // namespace

HousePartnerAds::HousePartnerAds(engine::Engine& engine, HouseAdSettings settings)
    : engine_(engine), settings_(settings), widgets_(engine, settings.showWidgets) {}

void HousePartnerAds::setTestDevices(std::vector<std::string> deviceIds) {
    testDevices_ = std::move(deviceIds);
}

// Counts in unscaled time, so a time scale of zero does not hold answers back. `deliverDue` has to
// be given the same clock.
void HousePartnerAds::answerLater(std::function<void()> answer, double delay) {
    answers_.post(now() + delay, std::move(answer));
}

// `kind` is written only when a reason is returned, so callers test the pointer first. The start
// is checked before the network, so an offline service that has not started reports
// notInitialised.
const char* HousePartnerAds::refusal(AdErrorKind& kind) const {
    if (!started_) {
        kind = AdErrorKind::notInitialised;
        return "the ad service has not started";
    }
    if (settings_.offline) {
        kind = AdErrorKind::network;
        return "no network connection";
    }
    return nullptr;
}

void HousePartnerAds::start(std::function<void()> done) {
    if (started_ || starting_) {
        if (done) answerLater(std::move(done), 0);
        return;
    }
    starting_ = true;
    engine::logDebug("house ads: second service starting with {} test device(s)", testDevices_.size());
    answerLater(
        [this, done = std::move(done)] {
            // The flags change before `done` runs, so `isStarted()` is already true inside it.
            starting_ = false;
            started_ = true;
            if (done) done();
        },
        settings_.answerDelay);
}

std::unique_ptr<PartnerBanner> HousePartnerAds::makeBanner(const std::string& unit, BannerSize,
                                                           ScreenEdge edge) {
    return std::make_unique<HouseBanner>(*this, unit, edge);
}

void HousePartnerAds::loadInterstitial(const std::string& unit, std::function<void(InterstitialLoad)> done) {
    answerLater(
        [this, unit, done = std::move(done)] {
            // On refusal the error goes straight into the result and the interstitial stays empty.
            // The result is moved out because it holds the interstitial by unique_ptr, which makes
            // `done` its owner.
            InterstitialLoad result;
            if (const char* why = refusal(result.error))
                result.message = why;
            else
                result.interstitial = std::make_unique<HouseInterstitial>(*this);
            if (done) done(std::move(result));
        },
        settings_.answerDelay);
}
}  // namespace platform::ads
