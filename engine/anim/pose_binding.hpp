#pragma once
// The children a controller's clips move, found once by path when the controller attaches,
// and the per-frame pose: sampling every track of a clip onto its child, allocation free. The
// children are kept as plain pointers, checked again only after something left the subtree.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/controller_asset.hpp"
#include "engine/core/object_ref.hpp"

namespace engine {
class SceneObject;

class PoseBinding {
  public:
    // Resolves every track's path below `root`; paths that lead nowhere go to `missing`.
    void bind(SceneObject& root, const ControllerAsset& asset, std::vector<std::string>& missing);
    void clear();
    // Poses the children with `clip` at `time` seconds. Removed children are skipped.
    void apply(int clip, float time);
    std::size_t boundTracks() const;
    // Whether a track moves the root itself or a tagged child (as bound): the root is what path
    // agents and the game move, and an index of the tag counts a tagged child's moves.
    bool movesRootOrTagged() const { return movesRootOrTagged_; }
    // Asks the memory for the children's list and the root's count of departures, and then for
    // the children, ahead of apply().
    void prefetchList() const;
    void prefetchParts() const;

  private:
    void recheck();
    std::size_t firstTarget(int clip) const;

    const ControllerAsset* asset_ = nullptr;
    SceneObject* root_ = nullptr;
    std::uint32_t departuresSeen_ = 0;      // the root's departures when the targets were checked
    bool movesRootOrTagged_ = false;
    std::vector<ObjRef> targets_;           // one per track, clip after clip
    std::vector<SceneObject*> bound_;       // the same, as checked; empty where the child is gone
};
}  // namespace engine
