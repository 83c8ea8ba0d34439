// Greeting, matchmaking, nicknames and scenes.
#include <fmt/format.h>

#include "rooms/codec/text_rules.hpp"
#include "rooms/codec/view_ids.hpp"
#include "rooms/server/server_core.hpp"

namespace rooms {
bool ServerCore::onHello(PeerId peer, Session& s, const wire::Hello& m) {
    if (s.welcomed) return kick(peer, KickReason::notWelcomed, "a second greeting");
    if (m.protocol != kProtocolVersion)
        return kick(peer, KickReason::protocolMismatch,
                    fmt::format("peer speaks {}, server {}", m.protocol, kProtocolVersion));
    if (!isValidName(m.appId) || !isValidName(m.gameVersion))
        return kick(peer, KickReason::badName, "application id or version");
    if (!isValidNickname(m.nickname)) return kick(peer, KickReason::badNickname, "");
    s.welcomed = true;
    s.appKey = fmt::format("{}\n{}", m.appId, m.gameVersion);
    s.nickname = m.nickname;
    sendTo(peer, wire::Welcome{kProtocolVersion});
    return true;
}

bool ServerCore::onJoinRandom(PeerId peer, Session& s) {
    if (s.room) return kick(peer, KickReason::alreadyInRoom, s.room->name);
    const std::optional<Seat> seat = directory_.reserveSeat(s.appKey);
    if (!seat) {
        sendTo(peer, wire::JoinFailed{RoomRequest::joinRandom, JoinFailure::noOpenRoom});
        return true;
    }
    if (seat->worker != worker_) {
        Ticket ticket;
        ticket.worker = seat->worker;
        ticket.appKey = s.appKey;
        ticket.roomId = seat->roomId;
        redirect(peer, std::move(ticket));
        return true;
    }
    directory_.seatTaken(seat->roomId);
    join(peer, s, *rooms_.at(seat->roomId));
    return true;
}

bool ServerCore::onCreateRoom(PeerId peer, Session& s, const wire::CreateRoom& m) {
    if (s.room) return kick(peer, KickReason::alreadyInRoom, s.room->name);
    if (m.maxPlayers < 1 || m.maxPlayers > kMaxPlayersPerRoom)
        return kick(peer, KickReason::badRoomOptions, fmt::format("{} players", m.maxPlayers));
    if (!m.name.empty() && !isValidName(m.name)) return kick(peer, KickReason::badName, "room name");
    const int worker = shared_.workers.placeRoom(worker_);
    if (worker == worker_) {
        createHere(peer, s, m);
        return true;
    }
    Ticket ticket;
    ticket.request = RoomRequest::create;
    ticket.worker = worker;
    ticket.appKey = s.appKey;
    ticket.name = m.name;
    ticket.maxPlayers = m.maxPlayers;
    ticket.visible = m.visible;
    ticket.open = m.open;
    redirect(peer, std::move(ticket));
    return true;
}

void ServerCore::createHere(PeerId peer, Session& s, const wire::CreateRoom& m) {
    JoinFailure failure = JoinFailure::noOpenRoom;
    auto opened = directory_.open(s.appKey, {m.name, m.maxPlayers, m.visible, m.open}, worker_, failure);
    if (!opened) {
        sendTo(peer, wire::JoinFailed{RoomRequest::create, failure});
        return;
    }
    join(peer, s, makeRoom(opened->id, std::move(opened->name), s, m));
}

// The peer is told where its room is (or will be); it leaves this worker by itself.
void ServerCore::redirect(PeerId peer, Ticket ticket) {
    const RoomRequest request = ticket.request;
    const uint16_t port = shared_.workers.port(ticket.worker);
    shared_.workers.expect(ticket.worker);
    const uint64_t id = shared_.tickets.issue(std::move(ticket), now_);
    sendTo(peer, wire::Redirect{request, "", port, id});
    ++counters_.redirects;
}

bool ServerCore::onJoinTicket(PeerId peer, Session& s, const wire::JoinTicket& m) {
    if (s.room) return kick(peer, KickReason::alreadyInRoom, s.room->name);
    const std::optional<Ticket> ticket = shared_.tickets.claim(m.ticket, worker_, s.appKey, now_);
    if (!ticket) {
        sendTo(peer, wire::JoinFailed{RoomRequest::joinRandom, JoinFailure::noOpenRoom});
        return true;
    }
    shared_.workers.arrivedOrLost(worker_);
    if (ticket->request == RoomRequest::create) {
        createHere(peer, s, {ticket->name, ticket->maxPlayers, ticket->visible, ticket->open});
        return true;
    }
    const auto room = rooms_.find(ticket->roomId);
    if (room == rooms_.end()) {  // the room ended while the player was on its way
        sendTo(peer, wire::JoinFailed{RoomRequest::joinRandom, JoinFailure::noOpenRoom});
        return true;
    }
    directory_.seatTaken(ticket->roomId);
    join(peer, s, *room->second);
    return true;
}

bool ServerCore::onLeaveRoom(PeerId peer, Session& s) {
    if (!s.room) return kick(peer, KickReason::notInRoom, "leave");
    leaveRoom(s);
    sendTo(peer, wire::Left{});
    return true;
}

bool ServerCore::onSetNickname(PeerId peer, Session& s, const wire::SetNickname& m) {
    if (!isValidNickname(m.nickname)) return kick(peer, KickReason::badNickname, "");
    s.nickname = m.nickname;
    if (s.room) sendToOthers(*s.room, peer, wire::NicknameChanged{{s.actor, s.nickname}});
    return true;
}

bool ServerCore::onLoadScene(PeerId peer, Session& s, const wire::LoadScene& m) {
    if (!s.room) return kick(peer, KickReason::notInRoom, "load scene");
    if (!isMaster(s)) return kick(peer, KickReason::notMaster, fmt::format("load scene {}", m.scene));
    if (!isValidName(m.scene)) return kick(peer, KickReason::badName, "scene name");
    s.room->scene = m.scene;
    sendToOthers(*s.room, peer, wire::SceneLoaded{m.scene});
    return true;
}
}  // namespace rooms
