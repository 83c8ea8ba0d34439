#pragma once
// The fleet's directory in Redis, kept by one thread of each server. Every second it writes the
// server's heartbeat (address, the port where it places new rooms, peers), which expires when
// the server stops writing it, lists the server's open rooms again, and reads the other
// servers' heartbeats. Random joins that find no room on this server pop the open room that has
// waited longest in the whole fleet. Workers only hand requests over and read answers from their
// mail: when Redis is slow or gone, rooms go on, and matchmaking answers "busy".
//
// Keys: sandkeep:server:<id> (heartbeat, 3 s), sandkeep:servers (ids), and per application and
// version sandkeep:open:<app key> (a sorted set of "<id>|<port>|<room>", by the time listed).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "rooms/fleet/redis_link.hpp"
#include "rooms/server/fleet_link.hpp"
#include "rooms/server/server_shared.hpp"

namespace rooms::fleet {
struct FleetSettings {
    RedisAddress redis;
    std::string publicHost;  // where players reach this server
    std::chrono::milliseconds timeout{300};
    std::chrono::milliseconds heartbeat{1000};
    int heartbeatLifeSeconds = 3;
};

class FleetDirectory : public FleetLink {
  public:
    explicit FleetDirectory(FleetSettings settings);
    ~FleetDirectory() override;

    // Starts the thread; `shared` must outlive it.
    void start(ServerShared& shared);
    void stop();

    bool available() const override { return available_.load(std::memory_order_relaxed); }
    void listRoom(uint32_t roomId, const std::string& appKey, uint16_t port) override;
    void unlistRoom(uint32_t roomId) override;
    void findRoom(const std::string& appKey, FleetAnswer ask) override;
    std::optional<FleetPlace> lighterServer(int load) const override;

    const std::string& serverId() const { return id_; }
    uint64_t errors() const { return errors_.load(std::memory_order_relaxed); }

  private:
    struct Listing {
        std::string appKey;
        uint16_t port = 0;
        double score = 0;  // milliseconds since the epoch when first listed
    };
    struct Find {
        std::string appKey;
        FleetAnswer ask;
    };
    struct Server {
        std::string id, host;
        uint16_t placePort = 0;
        int peers = 0;
    };

    void run();
    void heartbeat();
    void resync();
    void answer(Find& find);
    std::optional<FleetPlace> popOpenRoom(const std::string& appKey);
    bool call(const std::vector<std::vector<std::string>>& commands, std::vector<RedisReply>* replies = nullptr);
    std::string member(uint32_t roomId, const Listing& l) const;

    FleetSettings settings_;
    std::string id_;
    RedisLink redis_;
    ServerShared* shared_ = nullptr;
    std::thread thread_;
    std::atomic<bool> available_{false}, stop_{false};
    std::atomic<uint64_t> errors_{0};
    bool needsResync_ = true;

    std::mutex mutex_;  // what workers hand over
    std::condition_variable wake_;
    std::vector<Find> finds_;
    std::vector<std::pair<uint32_t, std::optional<Listing>>> changes_;  // none: unlisted

    std::map<uint32_t, Listing> listed_;  // this server's open rooms; the thread's own
    mutable std::mutex serversMutex_;
    std::vector<Server> servers_;  // as last heard, this one left out
};
}  // namespace rooms::fleet
