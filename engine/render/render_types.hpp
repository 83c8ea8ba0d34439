#pragma once
// The render module's entry points for the game's composition.
namespace engine {
class Engine;
class Registry;
class RenderSystem;

// Camera, MeshRenderer and Light.
void registerRenderTypes(Registry& registry);
// Declares the primitive meshes and the default material, and adds the render system (once).
RenderSystem& installRender(Engine& engine);
}  // namespace engine
