#pragma once
// The room server inside the game process, on loopback, in a background thread: with no server
// address configured, the first game on a machine hosts and the others connect to it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "rooms/server/enet_server.hpp"

namespace rooms {
class EmbeddedServer {
  public:
    // Listens on 127.0.0.1:`port` (0: any free port); throws when the port is taken.
    explicit EmbeddedServer(uint16_t port, ServerConfig config = {});
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    // Null when the port is taken, usually by another game on this machine that hosts already.
    static std::unique_ptr<EmbeddedServer> tryStart(uint16_t port);

    uint16_t port() const { return server_->port(); }

  private:
    std::unique_ptr<RoomServer> server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
}  // namespace rooms
