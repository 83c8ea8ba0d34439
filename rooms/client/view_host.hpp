#pragma once
// The engine's side of network views and scene synchronisation. The room client calls these
// on the thread that calls RoomClient::poll (and, for this peer's own actions, from inside the
// action: instantiate, remove, a call to all, a scene load for all take effect at once).
#include <cstdint>
#include <string>
#include <string_view>

#include "rooms/client/args.hpp"
#include "rooms/client/stream_io.hpp"
#include "rooms/codec/values.hpp"

namespace rooms {
struct ViewSpawn {
    int32_t viewId = 0;
    int32_t owner = 0;  // actor number of the creating player
    std::string_view templateName;
    Vec3 position;
    Quat rotation;
};

struct CallInfo {
    int32_t viewId = 0;
    std::string_view method;
    int32_t sender = 0;  // actor number
};

class ViewHost {
  public:
    virtual ~ViewHost() = default;
    // Load `scene`, replacing the current one. Instantiations that follow belong to it.
    virtual void loadScene(const std::string& scene) = 0;
    // Create the object of the template with its network view set to `spawn.viewId`.
    virtual void instantiate(const ViewSpawn& spawn) = 0;
    virtual void remove(int32_t viewId) = 0;
    // Run `method` on the view's object. Wrong argument types throw ValueError from Args; the
    // client logs them and goes on.
    virtual void call(const CallInfo& call, const Args& args) = 0;
    // Owner side, at the stream rate: the view's observed components write in order. A view
    // that writes nothing sends nothing.
    virtual void writeStream(int32_t viewId, StreamWriter& out) = 0;
    // Every other peer: read the same values in the same order.
    virtual void readStream(int32_t viewId, int32_t sender, StreamReader& in) = 0;
};
}  // namespace rooms
