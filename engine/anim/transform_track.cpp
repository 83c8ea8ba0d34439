#include "engine/anim/transform_track.hpp"

#include <algorithm>

namespace engine {
KeySpan findKeySpan(const std::vector<float>& times, float t) {
    if (times.empty()) return {};
    if (t <= times.front()) return {0, 0, 0};
    if (t >= times.back()) return {times.size() - 1, times.size() - 1, 0};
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

Quat sampleRotation(const TransformTrack& track, float t) {
    const KeySpan s = findKeySpan(track.times, t);
    return glm::slerp(track.rotations[s.first], track.rotations[s.second], s.weight);
}
}  // namespace engine
