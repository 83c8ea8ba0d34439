#pragma once
// What the engine knows of a sound file without decoding it: enough to play it on a device
// and, headless, to know when it ends.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {
enum class AudioFileFormat { wav, ogg, other };

struct AudioClipInfo {
    std::string name;  // the asset name under assets/sounds/
    std::filesystem::path path;
    AudioFileFormat format = AudioFileFormat::other;
    double length = 0;  // seconds
    int channels = 0;
    int sampleRate = 0;
    std::int64_t frames = 0;
};

// Reads a file's format, channels, rate and length; throws ContentError naming the file.
AudioClipInfo readAudioClipInfo(const std::filesystem::path& file);
}  // namespace engine
