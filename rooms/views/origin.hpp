#pragma once
// Who a remote call or a stream update came from, and on which view, as this peer saw it when it
// arrived. Handlers and stream readers use it to apply the game's authority rules.
#include <cstdint>

namespace rooms::views {
struct Origin {
    int32_t sender = 0;       // actor number of the sending player
    bool fromMaster = false;  // the sender was the room's master client when it arrived
    bool local = false;       // this peer's own call, run here at once
    int32_t viewOwner = 0;    // actor owning the addressed view; 0 for a view placed in the scene
    bool atMaster = false;    // this peer is the master client
};
}  // namespace rooms::views
