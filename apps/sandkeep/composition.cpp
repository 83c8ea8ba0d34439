/*
 * Assembles the component registry and equips an engine with its services, module by module. Each
 * module sits behind its own SANDKEEP_HAS_ macro, so leaving one out removes its types, its
 * service and its content checks together. The content checks and the UI's view source are
 * callbacks handed over here and run later, so whatever they capture by reference must still be
 * alive then.
 */
#include "apps/sandkeep/composition.hpp"

#ifdef SANDKEEP_HAS_ENGINE_RENDER
#include "engine/render/camera.hpp"
#include "engine/render/material_library.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_types.hpp"
#endif

#ifdef SANDKEEP_HAS_ENGINE_ANIM
#include "engine/anim/anim_types.hpp"
#include "engine/anim/animation_check.hpp"
#endif
#ifdef SANDKEEP_HAS_ENGINE_EFFECTS
#include "engine/effects/effects_types.hpp"
#endif
#ifdef SANDKEEP_HAS_ENGINE_AUDIO
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/audio/sound_check.hpp"
#endif
#ifdef SANDKEEP_HAS_GAME_BATTLE
#include "game/battle/battle_types.hpp"
#include "game/battle/touch_layout.hpp"
#endif

#ifdef SANDKEEP_HAS_ENGINE_UI
#include "engine/ui/ui_system.hpp"
#endif

#ifdef SANDKEEP_HAS_ROOMS_VIEWS
#include "rooms/views/room_service.hpp"
#endif
#ifdef SANDKEEP_HAS_ENGINE_PHYSICS
#include "engine/physics/physics.hpp"
#endif
#ifdef SANDKEEP_HAS_ENGINE_NAV
#include "engine/nav/nav.hpp"
#endif

namespace sandkeep {
namespace {
using Check = std::vector<std::string> (*)(const engine::AssetCatalog&);
// Adapts a plain function that returns a list of faults to the engine's callback, which appends to
// a shared list. Marked maybe_unused because its callers are inside the animation and audio
// blocks, and a build with neither would warn about it.
[[maybe_unused]] void addFileCheck(engine::Engine& engine, Check check) {
    engine.addContentCheck([&engine, check](std::vector<std::string>& errors) {
        for (std::string& e : check(engine.assets())) errors.push_back(std::move(e));
    });
}
}  // namespace

// The caller owns the registry. A new module needs its register call here as well as its install
// call in installServices.
std::unique_ptr<engine::Registry> makeRegistry() {
    auto registry = std::make_unique<engine::Registry>();
#ifdef SANDKEEP_HAS_ENGINE_PHYSICS
    engine::registerPhysicsTypes(*registry);
#endif
#ifdef SANDKEEP_HAS_ENGINE_NAV
    engine::registerNavTypes(*registry);
#endif
#ifdef SANDKEEP_HAS_ENGINE_RENDER
    engine::registerRenderTypes(*registry);
#endif
#ifdef SANDKEEP_HAS_ENGINE_ANIM
    engine::registerAnimTypes(*registry);
#endif
#ifdef SANDKEEP_HAS_ENGINE_EFFECTS
    engine::registerEffectsTypes(*registry);
#endif
#ifdef SANDKEEP_HAS_ENGINE_AUDIO
    engine::registerAudioTypes(*registry);
#endif
#ifdef SANDKEEP_HAS_ENGINE_UI
    engine::ui::registerUiTypes(*registry);
#endif
#ifdef SANDKEEP_HAS_ROOMS_VIEWS
    rooms::views::registerRoomTypes(*registry);
#endif
#ifdef SANDKEEP_HAS_GAME_BATTLE
    game::battle::registerBattleTypes(*registry);
#endif
    return registry;
}

// touchLayout matters to the battle systems alone; the casts at the end keep builds without the
// modules free of unused-parameter warnings.
void installServices(engine::Engine& engine, bool touchLayout) {
#ifdef SANDKEEP_HAS_ENGINE_PHYSICS
    engine::installPhysics(engine);
#endif
#ifdef SANDKEEP_HAS_ENGINE_NAV
    engine::installNav(engine);
#endif
#ifdef SANDKEEP_HAS_ENGINE_RENDER
    engine::RenderSystem& render = engine::installRender(engine);
    // This check asks the render system's own material library, so it cannot use addFileCheck,
    // whose function pointer receives only the asset catalog. The faults are appended, which keeps
    // those that earlier checks found.
    engine.addContentCheck([&render](std::vector<std::string>& errors) {
        for (std::string& e : render.materials().checkAll()) errors.push_back(std::move(e));
    });
#endif
#ifdef SANDKEEP_HAS_ENGINE_ANIM
    engine::installAnim(engine);
    addFileCheck(engine, engine::checkAnimationFiles);
#endif
#ifdef SANDKEEP_HAS_ENGINE_EFFECTS
    engine::installEffects(engine);
#endif
#ifdef SANDKEEP_HAS_ENGINE_AUDIO
    engine::installAudio(engine);  // headless: the null device; the desktop front end swaps in its own
    addFileCheck(engine, engine::checkSoundFiles);
#endif
#ifdef SANDKEEP_HAS_ENGINE_UI
    engine::ui::UiSystem& ui = engine::ui::installUi(engine);
#ifdef SANDKEEP_HAS_ENGINE_RENDER
    // World-space canvases (health bars) project through the main camera.
    ui.setViewSource([&engine]() -> std::optional<engine::ui::ViewInfo> {
        // Looked up anew on each call, so no camera pointer is held from one call to the next.
        engine::Camera* camera = engine::Camera::main(engine);
        // Without a main camera there is nothing to project through, and the empty result tells
        // the UI so.
        if (!camera) return std::nullopt;
        const engine::PixelRect px = camera->pixelRect();
        // The view matrix is on the right, so a world point goes to camera space first and is
        // projected second. The rectangle's origin goes along with its size because a camera's
        // picture need not begin at the corner of the window.
        return engine::ui::ViewInfo{camera->projectionMatrix() * camera->viewMatrix(), {px.width, px.height}, {px.x, px.y}};
    });
#endif
#endif
#ifdef SANDKEEP_HAS_ROOMS_VIEWS
    engine.addSystem<rooms::views::RoomService>(engine);  // idle until the online menu connects
#endif
#ifdef SANDKEEP_HAS_GAME_BATTLE
    game::battle::installBattleSystems(engine, touchLayout);
#endif
    (void)engine;
    (void)touchLayout;
}
}  // namespace sandkeep
