#pragma once
// Sound and music through SDL_mixer. With no sound device: one warning line, then silence.
namespace desktop {
class MixerAudio {
  public:
    MixerAudio();
    ~MixerAudio();
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // False when no sound device could be opened: everything plays silently.
    bool open() const { return open_; }

  private:
    bool open_ = false;
};
}  // namespace desktop
