/*
 * Samples keyframe tracks: findKeySpan() picks two keys and a weight, and sampleVector() or
 * sampleRotation() blends them. Both index the keys unchecked, so a track needs at least one key
 * and as many keys as times. prepareSpans() has to run again after rotation keys change, since
 * sampling compares only the number of spans.
 */
#include "engine/anim/transform_track.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
KeySpan findKeySpan(const std::vector<float>& times, float t) {
    if (times.empty()) return {};
    if (t <= times.front()) return {0, 0, 0};
    if (t >= times.back()) return {times.size() - 1, times.size() - 1, 0};
    // With t between the outer times, `upper` is neither the first element nor the end, so both
    // indices are valid. Times 0, 0.5, 1 and t = 0.875 give keys 1 and 2 with weight 0.75.
    const auto upper = std::upper_bound(times.begin(), times.end(), t);
    const std::size_t second = static_cast<std::size_t>(upper - times.begin());
    const std::size_t first = second - 1;
    const float span = times[second] - times[first];
    return {first, second, span > 0 ? (t - times[first]) / span : 0.0f};
}

Vec3 sampleVector(const TransformTrack& track, float t) {
    const KeySpan s = findKeySpan(track.times, t);
    return glm::mix(track.vectors[s.first], track.vectors[s.second], s.weight);
}

// The same steps as glm::slerp, with what depends on the keys alone taken from the span, so that
// the result is the same to the bit.
void prepareSpans(TransformTrack& track) {
    track.spans.clear();
    if (track.property != TrackProperty::rotation) return;
    for (std::size_t i = 0; i + 1 < track.rotations.size(); ++i) {
        const Quat& from = track.rotations[i];
        RotationSpan span;
        span.to = track.rotations[i + 1];
        float cosTheta = glm::dot(from, span.to);
        if (cosTheta < 0.0f) {
            // A quaternion and its negative are the same rotation; the one with the positive dot
            // is nearer.
            span.to = -span.to;
            cosTheta = -cosTheta;
        }
        span.linear = cosTheta > 1.0f - glm::epsilon<float>();
        if (!span.linear) {
            span.angle = std::acos(cosTheta);
            span.sinAngle = std::sin(span.angle);
        }
        track.spans.push_back(span);
    }
}

Quat sampleRotation(const TransformTrack& track, float t) {
    const KeySpan s = findKeySpan(track.times, t);
    const Quat& from = track.rotations[s.first];
    // A time held at an end key has second equal to first, and no span to use.
    if (s.second != s.first + 1 || track.spans.size() + 1 != track.rotations.size())
        return glm::slerp(from, track.rotations[s.second], s.weight);
    const RotationSpan& span = track.spans[s.first];
    const float a = s.weight;
    if (span.linear)
        return Quat(glm::mix(from.w, span.to.w, a), glm::mix(from.x, span.to.x, a),
                    glm::mix(from.y, span.to.y, a), glm::mix(from.z, span.to.z, a));
    return (std::sin((1.0f - a) * span.angle) * from + std::sin(a * span.angle) * span.to) / span.sinAngle;
}
}  // namespace engine
