#pragma once
// Where the battles ask for a full-screen ad. The ads subsystem installs its own handler;
// until one is installed the request is only written to the log. A request never fails the caller.
#include <memory>

namespace game {
class AdRequests {
  public:
    virtual ~AdRequests() = default;
    virtual void requestFullScreenAd() = 0;

    // Replaces the handler (nullptr restores the logging one).
    static void install(std::unique_ptr<AdRequests> handler);
    // Asks the installed handler for a full-screen ad; returns at once.
    static void fullScreen();
    // Requests made since the process started, whoever handled them (tests and the autoplay read it).
    static int requestCount();
};
}  // namespace game
