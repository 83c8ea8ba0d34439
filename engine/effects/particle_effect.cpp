#include "engine/effects/particle_effect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/effects/effects_system.hpp"

namespace engine {
namespace {
constexpr float standardGravity = 9.81f;

Color blend(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

// Read only when a particle is emitted: most frames of a looping effect emit nothing.
struct ParticleEffect::Frame {
    const SceneObject* object = nullptr;  // in world space; none in the effect's own space
    bool apart = false;  // emitted in the effect's own space, to be placed later (placeEmitted)
    bool taken = false;
    Mat4 world{1.0f};
    Quat rotation{1, 0, 0, 0};

    void take() {
        if (taken || !object) return;
        world = object->worldMatrix();
        rotation = object->rotation();
        taken = true;
    }
};

ParticleEffect::ParticleEffect(const ParticleEffect& o)
    : Component(o),
      playOnStart(o.playOnStart),
      looping(o.looping),
      duration(o.duration),
      burstCount(o.burstCount),
      rate(o.rate),
      lifetime(o.lifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startColor(o.startColor),
      endColor(o.endColor),
      gravity(o.gravity),
      shape(o.shape),
      shapeRadius(o.shapeRadius),
      shapeAngle(o.shapeAngle),
      worldSpace(o.worldSpace),
      maxParticles(o.maxParticles),
      seed(o.seed) {}

void ParticleEffect::onAttach() {
    auto* service = engine().system<EffectsSystem>();
    const std::uint32_t s = seed != 0 ? static_cast<std::uint32_t>(seed) : service ? service->nextSeed() : 1u;
    random_.reseed(s);
    particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
}

void ParticleEffect::onDetach() {
    if (playingSlot_ == UINT32_MAX) return;
    if (auto* service = engine().system<EffectsSystem>()) service->dismiss(*this);
}

void ParticleEffect::onActivationChanged(bool activeAndEnabled) {
    if (activeAndEnabled) {
        if (playOnStart) play();
        if (isPlaying()) enlistPlaying();  // played before it went live
        return;
    }
    stop();
    clear();
}

// An effect played while switched off waits until it is switched on, as before it was listed.
void ParticleEffect::enlistPlaying() {
    if (playingSlot_ != UINT32_MAX || !live() || !isActiveAndEnabled()) return;
    if (auto* service = engine().system<EffectsSystem>()) service->enlist(*this);
}

void ParticleEffect::play() {
    if (emitting_) return;
    emitting_ = true;
    burstDue_ = true;
    cycleTime_ = 0;
    emittedByRate_ = 0;
    enlistPlaying();
}

void ParticleEffect::stop() {
    emitting_ = false;
}

// Every line from the start of the effect to the end of its hot state: the effect need not start
// on a line, so its first 190 bytes may touch four.
void ParticleEffect::fetchStateAhead() const {
    const auto* end = reinterpret_cast<const char*>(&random_);
    for (const auto* at = reinterpret_cast<const char*>(this); at < end; at += 64) __builtin_prefetch(at);
    __builtin_prefetch(end - 1);
}

void ParticleEffect::fetchParticlesAhead() const {
    const auto* first = reinterpret_cast<const char*>(particles_.data());
    const auto* end = reinterpret_cast<const char*>(particles_.data() + particles_.size());
    for (const auto* at = first; at < end; at += 64) __builtin_prefetch(at);
}

void ParticleEffect::simulate(float delta) {
    if (delta <= 0 && !burstDue_) return;
    Frame frame;
    if (worldSpace) frame.object = &object();
    // Gravity pulls down in the world; a locally simulated effect feels it in its own axes.
    const Vec3 down(0, -gravity * standardGravity, 0);
    const Vec3 pull = worldSpace ? down : glm::inverse(object().rotation()) * down;
    ageParticles(delta, pull * delta);
    if (emitting_) emitDue(delta, frame);
}

bool ParticleEffect::simulateApart(float delta) {
    if (!worldSpace) return false;
    if (delta <= 0 && !burstDue_) return true;
    Frame frame;
    frame.apart = true;
    ageParticles(delta, Vec3(0, -gravity * standardGravity, 0) * delta);
    if (emitting_) emitDue(delta, frame);
    return true;
}

// The same sums as emit() makes with the transform at hand, so that the particles are the same.
void ParticleEffect::placeEmitted() {
    if (unplacedFrom_ == UINT32_MAX) return;
    Frame frame;
    frame.object = &object();
    frame.take();
    for (std::size_t i = unplacedFrom_; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.position = Vec3(frame.world * Vec4(p.position, 1.0f));
        p.velocity = frame.rotation * p.velocity * startSpeed;
    }
    unplacedFrom_ = UINT32_MAX;
}

void ParticleEffect::ageParticles(float delta, const Vec3& gravityStep) {
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += delta;
        if (p.age >= lifetime) {
            p = particles_.back();  // order does not matter to the renderer
            particles_.pop_back();
            continue;
        }
        p.velocity += gravityStep;
        p.position += p.velocity * delta;
        p.color = blend(startColor, endColor, lifetime > 0 ? p.age / lifetime : 1.0f);
        ++i;
    }
}

// Bursts at the start of each cycle; the rate's particles whenever the cycle's clock passes
// another 1/rate seconds.
void ParticleEffect::emitDue(float delta, Frame& frame) {
    const double length = std::max(duration, 1e-3f);
    double remaining = delta;
    for (;;) {
        if (burstDue_) {
            burstDue_ = false;
            emit(burstCount, frame);
        }
        const double end = std::min(cycleTime_ + remaining, length);
        remaining -= end - cycleTime_;
        cycleTime_ = end;
        const long due = static_cast<long>(std::floor(rate * cycleTime_ + 1e-6));
        emit(static_cast<int>(due - emittedByRate_), frame);
        emittedByRate_ = due;
        if (cycleTime_ < length) return;
        if (!looping) {
            emitting_ = false;
            return;
        }
        cycleTime_ = 0;
        emittedByRate_ = 0;
        burstDue_ = true;
        if (remaining <= 0) return;
    }
}

void ParticleEffect::emit(int count, Frame& frame) {
    const int room = std::max(maxParticles, 0) - static_cast<int>(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    if (frame.apart) return emitApart(count);
    frame.take();
    for (int i = 0; i < count; ++i) {
        const EmitterSpot spot = sampleEmitterShape(shape, shapeRadius, shapeAngle, random_);
        Particle p;
        p.position = Vec3(frame.world * Vec4(spot.offset, 1.0f));
        p.velocity = frame.rotation * spot.direction * startSpeed;
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

// The spot and direction in the effect's own space, kept where position and velocity go.
void ParticleEffect::emitApart(int count) {
    if (unplacedFrom_ == UINT32_MAX) unplacedFrom_ = static_cast<std::uint32_t>(particles_.size());
    for (int i = 0; i < count; ++i) {
        const EmitterSpot spot = sampleEmitterShape(shape, shapeRadius, shapeAngle, random_);
        Particle p;
        p.position = spot.offset;
        p.velocity = spot.direction;
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}
}  // namespace engine
