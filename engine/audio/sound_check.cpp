#include "engine/audio/sound_check.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_clip_info.hpp"
#include "engine/core/asset_catalog.hpp"

namespace engine {
std::vector<std::string> checkSoundFiles(const AssetCatalog& assets) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(assets.root() / "sounds", ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> errors;
    for (const auto& file : files) {
        try {
            const AudioClipInfo clip = decodeAudioFile(file);
            if (clip.format == AudioFileFormat::other)
                errors.push_back(file.string() + ": sounds are WAV or OGG files");
        } catch (const ContentError& e) {
            errors.push_back(e.what());
        }
    }
    return errors;
}
}  // namespace engine
