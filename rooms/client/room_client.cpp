// Connection, polling and batched sending.
#include "rooms/client/room_client.hpp"

#include <enet/enet.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "rooms/codec/client_messages.hpp"
#include "rooms/codec/text_rules.hpp"
#include "rooms/server/embedded_server.hpp"

namespace rooms {
namespace {
// How long poll() waits for the server to confirm a disconnect before it closes the link on its
// own.
constexpr auto kDisconnectGrace = std::chrono::seconds(1);

// Turns a rate into the time between two sends: 10 per second gives 100 ms. The rate must not be
// 0, which the setters ensure by clamping to 1 to 100, that is 1 s down to 10 ms.
std::chrono::steady_clock::duration perSecond(int n) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / n));
}
}  // namespace

RoomClient::RoomClient() : sendInterval_(perSecond(30)), streamInterval_(perSecond(10)) {
    // Being static, this runs once for all clients in the process. A failure is remembered too, so
    // later constructions throw without trying again.
    static const bool ok = enet_initialize() == 0;
    if (!ok) throw std::runtime_error("ENet could not be initialised");
}

RoomClient::~RoomClient() {
    if (peer_) enet_peer_disconnect_now(peer_, 0);
    if (enet_) enet_host_destroy(enet_);
}

void RoomClient::setSendRate(int n) {
    sendInterval_ = perSecond(std::clamp(n, 1, 100));
}
void RoomClient::setStreamRate(int n) {
    streamInterval_ = perSecond(std::clamp(n, 1, 100));
}

// Only starts the attempt; true does not mean connected. The outcome arrives through poll(), as
// onConnected() after the server's welcome or as onDisconnected().
bool RoomClient::connect(const AppSettings& settings, std::string_view gameVersion) {
    if (link_ != Link::idle) {
        engine::logWarn("room service: connect while already connected or connecting");
        return false;
    }
    if (!isValidName(settings.appId) || !isValidName(gameVersion)) {
        engine::logWarn("room service: application id and version must be 1 to {} printable bytes",
                        kMaxNameBytes);
        return false;
    }
    std::string address = settings.serverAddress;
    if (address.empty()) {
        // Started at most once per client if it succeeds, and kept for later connects. The
        // loopback address is used either way, so a server already running on that port can answer
        // instead.
        if (!embedded_) embedded_ = EmbeddedServer::tryStart(settings.port);
        address = "127.0.0.1";
    }
    // A client-only host: no listening address, one peer and no bandwidth limits. It outlives a
    // connection and is reused by the next connect().
    if (!enet_) enet_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    ENetAddress target{};
    if (!enet_ || enet_address_set_host(&target, address.c_str()) != 0) {
        engine::logWarn("room service: cannot resolve {}", address);
        return false;
    }
    target.port = settings.port;
    peer_ = enet_host_connect(enet_, &target, kChannelCount, 0);
    if (!peer_) return false;
    serverHost_ = target.host;
    moving_ = false;
    appId_ = settings.appId;
    gameVersion_ = gameVersion;
    // Without this, the refusal of an earlier connection would be reported as the reason when the
    // new one ends.
    kickedFor_.reset();
    link_ = Link::connecting;
    engine::logInfo("room service: connecting to {}:{}", address, settings.port);
    return true;
}

void RoomClient::disconnect() {
    if (!peer_ || link_ == Link::disconnecting || link_ == Link::idle) return;
    // Queued messages are handed to ENet first, because enet_peer_disconnect_later() lets packets
    // already queued there go out before it closes. The rest happens in poll(), which must still
    // be called.
    sendReliableNow();
    enet_peer_disconnect_later(peer_, 0);
    link_ = Link::disconnecting;
    disconnectDeadline_ = Clock::now() + kDisconnectGrace;
}

void RoomClient::poll() {
    if (!enet_) return;
    ENetEvent event;
    while (enet_ && enet_host_service(enet_, &event, 0) > 0) handleEvent(event);
    const auto now = Clock::now();
    if (link_ == Link::disconnecting && now >= disconnectDeadline_) {
        // enet_peer_reset() drops the peer without raising an event, so onLinkClosed() has to be
        // called by hand.
        enet_peer_reset(peer_);
        onLinkClosed({DisconnectCause::clientRequest, KickReason::none, "disconnected"});
        return;
    }
    if (link_ == Link::connected) sendDue(now);
}

