/*
 * Serves the metrics text over HTTP from libmicrohttpd's own thread. The constructor stores the
 * render function, then starts the daemon with the object itself as context. Each request comes
 * back through the callback, which calls render for the one known path. Render therefore runs on
 * the daemon's thread and must be able to read its figures while the server works.
 */
#include "rooms/metrics/metrics_endpoint.hpp"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <cstring>
#include <stdexcept>

namespace rooms::metrics {
namespace {
MHD_Result answer(void* context, MHD_Connection* connection, const char* url, const char* method, const char*,
                  const char*, size_t*, void**) {
    const auto* endpoint = static_cast<const MetricsEndpoint*>(context);
    const bool wanted = std::strcmp(method, "GET") == 0 && std::strcmp(url, "/metrics") == 0;
    const std::string body = wanted ? endpoint->render() : std::string("not found: try /metrics\n");
    // The body is a local string, so the library must copy it; the response can outlive this call.
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    MHD_add_response_header(response, "Content-Type",
                            wanted ? "text/plain; version=0.0.4; charset=utf-8" : "text/plain; charset=utf-8");
    const MHD_Result result = MHD_queue_response(connection, wanted ? MHD_HTTP_OK : MHD_HTTP_NOT_FOUND, response);
    // Gives up only this function's reference; a queued response keeps its own until it is sent.
    MHD_destroy_response(response);
    return result;
}
}  // namespace

MetricsEndpoint::MetricsEndpoint(const std::string& host, uint16_t port, std::function<std::string()> render)
    : render_(std::move(render)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
        throw std::runtime_error(fmt::format("metrics: bad address {}", host));
    // The socket address decides where to listen, so the port argument does not. Idle connections
    // close after 10 seconds, and at most 32 are open at once.
    daemon_ = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD, port, nullptr, nullptr, &answer, this,
                               MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_CONNECTION_TIMEOUT, 10u,
                               MHD_OPTION_CONNECTION_LIMIT, 32u, MHD_OPTION_END);
    if (!daemon_) throw std::runtime_error(fmt::format("metrics: cannot listen on {}:{}", host, port));
    // With port 0 the system picks the port, so the real one is asked back from the daemon.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info ? info->port : port;
}

MetricsEndpoint::~MetricsEndpoint() {
    // Stops the polling thread before render_ is destroyed, as a request could still be calling
    // it.
    if (daemon_) MHD_stop_daemon(daemon_);
}
}  // namespace rooms::metrics
