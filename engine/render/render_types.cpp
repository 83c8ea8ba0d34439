/*
 * Ties the render module to an engine: it registers the component types with a registry, and it
 * declares the built-in meshes and material before it asks the engine for the render system.
 */
#include "engine/render/render_types.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_system.hpp"

namespace engine {
void registerRenderTypes(Registry& registry) {
    registry.addDescribed<Camera>("Camera");
    registry.addDescribed<MeshRenderer>("MeshRenderer");
    registry.addDescribed<Light>("Light");
}

RenderSystem& installRender(Engine& engine) {
    for (PrimitiveShape s : allPrimitiveShapes) engine.assets().addBuiltin(AssetKind::mesh, primitiveName(s));
    engine.assets().addBuiltin(AssetKind::material, MaterialLibrary::defaultName);
    return engine.ensureSystem<RenderSystem>(engine);
}
}  // namespace engine
