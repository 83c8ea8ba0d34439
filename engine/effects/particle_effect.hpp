#pragma once
// The particle effect component: an emitter whose settings come from scene data, simulated
// headless in the motion phase with game time and its own seeded random numbers, so that
// "is playing" and the particle count are the same with or without a screen. The renderer
// draws `particles()` as camera-facing quads.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/effects/emitter_shape.hpp"
#include "engine/effects/particle.hpp"
#include "engine/effects/particle_random.hpp"

namespace engine {
class ParticleEffect : public Component {
  public:
    // Settings (scene data)
    bool playOnStart = true;  // plays whenever the effect becomes active and enabled
    bool looping = false;     // starts a new cycle (and burst) every `duration` seconds
    float duration = 1;       // seconds of emission per cycle
    int burstCount = 0;       // particles at the start of each cycle
    float rate = 10;          // particles per second while emitting
    float lifetime = 1;       // seconds each particle lives
    float startSpeed = 5;
    float startSize = 1;
    Color startColor;
    Color endColor;     // colour at the end of a particle's life, blended linearly from startColor
    float gravity = 0;  // multiples of the standard 9.81 m/s² downwards
    EmitterShape shape = EmitterShape::sphere;
    float shapeRadius = 1;
    float shapeAngle = 25;   // cone half-angle in degrees
    bool worldSpace = true;  // particles stay where they were emitted when the object moves
    int maxParticles = 1000;
    int seed = 0;  // 0: the effects service hands out one in creation order

    ParticleEffect() = default;
    ParticleEffect(const ParticleEffect& other);

    // Starts emitting from the start of a cycle; does nothing while it is emitting.
    void play();
    // Stops emitting; the particles alive live out their lifetime.
    void stop();
    // Removes every particle at once (emission goes on if it was on).
    void clear() { particles_.clear(); }
    // Emitting, or any particle still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    std::size_t particleCount() const { return particles_.size(); }
    std::span<const Particle> particles() const { return particles_; }

    // One frame of `delta` seconds of game time.
    void simulate(float delta);
    // The same frame in two steps, for a world-space effect: first what reads nothing of the
    // scene (its particles age, new ones are drawn in the effect's own space), which may run
    // while other threads move scene objects; then, once the object stands where the frame
    // leaves it, placeEmitted() puts the new ones in the world. The particles are the same as
    // simulate's. An effect simulated in its own space (its gravity turns with the object) does
    // nothing apart: false.
    bool simulateApart(float delta);
    void placeEmitted();
    bool hasUnplaced() const { return unplacedFrom_ != UINT32_MAX; }
    // Asks the memory for what simulate and isPlaying read, ahead of a loop over many effects:
    // the effect's own state, and all its particles once that state is near.
    void fetchStateAhead() const;
    void fetchParticlesAhead() const;

    void onAttach() override;
    void onDetach() override;
    void onActivationChanged(bool activeAndEnabled) override;

  private:
    friend class EffectsSystem;
    struct Frame;  // the object's transform for this step
    void ageParticles(float delta, const Vec3& gravityStep);
    void emitDue(float delta, Frame& frame);
    void emit(int count, Frame& frame);
    void emitApart(int count);
    // Joins the effects service's list of playing effects, once live and switched on.
    void enlistPlaying();

    // What every frame reads (here, and a unit's dust check through isPlaying) sits together
    // just after the settings; the random numbers' state (5 KB) comes last, read only on emitting.
    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool burstDue_ = false;
    double cycleTime_ = 0;    // seconds into the current emission cycle
    long emittedByRate_ = 0;  // this cycle
    std::uint32_t playingSlot_ = UINT32_MAX;  // in the effects service's list of playing effects
    std::uint32_t unplacedFrom_ = UINT32_MAX;  // the first particle simulateApart left unplaced
    ParticleRandom random_;
};
}  // namespace engine
