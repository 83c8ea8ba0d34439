/*
 * Turns text commands into calls on a RoomClient, and what comes back into printed lines. run
 * parses one command and calls the client; a command that the client turns down, or that is
 * unknown, is answered with a "refused" line. Notifications, stream data and the end after quit
 * arrive through the hooks that the constructor sets on the log, so these are in place before the
 * first command. After quit the caller goes on until run returns false or finished() is true.
 */
#include "tests/rooms/peer_commands.hpp"

#include <cstdio>
#include <sstream>
#include <vector>

namespace rooms::testing {
namespace {
// Empty text gives an empty list, so "l:" is a valid value; an empty part, as in "1,,2", makes
// std::stof throw.
std::vector<float> floats(const std::string& text) {
    std::vector<float> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) out.push_back(std::stof(part));
    return out;
}

// Any word but "master" and "others" means all, a misspelt one too.
Target parseTarget(const std::string& word) {
    if (word == "master") return Target::master;
    if (word == "others") return Target::others;
    return Target::all;
}
}  // namespace

// The first letter picks the type and the body starts after the colon: "v:1,2,3" splits into 'v'
// and "1,2,3". Text shorter than two characters throws, and so does a vector with too few numbers;
// extra numbers are ignored.
Value parseValue(const std::string& text) {
    const char type = text.at(0);
    const std::string body = text.substr(2);
    switch (type) {
        case 'b':
            return body == "true";
        case 'i':
            return int32_t(std::stoi(body));
        case 'f':
            return std::stof(body);
        case 's':
            return body;
        case 'l': {
            IntList list;
            for (float f : floats(body)) list.push_back(int32_t(f));
            return list;
        }
        case 'v': {
            const auto f = floats(body);
            return Vec3{f.at(0), f.at(1), f.at(2)};
        }
        // Quaternions have no case of their own, so any other letter ends here too and needs four
        // numbers.
        default: {
            const auto f = floats(body);
            return Quat{f.at(0), f.at(1), f.at(2), f.at(3)};
        }
    }
}

ScriptedPeer::ScriptedPeer(uint16_t port) : port_(port) {
    log_.onLine = [this](const std::string& line) {
        if (quiet_ && line.starts_with("call ")) {
            ++quietCalls_;  // counted, not printed: a test that reads late must not stall this peer
            return;
        }
        print(line);
    };
    log_.streamWriter = [this](int32_t viewId, StreamWriter& out) {
        if (!streamed_.contains(viewId)) return;
        // One counter serves all streamed views: two views written in turn get 1 and 2, then 3 and
        // 4.
        out.writeInt(++streamCounter_);
        out.writeVec3({1, 2, 3});
    };
    client_.setListener(&log_);
    client_.setViewHost(&log_);
    client_.setAutomaticSceneSync(true);
    client_.setSendRate(30);
    client_.setStreamRate(10);
    // A disconnect that nobody asked for leaves the peer running, so a test can go on commanding
    // it.
    log_.onDisconnectedHook = [this] {
        if (quitting_) finished_ = true;
    };
}

void ScriptedPeer::print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Output to a pipe is buffered in blocks; without the flush a test waiting for this line would
    // not see it in time.
    std::fflush(stdout);
}

void ScriptedPeer::who() {
    std::string players;
    for (const Player& p : client_.players()) players += fmt::format(" {}:{}", p.actor, p.nickname);
    const auto next = client_.nextPlayer();
    print(fmt::format("who me={} master={} next={} players{}", client_.localPlayer().actor,
                      client_.isMasterClient() ? "yes" : "no", next ? next->actor : 0, players));
}

bool ScriptedPeer::run(const std::string& command) {
    std::stringstream in(command);
    std::string verb;
    in >> verb;
    bool ok = true;
    if (verb == "connect") {
        // The version keeps its default when the command ends after the nickname.
        std::string nickname, version = "1";
        in >> nickname >> version;
        client_.setNickname(nickname);
        ok = client_.connect({"sandkeep-e2e", "127.0.0.1", port_}, version);
    } else if (verb == "join") {
        ok = client_.joinRandomRoom();
    } else if (verb == "create") {  // create [max players [name]]
        RoomOptions options;
        // "create 4 duel" sets both limit and name. Without a leading number the read fails and
        // the stream stays failed, so a name alone is not read.
        if (int players = 0; in >> players) options.maxPlayers = players;
        in >> options.name;
        ok = client_.createRoom(options);
    } else if (verb == "leave") {
        ok = client_.leaveRoom();
    } else if (verb == "nick") {
        std::string name;
        in >> name;
        ok = client_.setNickname(name);
    } else if (verb == "scene") {
        std::string scene;
        in >> scene;
        ok = client_.loadSceneForAll(scene);
    } else if (verb == "spawn") {
        std::string templateName;
        Vec3 at;
        in >> templateName >> at.x >> at.y >> at.z;
        const auto id = client_.instantiate(templateName, at, {});
        ok = id.has_value();
        if (ok) print(fmt::format("spawned {}", *id));
    } else if (verb == "remove") {
        int32_t id = 0;
        in >> id;
        ok = client_.removeView(id);
    } else if (verb == "call") {
        int32_t id = 0;
        std::string target, method;
        in >> id >> target >> method;
        std::vector<Value> args;
        // Arguments are split at white space, so a text value cannot contain a space.
        for (std::string word; in >> word;) args.push_back(parseValue(word));
        ok = client_.call(id, method, parseTarget(target), args);
    } else if (verb == "stream") {
        int32_t id = 0;
        in >> id;
        streamed_.insert(id);
    } else if (verb == "who") {
        who();
    } else if (verb == "quiet") {
        quiet_ = true;
    } else if (verb == "calls") {
        print(fmt::format("calls {}", quietCalls_));
    } else if (verb == "room") {
        print("room " + client_.roomName());
    } else if (verb == "quit") {
        // Set before disconnect(), because the disconnect hook ends the peer only if it finds this
        // flag. Without a connection there is no disconnect to wait for, so the peer finishes at
        // once.
        quitting_ = true;
        if (!client_.isConnected()) {
            finished_ = true;
            return false;
        }
        client_.disconnect();
    } else {
        ok = false;
    }
    if (!ok) print("refused " + command);
    return true;
}
}  // namespace rooms::testing
