#pragma once
// Animation controller files, read once by name and shared by every component that names them.
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/anim/controller_asset.hpp"
#include "engine/core/object_store.hpp"

namespace engine {
class AssetCatalog;

class ControllerLibrary {
  public:
    // The controller of assets/animations/NAME.json; null (and one logged error) when it is
    // missing or broken.
    std::shared_ptr<const ControllerAsset> get(const AssetCatalog& assets, std::string_view name);
    // A controller made in code (tests, tools) under a name.
    void add(std::string name, ControllerAsset asset);
    // Reads and checks one file; throws ContentError naming every fault.
    static ControllerAsset readFile(const AssetCatalog& assets, std::string_view name,
                                    const ModelClipSource* modelClips = nullptr);
    // Where files with a "model" key take their clips from (the model service sets it).
    void setModelClips(ModelClipSource source) { modelClips_ = std::move(source); }
    const ModelClipSource* modelClips() const { return modelClips_ ? &modelClips_ : nullptr; }
    // True the first time a message key is seen, so that a fault shared by many copies is logged once.
    bool firstTime(const std::string& key) { return warned_.insert(key).second; }

  private:
    StringMap<std::shared_ptr<const ControllerAsset>> loaded_;
    std::set<std::string> warned_;
    ModelClipSource modelClips_;
};
}  // namespace engine
