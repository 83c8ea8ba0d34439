#pragma once
// The room service inside the engine: the room client, polled in the events phase of every
// frame (step 2); room views as scene objects; remote calls dispatched by operation name;
// observed components' state streams; scene synchronisation through the engine's scene loads.
#include <deque>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.hpp"
#include "rooms/client/room_client.hpp"
#include "rooms/views/origin.hpp"
#include "rooms/views/remote_calls.hpp"
#include "rooms/views/room_view.hpp"
#include "rooms/views/state_stream.hpp"
#include "rooms/views/wire_maths.hpp"

namespace rooms::views {
class RoomService : public engine::EngineSystem, private ViewHost, private RoomListener {
  public:
    explicit RoomService(engine::Engine& engine);
    ~RoomService() override;

    RoomClient& client() { return client_; }
    const RoomClient& client() const { return client_; }
    RemoteCalls& remoteCalls() { return calls_; }

    // Behaviours that want room notifications; they remove themselves before they go.
    void addListener(RoomListener& listener);
    void removeListener(RoomListener& listener);

    // Copies the template here at once and on every other peer, with the same view id.
    engine::SceneObject* instantiate(std::string_view templateName, const engine::Vec3& position,
                                     const engine::Quat& rotation);
    // Removes the object's view here and everywhere (the owner's or the master client's right).
    bool remove(engine::SceneObject& object);
    engine::SceneObject* objectOf(int32_t viewId) const;
    RoomView* viewOf(int32_t viewId) const;

    // A remote call on the view with the game's types as arguments (int, float, bool, strings,
    // std::vector<int>, engine::Vec3, engine::Quat).
    template <class... A>
    bool call(const RoomView& view, std::string_view method, Target target, const A&... args) {
        const Value values[] = {Value(false), toValue(args)...};
        return sendCall(view.id(), method, target, std::span<const Value>(values).subspan(1));
    }
    bool sendCall(int32_t viewId, std::string_view method, Target target, std::span<const Value> args);

    void runPhase(engine::FramePhase phase, engine::Engine& engine) override;

    // Called by RoomView.
    void attach(RoomView& view);
    void detach(RoomView& view);

  private:
    // ViewHost
    void loadScene(const std::string& scene) override;
    void instantiate(const ViewSpawn& spawn) override;
    void remove(int32_t viewId) override;
    void call(const CallInfo& call, const Args& args) override;
    void writeStream(int32_t viewId, StreamWriter& out) override;
    void readStream(int32_t viewId, int32_t sender, StreamReader& in) override;
    // RoomListener: handed on to every listener.
    void onConnected() override;
    void onDisconnected(const DisconnectReason& reason) override;
    void onRoomJoined() override;
    void onRandomJoinFailed(const std::string& reason) override;
    void onCreateRoomFailed(const std::string& reason) override;
    void onRoomLeft() override;
    void onPlayerEntered(const Player& player) override;
    void onPlayerLeft(const Player& player) override;
    void onMasterChanged(const Player& player) override;
    void onNicknameChanged(const Player& player) override;

    void place(const ViewSpawn& spawn);
    Origin originOf(int32_t sender) const;
    void forEachListener(const std::function<void(RoomListener&)>& fn);
    // While a scene load asked for by the room is pending, what the room sends for the objects
    // waits, so that it lands in the new scene.
    void deferOr(std::function<void()> action);

    engine::Engine& engine_;
    RoomClient client_;
    RemoteCalls calls_;
    std::vector<RoomListener*> listeners_;
    std::unordered_map<int32_t, RoomView*> views_;
    const ViewSpawn* spawning_ = nullptr;  // the spawn whose template is being copied
    bool spawnClaimed_ = false;            // its first RoomView has taken the id
    bool waitingForScene_ = false;
    bool localAction_ = false;
    std::deque<std::function<void()>> deferred_;
};

// Registers RoomView; call with the rest of the registry.
inline void registerRoomTypes(engine::Registry& registry) {
    registerRoomView(registry);
}
}  // namespace rooms::views
