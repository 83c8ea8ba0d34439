#pragma once
// The model module's entry point for the game's composition.
namespace engine {
class Engine;
class ModelLibrary;

// After installRender and installAnim: the model library, the "model" key of scene data, the
// animation controllers' "model" clips, and the content check of every model file.
ModelLibrary& installModels(Engine& engine);
}  // namespace engine
