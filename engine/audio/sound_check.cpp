/*
 * Every sound file of the catalog is decoded in full, and problems are gathered as messages so
 * that one bad file does not hide the next.
 */
#include "engine/audio/sound_check.hpp"

#include <filesystem>

#include "engine/audio/audio_clip_info.hpp"
#include "engine/core/asset_catalog.hpp"

namespace engine {
std::vector<std::string> checkSoundFiles(const AssetCatalog& assets) {
    const std::vector<std::filesystem::path> files = assets.files(AssetKind::audioClip);
    std::vector<std::string> errors;
    for (const auto& file : files) {
        try {
            const AudioClipInfo clip = decodeAudioFile(file);
            // A file can decode well and still be of another format, which throws nothing.
            if (clip.format == AudioFileFormat::other)
                errors.push_back(file.string() + ": sounds are WAV or OGG files");
        } catch (const ContentError& e) {
            errors.push_back(e.what());
        }
    }
    return errors;
}
}  // namespace engine
