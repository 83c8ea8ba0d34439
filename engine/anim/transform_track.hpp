#pragma once
// Keyframe tracks on one transform property of a child: key times in seconds, linear
// interpolation between keys, rotations by spherical interpolation (the short way round),
// held at the first and last key outside them.
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {
enum class TrackProperty { position, rotation, scale };

// What the spherical interpolation between two neighbouring rotation keys works out from the
// keys alone, kept so that a sample costs two sines instead of an arc cosine and three sines.
struct RotationSpan {
    Quat to{1, 0, 0, 0};  // the second key, negated when that is the short way round
    float angle = 0;
    float sinAngle = 1;
    bool linear = true;  // keys so close that they are blended linearly
};

struct TransformTrack {
    std::string path;  // child path below the controller's object ("a/b"); empty for the object itself
    TrackProperty property = TrackProperty::position;
    std::vector<float> times;         // rising
    std::vector<Vec3> vectors;        // position or scale keys
    std::vector<Quat> rotations;      // rotation keys
    std::vector<RotationSpan> spans;  // one per pair of neighbouring rotation keys, once prepared
};

// Works out the rotation spans of a finished track; samples match those of an unprepared one.
void prepareSpans(TransformTrack& track);

// The two keys around t and the weight of the second (0 at the first key, 1 at the second).
struct KeySpan {
    std::size_t first = 0;
    std::size_t second = 0;
    float weight = 0;
};
KeySpan findKeySpan(const std::vector<float>& times, float t);

Vec3 sampleVector(const TransformTrack& track, float t);
Quat sampleRotation(const TransformTrack& track, float t);
}  // namespace engine
