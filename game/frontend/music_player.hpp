#pragma once
// Background music for the whole run: the first music starter to be created makes the one music
// object, which survives every change of scene, so the music neither stops nor restarts between
// menus and battles. Loudness is the master volume.
#include "engine/core/engine.hpp"

namespace game::frontend {
// The music starter; any number of scenes may carry one.
class musicPlayerAlwaysAlive : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    // The music object: one audio source that holds the music, and a musicPlayer.
    engine::TemplateRef musicPlayerObject;
    // Whether the music object has been made in this run; no scene resets it.
    static inline bool initFirstInstance = false;
    // Back to the values at process start; run by the engine when it starts or ends.
    static void resetClassWide();

    static constexpr const char* musicObjectName = "musicPlayerStatic";

    void onCreate() override;
};

// On the music object: its audio source is switched back on whenever something switched it off.
class musicPlayer : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);
    void tick() override;
};
}  // namespace game::frontend