void RoomClient::handleEvent(const ENetEvent& event) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            link_ = Link::greeting;
            queueReliable([&](ByteWriter& out) {
                wire::encode(
                    out, wire::ClientMessage{wire::Hello{kProtocolVersion, appId_, gameVersion_, nickname_}});
                if (moving_) encodeMovedRequest(out);
            });
            // Sent directly, since poll() calls sendDue() only once the link is connected, and
            // that takes the server's answer to this greeting.
            sendReliableNow();
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE:
            handlePacket(event.channelID, Bytes(event.packet->data, event.packet->dataLength));
            // Destroyed only after handlePacket() returns, because the messages it decodes are
            // read from the packet's own bytes.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT: {
            DisconnectReason reason;
            // A server may refuse a peer before the greeting (too many from its address, no
            // greeting in time): the disconnect's data says why.
            if (kickedFor_)
                reason = *kickedFor_;
            else if (event.data != 0 && link_ != Link::disconnecting) {
                const auto kick = static_cast<KickReason>(event.data);
                reason = {DisconnectCause::kicked, kick, kickReasonText(kick)};
            } else if (link_ == Link::disconnecting)
                reason = {DisconnectCause::clientRequest, KickReason::none, "disconnected"};
            else if (link_ == Link::connecting || link_ == Link::greeting)
                reason = {DisconnectCause::cannotConnect, KickReason::none, "the room server did not answer"};
            else
                reason = {DisconnectCause::connectionLost, KickReason::none,
                          "connection to the room server lost"};
            onLinkClosed(std::move(reason));
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

// The link is idle before the listener is told, so connect() is accepted again from within
// onDisconnected(). A peer that was in a room hears onRoomLeft() first.
void RoomClient::onLinkClosed(DisconnectReason reason) {
    peer_ = nullptr;
    link_ = Link::idle;
    moving_ = false;
    reliableOut_.clear();
    streamOut_.clear();
    if (inRoom_) {
        dropRoom();
        if (listener_) listener_->onRoomLeft();
    }
    engine::logInfo("room service: disconnected: {}", reason.text);
    if (listener_) listener_->onDisconnected(reason);
}

std::string RoomClient::hostAddress() const {
    if (!isConnected() || !peer_) return {};
    char ip[64] = {};
    if (enet_address_get_host_ip(&peer_->address, ip, sizeof ip) != 0) return {};
    return std::string(ip) + ":" + std::to_string(peer_->address.port);
}

// Another worker of the same server keeps a seat for a ticket; another server of the fleet is
// asked again, behind its hop ticket.
void RoomClient::encodeMovedRequest(ByteWriter& out) const {
    if (ticket_ != 0) wire::encode(out, wire::ClientMessage{wire::JoinTicket{ticket_}});
    // Three cases: a ticket without the fleet bit goes alone; a ticket with it is followed by the
    // original request; without a ticket only the request is sent. A create request whose options
    // are gone becomes a random join.
    if (ticket_ != 0 && !(ticket_ & wire::kFleetHop)) {
        return;  // the seat is kept
    } else if (moveRequest_ == RoomRequest::create && lastCreate_) {
        const RoomOptions& o = *lastCreate_;
        wire::encode(out, wire::ClientMessage{
                              wire::CreateRoom{o.name, static_cast<uint8_t>(o.maxPlayers), o.visible, o.open}});
    } else {
        wire::encode(out, wire::ClientMessage{wire::JoinRandom{}});
    }
}

