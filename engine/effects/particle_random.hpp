#pragma once
// The seeded random numbers of one particle effect: the same seed gives the same particles on
// every run and every machine (the Mersenne Twister's output is fixed by the standard).
#include <cstdint>
#include <random>

namespace engine {
class ParticleRandom {
  public:
    explicit ParticleRandom(std::uint32_t seed = 1) : engine_(seed) {}
    void reseed(std::uint32_t seed) { engine_.seed(seed); }
    // Uniform in [0, 1).
    float unit() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }
    float range(float low, float high) { return low + (high - low) * unit(); }

  private:
    std::mt19937 engine_;
};
}  // namespace engine
