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

// The game's limits on sound files: mono or stereo, a sample rate a device plays, and no longer
// than the longest music.
struct AudioClipLimits {
    static constexpr int maxChannels = 2;
    static constexpr int minSampleRate = 8000, maxSampleRate = 96000;
    static constexpr double maxSeconds = 600;
};

// Reads a file's format, channels, rate and length and checks them against the limits; throws
// ContentError naming the file.
AudioClipInfo readAudioClipInfo(const std::filesystem::path& file);
// The same, then decodes every sample, as the content check does: a file whose data is damaged
// past its header throws too.
AudioClipInfo decodeAudioFile(const std::filesystem::path& file);
}  // namespace engine
