/*
 * Puts the game together from its parts: the component types a registry knows, and the systems,
 * content checks and services an engine runs. makeRegistry fills a new registry through
 * registerGameTypes, while installServices equips an engine step by step. Some steps use what an
 * earlier one returned, such as the render system's materials or the room service's remote calls.
 * Content checks are only handed over here; they append their messages to the error list when they
 * are run.
 */
#include "game/composition/composition.hpp"

#include "engine/anim/anim_types.hpp"
#include "engine/anim/animation_check.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/audio/sound_check.hpp"
#include "engine/effects/effects_types.hpp"
#include "engine/model/model_types.hpp"
#include "engine/nav/nav.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material_library.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_types.hpp"
#include "engine/render/sprite_file.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/ads/ads_setup.hpp"
#include "game/battle/battle_types.hpp"
#include "game/battle/touch_layout.hpp"
#include "game/camera/camera_types.hpp"
#include "game/common/common_types.hpp"
#include "game/progression/progression_types.hpp"
#include "game/frontend/scene_flow_types.hpp"
#include "platform/ads/house_ads.hpp"
#include "game/frontend/settings_types.hpp"
#include "game/online/online_types.hpp"
#include "rooms/views/room_service.hpp"

namespace sandkeep {
namespace {
using FileCheck = std::vector<std::string> (*)(const engine::AssetCatalog&);

// Adapts a check that returns its messages to the engine's form, which appends to a list. The
// lambda copies the function pointer but holds the engine by reference, and reads the assets only
// when the check runs.
void addFileCheck(engine::Engine& engine, FileCheck check) {
    engine.addContentCheck([&engine, check](std::vector<std::string>& errors) {
        for (std::string& e : check(engine.assets())) errors.push_back(std::move(e));
    });
}

// World-space canvases (health bars) project through the main camera.
void projectWorldCanvases(engine::Engine& engine, engine::ui::UiSystem& ui) {
    ui.setViewSource([&engine]() -> std::optional<engine::ui::ViewInfo> {
        // Looked up on each call instead of being captured, so a change of main camera is
        // followed; with none, the interface gets no view.
        engine::Camera* camera = engine::Camera::main(engine);
        if (!camera) return std::nullopt;
        const engine::PixelRect px = camera->pixelRect();
        // The product applies the view matrix first and the projection second, taking world points
        // to clip space.
        return engine::ui::ViewInfo{camera->projectionMatrix() * camera->viewMatrix(), {px.width, px.height},
                                    {px.x, px.y}, camera->object().rotation()};
    });
}
}  // namespace

std::unique_ptr<engine::Registry> makeRegistry() {
    auto registry = std::make_unique<engine::Registry>();
    registerGameTypes(*registry);
    return registry;
}

// A new group of component types needs its call in this list to be known to registries built by
// makeRegistry.
void registerGameTypes(engine::Registry& registry) {
    engine::registerPhysicsTypes(registry);
    engine::registerNavTypes(registry);
    engine::registerRenderTypes(registry);
    engine::registerAnimTypes(registry);
    engine::registerEffectsTypes(registry);
    engine::registerAudioTypes(registry);
    engine::ui::registerUiTypes(registry);
    rooms::views::registerRoomTypes(registry);
    game::camera::registerCameraTypes(registry);
    game::registerCommonTypes(registry);
    game::battle::registerBattleTypes(registry);
    game::progression::registerProgressionTypes(registry);
    game::frontend::registerSceneFlowTypes(registry);
    game::ads::registerAdsTypes(registry);
    game::frontend::registerSettingsTypes(registry);
    game::online::registerOnlineTypes(registry);
}

void installServices(engine::Engine& engine, bool touchLayout, const platform::ads::HouseAdSettings& ads) {
    engine::installPhysics(engine);
    engine::installNav(engine);
    engine::RenderSystem& render = engine::installRender(engine);
    // Holds the render system by reference, so the materials are checked as they stand when the
    // check runs, not at installation.
    engine.addContentCheck([&render](std::vector<std::string>& errors) {
        for (std::string& e : render.materials().checkAll()) errors.push_back(std::move(e));
    });
    addFileCheck(engine, engine::checkSpriteFiles);
    engine::installAnim(engine);
    engine::installModels(engine);
    engine.addContentCheck([&engine](std::vector<std::string>& errors) {
        // Fetched when the check runs and used without a null test, so the animation system has to
        // be installed by then.
        const auto& controllers = engine.system<engine::AnimationSystem>()->library();
        for (std::string& e : engine::checkAnimationFiles(engine.assets(), controllers.modelClips()))
            errors.push_back(std::move(e));
    });
    engine::installEffects(engine);
    engine::installAudio(engine);  // headless: the null device; the desktop front end swaps in its own
    addFileCheck(engine, engine::checkSoundFiles);
    projectWorldCanvases(engine, engine::ui::installUi(engine));
    auto& rooms = engine.addSystem<rooms::views::RoomService>(engine);  // idle until the online menu connects
    // The binding needs the room service's remote calls, so that system is added first.
    game::online::bindOnlineCalls(rooms.remoteCalls());
    game::battle::installBattleSystems(engine, touchLayout);
    platform::ads::installHouseAds(engine, ads);  // no ad network is reachable from a desktop build
    game::ads::installAds(engine);
}
}  // namespace sandkeep
