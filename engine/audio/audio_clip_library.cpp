/*
 * Clips are looked up in a map first and read from disk only on the first request for a name, with
 * failures stored as well as successes.
 */
#include "engine/audio/audio_clip_library.hpp"

#include "engine/core/asset_catalog.hpp"
#include "engine/core/log.hpp"

namespace engine {
const AudioClipInfo* AudioClipLibrary::get(const AssetCatalog& assets, std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    std::unique_ptr<AudioClipInfo> clip;
    const auto file = assets.path(AssetKind::audioClip, name);
    try {
        if (file.empty()) throw ContentError("no audio clip named '" + std::string(name) + "'");
        clip = std::make_unique<AudioClipInfo>(readAudioClipInfo(file));
        clip->name = name;
    } catch (const ContentError& e) {
        logError("audio clip '{}' cannot be played: {}", name, e.what());
    }
    const AudioClipInfo* result = clip.get();
    // A failed read is stored as null, so the next request neither reads nor logs again.
    clips_.emplace(std::string(name), std::move(clip));
    return result;
}

const AudioClipInfo& AudioClipLibrary::add(AudioClipInfo clip) {
    // The slot is found before the move takes the name away. Adding a name again destroys the
    // earlier clip and leaves pointers to it dangling.
    auto& slot = clips_[clip.name];
    slot = std::make_unique<AudioClipInfo>(std::move(clip));
    return *slot;
}
}  // namespace engine
