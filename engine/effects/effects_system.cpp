#include "engine/effects/effects_system.hpp"

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/effects/particle_effect.hpp"

namespace engine {
namespace {
// Thousands of units' dust effects lie apart in memory and each takes little work: their state is
// asked for this many effects ahead, and their particles half as far ahead, once the state is near.
constexpr std::size_t kStateAhead = 8;
constexpr std::size_t kParticlesAhead = 4;
}  // namespace

EffectsSystem::~EffectsSystem() {
    for (ParticleEffect* e : playing_) e->playingSlot_ = UINT32_MAX;
}

void EffectsSystem::enlist(ParticleEffect& e) {
    if (e.playingSlot_ != UINT32_MAX) return;
    e.playingSlot_ = static_cast<std::uint32_t>(playing_.size());
    playing_.push_back(&e);
}

void EffectsSystem::dismiss(ParticleEffect& e) {
    if (e.playingSlot_ == UINT32_MAX) return;
    ParticleEffect* last = playing_.back();
    playing_[e.playingSlot_] = last;
    last->playingSlot_ = e.playingSlot_;
    playing_.pop_back();
    e.playingSlot_ = UINT32_MAX;
}

void EffectsSystem::runPhase(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::motion) return;
    const float delta = engine.time().delta;
    for (std::size_t i = 0; i < playing_.size();) {
        if (i + kStateAhead < playing_.size()) playing_[i + kStateAhead]->fetchStateAhead();
        if (i + kParticlesAhead < playing_.size()) playing_[i + kParticlesAhead]->fetchParticlesAhead();
        ParticleEffect& e = *playing_[i];
        if (e.enabled()) e.simulate(delta);
        if (e.isPlaying())
            ++i;
        else
            dismiss(e);  // the last one takes its place
    }
}
}  // namespace engine
