/*
 * Opens the sound device on construction and closes it on destruction. If opening fails, the
 * constructor logs a warning, undoes its own setup and leaves open_ false, so the destructor has
 * nothing to do.
 */
#include "platform/desktop/mixer_audio.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/log.hpp"

namespace desktop {
namespace {
constexpr int sampleRate = 44100;
constexpr int mixChannels = 32;

// libasound prints lines of its own on stderr when there is no sound card; the game's one
// warning line says it instead.
class QuietStderr {
  public:
    QuietStderr() {
        // Text buffered so far is written out before the descriptor is redirected; the destructor
        // flushes again so that output from the quiet spell does not reach the restored stderr.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        FILE* null = std::fopen("/dev/null", "w");
        if (null) {
            dup2(fileno(null), STDERR_FILENO);
            std::fclose(null);
        }
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

bool openDevice() {
    // Lives until this function returns, so stderr is back before the constructor logs its
    // warning.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(sampleRate, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}
}  // namespace

MixerAudio::MixerAudio() {
    Mix_Init(MIX_INIT_OGG);
    if (!openDevice()) {
        engine::logWarn("no sound device ({}); the game runs silent", SDL_GetError());
        Mix_Quit();
        return;
    }
    Mix_AllocateChannels(mixChannels);
    open_ = true;
}

MixerAudio::~MixerAudio() {
    // The constructor has already called Mix_Quit() on failure, and openDevice() has closed the
    // subsystem.
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
}  // namespace desktop
