#include "game/common/ad_requests.hpp"

#include <exception>

#include "engine/core/log.hpp"

namespace game {
namespace {
class LoggedAdRequests final : public AdRequests {
  public:
    void requestFullScreenAd() override { engine::logInfo("full-screen ad requested"); }
};

std::unique_ptr<AdRequests>& handler() {
    static std::unique_ptr<AdRequests> current = std::make_unique<LoggedAdRequests>();
    return current;
}
int requests = 0;
}  // namespace

void AdRequests::install(std::unique_ptr<AdRequests> next) {
    handler() = next ? std::move(next) : std::make_unique<LoggedAdRequests>();
}

void AdRequests::fullScreen() {
    ++requests;
    try {
        handler()->requestFullScreenAd();
    } catch (const std::exception& e) {
        engine::logWarn("full-screen ad request failed: {}", e.what());
    }
}

int AdRequests::requestCount() {
    return requests;
}
}  // namespace game
