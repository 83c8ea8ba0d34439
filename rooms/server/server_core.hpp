#pragma once
// The rules of the room service, apart from the network: sessions, matchmaking, rooms, views,
// relaying, and the checks on every message. A peer that breaks a rule is disconnected with a
// reason; its room and every other peer go on. One core serves the peers of one worker and holds
// that worker's rooms; matchmaking goes through the directory the workers share.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "rooms/codec/client_messages.hpp"
#include "rooms/codec/server_messages.hpp"
#include "rooms/server/outbox.hpp"
#include "rooms/server/server_config.hpp"
#include "rooms/server/server_shared.hpp"
#include "rooms/server/session.hpp"

namespace rooms {
struct ServerCounters {
    uint64_t packetsIn = 0, messagesIn = 0, bytesIn = 0;
    uint64_t messagesOut = 0;
    uint64_t kicks = 0;
    uint64_t dropped = 0;    // stale or racing messages dropped without blame
    uint64_t redirects = 0;  // players sent on to the worker that holds (or will hold) their room
    uint64_t bytesOut = 0;
    uint64_t roomsOpened = 0, roomsEnded = 0;
    uint64_t kicksBy[kKickReasonCount] = {};
};

class ServerCore {
  public:
    // A core with a matchmaking of its own: the whole server in one worker.
    ServerCore(const ServerConfig& config, Transport& transport);
    // Worker `worker` of a server whose workers share `shared`.
    ServerCore(const ServerConfig& config, Transport& transport, ServerShared& shared, int worker);

    // `now` in seconds on a steady clock, for the rate limits and deadlines.
    void peerConnected(PeerId peer, double now);
    void peerDisconnected(PeerId peer);
    void packetReceived(PeerId peer, uint8_t channel, Incoming packet, double now);
    void packetReceived(PeerId peer, uint8_t channel, std::span<uint8_t> packet, double now) {
        packetReceived(peer, channel, Incoming{packet}, now);
    }
    // Drops the peers that have not greeted in time and frees seats kept for players who did
    // not come.
    void checkDeadlines(double now);
    // The fleet's answer to a random join that found no room on this server.
    void fleetAnswered(const FleetAnswer& answer);
    // Refuses a peer for what the network layer saw (an oversized packet, a queue over its cap).
    void refuse(PeerId peer, KickReason reason, const std::string& detail, DisconnectMode mode);
    // Disconnects every peer with `reason` (the server is stopping).
    void kickAll(KickReason reason);

    // The counts so far; reliable bytes are counted as they leave the outbox.
    ServerCounters counters() const {
        ServerCounters c = counters_;
        c.bytesOut += outbox_.bytesSent();
        return c;
    }
    std::size_t peerCount() const { return peers_; }
    std::size_t roomCount() const { return rooms_.size(); }
    bool isConnected(PeerId peer) const { return peer < sessions_.size() && sessions_[peer].connected; }

  private:
    Session& session(PeerId peer);
    void handlePacket(PeerId peer, Session& s, uint8_t channel, Bytes packet, double now);
    // Each handler returns false when it has disconnected the sender.
    bool handle(PeerId peer, Session& s, const wire::ClientMessage& message);
    bool onHello(PeerId peer, Session& s, const wire::Hello& m);
    bool onJoinRandom(PeerId peer, Session& s);
    bool onCreateRoom(PeerId peer, Session& s, const wire::CreateRoom& m);
    bool onLeaveRoom(PeerId peer, Session& s);
    bool onSetNickname(PeerId peer, Session& s, const wire::SetNickname& m);
    bool onLoadScene(PeerId peer, Session& s, const wire::LoadScene& m);
    bool onInstantiate(PeerId peer, Session& s, const wire::Instantiate& m);
    bool onRemove(PeerId peer, Session& s, const wire::Remove& m);
    bool onCall(PeerId peer, Session& s, const wire::Call& m);
    bool onStreamBatch(PeerId peer, Session& s, const wire::StreamBatch& m);
    bool onJoinTicket(PeerId peer, Session& s, const wire::JoinTicket& m);
    bool onJoinNamed(PeerId peer, Session& s, const wire::JoinNamed& m);
    // Into the room of a kept seat: here, or on the worker that holds the room.
    void takeSeat(PeerId peer, Session& s, const Seat& seat, RoomRequest request);
    // Sends the peer on to `worker` with a ticket.
    void redirect(PeerId peer, Ticket ticket);
    void createHere(PeerId peer, Session& s, const wire::CreateRoom& m);
    void relayStream(PeerId peer, const Session& s, const wire::StreamBatch& m, std::size_t kept);

    Room& makeRoom(uint32_t id, std::string name, const Session& creator, const wire::CreateRoom& m);
    void join(PeerId peer, Session& s, Room& room);
    void leaveRoom(Session& s);
    bool kick(PeerId peer, KickReason reason, const std::string& detail,
              DisconnectMode mode = DisconnectMode::afterQueued);
    void forget(Session& s);
    bool isMaster(const Session& s) const { return s.room && s.room->masterActor == s.actor; }

    void sendTo(PeerId peer, const wire::ServerMessage& message);
    void sendToOthers(const Room& room, PeerId except, const wire::ServerMessage& message);

    ServerConfig config_;
    Transport& transport_;
    std::unique_ptr<ServerShared> ownShared_;
    ServerShared& shared_;
    RoomDirectory& directory_;
    int worker_ = 0;
    Incoming current_;  // the packet being handled
    double now_ = 0;
    Outbox outbox_;
    std::unordered_map<uint32_t, std::unique_ptr<Room>> rooms_;  // the rooms this worker holds
    std::vector<Session> sessions_;                              // by peer id
    std::size_t peers_ = 0;
    uint64_t nextSerial_ = 1;
    ServerCounters counters_;
    std::vector<uint8_t> streamOut_;
};
}  // namespace rooms
