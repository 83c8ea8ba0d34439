#pragma once
// Where the objects of a tag stand, for choosing targets without looking at every enemy: a k-d
// tree of each tag's objects, made again only when the tag's version says that one of them
// moved, joined or left. A choice gives the same object as chooseTarget over the tag's objects
// in their order; only fewer of them are looked at.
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
    struct Tree {
        std::string tag;
        engine::ObjectStore::TagWatch watch;  // the tag's objects and version, read with no lookup
        std::uint64_t version = 0;
        bool built = false;
        // A node's subtree is a range; the node sits in its middle, and ranges of a leaf's size
        // or less are not split.
        std::vector<Entry> entries;
        std::vector<std::uint8_t> axis;   // the axis each node splits its range along
    };
    struct Best {
        float distance;
        std::uint32_t order;
        const Entry* entry;
    };

    Tree& treeFor(engine::ObjectStore& objects, std::string_view tag);
    // Makes the tree again when the tag's objects changed since it was made.
    void refresh(Tree& tree);
    void build(Tree& tree, std::size_t lo, std::size_t hi);
    struct Query {
        engine::Vec3 self;
        std::uint64_t joinedBy;
    };
    static void consider(const Entry& e, const Query& q, Best& best);
    static void considerFirst(const Entry& e, const Query& q, float reach, Best& best);
    void nearest(const Tree& tree, std::size_t lo, std::size_t hi, const Query& q, Best& best) const;
    void firstWithin(const Tree& tree, std::size_t lo, std::size_t hi, const Query& q, float reach,
                     Best& best) const;

    std::vector<Tree> trees_;
    std::uint64_t rebuilds_ = 0;
};

// The running engine's target index, made on first use.
TargetIndex& targetIndex(engine::Engine& engine);
}  // namespace game::battle
