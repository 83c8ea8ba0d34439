#include "engine/render/render_types.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_system.hpp"

namespace engine {
void registerRenderTypes(Registry& registry) {
    auto camera = registry.add<Camera>("Camera");
    Camera::describe(camera);
    auto renderer = registry.add<MeshRenderer>("MeshRenderer");
    MeshRenderer::describe(renderer);
    auto light = registry.add<Light>("Light");
    Light::describe(light);
}

RenderSystem& installRender(Engine& engine) {
    for (PrimitiveShape s : allPrimitiveShapes) engine.assets().addBuiltin(AssetKind::mesh, primitiveName(s));
    engine.assets().addBuiltin(AssetKind::material, MaterialLibrary::defaultName);
    if (auto* s = engine.system<RenderSystem>()) return *s;
    return engine.addSystem<RenderSystem>(engine);
}
}  // namespace engine
