/*
 * Ties the ad request handler and the shared controller references to the life of one engine
 * system. The first scene load creates the object that carries the controllers, and each load then
 * holds or releases the banner by that scene's settings.
 */
#include "game/ads/ads_setup.hpp"

#include <nlohmann/json.hpp>

#include "game/ads/banner_controller.hpp"
#include "game/ads/game_ad_requests.hpp"
#include "game/ads/interstitial_controller.hpp"
#include "game/ads/partner_startup.hpp"
#include "game/ads/reklam_script.hpp"

namespace game::ads {
namespace {
// Owns the subsystem's life in one engine: the request handler and the shared controllers'
// references must not outlive the engine whose objects they name.
class AdsSystem final : public engine::EngineSystem {
  public:
    AdsSystem() {
        forgetSharedControllers();
        AdRequests::install(std::make_unique<GameAdRequests>());
    }
    ~AdsSystem() override {
        // The handler goes first, before the shared references it looks its controllers up
        // through.
        AdRequests::install(nullptr);
        forgetSharedControllers();
    }
    void sceneLoaded(engine::Engine& engine, const nlohmann::json& settings) override {
        BannerController* banner = BannerController::instance.get();
        // Placed only once: the object is kept across scenes, so a second placing would make a
        // second set of controllers. On that first load the banner comes from the new object;
        // later it comes from the shared reference, which may be empty.
        if (!placed_) {
            placed_ = true;
            banner = placeSecondServiceObject(engine).get<BannerController>();
        }
        if (banner) banner->holdBanner(!showsAdBanner(settings));
    }

  private:
    bool placed_ = false;
};
}  // namespace

bool showsAdBanner(const nlohmann::json& sceneSettings) {
    // Only a boolean false turns the banner off. A missing key, a value such as 0 or "false", or
    // settings that are not an object all give true.
    if (!sceneSettings.is_object()) return true;
    const auto it = sceneSettings.find("adBanner");
    return it == sceneSettings.end() || !it->is_boolean() || it->get<bool>();
}

void registerAdsTypes(engine::Registry& registry) {
    ReklamScript::describe(registry);
    BannerController::describe(registry);
    InterstitialController::describe(registry);
    PartnerStartup::describe(registry);
}

void installAds(engine::Engine& engine) {
    engine.ensureSystem<AdsSystem>();
}

engine::SceneObject& placeSecondServiceObject(engine::Engine& engine) {
    engine::SceneObject& object = engine.objects().create("Ad services");
    object.setKeepAcrossScenes(true);
    object.add<BannerController>();
    object.add<InterstitialController>();
    object.add<PartnerStartup>();  // last: its start-up answer finds both controllers made
    return object;
}

void forgetSharedControllers() {
    ReklamScript::instance.reset();
    BannerController::instance.reset();
    InterstitialController::instance.reset();
}
}  // namespace game::ads
