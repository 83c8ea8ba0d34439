/*
 * Passes each .json file directly under the animations folder to ControllerLibrary::readFile and
 * collects the text of every ContentError, so that one broken file does not hide the next.
 */
#include "engine/anim/animation_check.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/anim/controller_library.hpp"
#include "engine/core/asset_catalog.hpp"

namespace engine {
std::vector<std::string> checkAnimationFiles(const AssetCatalog& assets, const ModelClipSource* modelClips) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a missing folder gives no entries instead of throwing, and the result
    // is then empty.
    for (const auto& entry : std::filesystem::directory_iterator(assets.root() / "animations", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the list of faults the same on every machine.
    std::sort(files.begin(), files.end());
    std::vector<std::string> errors;
    for (const auto& file : files) {
        try {
            // The controller read is dropped; only a throw matters here.
            ControllerLibrary::readFile(assets, file.stem().string(), modelClips);
        } catch (const ContentError& e) {
            std::string text = e.what();
            while (!text.empty() && text.back() == '\n') text.pop_back();
            errors.push_back(text);
        }
    }
    return errors;
}
}  // namespace engine
