#include "rooms/server/enet_server.hpp"

#include <enet/enet.h>
#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/log.hpp"

namespace rooms {
namespace {
constexpr std::size_t kSparePeerSlots = 16;  // so that peers over the limit hear why they are refused
constexpr int kSocketBufferBytes = 4 * 1024 * 1024;

void initialiseEnet() {
    static const bool ok = enet_initialize() == 0;
    if (!ok) throw std::runtime_error("ENet could not be initialised");
}
}  // namespace

class EnetTransport : public Transport {
  public:
    explicit EnetTransport(ENetHost* host) : host_(host) {}

    // Streams stay unreliable when ENet splits them; without the fragment flag it would send
    // the pieces of a large batch reliably.
    void send(PeerId peer, uint8_t channel, Bytes packet) override {
        const uint32_t flags =
            channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
        ENetPacket* p = enet_packet_create(packet.data(), packet.size(), flags);
        if (p && enet_peer_send(&host_->peers[peer], channel, p) != 0) enet_packet_destroy(p);
    }
    void disconnect(PeerId peer, KickReason reason) override {
        enet_peer_disconnect_later(&host_->peers[peer], static_cast<uint32_t>(reason));
    }

  private:
    ENetHost* host_;
};

RoomServer::RoomServer(const ServerConfig& config)
    : config_(config), start_(std::chrono::steady_clock::now()) {
    initialiseEnet();
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, config.bindAddress.c_str()) != 0)
        throw std::runtime_error(fmt::format("bad bind address {}", config.bindAddress));
    address.port = config.port;
    host_ = enet_host_create(&address, config.maxPeers + kSparePeerSlots, kChannelCount, 0, 0);
    if (!host_)
        throw std::runtime_error(fmt::format("cannot listen on {}:{}", config.bindAddress, config.port));
    // ENet refuses packets over twice our own limit before buffering them; between the two,
    // the rules refuse them with a reason.
    host_->maximumPacketSize = 2 * kMaxClientPacketBytes;
    host_->maximumWaitingData = 1024 * 1024;
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    transport_ = std::make_unique<EnetTransport>(host_);
    core_ = std::make_unique<ServerCore>(config, *transport_);
}

RoomServer::~RoomServer() {
    if (host_) enet_host_destroy(host_);
}

double RoomServer::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void RoomServer::run(const std::atomic<bool>& stop) {
    while (!stop.load(std::memory_order_relaxed)) serviceOnce(5);
    shutdown();
}

void RoomServer::serviceOnce(int timeoutMs) {
    handleEvents(timeoutMs);
    enet_host_flush(host_);
    maybeLogCounts();
}

void RoomServer::handleEvents(int timeoutMs) {
    ENetEvent event;
    int result = enet_host_service(host_, &event, static_cast<uint32_t>(timeoutMs));
    while (result > 0) {
        const PeerId peer = event.peer->incomingPeerID;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                core_->peerConnected(peer);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                core_->peerDisconnected(peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                core_->packetReceived(peer, event.channelID,
                                      Bytes(event.packet->data, event.packet->dataLength), now());
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        result = enet_host_check_events(host_, &event);
    }
}

void RoomServer::maybeLogCounts() {
    if (config_.statsIntervalSeconds <= 0) return;
    const double t = now();
    const double elapsed = t - lastCountsAt_;
    if (elapsed < config_.statsIntervalSeconds) return;
    const ServerCounters& c = core_->counters();
    engine::logInfo("peers={} rooms={} in={:.0f}/s out={:.0f}/s kicked={} dropped={}", core_->peerCount(),
                    core_->roomCount(), double(c.messagesIn - lastCounts_.messagesIn) / elapsed,
                    double(c.messagesOut - lastCounts_.messagesOut) / elapsed, c.kicks, c.dropped);
    lastCounts_ = c;
    lastCountsAt_ = t;
}

void RoomServer::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    core_->kickAll(KickReason::shuttingDown);
    enet_host_flush(host_);
    // Let the goodbyes leave and be acknowledged; peers that do not answer are dropped.
    const double until = now() + 0.3;
    while (now() < until && core_->peerCount() > 0) handleEvents(10);
}
}  // namespace rooms
