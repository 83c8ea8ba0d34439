/*
 * Serves full-screen units and one banner from the game's own promo widgets, with answers posted
 * to a queue that `deliverDue` runs. A unit goes from `initialise` through `load` to `show`: a
 * load that succeeds puts it in `loadedUnits_`, and an accepted show takes it out again.
 * `showing_` covers the whole time from that acceptance to `endShow`, which the close button or
 * the card's timer calls. The banner follows its own path through `bannerUnit_` and shares only
 * the initialisation, the queue and the widgets.
 */
#include "platform/ads/house_video_ads.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/log.hpp"

namespace platform::ads {
namespace {
// An empty string is refused explicitly because `all_of` is true for an empty range. The unsigned
// char matters: `isdigit` is undefined for negative values, which a plain char can hold.
bool allDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}
}  // namespace

HouseVideoAds::HouseVideoAds(engine::Engine& engine, HouseAdSettings settings)
    : engine_(engine), settings_(settings), widgets_(engine, settings.showWidgets) {}

void HouseVideoAds::answerLater(std::function<void()> answer, double delay) {
    answers_.post(engine_.time().unscaledTime + delay, std::move(answer));
}

// A controller reloads at once after a failed load, as ad services expect; a service that
// cannot load answers later each time (doubling up to a minute), as real ones throttle, so a
// device without the service is not asked twice a second for ever.
double HouseVideoAds::loadAnswerDelay() const {
    constexpr double longest = 60;
    double delay = settings_.answerDelay;
    // With a 0.5 s base, three failures in a row give 4 s; seven give 64, which the `min` below
    // cuts to 60. A base of zero stays zero.
    for (int i = 0; i < failedLoadsInARow_ && delay < longest; ++i) delay *= 2;
    return std::min(delay, longest);
}

// Refusals change no state, so a later call with a proper id can still succeed. The watcher must
// not be null, as it is called unchecked.
void HouseVideoAds::initialise(const std::string& gameId, bool testMode,
                               std::shared_ptr<InitialisationWatcher> watcher) {
    if (!settings_.supported) {
        answerLater([watcher] {
            watcher->onInitialisationFailed(AdErrorKind::unsupported, "this device has no ad service");
        });
        return;
    }
    if (!allDigits(gameId)) {
        answerLater([watcher] {
            watcher->onInitialisationFailed(AdErrorKind::invalidArgument, "the game id must be digits");
        });
        return;
    }
    // A repeated call starts nothing new but still gets its own answer. It waits the same delay as
    // the first call and was posted later, so the service is initialised by then.
    if (initialised_ || initialising_) {
        answerLater([watcher] { watcher->onInitialised(); });
        return;
    }
    initialising_ = true;
    engine::logDebug("house ads: initialising game {}{}", gameId, testMode ? " in test mode" : "");
    answerLater([this, watcher] {
        initialising_ = false;
        initialised_ = true;
        watcher->onInitialised();
    });
}

// Fills `kind` only when it returns a reason. Both loads and banner loads call it when their
// answer falls due, so a service initialised during the wait can still serve them.
const char* HouseVideoAds::refusal(AdErrorKind& kind) const {
    if (!initialised_) {
        kind = AdErrorKind::notInitialised;
        return "the ad service is not initialised";
    }
    if (settings_.offline) {
        kind = AdErrorKind::network;
        return "no network connection";
    }
    return nullptr;
}

void HouseVideoAds::load(const std::string& unit, std::shared_ptr<FullScreenLoadWatcher> watcher) {
    answerLater(
        [this, unit, watcher] {
            AdErrorKind kind{};
            if (const char* why = refusal(kind)) {
                // Counted before the watcher hears of it, because a watcher may call `load` from
                // inside the callback and that call reads the count for its delay.
                ++failedLoadsInARow_;
                return watcher->onFullScreenLoadFailed(unit, kind, why);
            }
            failedLoadsInARow_ = 0;
            // A set, so loading the same unit twice before a show still allows one show.
            loadedUnits_.insert(unit);
            watcher->onFullScreenLoaded(unit);
        },
        loadAnswerDelay());
}

