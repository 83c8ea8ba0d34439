#pragma once
// A small HTTP server on its own thread (libmicrohttpd) that answers GET /metrics with the text
// `render` returns, and everything else with 404.
#include <cstdint>
#include <functional>
#include <string>

struct MHD_Daemon;

namespace rooms::metrics {
class MetricsEndpoint {
  public:
    // Listens on `host`:`port` (0: any free port); throws std::runtime_error when it cannot.
    MetricsEndpoint(const std::string& host, uint16_t port, std::function<std::string()> render);
    ~MetricsEndpoint();
    MetricsEndpoint(const MetricsEndpoint&) = delete;
    MetricsEndpoint& operator=(const MetricsEndpoint&) = delete;

    uint16_t port() const { return port_; }
    std::string render() const { return render_(); }

  private:
    MHD_Daemon* daemon_ = nullptr;
    uint16_t port_ = 0;
    std::function<std::string()> render_;
};
}  // namespace rooms::metrics
