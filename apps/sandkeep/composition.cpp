#include "apps/sandkeep/composition.hpp"

#ifdef SANDKEEP_HAS_ENGINE_RENDER
#include "engine/render/material_library.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_types.hpp"
#endif

namespace sandkeep {
std::unique_ptr<engine::Registry> makeRegistry() {
    auto registry = std::make_unique<engine::Registry>();
#ifdef SANDKEEP_HAS_ENGINE_RENDER
    engine::registerRenderTypes(*registry);
#endif
    return registry;
}

void installServices(engine::Engine& engine) {
#ifdef SANDKEEP_HAS_ENGINE_RENDER
    engine::RenderSystem& render = engine::installRender(engine);
    engine.addContentCheck([&render](std::vector<std::string>& errors) {
        for (std::string& e : render.materials().checkAll()) errors.push_back(std::move(e));
    });
#endif
    (void)engine;
}
}  // namespace sandkeep
