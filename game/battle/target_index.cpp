#include "game/battle/target_index.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/battle/targeting.hpp"

namespace game::battle {
namespace {
constexpr std::uint32_t noOrder = std::numeric_limits<std::uint32_t>::max();
// Ranges this small are not split: looking over their entries in a row costs less than going
// down the tree to each of them.
constexpr std::size_t leafSize = 16;

// A subtree beyond a splitting plane at `gap` may hold an object at `distance`: computed
// distances may round a hair below the true one, so the test leaves a margin.
bool mayReach(float gap, float distance) {
    return gap <= distance * (1 + 1e-5f) + 1e-6f;
}

// The squared distance from the query to a point, as glm::distance squares it before the root.
float squaredDistance(const engine::Vec3& self, const engine::Vec3& point) {
    const engine::Vec3 v = point - self;
    return glm::dot(v, v);
}

// Whether a squared distance may root to at most `distance`. Most entries a query looks at are
// farther than the best so far, and this spares their square roots; the margin covers the
// rounding of both squares (and their underflow near zero), so no entry that would root to
// `distance` or less is passed over.
bool mayRootWithin(float squared, float distance) {
    return !(squared > distance * distance * (1 + 1e-5f) + 1e-30f);
}
}  // namespace

TargetIndex& targetIndex(engine::Engine& engine) {
    return engine.ensureSystem<TargetIndex>();
}

engine::SceneObject* TargetIndex::chooseTarget(engine::ObjectStore& objects, std::string_view tag,
                                               const engine::Vec3& self, engine::SceneObject* current,
                                               std::uint64_t joinedBy) {
    Tree& tree = treeFor(objects, tag);
    // A current target within reach stays whatever comes up; with no candidates nothing changes.
    if (tree.watch.objects->empty()) return current;
    const float currentDistance =
        current ? glm::distance(current->position(), self) : std::numeric_limits<float>::infinity();
    if (current && !(currentDistance > keepTargetDistance)) return current;
    refresh(tree);
    const Query q{self, joinedBy};
    // The current target, when still a candidate, is as near as the nearest can be: looking
    // only as far as it stands finds the same nearest with fewer entries looked at. Only when
    // nothing stands that near (it left the tag or had not joined) is the whole tree searched.
    Best best{currentDistance, noOrder, nullptr};
    nearest(tree, 0, tree.entries.size(), q, best);
    if (!best.entry && current) {
        best = {std::numeric_limits<float>::infinity(), noOrder, nullptr};
        nearest(tree, 0, tree.entries.size(), q, best);
    }
    if (!best.entry) return current;  // none had joined by then
    // Taken in order, the first candidate within reach becomes the target and then stays; only
    // when there is none does the nearest win.
    if (best.distance <= keepTargetDistance) {
        Best first{keepTargetDistance, noOrder, nullptr};
        firstWithin(tree, 0, tree.entries.size(), q, keepTargetDistance, first);
        return first.entry->object;
    }
    return best.entry->object;
}

TargetIndex::Tree& TargetIndex::treeFor(engine::ObjectStore& objects, std::string_view tag) {
    auto it = std::find_if(trees_.begin(), trees_.end(), [&](const Tree& t) { return t.tag == tag; });
    if (it != trees_.end()) return *it;
    trees_.push_back({std::string(tag), objects.watchTag(tag), 0, false, {}, {}});
    return trees_.back();
}

void TargetIndex::refresh(Tree& tree) {
    const std::uint64_t version = *tree.watch.version;
    if (tree.built && tree.version == version) return;
    const auto& tagged = *tree.watch.objects;
    tree.entries.clear();
    for (std::size_t i = 0; i < tagged.size(); ++i)
        tree.entries.push_back(
            {tagged[i]->position(), static_cast<std::uint32_t>(i), tagged[i], tagged[i]->tagJoin()});
    tree.axis.assign(tree.entries.size(), 0);
    build(tree, 0, tree.entries.size());
    tree.version = version;
    tree.built = true;
    ++rebuilds_;
}

// Splits each range larger than a leaf at its middle along its widest axis.
void TargetIndex::build(Tree& tree, std::size_t lo, std::size_t hi) {
    if (hi - lo <= leafSize) return;
    engine::Vec3 low = tree.entries[lo].position, high = low;
    for (std::size_t i = lo + 1; i < hi; ++i) {
        low = glm::min(low, tree.entries[i].position);
        high = glm::max(high, tree.entries[i].position);
    }
    const engine::Vec3 extent = high - low;
    const std::uint8_t a = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
    const std::size_t mid = lo + (hi - lo) / 2;
    const auto first = tree.entries.begin();
    std::nth_element(first + static_cast<std::ptrdiff_t>(lo), first + static_cast<std::ptrdiff_t>(mid),
                     first + static_cast<std::ptrdiff_t>(hi),
                     [a](const Entry& l, const Entry& r) { return l.position[a] < r.position[a]; });
    tree.axis[mid] = a;
    build(tree, lo, mid);
    build(tree, mid + 1, hi);
}

void TargetIndex::consider(const Entry& e, const Query& q, Best& best) {
    const float squared = squaredDistance(q.self, e.position);
    if (mayRootWithin(squared, best.distance) && e.joined <= q.joinedBy) {
        const float d = std::sqrt(squared);  // glm::distance's own figure
        if (d < best.distance || (d == best.distance && e.order < best.order)) best = {d, e.order, &e};
    }
}

// The nearest entry; among equally near ones the first in order, as a scan in order finds it.
// The best so far only ever gets nearer (or earlier among equals), so the order the entries are
// looked at in changes nothing.
void TargetIndex::nearest(const Tree& tree, std::size_t lo, std::size_t hi, const Query& q, Best& best) const {
    if (hi - lo <= leafSize) {
        for (std::size_t i = lo; i < hi; ++i) consider(tree.entries[i], q, best);
        return;
    }
    const std::size_t mid = lo + (hi - lo) / 2;
    const Entry& e = tree.entries[mid];
    consider(e, q, best);
    const std::uint8_t a = tree.axis[mid];
    const float gap = q.self[a] - e.position[a];
    const bool lowFirst = gap < 0;
    lowFirst ? nearest(tree, lo, mid, q, best) : nearest(tree, mid + 1, hi, q, best);
    if (mayReach(std::abs(gap), best.distance))
        lowFirst ? nearest(tree, mid + 1, hi, q, best) : nearest(tree, lo, mid, q, best);
}

void TargetIndex::considerFirst(const Entry& e, const Query& q, float reach, Best& best) {
    if (e.order >= best.order || e.joined > q.joinedBy) return;
    const float squared = squaredDistance(q.self, e.position);
    if (mayRootWithin(squared, reach) && std::sqrt(squared) <= reach) best = {reach, e.order, &e};
}

// The first entry in order within `reach`.
void TargetIndex::firstWithin(const Tree& tree, std::size_t lo, std::size_t hi, const Query& q, float reach,
                              Best& best) const {
    if (hi - lo <= leafSize) {
        for (std::size_t i = lo; i < hi; ++i) considerFirst(tree.entries[i], q, reach, best);
        return;
    }
    const std::size_t mid = lo + (hi - lo) / 2;
    const Entry& e = tree.entries[mid];
    considerFirst(e, q, reach, best);
    const std::uint8_t a = tree.axis[mid];
    const float gap = q.self[a] - e.position[a];
    if (gap < 0 || mayReach(gap, reach)) firstWithin(tree, lo, mid, q, reach, best);
    if (gap >= 0 || mayReach(-gap, reach)) firstWithin(tree, mid + 1, hi, q, reach, best);
}
}  // namespace game::battle
