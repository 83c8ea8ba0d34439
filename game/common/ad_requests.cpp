/*
 * Passes the static requests on to one process-wide handler. Each goes through guarded, which
 * turns a std::exception thrown by the handler into a warning in the log. install swaps the
 * handler, and full-screen requests are also counted.
 */
#include "game/common/ad_requests.hpp"

#include <exception>

#include "engine/core/log.hpp"

namespace game {
namespace {
class LoggedAdRequests final : public AdRequests {
  public:
    void requestFullScreenAd() override { engine::logInfo("full-screen ad requested"); }
};

// Built on first use, so a request made before any install finds the logging handler.
std::unique_ptr<AdRequests>& handler() {
    static std::unique_ptr<AdRequests> current = std::make_unique<LoggedAdRequests>();
    return current;
}
int requests = 0;

template <class F>
void guarded(const char* what, F&& call) {
    try {
        call(*handler());
    } catch (const std::exception& e) {
        engine::logWarn("{} request failed: {}", what, e.what());
    }
}
}  // namespace

void AdRequests::requestBannerLoad() {
    engine::logInfo("banner load requested");
}
void AdRequests::requestBannerDestroy() {
    engine::logInfo("banner destroy requested");
}
void AdRequests::requestInterstitialShow() {
    engine::logInfo("interstitial requested");
}

void AdRequests::install(std::unique_ptr<AdRequests> next) {
    // Assigning destroys the previous handler. The pointer must not become null, because guarded
    // dereferences it directly.
    handler() = next ? std::move(next) : std::make_unique<LoggedAdRequests>();
}

void AdRequests::fullScreen() {
    // Counted before the handler runs, so a request that throws counts too.
    ++requests;
    guarded("full-screen ad", [](AdRequests& h) { h.requestFullScreenAd(); });
}

void AdRequests::bannerLoad() {
    guarded("banner load", [](AdRequests& h) { h.requestBannerLoad(); });
}

void AdRequests::bannerDestroy() {
    guarded("banner destroy", [](AdRequests& h) { h.requestBannerDestroy(); });
}

void AdRequests::interstitialShow() {
    guarded("interstitial", [](AdRequests& h) { h.requestInterstitialShow(); });
}

int AdRequests::requestCount() {
    return requests;
}
}  // namespace game
