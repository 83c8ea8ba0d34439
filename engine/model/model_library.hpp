#pragma once
// The models of the assets folder (assets/models/NAME.glb), each read once on first use. A read
// model's meshes join the render system as "NAME#MESH", and each of its colours that no material
// file of the same name stands for becomes the material "NAME#COLOUR", so that its nodes draw
// like any other renderer. Headless too: --check-assets and the headless game read every model.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.hpp"
#include "engine/core/object_store.hpp"
#include "engine/model/model_asset.hpp"

namespace engine {
class Engine;
class RenderSystem;

// A read model with the render names of its meshes and materials, index for index.
struct LoadedModel {
    ModelAsset asset;
    std::vector<std::string> meshNames;
    std::vector<std::string> materialNames;
};

class ModelLibrary : public EngineSystem {
  public:
    explicit ModelLibrary(Engine& engine);

    // The model of that name; nullptr with the faults added to `errors` when it is missing or
    // broken (a broken file is read once; later calls repeat its faults).
    const LoadedModel* get(std::string_view name, std::vector<std::string>& errors);
    // Its node animations, for the animation controllers; throws ContentError like the reader.
    std::vector<ClipAsset> clips(std::string_view name);
    // Every fault of every model file of the assets folder, for the content check.
    std::vector<std::string> checkAll();
    Engine& engine() { return engine_; }

  private:
    LoadedModel prepare(ModelAsset asset);

    Engine& engine_;
    RenderSystem& render_;
    StringMap<std::unique_ptr<LoadedModel>> loaded_;
    StringMap<std::vector<std::string>> failed_;
};
}  // namespace engine
