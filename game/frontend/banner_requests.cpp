/*
 * Passes the static load and destroy requests through guarded to the one current handler. A
 * std::exception thrown by that handler ends as a warning in the log, and the caller carries on.
 */
#include "game/frontend/banner_requests.hpp"

#include <exception>

#include "engine/core/log.hpp"

namespace game::frontend {
namespace {
class LoggedBannerRequests final : public BannerRequests {
  public:
    void loadBanner() override { engine::logInfo("banner load requested"); }
    void destroyBanner() override { engine::logInfo("banner destroy requested"); }
};

// Built on first use, so a request does not depend on the order in which static objects are
// initialised.
std::unique_ptr<BannerRequests>& handler() {
    static std::unique_ptr<BannerRequests> current = std::make_unique<LoggedBannerRequests>();
    return current;
}

template <class F>
void guarded(const char* what, F&& call) {
    try {
        call(*handler());
    } catch (const std::exception& e) {
        engine::logWarn("banner {} request failed: {}", what, e.what());
    }
}
}  // namespace

void BannerRequests::install(std::unique_ptr<BannerRequests> next) {
    // The handler is never left null, which lets guarded dereference it without a test.
    handler() = next ? std::move(next) : std::make_unique<LoggedBannerRequests>();
}

void BannerRequests::load() {
    guarded("load", [](BannerRequests& h) { h.loadBanner(); });
}

void BannerRequests::destroy() {
    guarded("destroy", [](BannerRequests& h) { h.destroyBanner(); });
}
}  // namespace game::frontend
