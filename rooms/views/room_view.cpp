/*
 * Ties a view's life to the room service: attaching and detaching the component enters and removes
 * it there, and ownership is asked of the service's client.
 */
#include "rooms/views/room_view.hpp"

#include "engine/core/engine.hpp"
#include "rooms/views/room_service.hpp"

namespace rooms::views {
namespace {
RoomService* serviceOf(const engine::Component& c) {
    return c.engine().system<RoomService>();
}
}  // namespace

bool RoomView::isMine() const {
    const RoomService* service = serviceOf(*this);
    // Without a service, or with id 0 (none given yet), the view is nobody's here.
    return service && id_ != 0 && service->client().isMine(id_);
}

void RoomView::onAttach() {
    if (RoomService* service = serviceOf(*this)) service->attach(*this);
}

void RoomView::onDetach() {
    if (RoomService* service = serviceOf(*this)) service->detach(*this);
}

void registerRoomView(engine::Registry& registry) {
    registry.add<RoomView>("RoomView").field("viewId", &RoomView::viewId);
}
}  // namespace rooms::views
