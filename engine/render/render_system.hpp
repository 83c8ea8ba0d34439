#pragma once
// The render side of the engine: materials, the draw groups of the scene's renderers, lights,
// scene lighting, graphics quality and screen settings. Headless it keeps the model; the
// desktop renderer reads it once per frame (gather(), cameras, sun, lights) and draws it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/draw_groups.hpp"
#include "engine/render/graphics_quality.hpp"
#include "engine/render/material_library.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/render/scene_lighting.hpp"
#include "engine/render/screen_settings.hpp"

namespace engine {
class Camera;
class Light;

class RenderSystem : public EngineSystem {
  public:
    explicit RenderSystem(Engine& engine);

    MaterialLibrary& materials() { return materials_; }
    GraphicsQuality& quality() { return quality_; }
    ScreenSettings& screen() { return screen_; }
    // The ambient colour and fog; reset from each scene's "lighting" settings when it loads.
    SceneLighting& lighting() { return lighting_; }

    // The active renderers by mesh, material and shadow flags, each group's instances filled
    // with world matrices and colours. Allocation-free once the groups have their sizes.
    const std::vector<DrawGroup>& gather() { return groups_.gather(); }
    DrawGroups& drawGroups() { return groups_; }

    // Meshes by number: the primitives first, in PrimitiveShape order, then other names as met.
    MeshId meshId(std::string_view name);
    const std::string& meshName(MeshId id) const { return meshNames_[id]; }
    std::optional<PrimitiveShape> primitiveOf(MeshId id) const;
    // Meshes made in code or read from model files: the triangles under a name, which scene
    // data and renderers may then use like a primitive's. A second add under a name replaces it.
    MeshId addMesh(std::string_view name, MeshGeometry geometry);
    // The triangles added under a mesh's name; nullptr for primitives and unknown meshes.
    const MeshGeometry* geometry(MeshId id) const;

    // Active, enabled cameras: those drawing into textures first (the screen shows them), then
    // by draw order. `out` is cleared first; reuse it across frames.
    void camerasInDrawOrder(std::vector<Camera*>& out) const;
    // The first active, enabled directional light.
    Light* sun() const;
    // Every active, enabled light. `out` is cleared first.
    void lights(std::vector<Light*>& out) const;

    void sceneLoaded(Engine& engine, const nlohmann::json& settings) override;

  private:
    Engine& engine_;
    MaterialLibrary materials_;
    DrawGroups groups_;
    GraphicsQuality quality_;
    ScreenSettings screen_;
    SceneLighting lighting_;
    std::vector<std::string> meshNames_;
    std::vector<std::unique_ptr<const MeshGeometry>> geometries_;  // by MeshId; empty for primitives
    StringMap<MeshId> meshIds_;
};

// The engine's render system; throws std::logic_error when installRender was not called.
RenderSystem& renderSystem(Engine& engine);
}  // namespace engine
