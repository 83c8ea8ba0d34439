/*
 * Turns a controller name into a shared, constant asset: the first request reads and parses the
 * JSON file, and later ones are answered from a map. get() catches the ContentError that
 * readFile() throws and stores the null result as well, so a broken file is read and logged once.
 * The clip source has to be set before a file that needs it is first asked for, because a stored
 * result is not read again.
 */
#include "engine/anim/controller_library.hpp"

#include "engine/core/asset_catalog.hpp"
#include "engine/core/content_reader.hpp"
#include "engine/core/log.hpp"

namespace engine {
std::shared_ptr<const ControllerAsset> ControllerLibrary::get(const AssetCatalog& assets,
                                                              std::string_view name) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    std::shared_ptr<const ControllerAsset> asset;
    try {
        asset = std::make_shared<const ControllerAsset>(readFile(assets, name, modelClips()));
    } catch (const ContentError& e) {
        logError("animation controller '{}' cannot be used:\n{}", name, e.what());
    }
    loaded_.emplace(std::string(name), asset);
    return asset;
}

void ControllerLibrary::add(std::string name, ControllerAsset asset) {
    asset.name = name;
    // Replaces what the name held before, a stored null included; whoever holds the earlier
    // pointer keeps the earlier asset.
    loaded_[std::move(name)] = std::make_shared<const ControllerAsset>(std::move(asset));
}

ControllerAsset ControllerLibrary::readFile(const AssetCatalog& assets, std::string_view name,
                                           const ModelClipSource* modelClips) {
    const auto file = assets.path(AssetKind::animation, name);
    if (file.empty()) throw ContentError("no animation controller named '" + std::string(name) + "'");
    std::vector<std::string> errors;
    const nlohmann::json data = readJsonFile(file, errors);
    if (!errors.empty()) {
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        throw ContentError(all);
    }
    ControllerAsset asset = parseControllerAsset(data, file.string(), modelClips);
    asset.name = name;
    return asset;
}
}  // namespace engine
