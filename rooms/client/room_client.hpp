#pragma once
// The game's connection to the room service: matchmaking, rooms, players, scene
// synchronisation, network views, remote calls and state streams. Single-threaded: call every
// operation and poll() from the main thread; all notifications arrive there.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "rooms/client/app_settings.hpp"
#include "rooms/client/args.hpp"
#include "rooms/client/players.hpp"
#include "rooms/client/room_listener.hpp"
#include "rooms/client/view_host.hpp"
#include "rooms/codec/protocol.hpp"
#include "rooms/codec/server_messages.hpp"
#include "rooms/codec/stream_batch.hpp"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace rooms {
class EmbeddedServer;

struct ViewInfo {
    int32_t owner = 0;
    std::string templateName;
};

// What this peer has put on the wire and taken from it, counted apart: remote calls, and the
// entries (one per view) inside the state-stream batches.
struct TrafficCounts {
    uint64_t callsSent = 0, callsReceived = 0;
    uint64_t entriesSent = 0, entriesReceived = 0;
};

class RoomClient {
  public:
    RoomClient();
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    void setListener(RoomListener* listener) { listener_ = listener; }
    void setViewHost(ViewHost* host) { host_ = host; }

    // Starts connecting; onConnected or onDisconnected follows. With no server address, a
    // server is started in this process on loopback at settings.port unless one runs there.
    bool connect(const AppSettings& settings, std::string_view gameVersion);
    void disconnect();
    bool isConnected() const { return link_ == Link::connected; }
    // "address:port" of the host this peer is connected to (after any redirect), where another
    // peer on this machine finds this peer's room; empty when not connected.
    std::string hostAddress() const;
    // Receives, delivers notifications, writes state streams and sends at the send rate.
    void poll();

    // Matchmaking.
    bool joinRandomRoom();
    bool createRoom(const RoomOptions& options);
    // The room of this name (on the server this peer is connected to), visible or not.
    bool joinRoom(std::string_view name);
    bool leaveRoom();
    bool inRoom() const { return inRoom_ && !leaving_; }
    const std::string& roomName() const { return roomName_; }

    // Players. The nickname can be set before connecting; the other peers see changes.
    bool setNickname(std::string_view nickname);
    const std::string& nickname() const { return nickname_; }
    Player localPlayer() const { return {localActor_, nickname_}; }
    const std::vector<Player>& players() const { return players_; }  // join order
    int playerCount() const { return static_cast<int>(players_.size()); }
    // The player after the local one in actor order, wrapping; none when alone.
    std::optional<Player> nextPlayer() const;
    bool isMasterClient() const { return inRoom() && masterActor_ == localActor_; }
    std::optional<Player> masterClient() const;

    // Scenes. With automatic synchronisation, this peer loads every scene the master client
    // loads for all, and on joining the scene it loaded last.
    void setAutomaticSceneSync(bool on) { autoSceneSync_ = on; }
    bool loadSceneForAll(std::string_view scene);
    const std::string& roomScene() const { return scene_; }

    // Network views. instantiate creates the object here at once (through the view host) and
    // returns its view id.
    std::optional<int32_t> instantiate(std::string_view templateName, Vec3 position, Quat rotation);
    bool removeView(int32_t viewId);
    const ViewInfo* view(int32_t viewId) const;
    bool isMine(int32_t viewId) const;
    // Views placed in a scene (ids 1 to 99999, the same on every peer). The master client
    // writes their streams.
    void registerSceneView(int32_t viewId) { sceneViews_.insert(viewId); }
    void unregisterSceneView(int32_t viewId) { sceneViews_.erase(viewId); }

    // Remote calls, reliable and in order. Target all runs the call here at once too; target
    // master runs it only here when this peer is the master client.
    bool call(int32_t viewId, std::string_view method, Target target, std::span<const Value> args = {});

    // Sends per second (batches), and state-stream updates per second.
    void setSendRate(int perSecond);
    void setStreamRate(int perSecond);

    const TrafficCounts& traffic() const { return traffic_; }

  private:
    enum class Link { idle, connecting, greeting, connected, disconnecting };
    using Clock = std::chrono::steady_clock;

    void handleEvent(const _ENetEvent& event);
    void handlePacket(uint8_t channel, Bytes packet);
    void handleMessage(const wire::ServerMessage& message);
    void onJoined(const wire::Joined& m);
    void onInstantiated(const wire::Instantiated& m);
    void onRemoved(int32_t viewId);
    void onCall(const wire::CallRelayed& m);
    void onStream(const wire::StreamRelayed& m);
    // The server keeps a seat (or a room to create) for this peer on another host: move there.
    void onRedirect(const wire::Redirect& m);
    void onLinkClosed(DisconnectReason reason);
    void dropRoom();
    void runLocally(int32_t viewId, std::string_view method, std::span<const Value> args);

    // Appends one message to the next reliable batch.
    template <class Encode>
    bool queueReliable(Encode encode) {
        const std::size_t before = reliableOut_.size();
        ByteWriter out(reliableOut_);
        encode(out);
        return settleReliable(before);
    }
    bool settleReliable(std::size_t before);
    void encodeMovedRequest(ByteWriter& out) const;
    void sendReliableNow();
    void writeStreams();
    void sendDue(Clock::time_point now);
    bool mayAct(const char* what) const;
    Player playerOf(int32_t actor) const;
    int32_t nextViewSerial();

    RoomListener* listener_ = nullptr;
    ViewHost* host_ = nullptr;
    std::unique_ptr<EmbeddedServer> embedded_;
    _ENetHost* enet_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    Link link_ = Link::idle;
    std::string appId_, gameVersion_, nickname_;
    std::optional<DisconnectReason> kickedFor_;
    uint32_t serverHost_ = 0;  // the address connected to, for a redirect within the same server
    uint64_t ticket_ = 0;      // handed over after the greeting when moving
    // The last join or create, asked again of the new host after a redirect without a ticket.
    std::optional<RoomOptions> lastCreate_;
    RoomRequest moveRequest_ = RoomRequest::joinRandom;
    RoomRequest asked_ = RoomRequest::joinRandom;  // the last room request sent
    bool moving_ = false;
    int linkGeneration_ = 0;   // counts moves, so that the rest of the old host's packet is ignored
    Clock::time_point disconnectDeadline_;

    bool inRoom_ = false, leaving_ = false, autoSceneSync_ = false;
    uint32_t roomId_ = 0;
    std::string roomName_, scene_;
    int32_t localActor_ = 0, masterActor_ = 0;
    std::vector<Player> players_;
    std::unordered_map<int32_t, ViewInfo> views_;
    std::vector<int32_t> viewOrder_;  // creation order, for streams and removal
    std::unordered_set<int32_t> sceneViews_;
    int32_t lastSerial_ = 0;
    std::unordered_map<int32_t, uint32_t> lastSequence_;  // per sending actor
    Args args_;

    std::vector<uint8_t> reliableOut_, streamOut_;
    std::size_t streamOutEntries_ = 0;
    TrafficCounts traffic_;
    uint32_t streamSequence_ = 0;
    Clock::duration sendInterval_, streamInterval_;
    Clock::time_point nextSendAt_, nextStreamAt_;
};
}  // namespace rooms
