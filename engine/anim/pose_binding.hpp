#pragma once
// The children a controller's clips move, found once by path when the controller attaches,
// and the per-frame pose: sampling every track of a clip onto its child, allocation free.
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
    void apply(int clip, float time) const;
    std::size_t boundTracks() const;

  private:
    const ControllerAsset* asset_ = nullptr;
    std::vector<ObjRef> targets_;           // one per track, clip after clip
    std::vector<std::uint32_t> clipStart_;  // first target of each clip
};
}  // namespace engine
