// What the server tells this peer.
#include <enet/enet.h>

#include <string>
#include <utility>

#include "engine/core/log.hpp"
#include "rooms/client/room_client.hpp"
#include "rooms/codec/view_ids.hpp"

namespace rooms {
namespace {
// Joins one lambda per message type into a single visitor, so std::visit picks the handler by type
// and a message type without a handler does not compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Serial-number order, so that the sequence may wrap.
bool isNewer(uint32_t sequence, uint32_t last) {
    // The unsigned difference wraps and its sign decides. Sequence 1 after 0xFFFFFFFF differs by 2
    // and is newer; 5 after 7 gives -2 and is not; an equal number gives 0 and is not newer
    // either.
    return static_cast<int32_t>(sequence - last) > 0;
}
}  // namespace

void RoomClient::handlePacket(uint8_t channel, Bytes packet) {
    // A packet may hold several messages, and any of them may move this peer to another host.
    // peer_ is then set again, so only the changed generation shows that the rest of the packet
    // belongs to the old link.
    const int generation = linkGeneration_;
    ByteReader in(packet);
    while (in.ok() && !in.atEnd()) {
        const wire::ServerMessage message = wire::decodeServerMessage(in);
        if (!in.ok()) break;
        const bool isStream = std::holds_alternative<wire::StreamRelayed>(message);
        if (isStream != (channel == kStreamChannel)) break;
        handleMessage(message);
        if (!peer_ || linkGeneration_ != generation) return;  // a handler disconnected or moved
    }
    if (!in.ok() || !in.atEnd()) {
        engine::logError("room service: undecodable message from the server ({})",
                         decodeErrorText(in.error()));
        disconnect();
    }
}

void RoomClient::handleMessage(const wire::ServerMessage& message) {
    // Between leaveRoom() and the server's answer, the old room's traffic is of no interest.
    const bool roomMessage =
        !std::holds_alternative<wire::Welcome>(message) && !std::holds_alternative<wire::Kicked>(message) &&
        !std::holds_alternative<wire::Left>(message) && !std::holds_alternative<wire::JoinFailed>(message) &&
        !std::holds_alternative<wire::Joined>(message) && !std::holds_alternative<wire::Redirect>(message);
    // The six types excluded above concern the connection or the entry into and exit from a room,
    // so they must pass even when there is no room. Joined in particular arrives while inRoom_ is
    // still false.
    if (roomMessage && (!inRoom_ || leaving_)) return;
    std::visit(Overloaded{
                   [&](const wire::Welcome&) {
                       link_ = Link::connected;
                       // Clears the flag and tests its old value in one step: after a move between
                       // hosts the listener hears no second onConnected().
                       if (std::exchange(moving_, false)) return;  // the game was connected already
                       engine::logInfo("room service: connected");
                       if (listener_) listener_->onConnected();
                   },
                   [&](const wire::Kicked& m) {
                       // Only stored here. The listener learns of it when the link closes, where
                       // handleEvent() prefers this reason over the bare number in the disconnect
                       // event, since it carries the detail text.
                       kickedFor_ =
                           DisconnectReason{DisconnectCause::kicked, m.reason,
                                            std::string(kickReasonText(m.reason)) +
                                                (m.detail.empty() ? "" : ": " + std::string(m.detail))};
                       engine::logWarn("room service: refused by the server: {}", kickedFor_->text);
                   },
                   [&](const wire::Joined& m) { onJoined(m); },
                   [&](const wire::JoinFailed& m) {
                       const std::string reason = joinFailureText(m.reason);
                       if (!listener_) return;
                       // A named join fails as one, even where a lost ticket is answered as a random join.
                       if (asked_ == RoomRequest::joinNamed)
                           listener_->onJoinRoomFailed(reason);
                       else if (m.request == RoomRequest::joinRandom)
                           listener_->onRandomJoinFailed(reason);
                       else
                           listener_->onCreateRoomFailed(reason);
                   },
                   [&](const wire::Left&) {
                       // The room is emptied before the listener is called, so onRoomLeft()
                       // already sees the state without a room and may ask for another one.
                       dropRoom();
                       if (listener_) listener_->onRoomLeft();
                   },
                   [&](const wire::PlayerEntered& m) {
                       players_.push_back({m.player.actor, std::string(m.player.nickname)});
                       if (listener_) listener_->onPlayerEntered(players_.back());
                   },
                   [&](const wire::PlayerLeft& m) {
                       // Copied before the erase, because the listener still needs the nickname of
                       // the player who left.
                       const Player gone = playerOf(m.actor);
                       std::erase_if(players_, [&](const Player& p) { return p.actor == m.actor; });
                       lastSequence_.erase(m.actor);
                       if (listener_) listener_->onPlayerLeft(gone);
                   },
                   [&](const wire::MasterChanged& m) {
                       masterActor_ = m.actor;
                       if (listener_) listener_->onMasterChanged(playerOf(m.actor));
                   },
                   [&](const wire::NicknameChanged& m) {
                       for (Player& p : players_)
                           if (p.actor == m.player.actor) p.nickname = m.player.nickname;
                       if (listener_) listener_->onNicknameChanged(playerOf(m.player.actor));
                   },
                   [&](const wire::SceneLoaded& m) {
                       // Recorded even when scene sync is off or no host is set, so scene_ keeps
                       // naming the room's current scene.
                       scene_ = m.scene;
                       if (autoSceneSync_ && host_) host_->loadScene(scene_);
                   },
                   [&](const wire::Instantiated& m) { onInstantiated(m); },
                   [&](const wire::Removed& m) { onRemoved(m.viewId); },
                   [&](const wire::CallRelayed& m) { onCall(m); },
                   [&](const wire::StreamRelayed& m) { onStream(m); },
                   [&](const wire::Redirect& m) { onRedirect(m); },
               },
               message);
}

// Fills in the whole room state before any callback runs, so the listener can query players and
// master from onRoomJoined(). Resetting lastSerial_ makes the first view of this peer get serial
// 1, and the stream sequences are forgotten because actor numbers mean other players in another
// room.
void RoomClient::onJoined(const wire::Joined& m) {
    inRoom_ = true;
    leaving_ = false;
    roomId_ = m.roomId;
    roomName_ = m.roomName;
    localActor_ = m.localActor;
    masterActor_ = m.masterActor;
    scene_ = m.scene;
    players_.clear();
    for (const wire::PlayerEntry& p : m.players) players_.push_back({p.actor, std::string(p.nickname)});
    lastSerial_ = 0;
    lastSequence_.clear();
    engine::logInfo("room service: joined {} as player {} of {}", roomName_, localActor_, players_.size());
    if (listener_) listener_->onRoomJoined();
    // The room's objects follow this message; they belong to the master client's scene.
    if (autoSceneSync_ && host_ && !scene_.empty()) host_->loadScene(scene_);
}

void RoomClient::onInstantiated(const wire::Instantiated& m) {
    const wire::Instantiate& v = m.view;
    // A second announcement of a known id is ignored, so the host does not build the object twice
    // and viewOrder_ holds each id once.
    if (views_.contains(v.viewId)) return;
    views_[v.viewId] = ViewInfo{m.owner, std::string(v.templateName)};
    viewOrder_.push_back(v.viewId);
    if (host_) host_->instantiate({v.viewId, m.owner, v.templateName, v.position, v.rotation});
}

// Serves both the server's message and removeView(). The entry goes before the host is told, so a
// host that removes the same view again from its callback finds nothing left to do.
void RoomClient::onRemoved(int32_t viewId) {
    if (views_.erase(viewId) == 0) return;
    std::erase(viewOrder_, viewId);
    if (host_) host_->remove(viewId);
}

void RoomClient::onCall(const wire::CallRelayed& m) {
    ++traffic_.callsReceived;
    const wire::Call& c = m.call;
    // Calls for a view this peer does not know are dropped without a log line, though
    // callsReceived has counted them already.
    if (!host_ || (!isSceneViewId(c.viewId) && !views_.contains(c.viewId))) return;
    decodeValues(c.args, args_.storage());
    try {
        host_->call({c.viewId, c.method, m.sender}, args_);
    } catch (const ValueError& e) {
        engine::logWarn("room service: call {} on view {}: {}", c.method, c.viewId, e.what());
    }
}

void RoomClient::onStream(const wire::StreamRelayed& m) {
    traffic_.entriesReceived += m.entryCount;
    const auto last = lastSequence_.find(m.sender);
    // Sequences are compared per sender, and a late batch is dropped whole. After batch 7, batch 9
    // is taken even if 8 is lost, and 8 is then ignored if it still arrives. A sender's first
    // batch is taken whatever its number.
    if (last != lastSequence_.end() && !isNewer(m.sequence, last->second))
        return;  // late: a newer one came first
    lastSequence_[m.sender] = m.sequence;
    if (!host_) return;
    StreamEntryCursor entries(m.entries, m.entryCount);
    for (StreamEntry e; entries.next(e);) {
        // Streams travel apart from instantiations and may overtake them.
        if (!isSceneViewId(e.viewId) && !views_.contains(e.viewId)) continue;
        StreamReader reader(e.values);
        try {
            // The try block covers a single entry, so a ValueError from one view costs that view
            // its update and the loop goes on with the next.
            host_->readStream(e.viewId, m.sender, reader);
        } catch (const ValueError& err) {
            engine::logWarn("room service: stream of view {}: {}", e.viewId, err.what());
        }
    }
}

void RoomClient::onRedirect(const wire::Redirect& m) {
    ENetAddress target{};
    // An empty address in the message means the same machine on another port, so the current host
    // is the default.
    target.host = serverHost_;
    if (!m.address.empty() && enet_address_set_host(&target, std::string(m.address).c_str()) != 0) {
        engine::logWarn("room service: cannot resolve {}, where the server sent this peer", m.address);
        disconnect();
        return;
    }
    target.port = m.port;
    // The old host hears the goodbye; nothing more of it is read.
    enet_peer_disconnect_now(peer_, 0);
    // Whatever was queued was meant for the old host; the new one must get the greeting first. The
    // old peer had to be closed before this point, since the ENet host is created with a single
    // peer slot and could not connect again while it is in use.
    reliableOut_.clear();
    peer_ = enet_host_connect(enet_, &target, kChannelCount, 0);
    ++linkGeneration_;
    if (!peer_) {
        onLinkClosed({DisconnectCause::cannotConnect, KickReason::none, "cannot reach the room's host"});
        return;
    }
    serverHost_ = target.host;
    // Ticket and request wait here until ENet reports the new connection; handleEvent() then sends
    // them right behind the greeting because moving_ is set.
    ticket_ = m.ticket;
    moveRequest_ = m.request;
    moving_ = true;
    link_ = Link::connecting;
    engine::logInfo("room service: the room is on port {}; moving there", m.port);
}

// Leaving removes, on this peer, every object that was instantiated over the room.
void RoomClient::dropRoom() {
    // The order is moved out and the room's tables are cleared before the host is called, so
    // callbacks find no views and cannot disturb the loop. Objects go in reverse order of
    // creation: A, B, C are removed as C, B, A.
    const std::vector<int32_t> order = std::move(viewOrder_);
    viewOrder_.clear();
    views_.clear();
    inRoom_ = false;
    leaving_ = false;
    if (host_)
        for (auto it = order.rbegin(); it != order.rend(); ++it) host_->remove(*it);
    players_.clear();
    localActor_ = masterActor_ = 0;
    roomId_ = 0;
    roomName_.clear();
    scene_.clear();
    streamOut_.clear();
}

Player RoomClient::playerOf(int32_t actor) const {
    for (const Player& p : players_)
        if (p.actor == actor) return p;
    // An unknown actor yields an entry with its number and an empty nickname, so callers need no
    // separate case for a player missing from the list.
    return {actor, ""};
}
}  // namespace rooms
