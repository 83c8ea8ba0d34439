/*
 * Measures how a server copes when one peer sends steadily to a room whose other members rarely
 * read, printing the server's memory and the readers' drops over time. Set-up has a fixed order:
 * the sender creates the room and its castle, then the readers join, and only then does the
 * traffic start. Afterwards a single thread serves the sender, the readers and the samples, each
 * on its own schedule, so connections progress only when their service method is called.
 */
#include "apps/sandkeep-rooms-load/slow_readers.hpp"

#include <enet/enet.h>
#include <fmt/format.h>

#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "apps/sandkeep-rooms-load/server_process.hpp"
#include "rooms/codec/client_messages.hpp"
#include "rooms/codec/limits.hpp"
#include "rooms/codec/server_messages.hpp"
#include "rooms/codec/view_ids.hpp"

namespace rooms::load {
namespace {
using Clock = std::chrono::steady_clock;
constexpr int kReaderBufferBytes = 32 * 1024;  // what a reader's socket holds between reads
constexpr auto kReadEvery = std::chrono::seconds(2);
constexpr int kSenderPacketsPerSecond = 16;
constexpr int kCallsPerPacket = 15;  // of 1,000 bytes each: about 240 KiB/s, within the budget

// One raw connection that greets, asks for a room (creates one or joins one), follows
// redirects, and joins again after it was dropped.
class RawPeer {
  public:
    RawPeer(uint16_t port, bool creates, int bufferBytes) : port_(port), creates_(creates) {
        host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
        if (!host_) throw std::runtime_error("cannot open an attacking peer");
        // Replaces the buffer size ENet sets when it creates the host, before any traffic arrives.
        enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, bufferBytes);
        connect(port_);
    }
    ~RawPeer() { enet_host_destroy(host_); }

    // Handles whatever has arrived.
    void service() {
        ENetEvent e;
        while (enet_host_service(host_, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) greet();
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                read(Bytes(e.packet->data, e.packet->dataLength));
                enet_packet_destroy(e.packet);
            }
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                // The disconnect's data word is taken as the kick reason. The host has a single
                // peer slot, which ENet has freed by now, so a new connection can start, again at
                // the original port.
                ++drops[kickReasonText(static_cast<KickReason>(e.data))];
                inRoom = false;
                connect(port_);
            }
        }
        // Redirects are followed after the event loop, once the packet that carried them is
        // released. An immediate disconnect raises no event, so a move is not counted as a drop,
        // and it frees the only slot for the new connection.
        if (movePort_ != 0) {
            enet_peer_disconnect_now(peer_, 0);
            connect(std::exchange(movePort_, 0));
        }
    }
    void send(const std::vector<uint8_t>& bytes) {
        enet_peer_send(peer_, kReliableChannel, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        // Flushing puts the packet on the wire now rather than at the next service call.
        enet_host_flush(host_);
    }

    bool inRoom = false;
    int32_t actor = 0;
    std::map<std::string, int> drops;  // by reason

  private:
    void connect(uint16_t port) {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
    }
    // Runs on every connect, so it also covers moves and returns after a drop. A ticket takes
    // precedence and is used once; later greetings fall back to creating or joining a room.
    void greet() {
        std::vector<uint8_t> bytes;
        ByteWriter out(bytes);
        wire::encode(out, wire::ClientMessage{wire::Hello{kProtocolVersion, "sandkeep-load", "1", "attack"}});
        if (ticket_ != 0)
            wire::encode(out, wire::ClientMessage{wire::JoinTicket{std::exchange(ticket_, 0)}});
        else if (creates_)
            wire::encode(out, wire::ClientMessage{wire::CreateRoom{"", 16, true, true}});
        else
            wire::encode(out, wire::ClientMessage{wire::JoinRandom{}});
        send(bytes);
    }
    // One packet may carry several messages. A redirect ends the reading, since this connection is
    // about to be replaced.
    void read(Bytes packet) {
        ByteReader in(packet);
        while (in.ok() && !in.atEnd()) {
            const wire::ServerMessage m = wire::decodeServerMessage(in);
            if (auto* j = std::get_if<wire::Joined>(&m)) {
                inRoom = true;
                actor = j->localActor;
            } else if (auto* r = std::get_if<wire::Redirect>(&m)) {
                movePort_ = r->port;
                ticket_ = r->ticket;
                return;
            }
        }
    }

    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    uint16_t port_;
    bool creates_;
    uint16_t movePort_ = 0;
    uint64_t ticket_ = 0;
};