// Judges the request at the call and delays only the answer. The load is used up after the checks
// pass, so a show refused because another ad is up keeps its unit loaded.
void HouseVideoAds::show(const std::string& unit, std::shared_ptr<FullScreenShowWatcher> watcher) {
    AdErrorKind kind{};
    const char* why = initialised_ ? nullptr : "the ad service is not initialised";
    if (why)
        kind = AdErrorKind::notInitialised;
    else if (showing_)
        kind = AdErrorKind::alreadyShowing, why = "another ad is showing";
    else if (!loadedUnits_.contains(unit))
        kind = AdErrorKind::notReady, why = "the unit has not been loaded";
    if (why) {
        answerLater([unit, watcher, kind, why] { watcher->onShowFailed(unit, kind, why); });
        return;
    }
    loadedUnits_.erase(unit);  // one load, one show
    // Set before the card appears, so a second show during the answer delay is refused as already
    // showing.
    showing_ = true;
    answerLater([this, unit, watcher] { startShow(unit, watcher); });
}

// Runs one answer delay after `show`, and the card's time counts from here: with 0.5 s and 5 s the
// show completes about 5.5 s after the call.
void HouseVideoAds::startShow(const std::string& unit, std::shared_ptr<FullScreenShowWatcher> watcher) {
    show_ = {unit, watcher, {}, 0};
    watcher->onShowStarted(unit);
    show_.card =
        widgets_.placeCard({[this] { endShow(ShowCompletion::skipped); },
                            [this] {
                                // The watcher and unit are copied because `endShow` may clear
                                // `show_` before the click is delivered.
                                auto w = show_.watcher;
                                const std::string u = show_.unit;
                                answers_.post(engine_.time().unscaledTime, [w, u] { w->onShowClicked(u); });
                            }});
    // Posted whether or not a card was placed, so a show without widgets still completes.
    show_.timeout = answers_.post(engine_.time().unscaledTime + settings_.cardSeconds,
                                  [this] { endShow(ShowCompletion::completed); });
}

void HouseVideoAds::endShow(ShowCompletion completion) {
    if (!showing_) return;
    answers_.cancel(show_.timeout);
    widgets_.remove(show_.card);
    showing_ = false;
    // The details move into a local that the answer keeps, and `show_` is emptied for the next
    // show. With `showing_` already false, the watcher may ask for another show from inside
    // `onShowComplete`.
    Showing ended = std::move(show_);
    show_ = {};
    // Answered at the next delivery, also when the close button ended it.
    answers_.post(engine_.time().unscaledTime,
                  [ended, completion] { ended.watcher->onShowComplete(ended.unit, completion); });
}

void HouseVideoAds::loadBanner(const std::string& unit, BannerLoadCallbacks callbacks) {
    answerLater([this, unit, callbacks = std::move(callbacks)] {
        AdErrorKind kind{};
        if (const char* why = refusal(kind)) {
            if (callbacks.failed) callbacks.failed(why);
            return;
        }
        // Only the last unit loaded is remembered, so loading another one makes `showBanner`
        // refuse the earlier. A failed load leaves it unchanged, and banner failures do not
        // lengthen the delay of full-screen loads.
        bannerUnit_ = unit;
        if (callbacks.loaded) callbacks.loaded();
    });
}

void HouseVideoAds::showBanner(const std::string& unit, BannerShowCallbacks callbacks) {
    // A unit that does not match gets a log line and none of its callbacks.
    if (unit != bannerUnit_) {
        engine::logDebug("house ads: banner {} is not loaded", unit);
        return;
    }
    bannerCallbacks_ = std::move(callbacks);
    bannerShown_ = true;
    // A banner already in place is reused. Its tap handler reads `bannerCallbacks_` at the tap, so
    // the newest callbacks are used, while `placement_` is read only when a banner is placed and a
    // change waits for the next placing.
    if (!banner_)
        banner_ = widgets_.placeBanner(placement_, [this] {
            if (bannerCallbacks_.clicked)
                answers_.post(engine_.time().unscaledTime, bannerCallbacks_.clicked);
        });
    if (bannerCallbacks_.shown) answerLater(bannerCallbacks_.shown);
}

void HouseVideoAds::hideBanner() {
    // Tests the flag and not the widget, because without widgets `banner_` stays empty though the
    // banner counts as shown. The loaded unit is kept, so it can be shown again without a new
    // load.
    if (!bannerShown_) return;
    bannerShown_ = false;
    widgets_.remove(banner_);
    if (bannerCallbacks_.hidden) answerLater(bannerCallbacks_.hidden);
}
}  // namespace platform::ads
