#pragma once
// The shipped battle content in a headless world with the engine services the game installs.
#include "engine/anim/anim_types.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/effects/effects_types.hpp"
#include "engine/nav/agent_crowd.hpp"
#include "engine/nav/nav.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/render_types.hpp"
#include "engine/testing/test_world.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/battle/battle_types.hpp"
#include "game/battle/touch_layout.hpp"

namespace battle_e2e {
inline void registerAll(engine::Registry& r) {
    engine::registerRenderTypes(r);
    engine::registerAnimTypes(r);
    engine::registerEffectsTypes(r);
    engine::registerAudioTypes(r);
    engine::ui::registerUiTypes(r);
    engine::registerPhysicsTypes(r);
    engine::registerNavTypes(r);
    game::battle::registerBattleTypes(r);
}

inline void installAll(engine::Engine& e) {
    engine::installRender(e);
    engine::installAnim(e);
    engine::installEffects(e);
    engine::installAudio(e);
    engine::ui::installUi(e);
    engine::installPhysics(e);
    engine::installNav(e);
    game::battle::installBattleSystems(e, false);
}

struct ShippedWorld {
    ShippedWorld() { installAll(world.engine()); }
    engine::testing::TestWorld world{registerAll, {.assetsDir = SANDKEEP_ASSETS}};
};
}  // namespace battle_e2e
