#pragma once
// Where the menus ask the second ad service's banner controller to load or destroy its top
// banner. The ads subsystem installs its own handler; until then each request is only logged.
// A request never fails the caller.
#include <memory>

namespace game::frontend {
class BannerRequests {
  public:
    virtual ~BannerRequests() = default;
    virtual void loadBanner() = 0;
    virtual void destroyBanner() = 0;

    // Replaces the handler (nullptr restores the logging one).
    static void install(std::unique_ptr<BannerRequests> handler);
    static void load();
    static void destroy();
};
}  // namespace game::frontend
