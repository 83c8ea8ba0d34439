#pragma once
// One connection that speaks the wire directly, without the client library (which would refuse
// to send anything a rogue peer sends), and remembers what the server said.
#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "rooms/codec/client_messages.hpp"
#include "rooms/codec/limits.hpp"

namespace rooms::testing {
void say(const std::string& line);

class RawLink {
  public:
    explicit RawLink(uint16_t port, const std::string& bindAddress = "");
    ~RawLink();
    RawLink(const RawLink&) = delete;
    RawLink& operator=(const RawLink&) = delete;

    void send(const std::vector<uint8_t>& bytes, uint8_t channel);
    void send(const wire::ClientMessage& m, uint8_t channel = kReliableChannel);

    // Services for up to `seconds`, until `done` says so; handles what the server says.
    template <class Done>
    bool pump(double seconds, Done done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            serviceOnce(5);
        }
        return done();
    }
    // Connects, greets and joins a random room; false when that did not happen in time.
    bool joinRandom(const std::string& nickname);

    bool connected = false, disconnected = false, kicked = false, joinFailed = false;
    uint32_t disconnectData = 0;
    uint32_t roomId = 0;
    int32_t actor = 0;
    std::vector<int32_t> views;

  private:
    void serviceOnce(int waitMs);
    void read(Bytes packet);
    void greet();

    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    std::string nickname_;
    // Set by a redirect: the port to move to and the ticket to hand over there.
    uint16_t movePort_ = 0;
    uint64_t ticket_ = 0;
};
}  // namespace rooms::testing
