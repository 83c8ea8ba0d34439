#pragma once
// Network view ids: each player of a room hands out ids from its own range, so two peers never
// pick the same id and the server can tell whose range an id is from. Range 0 belongs to views
// that come with a scene (the same on every peer) and is controlled by the master client.
#include <cstdint>

namespace rooms {
inline constexpr int32_t kViewIdsPerActor = 100000;
inline constexpr int32_t kMaxActor = INT32_MAX / kViewIdsPerActor - 1;

constexpr int32_t makeViewId(int32_t actor, int32_t serial) {
    return actor * kViewIdsPerActor + serial;
}
constexpr int32_t actorOfView(int32_t viewId) {
    return viewId / kViewIdsPerActor;
}
constexpr int32_t serialOfView(int32_t viewId) {
    return viewId % kViewIdsPerActor;
}
constexpr bool isValidViewId(int32_t viewId) {
    return viewId > 0 && serialOfView(viewId) != 0;
}
constexpr bool isSceneViewId(int32_t viewId) {
    return isValidViewId(viewId) && actorOfView(viewId) == 0;
}
}  // namespace rooms