// Holds 15 calls with 1,000 characters each, so sending it 16 times a second makes 240,000 bytes
// of text per second.
std::vector<uint8_t> senderPacket(int32_t view) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    const Value text = std::string(1000, 'x');
    for (int i = 0; i < kCallsPerPacket; ++i) wire::encodeCall(out, view, Target::others, "Chat", {&text, 1});
    return bytes;
}

// The calls from senderPacket name this same view id, so the number 1 must match in both places.
std::vector<uint8_t> castleOf(int32_t actor) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    wire::encode(out, wire::ClientMessage{wire::Instantiate{makeViewId(actor, 1), "castle", {}, {}}});
    return bytes;
}

// Serves only the given peer while waiting, for at most 10 seconds. The condition is tested once
// more at the end, so success in the last round still counts.
template <class Done>
void serviceUntil(RawPeer& p, Done done) {
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (!done() && Clock::now() < until) {
        p.service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!done()) throw std::runtime_error("the attack could not set up its room");
}
}  // namespace

// Returns 1 when ENet cannot start; failures later in the set-up throw instead.
int runSlowReaderAttack(const SlowReaderAttack& a) {
    if (enet_initialize() != 0) return 1;
    // Port 0 leaves the choice to the system; the real port is read back from the server's output.
    ServerProcess server({a.serverPath, "--port", "0", "--workers", std::to_string(a.workers), "--log-level", "warn",
                          "--stats-seconds", "0"},
                         a.serverCpus);
    fmt::print("slow readers: {} readers read every {} s through {} KiB; the sender sends about {} KiB/s\n",
               a.readers, kReadEvery.count(), kReaderBufferBytes / 1024,
               kSenderPacketsPerSecond * kCallsPerPacket * 1000 / 1024);
    // 4 MiB of receive buffer keeps the sender from being a slow reader itself.
    RawPeer sender(server.port(), true, 4 << 20);
    serviceUntil(sender, [&] { return sender.inRoom; });
    sender.send(castleOf(sender.actor));
    // Held by pointer because each peer owns its ENet host: copying peers as the vector grows
    // would destroy a host twice.
    std::vector<std::unique_ptr<RawPeer>> readers;
    for (int i = 0; i < a.readers; ++i) {
        readers.push_back(std::make_unique<RawPeer>(server.port(), false, kReaderBufferBytes));
        serviceUntil(*readers.back(), [&] { return readers.back()->inRoom; });
    }
    const std::vector<uint8_t> packet = senderPacket(makeViewId(sender.actor, 1));
    const auto start = Clock::now();
    auto nextSend = start, nextRead = start + kReadEvery, nextSample = start;
    while (Clock::now() - start < std::chrono::duration<double>(a.seconds)) {
        const auto now = Clock::now();
        sender.service();
        if (now >= nextSend) {
            if (sender.inRoom) sender.send(packet);
            // Steps from the previous deadline, not from now, so a late round is caught up and the
            // average stays at one packet per 62,500 microseconds. It also advances while the
            // sender is out of its room, so no backlog builds up.
            nextSend += std::chrono::microseconds(1000000 / kSenderPacketsPerSecond);
        }
        if (now >= nextRead) {
            // Drops are noticed only here, so the printed count can lag by a reading interval.
            for (auto& r : readers) r->service();
            nextRead += kReadEvery;
        }
        if (now >= nextSample) {
            int dropped = 0;
            for (auto& r : readers)
                for (const auto& [reason, n] : r->drops) dropped += n;
            fmt::print("t={:>4.0f} s  server RSS {:>7.1f} MiB  readers dropped {}\n",
                       std::chrono::duration<double>(now - start).count(), server.sample().rssKiB / 1024, dropped);
            // Shows each sample at once even when the output goes to a file or pipe.
            std::fflush(stdout);
            nextSample += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(a.sampleSeconds));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::map<std::string, int> reasons;
    for (auto& r : readers)
        for (const auto& [reason, n] : r->drops) reasons[reason] += n;
    for (const auto& [reason, n] : reasons) fmt::print("readers dropped {} times: {}\n", n, reason);
    // The peak must be read before the server stops, while its /proc entry still exists.
    fmt::print("peak server RSS {:.1f} MiB; the sender is {}\n", server.sample().peakRssKiB / 1024,
               sender.inRoom ? "still in its room" : "gone");
    server.stop();
    return 0;
}
}  // namespace rooms::load
