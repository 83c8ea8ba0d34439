#pragma once
// Where the objects of a tag stand, for choosing targets without looking at every enemy: a k-d
// tree of each tag's objects with the bounds of every subtree, made again only when the tag's
// version says that one of them moved, joined or left. The armies move little from one making
// to the next, so the tree is split again only at every few makings and in between keeps its
// ranges, read in its last order, and is only bounded again: a search stays exact on any ranges
// as long as their bounds are, only a little longer. A choice gives the same object as
// chooseTarget over the tag's objects in their order; only fewer of them are looked at.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"

namespace game::battle {
class TargetIndex : public engine::EngineSystem {
  public:
    // chooseTarget(self, current, objects.findAllWithTag(tag)), by the tree. With `joinedBy`, among
    // the tag's objects that had joined by that ObjectStore::tagJoins() count only (those of an
    // earlier moment of the frame, none having left since).
    engine::SceneObject* chooseTarget(engine::ObjectStore& objects, std::string_view tag,
                                      const engine::Vec3& self, engine::SceneObject* current,
                                      std::uint64_t joinedBy = UINT64_MAX);
    // How often a tree was made (tests see that unchanged tags are not looked at again).
    std::uint64_t rebuilds() const { return rebuilds_; }

  private:
    struct Entry {
        engine::Vec3 position;
        std::uint32_t order;  // place among the tag's objects: the first of equals wins
        engine::SceneObject* object;
        std::uint64_t joined;  // the object's tag join
    };
    struct Bounds {
        engine::Vec3 low, high;
    };
    struct Tree {
        std::string tag;
        engine::ObjectStore::TagWatch watch;  // the tag's objects and version, read with no lookup
        std::uint64_t version = 0;
        bool built = false;
        // A node's subtree is a range; the node sits in its middle, and ranges of a leaf's size
        // or less are not split.
        std::vector<Entry> entries;
        std::vector<std::uint8_t> axis;   // the axis each node splits its range along
        // The bounds of each subtree's entries, by node (the root first, node k's halves at
        // 2k + 1 and 2k + 2): a search passes over a subtree that cannot hold a nearer entry.
        // Far from the enemy, where the search reaches wide, they pass over what the splitting
        // planes alone cannot.
        std::vector<Bounds> bounds;
        std::vector<Entry> reading;  // the next making's entries while they are read
        std::uint32_t sinceSplit = 0;  // makings since the ranges were last split
    };
    struct Best {
        float distance;
        std::uint32_t order;
        const Entry* entry;
    };

    Tree& treeFor(engine::ObjectStore& objects, std::string_view tag);
    // Makes the tree again when the tag's objects changed since it was made.
    void refresh(Tree& tree);
    void build(Tree& tree, std::size_t node, std::size_t lo, std::size_t hi);
    static Bounds refit(Tree& tree, std::size_t node, std::size_t lo, std::size_t hi);
    static void splitAt(Tree& tree, std::size_t mid, std::size_t lo, std::size_t hi, const engine::Vec3& extent);
    struct Query {
        engine::Vec3 self;
        std::uint64_t joinedBy;
    };
    static void consider(const Entry& e, const Query& q, Best& best);
    static void considerFirst(const Entry& e, const Query& q, float reach, Best& best);
    void nearest(const Tree& tree, std::size_t node, std::size_t lo, std::size_t hi, const Query& q,
                 Best& best) const;
    void firstWithin(const Tree& tree, std::size_t node, std::size_t lo, std::size_t hi, const Query& q,
                     float reach, Best& best) const;

    std::vector<Tree> trees_;
    std::uint64_t rebuilds_ = 0;
};

// The running engine's target index, made on first use.
TargetIndex& targetIndex(engine::Engine& engine);
}  // namespace game::battle
