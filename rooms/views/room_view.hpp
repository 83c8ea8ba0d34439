#pragma once
// The network view of a scene object: its identity in the room, the same id on every peer.
// Objects instantiated over the room get theirs from the room service; a view placed in a scene
// sets `viewId` (1 to 99999) in scene data and belongs to the master client.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"

namespace rooms::views {
class RoomView : public engine::Component {
  public:
    int viewId = 0;  // scene data, for views placed in a scene

    RoomView() = default;
    RoomView(const RoomView& other) : Component(other), viewId(other.viewId) {}

    int32_t id() const { return id_; }
    int32_t owner() const { return owner_; }  // actor number; 0 for scene views
    bool isSceneView() const { return sceneView_; }
    // This peer writes its streams: its owner, or the master client for a scene view.
    bool isMine() const;

    void onAttach() override;
    void onDetach() override;

  private:
    friend class RoomService;
    int32_t id_ = 0;
    int32_t owner_ = 0;
    bool sceneView_ = false;
};

void registerRoomView(engine::Registry& registry);
}  // namespace rooms::views
