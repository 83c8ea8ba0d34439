/*
 * Describes a sound file through libsndfile and throws ContentError for one outside
 * AudioClipLimits. readAudioClipInfo() takes the frame count reported on opening, while
 * decodeAudioFile() decodes the samples, counts them and returns that count. Both start with
 * openChecked(), whose checks the later divisions by the sample rate rely on, and both end in
 * clipOf(). The decoded samples themselves are not kept.
 */
#include "engine/audio/audio_clip_info.hpp"

#include <fmt/format.h>
#include <sndfile.h>

#include <memory>
#include <vector>

#include "engine/core/asset_catalog.hpp"

namespace engine {
namespace {
// unique_ptr skips its deleter for null, so a failed open never reaches sf_close().
struct CloseFile {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

AudioFileFormat formatOf(int sndfileFormat) {
    // The format value also carries the sample encoding and byte order; the mask leaves the
    // container type, so 16-bit and float WAV files match alike.
    switch (sndfileFormat & SF_FORMAT_TYPEMASK) {
        case SF_FORMAT_WAV:
        case SF_FORMAT_WAVEX:
            return AudioFileFormat::wav;
        case SF_FORMAT_OGG:
            return AudioFileFormat::ogg;
        default:
            return AudioFileFormat::other;
    }
}

using SoundFile = std::unique_ptr<SNDFILE, CloseFile>;

double secondsOf(sf_count_t frames, const SF_INFO& info) {
    return static_cast<double>(frames) / info.samplerate;
}

void checkLength(const std::filesystem::path& file, double seconds, const char* orWhat) {
    // A sound of exactly the maximum length passes.
    if (seconds > AudioClipLimits::maxSeconds)
        throw ContentError(file.string() + ": longer than " +
                           std::to_string(static_cast<int>(AudioClipLimits::maxSeconds)) + " seconds" +
                           orWhat);
}

// Opens the file and checks what its header says against the limits (its length apart).
SoundFile openChecked(const std::filesystem::path& file, SF_INFO& info) {
    SoundFile handle(sf_open(file.c_str(), SFM_READ, &info));
    // There is no handle to ask after a failed open, so sf_strerror() is given null to describe
    // that failure.
    if (!handle)
        throw ContentError(file.string() + ": not a sound file this game reads (" + sf_strerror(nullptr) +
                           ")");
    // Comes before anything that divides by the rate or sizes a buffer by the channels.
    if (info.samplerate <= 0 || info.channels <= 0 || info.frames <= 0)
        throw ContentError(file.string() + ": the sound has no samples");
    using L = AudioClipLimits;
    if (info.channels > L::maxChannels)
        throw ContentError(file.string() + ": " + std::to_string(info.channels) +
                           " channels; a sound is mono or stereo");
    if (info.samplerate < L::minSampleRate || info.samplerate > L::maxSampleRate)
        throw ContentError(file.string() + ": a sample rate of " + std::to_string(info.samplerate) +
                           " Hz; the game plays " + std::to_string(L::minSampleRate) + " to " +
                           std::to_string(L::maxSampleRate));
    return handle;
}

AudioClipInfo clipOf(const std::filesystem::path& file, const SF_INFO& info) {
    AudioClipInfo clip;
    clip.path = file;
    clip.name = file.stem().string();
    clip.format = formatOf(info.format);
    clip.channels = info.channels;
    clip.sampleRate = info.samplerate;
    clip.frames = info.frames;
    clip.length = static_cast<double>(info.frames) / info.samplerate;
    return clip;
}
}  // namespace

AudioClipInfo readAudioClipInfo(const std::filesystem::path& file) {
    SF_INFO info{};
    // The returned handle is dropped, which closes the file at the end of this statement; `info`
    // stays filled.
    openChecked(file, info);
    // A compressed file's length is found from its end, which damage can make up.
    checkLength(file, secondsOf(info.frames, info), " (or its end is damaged)");
    return clipOf(file, info);
}

AudioClipInfo decodeAudioFile(const std::filesystem::path& file) {
    SF_INFO info{};
    const SoundFile handle = openChecked(file, info);
    constexpr sf_count_t chunkFrames = 4096;
    // sf_readf_float() counts in frames, one sample per channel, so a stereo chunk needs 8192
    // floats.
    std::vector<float> chunk(static_cast<std::size_t>(chunkFrames * info.channels));
    // Decoded up to the limit: a damaged file's made-up length must not make the check run on.
    const auto most = static_cast<sf_count_t>(AudioClipLimits::maxSeconds * info.samplerate) + 1;
    sf_count_t decoded = 0;
    // `most` lies one frame past the limit: 10 s at 8000 Hz would make it 80001. Getting there
    // therefore proves the sound too long, and checkLength() below throws.
    while (decoded < most) {
        const sf_count_t got = sf_readf_float(handle.get(), chunk.data(), chunkFrames);
        // Both the end of the file and an error stop the loop here; sf_error() tells them apart
        // afterwards.
        if (got <= 0) break;
        decoded += got;
    }
    const bool failed = sf_error(handle.get()) != SF_ERR_NO_ERROR;
    // Fewer frames than promised means damage, unless the loop stopped at `most`; that case is
    // left to the length check and its own message.
    if (failed || (decoded < info.frames && decoded < most))
        throw ContentError(fmt::format("{}: the sound is cut short or damaged after {:.2f} s{}",
                                       file.string(), secondsOf(decoded, info),
                                       failed ? std::string(" (") + sf_strerror(handle.get()) + ")" : ""));
    checkLength(file, secondsOf(decoded, info), "");
    // The counted frames replace the reported ones, so clipOf() works out the length from what was
    // really decoded.
    info.frames = decoded;
    return clipOf(file, info);
}
}  // namespace engine
