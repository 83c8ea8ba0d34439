#include "rooms/server/enet_worker.hpp"

#include <enet/enet.h>
#include <fmt/format.h>
#include <sys/socket.h>

#include <stdexcept>

namespace rooms {
namespace {
// A worker's socket holds what arrives while the system gives its thread no core: at a few
// thousand datagrams a second per hundred players, 4 MiB (the usual system cap) lasts well under
// a second with a thousand players. Past the cap where the process may (as root or with
// CAP_NET_ADMIN), else as large as the cap allows.
constexpr int kSocketBufferBytes = 4 * 1024 * 1024, kForcedBufferBytes = 16 * 1024 * 1024;
constexpr double kCheckIntervalSeconds = 0.1;  // greeting deadlines and queue caps

void initialiseEnet() {
    static const bool ok = enet_initialize() == 0;
    if (!ok) throw std::runtime_error("ENet could not be initialised");
}
}  // namespace

EnetWorker::EnetWorker(const ServerConfig& config, uint16_t port, std::size_t slots, ServerShared& shared,
                       int index, Clock::time_point start)
    : shared_(shared), index_(index), queues_(config.peerLimits), start_(start) {
    initialiseEnet();
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, config.bindAddress.c_str()) != 0)
        throw std::runtime_error(fmt::format("bad bind address {}", config.bindAddress));
    address.port = port;
    host_ = enet_host_create(&address, slots, kChannelCount, 0, 0);
    if (!host_) throw std::runtime_error(fmt::format("cannot listen on {}:{}", config.bindAddress, port));
    // ENet refuses packets over twice our own limit before buffering them (the oversize watch
    // tells the sender why); between the two, the rules refuse them with a reason.
    host_->maximumPacketSize = 2 * kMaxClientPacketBytes;
    host_->maximumWaitingData = 1024 * 1024;
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
    setsockopt(host_->socket, SOL_SOCKET, SO_RCVBUFFORCE, &kForcedBufferBytes, sizeof kForcedBufferBytes);
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    slots_.install(host_);
    oversized_.install(host_);
    transport_ = std::make_unique<EnetTransport>(host_, shared.addresses);
    core_ = std::make_unique<ServerCore>(config, *transport_, shared, index);
}

EnetWorker::~EnetWorker() {
    if (!host_) return;
    slots_.restore(host_);
    enet_host_destroy(host_);
}

double EnetWorker::now() const {
    return std::chrono::duration<double>(Clock::now() - start_).count();
}

void EnetWorker::serviceOnce(int timeoutMs) {
    handleEvents(timeoutMs);
    const double t = now();
    slots_.update(host_, t);
    for (const FleetAnswer& answer : shared_.mail.take(index_)) core_->fleetAnswered(answer);
    for (const OversizedPacket& o : oversized_.take())
        core_->refuse(o.peer, KickReason::oversized,
                      fmt::format("packet of {} bytes, {} at most", o.bytes, kMaxClientPacketBytes),
                      DisconnectMode::afterQueued);
    if (t >= nextCheckAt_) {
        checkPeers(t);
        nextCheckAt_ = t + kCheckIntervalSeconds;
    }
    enet_host_flush(host_);
}

void EnetWorker::run(const std::atomic<bool>& stop) {
    while (!stop.load(std::memory_order_relaxed)) serviceOnce(5);
    shutdown();
}

void EnetWorker::checkPeers(double now) {
    core_->checkDeadlines(now);
    queues_.check(host_, *core_, now);
    publishCounts();
}

void EnetWorker::publishCounts() {
    counts_.publish({core_->counters(), core_->peerCount(), core_->roomCount(), queues_.largestQueue()});
}

void EnetWorker::handleEvents(int timeoutMs) {
    ENetEvent event;
    int result = enet_host_service(host_, &event, static_cast<uint32_t>(timeoutMs));
    while (result > 0) {
        const PeerId peer = event.peer->incomingPeerID;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                if (transport_->admit(event.peer)) core_->peerConnected(peer, now());
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                transport_->gone(peer);
                core_->peerDisconnected(peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                ENetPacket* packet = event.packet;
                core_->packetReceived(peer, event.channelID,
                                      Incoming{{packet->data, packet->dataLength}, packet}, now());
                // Unless the rules sent it on, in which case ENet frees it once it is out.
                if (packet->referenceCount == 0) enet_packet_destroy(packet);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        result = enet_host_check_events(host_, &event);
    }
}

void EnetWorker::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    core_->kickAll(KickReason::shuttingDown);
    enet_host_flush(host_);
    // Let the goodbyes leave and be acknowledged; peers that do not answer are dropped.
    const double until = now() + 0.3;
    while (now() < until && core_->peerCount() > 0) handleEvents(10);
    publishCounts();
}
}  // namespace rooms
