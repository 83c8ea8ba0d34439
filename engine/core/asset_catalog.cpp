/*
 * Finds the file that belongs to an asset's kind and name. Built-ins are kept in a set of kind and
 * name pairs, while everything else is looked up on disk at each call, so a file added while the
 * program runs is found without a refresh. A name is tried as an exact file name first and as a
 * stem second, and an empty path means that neither matched.
 */
#include "engine/core/asset_catalog.hpp"

#include <algorithm>
#include <system_error>

namespace engine {
const char* AssetCatalog::folder(AssetKind kind) {
    switch (kind) {
        case AssetKind::sprite: return "sprites";
        case AssetKind::audioClip: return "sounds";
        case AssetKind::mesh: return "meshes";
        case AssetKind::material: return "materials";
        case AssetKind::font: return "fonts";
        case AssetKind::animation: return "animations";
        case AssetKind::model: return "models";
    }
    return "";
}

void AssetCatalog::addBuiltin(AssetKind kind, std::string name) { builtins_.emplace(kind, std::move(name)); }

bool AssetCatalog::exists(AssetKind kind, std::string_view name) const {
    if (builtins_.count(std::pair<AssetKind, std::string>(kind, std::string(name)))) return true;
    return !path(kind, name).empty();
}

std::filesystem::path AssetCatalog::path(AssetKind kind, std::string_view name) const {
    // Names are plain file stems, optionally in sub-folders; nothing may climb out of the folder.
    if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') return {};
    const std::filesystem::path dir = root_ / folder(kind);
    const std::filesystem::path stem = dir / std::string(name);
    std::error_code ec;
    // A name that already carries its extension, such as "hit.wav", ends here; "hit" goes on to
    // the search by stem.
    if (std::filesystem::is_regular_file(stem, ec)) return stem;
    const std::filesystem::path parent = stem.parent_path();
    if (!std::filesystem::is_directory(parent, ec)) return {};
    const std::string want = stem.filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(parent, ec))
        if (entry.is_regular_file() && entry.path().stem().string() == want) return entry.path();
    return {};
}

std::vector<std::filesystem::path> AssetCatalog::files(AssetKind kind) const {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / folder(kind), ec))
        if (entry.is_regular_file()) found.push_back(entry.path());
    // The directory iterator gives no fixed order, so sorting keeps results the same from run to
    // run.
    std::sort(found.begin(), found.end());
    return found;
}
}  // namespace engine
