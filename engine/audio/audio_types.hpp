#pragma once
// The audio module's component types and service.
#include <memory>

namespace engine {
class Registry;
class Engine;
class AudioDevice;

void registerAudioTypes(Registry& registry);
// Adds the audio service (once) on `device`, or on a NullAudioDevice when none is given; a
// device given to an engine that has the service already replaces its device.
void installAudio(Engine& engine, std::unique_ptr<AudioDevice> device = nullptr);
}  // namespace engine
