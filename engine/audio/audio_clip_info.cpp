#include "engine/audio/audio_clip_info.hpp"

#include <sndfile.h>

#include <memory>

#include "engine/core/asset_catalog.hpp"

namespace engine {
namespace {
struct CloseFile {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

AudioFileFormat formatOf(int sndfileFormat) {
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
}  // namespace

AudioClipInfo readAudioClipInfo(const std::filesystem::path& file) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, CloseFile> handle(sf_open(file.c_str(), SFM_READ, &info));
    if (!handle)
        throw ContentError(file.string() + ": not a sound file this game reads (" + sf_strerror(nullptr) +
                           ")");
    if (info.samplerate <= 0 || info.channels <= 0)
        throw ContentError(file.string() + ": the sound has no samples");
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
}  // namespace engine
