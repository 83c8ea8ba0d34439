/*
 * Turns what the transport reports into session and room changes, and queues the replies in the
 * outbox. A packet runs through its budgets, is decoded message by message and goes to one handler
 * each; the first handler that returns false ends the packet. Sessions are indexed by peer id and
 * point into rooms_, while join and leaveRoom keep members, views and the shared directory in
 * step. Handlers only queue, so the public entry points flush when they are done. Peer counts and
 * the directory are shared with the other workers.
 */
#include "rooms/server/server_core.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"

namespace rooms {
namespace {
// A core that owns its shared state has no other workers to send players to, whatever the settings
// say.
ServerConfig oneWorker(ServerConfig config) {
    config.workers = 1;
    return config;
}
}  // namespace

// shared_ and directory_ refer into ownShared_, which is built from config_, so the members must
// stay declared in this order.
ServerCore::ServerCore(const ServerConfig& config, Transport& transport)
    : config_(oneWorker(config)),
      transport_(transport),
      ownShared_(std::make_unique<ServerShared>(config_)),
      shared_(*ownShared_),
      directory_(shared_.directory),
      outbox_(transport) {}

ServerCore::ServerCore(const ServerConfig& config, Transport& transport, ServerShared& shared, int worker)
    : config_(config),
      transport_(transport),
      shared_(shared),
      directory_(shared.directory),
      worker_(worker),
      outbox_(transport) {}

// Growing the vector moves the sessions, so a Session reference held across a call for a higher,
// new peer id would dangle.
Session& ServerCore::session(PeerId peer) {
    if (peer >= sessions_.size()) sessions_.resize(peer + 1);
    return sessions_[peer];
}

void ServerCore::peerConnected(PeerId peer, double now) {
    Session& s = session(peer);
    // Peer ids come back after a disconnect, so nothing of the former session may remain. The new
    // serial lets late fleet answers be told apart.
    s = Session{};
    s.connected = true;
    s.connectedAt = now;
    s.serial = nextSerial_++;
    now_ = now;
    const RateLimits& l = config_.limits;
    s.packets = TokenBucket(l.packetsPerSecond, l.packetBurst);
    s.messages = TokenBucket(l.messagesPerSecond, l.messageBurst);
    s.bytes = TokenBucket(l.bytesPerSecond, l.byteBurst);
    ++peers_;
    shared_.workers.peerCame(worker_);
    // The newcomer is already counted here, over all workers: with maxPeers 1, the second peer
    // makes 2 and is kicked. It stays counted until peerDisconnected.
    if (std::size_t(shared_.workers.totalPeers()) > config_.maxPeers)
        kick(peer, KickReason::serverFull, fmt::format("{} peers at most", config_.maxPeers));
    outbox_.flush();
}

void ServerCore::peerDisconnected(PeerId peer) {
    Session& s = session(peer);
    // A session that kick has already forgotten must not be counted out twice.
    if (!s.connected) return;
    forget(s);
    outbox_.flush();
}

void ServerCore::forget(Session& s) {
    // Has to run before the reset, which would lose the room pointer and leave the member behind.
    // It does nothing when kick has already taken the peer out.
    leaveRoom(s);
    s = Session{};
    --peers_;
    shared_.workers.peerWent(worker_);
}

// A peer that connects and stays silent holds a slot; past the deadline the slot is freed at
// once, without waiting for an answer that a silent peer would not give.
void ServerCore::checkDeadlines(double now) {
    now_ = now;
    const double deadline = config_.peerLimits.greetingSeconds;
    for (PeerId peer = 0; peer < sessions_.size(); ++peer) {
        const Session& s = sessions_[peer];
        if (s.connected && !s.welcomed && !s.kicked && now - s.connectedAt > deadline)
            kick(peer, KickReason::greetingTimeout, fmt::format("{:g} s", deadline), DisconnectMode::now);
    }
    // Tickets are shared, so a worker may clean up after another one's players. A create ticket
    // holds no seat, because its room was not opened yet.
    for (const Ticket& lost : shared_.tickets.expire(now)) {
        shared_.workers.arrivedOrLost(lost.worker);
        if (lost.request != RoomRequest::create) directory_.seatReleased(lost.roomId);
    }
    outbox_.flush();
}

void ServerCore::refuse(PeerId peer, KickReason reason, const std::string& detail, DisconnectMode mode) {
    // Without this check, kick would mark and count a session that is not connected.
    if (!isConnected(peer)) return;
    kick(peer, reason, detail, mode);
    outbox_.flush();
}

void ServerCore::kickAll(KickReason reason) {
    for (PeerId peer = 0; peer < sessions_.size(); ++peer)
        if (sessions_[peer].connected) kick(peer, reason, "");
    outbox_.flush();
}

void ServerCore::packetReceived(PeerId peer, uint8_t channel, Incoming packet, double now) {
    Session& s = session(peer);
    // A kicked peer can stay connected for a while, and what it still sends is ignored.
    if (!s.connected || s.kicked) return;
    current_ = packet;
    now_ = now;
    handlePacket(peer, s, channel, packet.bytes, now);
    // The packet views bytes owned by the caller, so it must not be kept past this call.
    current_ = {};
    outbox_.flush();
}

// The size is checked before any decoding, then the packet and byte budgets. Refused packets still
// count in packetsIn and bytesIn.
void ServerCore::handlePacket(PeerId peer, Session& s, uint8_t channel, Bytes packet, double now) {
    ++counters_.packetsIn;
    counters_.bytesIn += packet.size();
    if (packet.size() > kMaxClientPacketBytes) {
        kick(peer, KickReason::oversized,
             fmt::format("packet of {} bytes, {} at most", packet.size(), kMaxClientPacketBytes));
        return;
    }
    if (!s.packets.take(1, now) || !s.bytes.take(double(packet.size()), now)) {
        kick(peer, KickReason::rateLimited, "too many packets or bytes per second");
        return;
    }
    ByteReader in(packet);
    while (!in.atEnd()) {
        const wire::ClientMessage message = wire::decodeClientMessage(in);
        // Must be checked before the message is used, since a failed decode leaves nothing valid
        // in it.
        if (!in.ok()) {
            kick(peer, KickReason::malformed, decodeErrorText(in.error()));
            return;
        }
        ++counters_.messagesIn;
        // Charged per message as well as per packet, because one packet can carry hundreds of
        // small messages.
        if (!s.messages.take(1, now)) {
            kick(peer, KickReason::rateLimited, "too many messages per second");
            return;
        }
        const bool isStream = std::holds_alternative<wire::StreamBatch>(message);
        // Stream batches belong on the stream channel and all else on the reliable one; a mismatch
        // in either direction is refused.
        if (isStream != (channel == kStreamChannel)) {
            kick(peer, KickReason::wrongChannel,
                 isStream ? "stream batch on the reliable channel" : "control message on the stream channel");
            return;
        }
        if (!handle(peer, s, message)) return;
    }
}

bool ServerCore::handle(PeerId peer, Session& s, const wire::ClientMessage& message) {
    if (const auto* hello = std::get_if<wire::Hello>(&message)) return onHello(peer, s, *hello);
    if (!s.welcomed) return kick(peer, KickReason::notWelcomed, "a message before the greeting");
    return std::visit(
        [&](const auto& m) -> bool {
            using M = std::decay_t<decltype(m)>;
            // Not reached, as Hello is handled above, but without this branch it would fall to the
            // last else, which expects a StreamBatch.
            if constexpr (std::is_same_v<M, wire::Hello>)
                return false;
            else if constexpr (std::is_same_v<M, wire::JoinRandom>)
                return onJoinRandom(peer, s);
            else if constexpr (std::is_same_v<M, wire::CreateRoom>)
                return onCreateRoom(peer, s, m);
            else if constexpr (std::is_same_v<M, wire::LeaveRoom>)
                return onLeaveRoom(peer, s);
            else if constexpr (std::is_same_v<M, wire::SetNickname>)
                return onSetNickname(peer, s, m);
            else if constexpr (std::is_same_v<M, wire::LoadScene>)
                return onLoadScene(peer, s, m);
            else if constexpr (std::is_same_v<M, wire::Instantiate>)
                return onInstantiate(peer, s, m);
            else if constexpr (std::is_same_v<M, wire::Remove>)
                return onRemove(peer, s, m);
            else if constexpr (std::is_same_v<M, wire::Call>)
                return onCall(peer, s, m);
            else if constexpr (std::is_same_v<M, wire::JoinTicket>)
                return onJoinTicket(peer, s, m);
            else if constexpr (std::is_same_v<M, wire::JoinNamed>)
                return onJoinNamed(peer, s, m);
            else
                return onStreamBatch(peer, s, m);
        },
        message);
}

// Returns false in every case, so that handlers can return its result directly. A second kick does
// nothing, which keeps the counters right and the first reason in force.
bool ServerCore::kick(PeerId peer, KickReason reason, const std::string& detail, DisconnectMode mode) {
    Session& s = session(peer);
    if (s.kicked) return false;
    s.kicked = true;
    ++counters_.kicks;
    ++counters_.kicksBy[static_cast<uint8_t>(reason)];
    engine::logInfo("peer {} disconnected: {}{}{}", peer, kickReasonText(reason), detail.empty() ? "" : ": ",
                    detail);
    // Done before Kicked is queued: the room learns of the departure at once and its seat is free
    // without waiting for the transport.
    leaveRoom(s);
    // In this mode the reason goes out behind the messages already queued; in the others the queue
    // is thrown away and the reason goes only to disconnect.
    if (mode == DisconnectMode::afterQueued) {
        sendTo(peer, wire::Kicked{reason, detail});
        outbox_.flushPeer(peer);
    } else {
        outbox_.discardPeer(peer);
    }
    transport_.disconnect(peer, reason, mode);
    // The session is ended here, without waiting for peerDisconnected.
    if (mode == DisconnectMode::now) forget(s);
    return false;
}

void ServerCore::sendTo(PeerId peer, const wire::ServerMessage& message) {
    ByteWriter out = outbox_.writerFor(peer);
    wire::encode(out, message);
    ++counters_.messagesOut;
}

void ServerCore::sendToOthers(const Room& room, PeerId except, const wire::ServerMessage& message) {
    for (const RoomMember& m : room.members)
        if (m.peer != except) sendTo(m.peer, message);
}

// The room starts without members, so the caller has to follow with join. Rooms live behind
// unique_ptr, which keeps Session::room valid while rooms_ grows.
Room& ServerCore::makeRoom(uint32_t id, std::string name, const Session& creator, const wire::CreateRoom& m) {
    engine::logInfo("room {} opened on worker {} for {} players", name, worker_, m.maxPlayers);
    ++counters_.roomsOpened;
    auto room = std::make_unique<Room>();
    room->id = id;
    room->name = std::move(name);
    room->appKey = creator.appKey;
    room->maxPlayers = m.maxPlayers;
    room->visible = m.visible;
    room->open = m.open;
    room->openedAt = now_;
    Room& made = *room;
    rooms_.emplace(id, std::move(room));
    return made;
}

// The newcomer gets Joined first, then the live views, so that it knows its room before the views
// arrive; the others hear of it last.
void ServerCore::join(PeerId peer, Session& s, Room& room) {
    s.room = &room;
    s.actor = room.nextActor++;
    // With actorsPerRoom 3, the third player takes number 3, nextActor becomes 4 and the room
    // closes to joins. Numbers are not handed out again when players leave.
    if (room.nextActor > config_.peerLimits.actorsPerRoom) room.open = false;  // as the directory does
    room.members.push_back({peer, s.actor});
    if (room.members.size() == 1) room.masterActor = s.actor;
    wire::Joined joined{room.id,   room.name,  s.actor, room.masterActor, room.maxPlayers, room.visible,
                        room.open, room.scene, {}};
    for (const RoomMember& m : room.members) joined.players.push_back({m.actor, sessions_[m.peer].nickname});
    sendTo(peer, joined);
    for (const auto& [id, view] : room.viewsInOrder())
        sendTo(peer,
               wire::Instantiated{view->owner, {id, view->templateName, view->position, view->rotation}});
    sendToOthers(room, peer, wire::PlayerEntered{{s.actor, s.nickname}});
}

// The leaver's views go first, so that the others see a consistent room when told it left.
void ServerCore::leaveRoom(Session& s) {
    if (!s.room) return;
    Room& room = *s.room;
    const int32_t actor = s.actor;
    // Taken out before anything is sent, so the broadcasts below pass the leaver by. The actor was
    // copied because the session is cleared next.
    std::erase_if(room.members, [&](const RoomMember& m) { return m.actor == actor; });
    s.room = nullptr;
    s.actor = 0;
    // The last player ends the room, and the return is needed because room refers to memory that
    // erase has just freed.
    if (room.members.empty()) {
        engine::logInfo("room {} ended after {:.0f} s; {} players came", room.name, now_ - room.openedAt,
                        room.nextActor - 1);
        ++counters_.roomsEnded;
        directory_.close(room.id);
        rooms_.erase(room.id);
        return;
    }
    directory_.playerLeft(room.id);
    for (const auto& [id, view] : room.viewsInOrder())
        if (view->owner == actor) sendToOthers(room, UINT32_MAX, wire::Removed{id});
    std::erase_if(room.views, [&](const auto& entry) { return entry.second.owner == actor; });
    sendToOthers(room, UINT32_MAX, wire::PlayerLeft{actor});
    if (room.masterActor == actor) {
        // Members are kept in joining order, so the one who has been here longest takes over; the
        // check above ensures there is one.
        room.masterActor = room.members.front().actor;
        sendToOthers(room, UINT32_MAX, wire::MasterChanged{room.masterActor});
    }
}
}  // namespace rooms
