/*
 * Shares open rooms and server loads between servers through Redis, so that a player can be sent
 * to another host. listRoom, unlistRoom and findRoom only queue work under mutex_; a background
 * thread does it and posts search answers to shared_->mail. Each server keeps a heartbeat key that
 * expires, and open rooms stand in one sorted set per app key, scored by listing time. The Redis
 * connection has one user at a time: start makes the first heartbeat before the thread exists, and
 * stop uses the connection only after joining it.
 */
#include "rooms/fleet/fleet_directory.hpp"

#include <fmt/format.h>
#include <sys/random.h>

#include <set>
#include <sstream>

#include "engine/core/log.hpp"

namespace rooms::fleet {
namespace {
const std::string kServers = "sandkeep:servers";
constexpr int kMaxPops = 16;  // stale entries skipped per search

std::string serverKey(const std::string& id) {
    return "sandkeep:server:" + id;
}
std::string openKey(const std::string& appKey) {
    return "sandkeep:open:" + appKey;
}

std::string randomId() {
    uint64_t v = 0;
    if (getrandom(&v, sizeof v, 0) != sizeof v) v = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    // Hex digits only, so an id cannot contain the '|' that separates the fields of a member.
    return fmt::format("{:016x}", v);
}

double wallMillis() {
    // Scores from different hosts are compared in one sorted set, so they need the wall clock; a
    // steady clock has its own zero on each host.
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// "<id>|<port>|<room>"
bool parseMember(const std::string& m, std::string& id, uint16_t& port) {
    // "ab|7001|12" gives id "ab" and port 7001. The room is left unread; resync takes it from the
    // text itself.
    std::stringstream in(m);
    std::string portText;
    if (!std::getline(in, id, '|') || !std::getline(in, portText, '|')) return false;
    try {
        port = uint16_t(std::stoi(portText));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// "<host>|<place port>|<peers>"
bool parseHeartbeat(const std::string& text, std::string& host, uint16_t& port, int& peers) {
    std::stringstream in(text);
    std::string portText, peersText;
    // The last field takes the rest of the text, so all three must be present.
    if (!std::getline(in, host, '|') || !std::getline(in, portText, '|') || !std::getline(in, peersText)) return false;
    try {
        port = uint16_t(std::stoi(portText));
        peers = std::stoi(peersText);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
}  // namespace

FleetDirectory::FleetDirectory(FleetSettings settings)
    : settings_(std::move(settings)), id_(randomId()), redis_(settings_.redis.host, settings_.redis.port, settings_.timeout) {}

FleetDirectory::~FleetDirectory() {
    stop();
}

void FleetDirectory::start(ServerShared& shared) {
    // heartbeat and answer use shared_, so it is set before either can run, and the object must
    // outlive the thread.
    shared_ = &shared;
    // The first heartbeat before any player comes, so that joins do not start out busy.
    heartbeat();
    thread_ = std::thread([this] { run(); });
}

void FleetDirectory::stop() {
    // After the join the thread is no longer joinable, so a second call, such as the destructor's,
    // does nothing.
    if (!thread_.joinable()) return;
    stop_ = true;
    wake_.notify_all();
    thread_.join();
    // Leave the fleet at once rather than when the heartbeat expires.
    if (available()) call({{"DEL", serverKey(id_)}, {"SREM", kServers, id_}});
}

void FleetDirectory::listRoom(uint32_t roomId, const std::string& appKey, uint16_t port) {
    std::lock_guard lock(mutex_);
    // The time is only a first score. If the room is already listed, run puts the older score
    // back.
    changes_.emplace_back(roomId, Listing{appKey, port, wallMillis()});
    wake_.notify_one();
}

void FleetDirectory::unlistRoom(uint32_t roomId) {
    std::lock_guard lock(mutex_);
    changes_.emplace_back(roomId, std::nullopt);
    wake_.notify_one();
}

// Returns at once; the result comes later as mail, in the same ask with its result and place
// filled in.
void FleetDirectory::findRoom(const std::string& appKey, FleetAnswer ask) {
    std::lock_guard lock(mutex_);
    finds_.push_back({appKey, ask});
    wake_.notify_one();
}

// Works from the copy that the last complete heartbeat left, so it does not wait for Redis.
std::optional<FleetPlace> FleetDirectory::lighterServer(int load) const {
    std::lock_guard lock(serversMutex_);
    const Server* lightest = nullptr;
    for (const Server& s : servers_)
        if (!lightest || s.peers < lightest->peers) lightest = &s;
    // Clearly lighter only, so that creations do not bounce between servers of about one load.
    const int margin = std::max(8, load / 10);
    // At load 40 the margin is max(8, 4) = 8, so a server with 31 peers is chosen and one with 32
    // is not. At load 200 the margin is 20 and the other must be below 180.
    if (!lightest || lightest->peers + margin >= load) return std::nullopt;
    return FleetPlace{lightest->host, lightest->placePort};
}

std::string FleetDirectory::member(uint32_t roomId, const Listing& l) const {
    return fmt::format("{}|{}|{}", id_, l.port, roomId);
}

// Runs the commands together and, on success, hands back their replies in the same order. A
// failure marks the directory unavailable until a heartbeat succeeds, and asks for a resync
// because changes may not have reached Redis.
bool FleetDirectory::call(const std::vector<std::vector<std::string>>& commands, std::vector<RedisReply>* replies) {
    const bool wasConnected = redis_.connected();
    auto result = redis_.run(commands);
    if (!result) {
        // The exchange stands first so that it runs in every case; behind wasConnected it could be
        // skipped and leave available_ set.
        if (available_.exchange(false) || wasConnected)
            engine::logWarn("room directory: Redis at {}:{} does not answer ({}); matchmaking is busy until it does",
                            settings_.redis.host, settings_.redis.port, redis_.lastError());
        errors_.fetch_add(1, std::memory_order_relaxed);
        needsResync_ = true;
        return false;
    }
    if (replies) *replies = std::move(*result);
    return true;
}

void FleetDirectory::run() {
    auto nextBeat = std::chrono::steady_clock::now() + settings_.heartbeat;
    while (!stop_) {
        std::vector<Find> finds;
        std::vector<std::pair<uint32_t, std::optional<Listing>>> changes;
        {
            std::unique_lock lock(mutex_);
            wake_.wait_until(lock, nextBeat, [&] { return stop_ || !finds_.empty() || !changes_.empty(); });
            // Both queues are taken under the lock and worked off without it, so callers do not
            // wait while Redis is asked.
            finds.swap(finds_);
            changes.swap(changes_);
        }
        std::vector<std::vector<std::string>> commands;
        for (auto& [room, listing] : changes) {
            const auto old = listed_.find(room);
            if (listing) {
                if (old != listed_.end()) listing->score = old->second.score;  // it waited since then
                commands.push_back({"ZADD", openKey(listing->appKey), fmt::format("{:.0f}", listing->score),
                                    member(room, *listing)});
                listed_[room] = *listing;
            } else if (old != listed_.end()) {
                // ZREM matches the whole member text, port included, so it is built from the
                // listing that was sent and not from the room id alone.
                commands.push_back({"ZREM", openKey(old->second.appKey), member(room, old->second)});
                listed_.erase(old);
            }
        }
        // listed_ has been updated even if nothing is sent. The next heartbeat that gets through
        // adds its rooms again, and resync removes those dropped meanwhile.
        if (!commands.empty() && available()) call(commands);
        for (Find& f : finds) answer(f);
        // Checked after each round and not only on a timeout, so a steady flow of searches cannot
        // hold up the heartbeat.
        if (std::chrono::steady_clock::now() >= nextBeat) {
            heartbeat();
            nextBeat = std::chrono::steady_clock::now() + settings_.heartbeat;
        }
    }
}

void FleetDirectory::answer(Find& find) {
    FleetAnswer& a = find.ask;
    if (!available()) {
        a.result = FleetAnswer::Result::busy;
    } else if (const auto place = popOpenRoom(find.appKey)) {
        a.result = FleetAnswer::Result::found;
        a.place = *place;
    } else {
        // An empty result means either no open room or a call that failed during the search; the
        // failed call has cleared available_, which tells the two apart.
        a.result = available() ? FleetAnswer::Result::none : FleetAnswer::Result::busy;
    }
    shared_->mail.post(std::move(a));
}

// Takes the room that has waited longest; its server lists it again at its next heartbeat if it
// can still take a player, so one player at a time is sent to each open room.
std::optional<FleetPlace> FleetDirectory::popOpenRoom(const std::string& appKey) {
    for (int i = 0; i < kMaxPops; ++i) {
        std::vector<RedisReply> popped;
        // ZPOPMIN removes what it returns, so two servers cannot get the same entry, and entries
        // skipped below are gone from the set. The member is items[0], with its score behind it.
        if (!call({{"ZPOPMIN", openKey(appKey)}}, &popped) || popped[0].items.empty()) return std::nullopt;
        std::string id;
        uint16_t port = 0;
        if (!popped[0].items[0] || !parseMember(*popped[0].items[0], id, port)) continue;
        if (id == id_) continue;  // one of this server's, filled since it was listed
        std::vector<RedisReply> beat;
        if (!call({{"GET", serverKey(id)}}, &beat)) return std::nullopt;
        std::string host;
        uint16_t placePort = 0;
        int peers = 0;
        if (beat[0].nil || !parseHeartbeat(beat[0].text, host, placePort, peers)) continue;  // its server is gone
        // The port is the one listed with the room; placePort from the heartbeat is what
        // lighterServer hands out.
        return FleetPlace{host, port};
    }
    return std::nullopt;
}

// Drops this server's entries that Redis still holds from before it lost the connection.
void FleetDirectory::resync() {
    std::set<std::string> appKeys;
    for (const auto& [room, l] : listed_) appKeys.insert(l.appKey);
    for (const std::string& key : appKeys) {
        std::vector<RedisReply> all;
        if (!call({{"ZRANGE", openKey(key), "0", "-1"}}, &all)) return;
        std::vector<std::vector<std::string>> stale;
        for (const auto& m : all[0].items) {
            std::string id;
            uint16_t port = 0;
            if (!m || !parseMember(*m, id, port) || id != id_) continue;
            // The room id follows the last '|': "ab|7001|12" gives 12.
            const uint32_t room = uint32_t(std::stoul(m->substr(m->rfind('|') + 1)));
            if (!listed_.contains(room)) stale.push_back({"ZREM", openKey(key), *m});
        }
        if (!stale.empty() && !call(stale)) return;
    }
    // The early returns above leave this set, so the next heartbeat tries again.
    needsResync_ = false;
}

void FleetDirectory::heartbeat() {
    const WorkerTable& workers = shared_->workers;
    const int placeWorker = workers.placeRoom(0);
    const std::string beat =
        fmt::format("{}|{}|{}", settings_.publicHost, workers.port(placeWorker), workers.totalPeers());
    // SET with EX renews the key's life, which must be longer than the time between heartbeats or
    // the server drops out in between.
    std::vector<std::vector<std::string>> commands{
        {"SET", serverKey(id_), beat, "EX", std::to_string(settings_.heartbeatLifeSeconds)},
        {"SADD", kServers, id_},
        {"SMEMBERS", kServers}};
    // Puts back rooms that another server's search has popped. For a room still in the set, ZADD
    // writes the same score again, so it keeps its place and is not doubled.
    for (const auto& [room, l] : listed_)
        commands.push_back({"ZADD", openKey(l.appKey), fmt::format("{:.0f}", l.score), member(room, l)});
    std::vector<RedisReply> replies;
    if (!call(commands, &replies)) return;
    if (!available_.exchange(true))
        engine::logInfo("room directory: in the fleet at Redis {}:{} as server {}", settings_.redis.host,
                        settings_.redis.port, id_);
    if (needsResync_) resync();

    std::vector<std::string> ids;
    // The three fixed commands come first, so replies[2] is the SMEMBERS answer however many rooms
    // follow.
    for (const auto& m : replies[2].items)
        if (m && *m != id_) ids.push_back(*m);
    std::vector<std::vector<std::string>> reads;
    for (const std::string& id : ids) reads.push_back({"GET", serverKey(id)});
    std::vector<RedisReply> beats;
    // On failure servers_ keeps the list from the heartbeat before.
    if (!reads.empty() && !call(reads, &beats)) return;
    std::vector<Server> servers;
    std::vector<std::vector<std::string>> gone;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        Server s;
        s.id = ids[i];
        if (beats[i].nil || !parseHeartbeat(beats[i].text, s.host, s.placePort, s.peers)) {
            gone.push_back({"SREM", kServers, ids[i]});  // its heartbeat expired
            continue;
        }
        servers.push_back(std::move(s));
    }
    // A server removed here while still alive adds itself again with SADD at its next heartbeat.
    if (!gone.empty()) call(gone);
    // Locked only for the exchange of the finished list, after all Redis calls.
    std::lock_guard lock(serversMutex_);
    servers_ = std::move(servers);
}
}  // namespace rooms::fleet
