/*
 * Answers geometric questions about one snapshot of the battle: whether a point is on the own
 * half, where to move it if not, and which way the enemy lies. The sign of the own castle's x
 * picks the side, and zero counts as the right.
 */
#include "game/online/autoplay/online_view.hpp"

#include <cmath>

namespace game::online {
namespace {
// The strip −2 < x < 2 belongs to neither side; a placement keeps a little more off it.
constexpr float stripEdge = 2.5f;
}  // namespace

bool OnlineView::onOwnHalf(const engine::Vec3& p) const {
    if (!ownHalfOnly) return true;
    return ownCastle.x < 0 ? p.x < -stripEdge : p.x > stripEdge;
}

engine::Vec3 OnlineView::ontoOwnHalf(engine::Vec3 p) const {
    // With the castle at x = -20, a point at x = 4 moves to x = -3 and keeps its y and z; the
    // extra half unit is needed because onOwnHalf compares strictly.
    if (!onOwnHalf(p)) p.x = ownCastle.x < 0 ? -stripEdge - 0.5f : stripEdge + 0.5f;
    return p;
}

engine::Vec3 OnlineView::forward() const {
    engine::Vec3 d = enemyCastle - ownCastle;
    d.y = 0;
    const float length = glm::length(d);
    // Castles at nearly the same ground position give no direction to normalise.
    return length > 1e-3f ? d / length : engine::Vec3(ownCastle.x < 0 ? 1.0f : -1.0f, 0, 0);
}

std::vector<engine::Vec3> OnlineView::ownPositions() const {
    std::vector<engine::Vec3> out;
    for (const SeenUnit& u : own) out.push_back(u.position);
    return out;
}

std::vector<engine::Vec3> OnlineView::enemyPositions() const {
    std::vector<engine::Vec3> out;
    for (const SeenUnit& u : enemies) out.push_back(u.position);
    return out;
}
}  // namespace game::online
