#pragma once
// Sound files by asset name, read once (metadata only) and kept for the run.
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip_info.hpp"
#include "engine/core/object_store.hpp"

namespace engine {
class AssetCatalog;

class AudioClipLibrary {
  public:
    // The clip of assets/sounds/NAME.*; null (and one logged error) when missing or unreadable.
    const AudioClipInfo* get(const AssetCatalog& assets, std::string_view name);
    // A clip known without a file (tests, generated sounds).
    const AudioClipInfo& add(AudioClipInfo clip);

  private:
    StringMap<std::unique_ptr<AudioClipInfo>> clips_;
};
}  // namespace engine
