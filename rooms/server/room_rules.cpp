// Greeting, matchmaking, nicknames and scenes.
#include <fmt/format.h>

#include "rooms/codec/text_rules.hpp"
#include "rooms/codec/view_ids.hpp"
#include "rooms/server/server_core.hpp"

namespace rooms {
// The checks run before any field of the greeting is stored, so a refused peer is left without an
// appKey or nickname. kick returns false, which makes handlePacket drop the rest of the packet.
bool ServerCore::onHello(PeerId peer, Session& s, const wire::Hello& m) {
    if (s.welcomed) return kick(peer, KickReason::notWelcomed, "a second greeting");
    if (m.protocol != kProtocolVersion)
        return kick(peer, KickReason::protocolMismatch,
                    fmt::format("peer speaks {}, server {}", m.protocol, kProtocolVersion));
    if (!isValidName(m.appId) || !isValidName(m.gameVersion))
        return kick(peer, KickReason::badName, "application id or version");
    if (!isValidNickname(m.nickname)) return kick(peer, KickReason::badNickname, "");
    s.welcomed = true;
    // The line break keeps the two parts apart: "sandkeep" and "1" share no key with "sandkeep1"
    // and another version. isValidName refuses a name with a line break, so two different pairs
    // cannot give the same key.
    s.appKey = fmt::format("{}\n{}", m.appId, m.gameVersion);
    s.nickname = m.nickname;
    sendTo(peer, wire::Welcome{kProtocolVersion});
    return true;
}

// A reserved seat has to end in seatTaken or in a ticket, so it goes straight to takeSeat. When
// the fleet is asked, the handler returns before the answer is known, and fleetAnswered finishes
// the join.
bool ServerCore::onJoinRandom(PeerId peer, Session& s) {
    if (s.room) return kick(peer, KickReason::alreadyInRoom, s.room->name);
    if (s.finding) return kick(peer, KickReason::alreadyInRoom, "a random join is on its way");
    const std::optional<Seat> seat = directory_.reserveSeat(s.appKey);
    // A peer that another server sent here is not sent on again, so it cannot circle between
    // servers; it gets a plain failure.
    if (!seat && shared_.fleet && !s.fromFleet) {
        // No room here: the other servers of the fleet may have one. Their answer comes later.
        if (!shared_.fleet->available()) {
            sendTo(peer, wire::JoinFailed{RoomRequest::joinRandom, JoinFailure::serviceBusy});
            return true;
        }
        // fleetAnswered accepts an answer only while this is set, and until then it blocks another
        // join or a create. The serial sent along tells this session from a later one on the same
        // peer id.
        s.finding = true;
        shared_.fleet->findRoom(s.appKey, {worker_, peer, s.serial, FleetAnswer::Result::none, {}});
        return true;
    }
    if (!seat) {
        sendTo(peer, wire::JoinFailed{RoomRequest::joinRandom, JoinFailure::noOpenRoom});
        return true;
    }
    takeSeat(peer, s, *seat, RoomRequest::joinRandom);
    return true;
}

// Only this server's rooms are searched: a peer that names a room is sent to the host that holds it.
bool ServerCore::onJoinNamed(PeerId peer, Session& s, const wire::JoinNamed& m) {
    if (s.room) return kick(peer, KickReason::alreadyInRoom, s.room->name);
    if (s.finding) return kick(peer, KickReason::alreadyInRoom, "a random join is on its way");
    if (!isValidName(m.name)) return kick(peer, KickReason::badName, "room name");
    // The search is bound to the appKey, so a room of another application or version fails in the
    // same way as a missing or full one.
    const std::optional<Seat> seat = directory_.reserveSeatIn(s.appKey, m.name);
    if (!seat) {
        sendTo(peer, wire::JoinFailed{RoomRequest::joinNamed, JoinFailure::noOpenRoom});
        return true;
    }
    takeSeat(peer, s, *seat, RoomRequest::joinNamed);
    return true;
}

// Uses up a seat the directory has already kept. For a room on another worker the seat stays kept
// under the ticket, until it is claimed there or expires in checkDeadlines.
void ServerCore::takeSeat(PeerId peer, Session& s, const Seat& seat, RoomRequest request) {
    if (seat.worker != worker_) {
        Ticket ticket;
        ticket.request = request;
        ticket.worker = seat.worker;
        ticket.appKey = s.appKey;
        ticket.roomId = seat.roomId;
        redirect(peer, std::move(ticket));
        return;
    }
    directory_.seatTaken(seat.roomId);
    // at() relies on the directory and rooms_ agreeing, which holds because leaveRoom closes the
    // entry and erases the room together.
    join(peer, s, *rooms_.at(seat.roomId));
}

bool ServerCore::onCreateRoom(PeerId peer, Session& s, const wire::CreateRoom& m) {
    if (s.room) return kick(peer, KickReason::alreadyInRoom, s.room->name);
    if (m.maxPlayers < 1 || m.maxPlayers > kMaxPlayersPerRoom)
        return kick(peer, KickReason::badRoomOptions, fmt::format("{} players", m.maxPlayers));
    // An empty name is allowed here: the directory then picks one, such as "room-1".
    if (!m.name.empty() && !isValidName(m.name)) return kick(peer, KickReason::badName, "room name");
    if (s.finding) return kick(peer, KickReason::alreadyInRoom, "a random join is on its way");
    // Placement has two stages, first among the servers of the fleet, then among this server's
    // workers. A peer that came by a fleet hop skips the first stage.
    if (shared_.fleet && !s.fromFleet) {
        if (!shared_.fleet->available()) {
            sendTo(peer, wire::JoinFailed{RoomRequest::create, JoinFailure::serviceBusy});
            return true;
        }
        // The peer asks the lighter server itself, with the same options.
        if (const auto lighter = shared_.fleet->lighterServer(shared_.workers.totalPeers())) {
            sendTo(peer, wire::Redirect{RoomRequest::create, lighter->address, lighter->port, wire::kFleetHop});
            ++counters_.redirects;
            return true;
        }
    }
    const int worker = shared_.workers.placeRoom(worker_);
    if (worker == worker_) {
        createHere(peer, s, m);
        return true;
    }
    // No room is opened yet. The options travel in the ticket and the target worker opens the room
    // when the peer presents it, so a name clash shows up only there.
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

// Serves a direct create and a claimed create ticket alike. The directory settles the id and the
// final name first, or gives the reason it cannot, and join then adds the creator as first member.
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
    // Copied now because issue takes the ticket by move below.
    const RoomRequest request = ticket.request;
    const uint16_t port = shared_.workers.port(ticket.worker);
    // Counts the peer at its target before it arrives, so that placeRoom already sees it. Each
    // expect is paired with one arrivedOrLost, on a claim in onJoinTicket or on expiry in
    // checkDeadlines.
    shared_.workers.expect(ticket.worker);
    const uint64_t id = shared_.tickets.issue(std::move(ticket), now_);
    sendTo(peer, wire::Redirect{request, "", port, id});
    ++counters_.redirects;
}

void ServerCore::fleetAnswered(const FleetAnswer& answer) {
    if (!isConnected(answer.peer)) return;
    Session& s = sessions_[answer.peer];
    // Peer ids are reused, so a connected peer may be a newcomer on the id of the one that asked;
    // the serial tells them apart.
    if (s.serial != answer.session || !s.finding || s.kicked) return;  // the peer is gone
    s.finding = false;
    // A room of this server may have opened while the fleet was searched (the search passes over
    // this server's own listings, taking them for full ones): it is taken before anyone is told
    // there is none, or both would open a room and each wait alone.
    if (answer.result != FleetAnswer::Result::found)
        if (const std::optional<Seat> seat = directory_.reserveSeat(s.appKey)) {
            takeSeat(answer.peer, s, *seat, RoomRequest::joinRandom);
            outbox_.flush();
            return;
        }
    switch (answer.result) {
        case FleetAnswer::Result::found:
            sendTo(answer.peer,
                   wire::Redirect{RoomRequest::joinRandom, answer.place.address, answer.place.port, wire::kFleetHop});
            ++counters_.redirects;
            break;
        case FleetAnswer::Result::none:
            sendTo(answer.peer, wire::JoinFailed{RoomRequest::joinRandom, JoinFailure::noOpenRoom});
            break;
        case FleetAnswer::Result::busy:
            sendTo(answer.peer, wire::JoinFailed{RoomRequest::joinRandom, JoinFailure::serviceBusy});
            break;
    }
    outbox_.flush();
}

bool ServerCore::onJoinTicket(PeerId peer, Session& s, const wire::JoinTicket& m) {
    if (s.room) return kick(peer, KickReason::alreadyInRoom, s.room->name);
    // The flag marks a hop between servers and is no ticket id, so it is tested before claim. The
    // session only remembers the hop; nothing is sent back.
    if (m.ticket & wire::kFleetHop) {  // the peer's request follows
        s.fromFleet = true;
        return true;
    }
    // The request behind a refused ticket is unknown here, so the failure is reported as a random
    // join.
    const std::optional<Ticket> ticket = shared_.tickets.claim(m.ticket, worker_, s.appKey, now_);
    if (!ticket) {
        sendTo(peer, wire::JoinFailed{RoomRequest::joinRandom, JoinFailure::noOpenRoom});
        return true;
    }
    // Comes before the outcomes below, as the peer has arrived even if its room cannot be opened
    // or is gone.
    shared_.workers.arrivedOrLost(worker_);
    if (ticket->request == RoomRequest::create) {
        createHere(peer, s, {ticket->name, ticket->maxPlayers, ticket->visible, ticket->open});
        return true;
    }
    const auto room = rooms_.find(ticket->roomId);
    if (room == rooms_.end()) {  // the room ended while the player was on its way
        // There is no seat to give back, since leaveRoom closed the directory entry together with
        // the room.
        sendTo(peer, wire::JoinFailed{ticket->request, JoinFailure::noOpenRoom});
        return true;
    }
    directory_.seatTaken(ticket->roomId);
    join(peer, s, *room->second);
    return true;
}

bool ServerCore::onLeaveRoom(PeerId peer, Session& s) {
    if (!s.room) return kick(peer, KickReason::notInRoom, "leave");
    // Leaving first takes the peer out of the members, so it hears Left but not the removals and
    // PlayerLeft that the others get.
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
    // The room check has to come first: isMaster is also false outside a room and would give the
    // wrong reason.
    if (!isMaster(s)) return kick(peer, KickReason::notMaster, fmt::format("load scene {}", m.scene));
    if (!isValidName(m.scene)) return kick(peer, KickReason::badName, "scene name");
    // Kept in the room because join puts it into Joined for players who come later.
    s.room->scene = m.scene;
    sendToOthers(*s.room, peer, wire::SceneLoaded{m.scene});
    return true;
}
}  // namespace rooms
