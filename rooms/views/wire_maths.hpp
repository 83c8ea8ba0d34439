/*
 * Converts vectors and quaternions between the engine's and the room's types, and turns game
 * values into the Value arguments that RoomService::call() sends.
 */
#pragma once
// The engine's maths types on the room service's wire and back.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "rooms/codec/values.hpp"

namespace rooms::views {
inline rooms::Vec3 toWire(const engine::Vec3& v) {
    return {v.x, v.y, v.z};
}
inline rooms::Quat toWire(const engine::Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline engine::Vec3 fromWire(const rooms::Vec3& v) {
    return {v.x, v.y, v.z};
}
// The engine's constructor takes w first, the wire type holds it last: {0, 0, 0, 1} becomes
// Quat(1, 0, 0, 0).
inline engine::Quat fromWire(const rooms::Quat& q) {
    return engine::Quat(q.w, q.x, q.y, q.z);
}

// A call argument from the game's types.
inline Value toValue(bool v) {
    return v;
}
inline Value toValue(int v) {
    return int32_t{v};
}
inline Value toValue(float v) {
    return v;
}
// Without this overload a string literal would pick the bool one, since pointer to bool is a
// built-in conversion.
inline Value toValue(const char* v) {
    return std::string(v);
}
inline Value toValue(std::string_view v) {
    return std::string(v);
}
inline Value toValue(const std::string& v) {
    return v;
}
inline Value toValue(const std::vector<int>& v) {
    return IntList(v.begin(), v.end());
}
inline Value toValue(const engine::Vec3& v) {
    return toWire(v);
}
inline Value toValue(const engine::Quat& v) {
    return toWire(v);
}
}  // namespace rooms::views
