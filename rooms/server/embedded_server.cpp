/*
 * Runs a room server on a background thread, forced onto loopback with a single worker and no
 * count logging. The port is bound before the thread starts, so a failure reaches the caller as an
 * exception.
 */
#include "rooms/server/embedded_server.hpp"

#include <stdexcept>

#include "engine/core/log.hpp"

namespace rooms {
namespace {
ServerConfig loopback(ServerConfig config, uint16_t port) {
    config.bindAddress = "127.0.0.1";
    config.port = port;
    config.statsIntervalSeconds = 0;
    config.workers = 1;  // two games on one machine need no more
    return config;
}
}  // namespace

EmbeddedServer::EmbeddedServer(uint16_t port, ServerConfig config)
    : server_(std::make_unique<RoomServer>(loopback(std::move(config), port))) {
    thread_ = std::thread([this] { server_->run(stop_); });
    engine::logInfo("embedded room server on 127.0.0.1:{}", server_->port());
}

EmbeddedServer::~EmbeddedServer() {
    stop_ = true;
    // The thread uses server_ and stop_, so it must end before either is destroyed.
    thread_.join();
}

std::unique_ptr<EmbeddedServer> EmbeddedServer::tryStart(uint16_t port) {
    try {
        return std::make_unique<EmbeddedServer>(port);
    } catch (const std::runtime_error& e) {
        engine::logInfo("no embedded room server: {}", e.what());
        return nullptr;
    }
}
}  // namespace rooms
