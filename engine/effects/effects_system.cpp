#include "engine/effects/effects_system.hpp"

#include <utility>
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
    // Only a motion phase cut short by an exception leaves effects waiting here past its end.
    if (!emitted_.empty()) std::erase(emitted_, &e);
    if (e.playingSlot_ == UINT32_MAX) return;
    ParticleEffect* last = playing_.back();
    playing_[e.playingSlot_] = last;
    last->playingSlot_ = e.playingSlot_;
    playing_.pop_back();
    e.playingSlot_ = UINT32_MAX;
}

void EffectsSystem::prefetchAhead(std::size_t i) const {
    if (i + kStateAhead < playing_.size()) playing_[i + kStateAhead]->fetchStateAhead();
    if (i + kParticlesAhead < playing_.size()) playing_[i + kParticlesAhead]->fetchParticlesAhead();
}

// With workers, world-space effects age and draw their new particles while the path agents move;
// what is left waits for the agents' objects to stand where the frame leaves them. Each effect's
// mark says what is left of it. Without workers the engine does not ask for this step.
void EffectsSystem::motionObjectWork(Engine& engine) {
    placeLeftovers();
    const float delta = engine.time().delta;
    marks_.resize(playing_.size());
    emitted_.reserve(playing_.size());
    for (std::size_t i = 0; i < playing_.size(); ++i) {
        prefetchAhead(i);
        ParticleEffect& e = *playing_[i];
        if (e.enabled() && !e.simulateApart(delta)) {
            marks_[i] = Mark::simulate;
            continue;
        }
        if (e.hasUnplaced()) emitted_.push_back(&e);
        marks_[i] = e.isPlaying() ? Mark::plays : Mark::stopped;
    }
    apart_ = true;
}

void EffectsSystem::runPhase(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::motion) return;
    const float delta = engine.time().delta;
    if (!std::exchange(apart_, false)) {
        placeLeftovers();
        return simulateAll(delta);
    }
    for (ParticleEffect* e : emitted_) e->placeEmitted();
    emitted_.clear();
    // The list changes as simulateAll changes it: a stopped effect's place goes to the last.
    for (std::size_t i = 0; i < playing_.size();) {
        Mark mark = marks_[i];
        if (mark == Mark::simulate) {
            ParticleEffect& e = *playing_[i];
            e.simulate(delta);
            mark = e.isPlaying() ? Mark::plays : Mark::stopped;
        }
        if (mark == Mark::plays) {
            ++i;
            continue;
        }
        marks_[i] = marks_.back();
        marks_.pop_back();
        dismiss(*playing_[i]);
    }
}

// A motion phase cut short by an exception (after the object work, before its last step) left
// new particles in their effects' own space: they are placed where their objects stand now.
void EffectsSystem::placeLeftovers() {
    for (ParticleEffect* e : emitted_) e->placeEmitted();
    emitted_.clear();
    apart_ = false;
}

// Everything an effect's frame calls is folded into this loop, as it was before the effects had
// a second way to be simulated (with two callers the compiler kept the aging out of line, and on
// one thread the phase measured twice as dear).
[[gnu::flatten]] void EffectsSystem::simulateAll(float delta) {
    for (std::size_t i = 0; i < playing_.size();) {
        prefetchAhead(i);
        ParticleEffect& e = *playing_[i];
        if (e.enabled()) e.simulate(delta);
        if (e.isPlaying())
            ++i;
        else
            dismiss(e);  // the last one takes its place
    }
}
}  // namespace engine