// `before` is the size of the buffer ahead of the newest message. With a limit of 1000 bytes, 200
// bytes added to 900 make 1100: the 900 are sent and the 200 stay queued. A message of 1200 bytes
// could never fit, so it is cut off again and the earlier ones remain.
bool RoomClient::settleReliable(std::size_t before) {
    const std::size_t size = reliableOut_.size() - before;
    if (size > kMaxClientPacketBytes) {
        reliableOut_.resize(before);
        engine::logWarn("room service: message of {} bytes not sent, {} at most", size,
                        kMaxClientPacketBytes);
        return false;
    }
    if (reliableOut_.size() > kMaxClientPacketBytes) {
        // Send what came before as its own packet; this message starts the next one.
        std::vector<uint8_t> last(reliableOut_.begin() + static_cast<std::ptrdiff_t>(before),
                                  reliableOut_.end());
        reliableOut_.resize(before);
        sendReliableNow();
        reliableOut_ = std::move(last);
    }
    return true;
}

void RoomClient::sendReliableNow() {
    if (reliableOut_.empty() || !peer_) return;
    ENetPacket* p = enet_packet_create(reliableOut_.data(), reliableOut_.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet takes over the packet only when the send succeeds; after a failure it still belongs to
    // this code and must be destroyed here.
    if (p && enet_peer_send(peer_, kReliableChannel, p) != 0) enet_packet_destroy(p);
    reliableOut_.clear();
    enet_host_flush(enet_);
}

void RoomClient::sendDue(Clock::time_point now) {
    if (inRoom() && now >= nextStreamAt_) {
        writeStreams();
        // Keeps a steady beat without catching up. With a 100 ms interval and a batch due at 1000,
        // a poll at 1010 sets the next to 1100, but a poll at 1300 sets it to 1300 instead of
        // sending the missed ones in a burst.
        nextStreamAt_ = std::max(nextStreamAt_ + streamInterval_, now);
    }
    if (now < nextSendAt_) return;
    nextSendAt_ = std::max(nextSendAt_ + sendInterval_, now);
    sendReliableNow();
    if (!streamOut_.empty()) {
        // The flag keeps a batch larger than one datagram unreliable; without it ENet would send
        // the fragments reliably and old state could hold up newer state.
        ENetPacket* p =
            enet_packet_create(streamOut_.data(), streamOut_.size(), ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
        if (p && enet_peer_send(peer_, kStreamChannel, p) != 0)
            enet_packet_destroy(p);
        else
            traffic_.entriesSent += streamOutEntries_;
        streamOut_.clear();
        enet_host_flush(enet_);
    }
}

// A batch not yet sent is replaced: the newer state supersedes it.
void RoomClient::writeStreams() {
    if (!host_) return;
    streamOut_.clear();
    ByteWriter out(streamOut_);
    // The number of entries is known only after the views have written theirs, so its position is
    // kept and the value is filled in at the end.
    const std::size_t countAt = wire::beginStreamBatch(out, roomId_, ++streamSequence_);
    StreamEntryWriter entries(streamOut_);
    bool full = false;
    auto writeView = [&](int32_t viewId) {
        if (full) return;
        entries.beginEntry(viewId);
        StreamWriter writer(streamOut_, entries);
        try {
            host_->writeStream(viewId, writer);
        } catch (const ValueError& e) {
            engine::logWarn("room service: stream of view {} not sent: {}", viewId, e.what());
            entries.cancelEntry();
            return;
        }
        // Checked after writing, because a view's size is not known beforehand. The entry that
        // went over the limit is taken back and `full` skips the views after it, while those
        // already written are still sent.
        if (streamOut_.size() > kMaxClientPacketBytes) {
            engine::logWarn("room service: stream batch full: views from {} on skip this update", viewId);
            entries.cancelEntry();
            full = true;
            return;
        }
        entries.endEntry();
        full = entries.entries() >= kMaxStreamEntries;
    };
    // This peer's own views come first, in order of creation, and scene views follow if it is the
    // master. When the batch fills up, scene views are therefore the first to miss an update.
    for (int32_t id : viewOrder_)
        if (views_[id].owner == localActor_) writeView(id);
    if (isMasterClient())
        for (int32_t id : sceneViews_) writeView(id);
    if (entries.entries() == 0) {
        // An empty buffer is how sendDue() knows there is nothing to send, so a batch with a
        // header but no entries must not stay.
        streamOut_.clear();
        return;
    }
    wire::setEntryCount(streamOut_, countAt, entries.entries());
    streamOutEntries_ = entries.entries();
}
}  // namespace rooms
