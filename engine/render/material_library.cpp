/*
 * Hands out materials by name, reading a file on the first request and keeping the result, faulty
 * or not, for later ones. A material's id is its index in materials_, and byName_ maps names to
 * these ids, so entries may be appended but not removed or reordered. checkAll() shares readFile()
 * with get() but reads into throwaway materials and leaves the library as it was.
 */
#include "engine/render/material_library.hpp"

#include <algorithm>

#include "engine/core/content_reader.hpp"
#include "engine/core/log.hpp"

namespace engine {
MaterialLibrary::MaterialLibrary(const AssetCatalog& assets) : assets_(assets) {
    // Takes id 0 and the values a new Material starts with; get() then finds it by name and looks
    // for no file.
    add(defaultName);
}

// Callers look the name up first: emplace() keeps an existing entry, so a second material of the
// same name could be reached by id only.
Material& MaterialLibrary::add(std::string name) {
    auto m = std::make_unique<Material>();
    m->id = static_cast<MaterialId>(materials_.size());
    m->name = name;
    byName_.emplace(std::move(name), m->id);
    materials_.push_back(std::move(m));
    return *materials_.back();
}

const Material* MaterialLibrary::findLoaded(std::string_view name) const {
    auto it = byName_.find(name.empty() ? std::string_view(defaultName) : name);
    return it == byName_.end() ? nullptr : materials_[it->second].get();
}

Material& MaterialLibrary::define(std::string_view name, const Color& color) {
    if (auto it = byName_.find(name); it != byName_.end()) return *materials_[it->second];
    Material& m = add(std::string(name));
    m.color = color;
    return m;
}

Material& MaterialLibrary::get(std::string_view name) {
    if (name.empty()) name = defaultName;
    if (auto it = byName_.find(name); it != byName_.end()) return *materials_[it->second];
    // Registered before the file is read, so the next call finds even a failed load and neither
    // retries nor logs it again.
    Material& m = add(std::string(name));
    std::vector<std::string> errors;
    const auto file = assets_.path(AssetKind::material, name);
    if (file.empty())
        errors.push_back("no material named '" + std::string(name) + "' in " +
                         (assets_.root() / AssetCatalog::folder(AssetKind::material)).string());
    else
        readFile(file, m, errors);
    if (!errors.empty()) {
        for (const auto& e : errors) logError("{}", e);
        m.color = faultColor;
        m.texture = {};
        m.unlit = false;
    }
    return m;
}

void MaterialLibrary::readFile(const std::filesystem::path& file, Material& out,
                               std::vector<std::string>& errors) const {
    const nlohmann::json data = readJsonFile(file, errors);
    if (data.is_null()) return;
    LoadContext ctx;
    ctx.file = file.string();
    ctx.errors = &errors;
    ctx.assetExists = [this](AssetKind kind, std::string_view n) { return assets_.exists(kind, n); };
    readMaterial(data, out, ctx);
}

std::vector<std::string> MaterialLibrary::checkAll() const {
    std::vector<std::string> errors;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With an error_code, a folder that does not exist gives an empty walk instead of an
    // exception.
    for (const auto& e : std::filesystem::recursive_directory_iterator(
             assets_.root() / AssetCatalog::folder(AssetKind::material), ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting keeps the report in the same order from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        Material scratch;
        readFile(f, scratch, errors);
    }
    return errors;
}
}  // namespace engine
