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
// How often the tree is split again; in between, its ranges are only bounded again.
constexpr std::uint32_t splitEvery = 4;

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

// The squared distance from the query to a subtree's bounds, worked out as squaredDistance is:
// each axis's gap is no larger than that of any entry inside (rounding keeps the order), so no
// entry inside rounds to a smaller squared distance.
float squaredDistanceTo(const engine::Vec3& self, const engine::Vec3& low, const engine::Vec3& high) {
    const engine::Vec3 gap = glm::max(glm::max(low - self, self - high), engine::Vec3(0));
    return glm::dot(gap, gap);
}

// The number of nodes of a tree of `n` entries: each range larger than a leaf is split into two
// halves of at most half of it.
std::size_t nodesFor(std::size_t n) {
    std::size_t levels = 1;
    for (std::size_t size = n; size > leafSize; size /= 2) ++levels;
    return (std::size_t{1} << levels) - 1;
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
    nearest(tree, 0, 0, tree.entries.size(), q, best);
    if (!best.entry && current) {
        best = {std::numeric_limits<float>::infinity(), noOrder, nullptr};
        nearest(tree, 0, 0, tree.entries.size(), q, best);
    }
    if (!best.entry) return current;  // none had joined by then
    // Taken in order, the first candidate within reach becomes the target and then stays; only
    // when there is none does the nearest win.
    if (best.distance <= keepTargetDistance) {
        Best first{keepTargetDistance, noOrder, nullptr};
        firstWithin(tree, 0, 0, tree.entries.size(), q, keepTargetDistance, first);
        return first.entry->object;
    }
    return best.entry->object;
}

TargetIndex::Tree& TargetIndex::treeFor(engine::ObjectStore& objects, std::string_view tag) {
    auto it = std::find_if(trees_.begin(), trees_.end(), [&](const Tree& t) { return t.tag == tag; });
    if (it != trees_.end()) return *it;
    Tree& tree = trees_.emplace_back();
    tree.tag = std::string(tag);
    tree.watch = objects.watchTag(tag);
    return tree;
}

// The entries are read in the order of the last making (the tag's newer places after them):
// the armies moved little since, so each range is nearly split already and making the tree
// again moves few entries. The order changes the tree's shape, not what a search finds.
void TargetIndex::refresh(Tree& tree) {
    const std::uint64_t version = *tree.watch.version;
    if (tree.built && tree.version == version) return;
    const auto& tagged = *tree.watch.objects;
    const auto entryAt = [&](std::uint32_t slot) {
        engine::SceneObject* o = tagged[slot];
        return Entry{o->position(), slot, o, o->tagJoin()};
    };
    // Thousands of objects lie apart in memory: each is asked for a few entries ahead of its read.
    constexpr std::size_t objectsAhead = 8;
    const auto fetchAt = [&](std::size_t slot) {
        if (slot < tagged.size()) tagged[slot]->fetchAhead();
    };
    const std::size_t before = tree.entries.size();
    tree.reading.clear();
    for (std::size_t i = 0; i < before; ++i) {
        if (i + objectsAhead < before) fetchAt(tree.entries[i + objectsAhead].order);
        const Entry& e = tree.entries[i];
        if (e.order < tagged.size()) tree.reading.push_back(entryAt(e.order));
    }
    for (std::size_t slot = before; slot < tagged.size(); ++slot) {
        fetchAt(slot + objectsAhead);
        tree.reading.push_back(entryAt(static_cast<std::uint32_t>(slot)));
    }
    tree.entries.swap(tree.reading);
    // Between splittings the ranges stay and only their bounds are made again.
    const bool split = tree.sinceSplit == 0;
    tree.sinceSplit = (tree.sinceSplit + 1) % splitEvery;
    tree.axis.resize(tree.entries.size(), 0);
    tree.bounds.resize(nodesFor(tree.entries.size()));
    if (!tree.entries.empty() && split) build(tree, 0, 0, tree.entries.size());
    if (!tree.entries.empty() && !split) refit(tree, 0, 0, tree.entries.size());
    tree.version = version;
    tree.built = true;
    ++rebuilds_;
}

