#pragma once
// What a server asks of the fleet of servers it belongs to: the open rooms of the others, who
// is least busy, and a listing of its own open rooms. Absent when the server runs alone.
// Nothing here waits for the shared store: a search is answered later, in the asking worker's
// mail, and listings are sent on in the background.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "rooms/server/transport.hpp"

namespace rooms {
// Where to send a player: a host and port of another server.
struct FleetPlace {
    std::string address;
    uint16_t port = 0;
};

// The answer to a search for an open room elsewhere, for one peer of one worker.
struct FleetAnswer {
    enum class Result { found, none, busy };
    int worker = 0;
    PeerId peer = 0;
    uint64_t session = 0;  // the peer's session, so that an answer for a gone peer is dropped
    Result result = Result::none;
    FleetPlace place;
};

// Each worker's mail from the fleet, checked once per service round.
class FleetMail {
  public:
    explicit FleetMail(int workers) : boxes_(std::size_t(workers)) {}
    void post(FleetAnswer answer);
    // Empty at once, without the lock, when nothing came.
    std::vector<FleetAnswer> take(int worker);

  private:
    std::mutex mutex_;
    std::vector<std::vector<FleetAnswer>> boxes_;
    std::atomic<int> pending_{0};
};

class FleetLink {
  public:
    virtual ~FleetLink() = default;
    // The shared store answers; when it does not, matchmaking is "busy".
    virtual bool available() const = 0;
    // A room of this server that can take a player, or no longer can (full, closed, ended).
    virtual void listRoom(uint32_t roomId, const std::string& appKey, uint16_t port) = 0;
    virtual void unlistRoom(uint32_t roomId) = 0;
    // Looks for an open room on another server; the answer goes to `ask.worker`'s mail.
    virtual void findRoom(const std::string& appKey, FleetAnswer ask) = 0;
    // A server that serves clearly fewer peers than this one's `load`, as last heard, or none.
    virtual std::optional<FleetPlace> lighterServer(int load) const = 0;
};
}  // namespace rooms
