#pragma once
// Loads material files (assets/materials/NAME.json) on first use and keeps them for the rest of
// the run. Materials never move: a renderer may keep a pointer to the one it uses.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_catalog.hpp"
#include "engine/core/object_store.hpp"
#include "engine/render/material.hpp"

namespace engine {
class MaterialLibrary {
  public:
    // White and lit; what a renderer without a material draws with.
    static constexpr const char* defaultName = "default";
    // What a missing or broken material draws as, so that the fault shows on screen.
    static constexpr Color faultColor{1, 0, 1, 1};

    explicit MaterialLibrary(const AssetCatalog& assets);

    // The material of that name (the default one for an empty name), read from its file the
    // first time. A missing or broken file logs its faults once and gives a stand-in in the
    // fault colour under that name.
    Material& get(std::string_view name);
    Material& byId(MaterialId id) { return *materials_[id]; }
    const Material* findLoaded(std::string_view name) const;
    // A material made in code (a model's own colours) under a name that no file has; made once,
    // later calls return it as it is.
    Material& define(std::string_view name, const Color& color);
    std::size_t loadedCount() const { return materials_.size(); }

    // Every fault of every material file of the assets folder, for the content check.
    std::vector<std::string> checkAll() const;

  private:
    Material& add(std::string name);
    void readFile(const std::filesystem::path& file, Material& out, std::vector<std::string>& errors) const;

    const AssetCatalog& assets_;
    std::vector<std::unique_ptr<Material>> materials_;
    StringMap<MaterialId> byName_;
};
}  // namespace engine