// Bounds each range and splits each one larger than a leaf at its middle along its widest axis.
void TargetIndex::build(Tree& tree, std::size_t node, std::size_t lo, std::size_t hi) {
    engine::Vec3 low = tree.entries[lo].position, high = low;
    for (std::size_t i = lo + 1; i < hi; ++i) {
        low = glm::min(low, tree.entries[i].position);
        high = glm::max(high, tree.entries[i].position);
    }
    tree.bounds[node] = {low, high};
    if (hi - lo <= leafSize) return;
    const std::size_t mid = lo + (hi - lo) / 2;
    splitAt(tree, mid, lo, hi, high - low);
    build(tree, 2 * node + 1, lo, mid);
    if (mid + 1 < hi) build(tree, 2 * node + 2, mid + 1, hi);
}

// Bounds the ranges again as they are, from the leaves up.
TargetIndex::Bounds TargetIndex::refit(Tree& tree, std::size_t node, std::size_t lo, std::size_t hi) {
    Bounds b{tree.entries[lo].position, tree.entries[lo].position};
    const auto add = [&b](const engine::Vec3& low, const engine::Vec3& high) {
        b.low = glm::min(b.low, low);
        b.high = glm::max(b.high, high);
    };
    if (hi - lo <= leafSize) {
        for (std::size_t i = lo + 1; i < hi; ++i) add(tree.entries[i].position, tree.entries[i].position);
    } else {
        const std::size_t mid = lo + (hi - lo) / 2;
        const Bounds low = refit(tree, 2 * node + 1, lo, mid);
        add(low.low, low.high);
        add(tree.entries[mid].position, tree.entries[mid].position);
        if (mid + 1 < hi) {
            const Bounds high = refit(tree, 2 * node + 2, mid + 1, hi);
            add(high.low, high.high);
        }
    }
    return tree.bounds[node] = b;
}

void TargetIndex::splitAt(Tree& tree, std::size_t mid, std::size_t lo, std::size_t hi, const engine::Vec3& extent) {
    const std::uint8_t a = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
    const auto first = tree.entries.begin();
    std::nth_element(first + static_cast<std::ptrdiff_t>(lo), first + static_cast<std::ptrdiff_t>(mid),
                     first + static_cast<std::ptrdiff_t>(hi),
                     [a](const Entry& l, const Entry& r) { return l.position[a] < r.position[a]; });
    tree.axis[mid] = a;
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
void TargetIndex::nearest(const Tree& tree, std::size_t node, std::size_t lo, std::size_t hi, const Query& q,
                          Best& best) const {
    if (lo == hi) return;
    const Bounds& b = tree.bounds[node];
    if (!mayRootWithin(squaredDistanceTo(q.self, b.low, b.high), best.distance)) return;
    if (hi - lo <= leafSize) {
        for (std::size_t i = lo; i < hi; ++i) consider(tree.entries[i], q, best);
        return;
    }
    const std::size_t mid = lo + (hi - lo) / 2;
    const Entry& e = tree.entries[mid];
    consider(e, q, best);
    const bool lowFirst = q.self[tree.axis[mid]] < e.position[tree.axis[mid]];
    if (lowFirst) {
        nearest(tree, 2 * node + 1, lo, mid, q, best);
        nearest(tree, 2 * node + 2, mid + 1, hi, q, best);
    } else {
        nearest(tree, 2 * node + 2, mid + 1, hi, q, best);
        nearest(tree, 2 * node + 1, lo, mid, q, best);
    }
}

void TargetIndex::considerFirst(const Entry& e, const Query& q, float reach, Best& best) {
    if (e.order >= best.order || e.joined > q.joinedBy) return;
    const float squared = squaredDistance(q.self, e.position);
    if (mayRootWithin(squared, reach) && std::sqrt(squared) <= reach) best = {reach, e.order, &e};
}

// The first entry in order within `reach`.
void TargetIndex::firstWithin(const Tree& tree, std::size_t node, std::size_t lo, std::size_t hi, const Query& q,
                              float reach, Best& best) const {
    if (lo == hi) return;
    const Bounds& b = tree.bounds[node];
    if (!mayRootWithin(squaredDistanceTo(q.self, b.low, b.high), reach)) return;
    if (hi - lo <= leafSize) {
        for (std::size_t i = lo; i < hi; ++i) considerFirst(tree.entries[i], q, reach, best);
        return;
    }
    const std::size_t mid = lo + (hi - lo) / 2;
    considerFirst(tree.entries[mid], q, reach, best);
    firstWithin(tree, 2 * node + 1, lo, mid, q, reach, best);
    firstWithin(tree, 2 * node + 2, mid + 1, hi, q, reach, best);
}
}  // namespace game::battle
