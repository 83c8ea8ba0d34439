// What this peer asks of the room service. Every request is checked here by the same rules
// the server applies, so a well-behaved game is never disconnected for a mistake.
#include <algorithm>

#include "engine/core/log.hpp"
#include "rooms/client/room_client.hpp"
#include "rooms/codec/client_messages.hpp"
#include "rooms/codec/text_rules.hpp"
#include "rooms/codec/view_ids.hpp"

namespace rooms {
bool RoomClient::mayAct(const char* what) const {
    if (inRoom()) return true;
    engine::logWarn("room service: {} needs a room", what);
    return false;
}

bool RoomClient::joinRandomRoom() {
    if (!isConnected() || inRoom_) {
        engine::logWarn("room service: join a random room needs a connection and no room");
        return false;
    }
    // Drops the options of an earlier createRoom(), which encodeMovedRequest() would otherwise
    // still hold when a redirect makes it repeat a request.
    lastCreate_.reset();
    asked_ = RoomRequest::joinRandom;
    return queueReliable([](ByteWriter& out) { wire::encode(out, wire::ClientMessage{wire::JoinRandom{}}); });
}

bool RoomClient::joinRoom(std::string_view name) {
    if (!isConnected() || inRoom_) {
        engine::logWarn("room service: join a room needs a connection and no room");
        return false;
    }
    if (!isValidName(name)) {
        engine::logWarn("room service: '{}' is not a room name", name);
        return false;
    }
    // Remembered because the failure answer alone does not settle which callback is due:
    // handleMessage() looks at this first and reports a named join as onJoinRoomFailed.
    asked_ = RoomRequest::joinNamed;
    return queueReliable([&](ByteWriter& out) { wire::encode(out, wire::ClientMessage{wire::JoinNamed{name}}); });
}

bool RoomClient::createRoom(const RoomOptions& options) {
    if (!isConnected() || inRoom_) {
        engine::logWarn("room service: create a room needs a connection and no room");
        return false;
    }
    // An empty name passes here although isValidName() guards the others, since it asks the server
    // to pick one. The player count is checked as an int, before the cast to uint8_t below could
    // wrap it.
    const bool nameOk = options.name.empty() || isValidName(options.name);
    if (!nameOk || options.maxPlayers < 1 || options.maxPlayers > int(kMaxPlayersPerRoom)) {
        engine::logWarn("room service: room options refused (name '{}', {} players)", options.name,
                        options.maxPlayers);
        return false;
    }
    const wire::CreateRoom m{options.name, static_cast<uint8_t>(options.maxPlayers), options.visible,
                             options.open};
    // Kept as a copy, because a redirect may arrive long after the caller's options are gone and
    // encodeMovedRequest() then has to send the same request to the new host.
    lastCreate_ = options;
    asked_ = RoomRequest::create;
    return queueReliable([&](ByteWriter& out) { wire::encode(out, wire::ClientMessage{m}); });
}

bool RoomClient::leaveRoom() {
    if (!inRoom()) return false;
    // Only marks the room as being left. The room's state and objects stay until the server's Left
    // message or the end of the connection runs dropRoom(), which also clears this flag.
    leaving_ = true;
    return queueReliable([](ByteWriter& out) { wire::encode(out, wire::ClientMessage{wire::LeaveRoom{}}); });
}

bool RoomClient::setNickname(std::string_view nickname) {
    if (!isValidNickname(nickname)) {
        engine::logWarn("room service: nickname refused: at most {} bytes, no control characters",
                        kMaxNicknameBytes);
        return false;
    }
    nickname_ = nickname;
    // The local entry is changed here as well, so that the player list shows the new name without
    // waiting for the server.
    for (Player& p : players_)
        if (p.actor == localActor_) p.nickname = nickname_;
    if (!isConnected()) return true;  // sent with the greeting
    return queueReliable(
        [&](ByteWriter& out) { wire::encode(out, wire::ClientMessage{wire::SetNickname{nickname_}}); });
}

// Treats the actor numbers as a ring: the lowest number above the local one, or else the lowest of
// the others. With players 1, 3 and 5, player 3 gets 5 and player 5 gets 1. The size check keeps
// `lowest` from being null at the end, and the list needs no particular order.
std::optional<Player> RoomClient::nextPlayer() const {
    if (players_.size() < 2) return std::nullopt;
    const Player* after = nullptr;
    const Player* lowest = nullptr;
    for (const Player& p : players_) {
        if (p.actor == localActor_) continue;
        if (!lowest || p.actor < lowest->actor) lowest = &p;
        if (p.actor > localActor_ && (!after || p.actor < after->actor)) after = &p;
    }
    return after ? *after : *lowest;
}

std::optional<Player> RoomClient::masterClient() const {
    if (!inRoom()) return std::nullopt;
    return playerOf(masterActor_);
}

bool RoomClient::loadSceneForAll(std::string_view scene) {
    if (!mayAct("load a scene for all")) return false;
    if (!isMasterClient() || !isValidName(scene)) {
        engine::logWarn("room service: only the master client loads a scene for all (scene '{}')", scene);
        return false;
    }
    // Queued before anything changes here, so a message that cannot be queued leaves this peer in
    // the same scene as the others.
    if (!queueReliable(
            [&](ByteWriter& out) { wire::encode(out, wire::ClientMessage{wire::LoadScene{scene}}); }))
        return false;
    scene_ = scene;
    if (host_) host_->loadScene(scene_);
    return true;
}

// Cycles through the serials 1 to kViewIdsPerActor - 1, starting after the last one given out, so
// a removed view's id is not reused at once. If the constant were 1000, 998 would give 999, and
// 999 would give 999 % 999 + 1 = 1. Serial 0 is never handed out, so returning it can mean that
// all are taken.
int32_t RoomClient::nextViewSerial() {
    for (int32_t tries = 1; tries < kViewIdsPerActor; ++tries) {
        lastSerial_ = lastSerial_ % (kViewIdsPerActor - 1) + 1;
        if (!views_.contains(makeViewId(localActor_, lastSerial_))) return lastSerial_;
    }
    return 0;
}

std::optional<int32_t> RoomClient::instantiate(std::string_view templateName, Vec3 position, Quat rotation) {
    if (!mayAct("instantiate")) return std::nullopt;
    if (!isValidName(templateName) || views_.size() >= kMaxViewsPerRoom) {
        engine::logWarn("room service: cannot instantiate '{}'", templateName);
        return std::nullopt;
    }
    const int32_t serial = nextViewSerial();
    if (serial == 0) return std::nullopt;
    const int32_t viewId = makeViewId(localActor_, serial);
    const wire::Instantiate m{viewId, templateName, position, rotation};
    if (!queueReliable([&](ByteWriter& out) { wire::encode(out, wire::ClientMessage{m}); }))
        return std::nullopt;
    // Registered before the host is told, so that view(), isMine() and call() already know the id
    // when the host's instantiate() uses them.
    views_[viewId] = ViewInfo{localActor_, std::string(templateName)};
    viewOrder_.push_back(viewId);
    if (host_) host_->instantiate({viewId, localActor_, templateName, position, rotation});
    return viewId;
}

bool RoomClient::removeView(int32_t viewId) {
    if (!mayAct("remove a view")) return false;
    const auto it = views_.find(viewId);
    // A view can be removed by its owner or by the master client, whoever created it.
    if (it == views_.end() || (it->second.owner != localActor_ && !isMasterClient())) {
        engine::logWarn("room service: view {} is not this peer's to remove", viewId);
        return false;
    }
    if (!queueReliable(
            [&](ByteWriter& out) { wire::encode(out, wire::ClientMessage{wire::Remove{viewId}}); }))
        return false;
    // The same path as a removal reported by the server. Should the server report this one too,
    // the id is no longer in views_ and the second call does nothing.
    onRemoved(viewId);
    return true;
}

const ViewInfo* RoomClient::view(int32_t viewId) const {
    const auto it = views_.find(viewId);
    return it == views_.end() ? nullptr : &it->second;
}

bool RoomClient::isMine(int32_t viewId) const {
    // Scene views follow the master role and not an owner entry, so the answer changes when the
    // master does.
    if (isSceneViewId(viewId)) return isMasterClient();
    const ViewInfo* v = view(viewId);
    return v && v->owner == localActor_;
}

bool RoomClient::call(int32_t viewId, std::string_view method, Target target, std::span<const Value> args) {
    if (!mayAct("a remote call")) return false;
    const bool known = isSceneViewId(viewId) || views_.contains(viewId);
    if (!known || !isValidName(method) || args.size() > kMaxCallArgs) {
        engine::logWarn("room service: call {} on view {} refused", method, viewId);
        return false;
    }
    // The master calling the master needs no network: the call runs at once, nothing is queued and
    // callsSent stays as it is.
    if (target == Target::master && isMasterClient()) {
        runLocally(viewId, method, args);
        return true;
    }
    if (!queueReliable([&](ByteWriter& out) { wire::encodeCall(out, viewId, target, method, args); }))
        return false;
    ++traffic_.callsSent;
    // Runs after the message is queued, so calls that the method makes in turn are queued behind
    // this one.
    if (target == Target::all) runLocally(viewId, method, args);
    return true;
}

// Builds its own Args instead of using args_, because a method started by onCall() may make a call
// itself and would then have its arguments overwritten while reading them. A ValueError ends here
// as a log line, so call() still returns true.
void RoomClient::runLocally(int32_t viewId, std::string_view method, std::span<const Value> args) {
    if (!host_) return;
    const Args local(args);
    try {
        host_->call({viewId, method, localActor_}, local);
    } catch (const ValueError& e) {
        engine::logWarn("room service: call {} on view {}: {}", method, viewId, e.what());
    }
}
}  // namespace rooms
