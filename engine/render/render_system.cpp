/*
 * Numbers meshes by name, keeps the triangles added under those numbers, and picks the scene's
 * cameras and lights for drawing. The constructor names the primitives first, so that their
 * numbers equal their places in allPrimitiveShapes; primitiveOf depends on this. Cameras and
 * lights are searched for afresh on each call.
 */
#include "engine/render/render_system.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"

namespace engine {
RenderSystem::RenderSystem(Engine& engine) : engine_(engine), materials_(engine.assets()) {
    for (PrimitiveShape s : allPrimitiveShapes) meshId(primitiveName(s));
}

MeshId RenderSystem::meshId(std::string_view name) {
    if (auto it = meshIds_.find(name); it != meshIds_.end()) return it->second;
    // The next free place in meshNames_ is the new number, so names must not be removed or
    // reordered.
    const auto id = static_cast<MeshId>(meshNames_.size());
    meshNames_.emplace_back(name);
    meshIds_.emplace(std::string(name), id);
    return id;
}

std::optional<PrimitiveShape> RenderSystem::primitiveOf(MeshId id) const {
    if (id >= std::size(allPrimitiveShapes)) return std::nullopt;
    return allPrimitiveShapes[id];
}

MeshId RenderSystem::addMesh(std::string_view name, MeshGeometry geometry) {
    const MeshId id = meshId(name);
    // New places hold null, which geometry() returns for meshes that have a number but no
    // triangles here. With seven primitives, a first added mesh numbered 7 makes eight places.
    if (geometries_.size() <= id) geometries_.resize(id + 1);
    // Replacing a mesh destroys its old triangles, so pointers got earlier from geometry() end
    // here.
    geometries_[id] = std::make_unique<const MeshGeometry>(std::move(geometry));
    engine_.assets().addBuiltin(AssetKind::mesh, std::string(name));
    return id;
}

const MeshGeometry* RenderSystem::geometry(MeshId id) const {
    return id < geometries_.size() ? geometries_[id].get() : nullptr;
}

void RenderSystem::camerasInDrawOrder(std::vector<Camera*>& out) const {
    out.clear();
    for (Component* c : engine_.objects().findAllOfType(typeId<Camera>()))
        if (c->isActiveAndEnabled()) out.push_back(static_cast<Camera*>(c));
    // The stable sort keeps cameras with equal draw order in the order they were found.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->drawsToScreen() != b->drawsToScreen()) return !a->drawsToScreen();
        return a->drawOrder < b->drawOrder;
    });
}

Light* RenderSystem::sun() const {
    for (Component* c : engine_.objects().findAllOfType(typeId<Light>())) {
        auto* light = static_cast<Light*>(c);
        if (light->kind == LightKind::directional && light->isActiveAndEnabled()) return light;
    }
    return nullptr;
}

void RenderSystem::lights(std::vector<Light*>& out) const {
    out.clear();
    for (Component* c : engine_.objects().findAllOfType(typeId<Light>()))
        if (c->isActiveAndEnabled()) out.push_back(static_cast<Light*>(c));
}

void RenderSystem::sceneLoaded(Engine& engine, const nlohmann::json& settings) {
    std::vector<std::string> errors;
    LoadContext ctx;
    ctx.file = (engine.assets().root() / "scenes" / (engine.activeSceneName() + ".json")).string();
    ctx.errors = &errors;
    lighting_ = readSceneLighting(settings, ctx);
    // Faults in the lighting settings are logged and do not stop the scene from loading.
    for (const auto& e : errors) logError("{}", e);
}

RenderSystem& renderSystem(Engine& engine) {
    if (auto* s = engine.system<RenderSystem>()) return *s;
    throw std::logic_error("the render system is not installed (installRender)");
}
}  // namespace engine
