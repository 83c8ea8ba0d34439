#pragma once
// Keyframe tracks on one transform property of a child: key times in seconds, linear
// interpolation between keys, rotations by spherical interpolation (the short way round),
// held at the first and last key outside them.
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {
enum class TrackProperty { position, rotation, scale };

struct TransformTrack {
    std::string path;  // child path below the controller's object ("a/b"); empty for the object itself
    TrackProperty property = TrackProperty::position;
    std::vector<float> times;     // rising
    std::vector<Vec3> vectors;    // position or scale keys
    std::vector<Quat> rotations;  // rotation keys
};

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
