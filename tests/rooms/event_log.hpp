/*
 * Records what a room client reports as lines of text, which a test can search or pass on as they
 * appear. Room notifications and view operations are formatted by their handlers and go through
 * one function, add, which calls the optional hook and then stores the line. Outgoing streams are
 * the exception: they are filled by a function the test supplies and leave no line. The texts
 * serve as the interface to the tests, so changing a format breaks the comparisons made with it.
 */
#pragma once
// A view host and listener for tests: every notification becomes one readable line.
#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "rooms/client/room_client.hpp"

namespace rooms::testing {
// Strings are quoted, so the text "5" and the number 5 look different in a log. An int list of 1,
// 2 and 3 becomes [1,2,3], and a float 1.50 becomes 1.5.
inline std::string describe(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The types are matched exactly, and the last branch takes whatever is left, reading
            // x, y, z and w. A new kind of value without those members fails to compile until it
            // gets its own branch.
            if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, int32_t>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<T, float>)
                return fmt::format("{:g}", v);
            else if constexpr (std::is_same_v<T, std::string>)
                return '"' + v + '"';
            else if constexpr (std::is_same_v<T, IntList>)
                return fmt::format("[{}]", fmt::join(v, ","));
            else if constexpr (std::is_same_v<T, Vec3>)
                return fmt::format("({:g},{:g},{:g})", v.x, v.y, v.z);
            else
                return fmt::format("({:g},{:g},{:g},{:g})", v.x, v.y, v.z, v.w);
        },
        value);
}

inline const char* causeName(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::clientRequest:
            return "request";
        case DisconnectCause::cannotConnect:
            return "unreachable";
        case DisconnectCause::connectionLost:
            return "lost";
        case DisconnectCause::kicked:
            return "kicked";
    }
    // Reached only by a value outside the cases above; the switch has no default.
    return "?";
}

class EventLog : public RoomListener, public ViewHost {
  public:
    std::vector<std::string> lines;
    std::function<void(const std::string&)> onLine;  // e.g. print as it happens
    std::function<void(int32_t viewId, StreamWriter&)> streamWriter;
    // Runs after the disconnect line has been stored, so the hook can already find it in the log.
    std::function<void()> onDisconnectedHook;

    void add(std::string line) {
        // The hook comes first because the line is moved from below; during the call, the line is
        // not yet in `lines`.
        if (onLine) onLine(line);
        lines.push_back(std::move(line));
    }
    // Compares the whole line, while count takes a prefix: "entered 1" would also count "entered
    // 12:Ann", so end the number with its colon.
    bool has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::size_t count(const std::string& prefix) const {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.starts_with(prefix); });
    }

    // The client is kept by reference and asked for details on joining, so it must still exist
    // then.
    explicit EventLog(RoomClient& client) : client_(client) {}

    void onConnected() override { add("connected"); }
    void onDisconnected(const DisconnectReason& r) override {
        add(fmt::format("disconnected {}: {}", causeName(r.cause), r.text));
        if (onDisconnectedHook) onDisconnectedHook();
    }
    void onRoomJoined() override {
        // Actor 0 stands for having no master. The second player to join might log "joined actor=2
        // master=1 players=2".
        add(fmt::format("joined actor={} master={} players={}", client_.localPlayer().actor,
                        client_.masterClient() ? client_.masterClient()->actor : 0, client_.playerCount()));
    }
    void onRandomJoinFailed(const std::string& reason) override { add("join random failed: " + reason); }
    void onCreateRoomFailed(const std::string& reason) override { add("create failed: " + reason); }
    void onJoinRoomFailed(const std::string& reason) override { add("join room failed: " + reason); }
    void onRoomLeft() override { add("left room"); }
    void onPlayerEntered(const Player& p) override { add(fmt::format("entered {}:{}", p.actor, p.nickname)); }
    void onPlayerLeft(const Player& p) override {
        add(fmt::format("player left {}:{}", p.actor, p.nickname));
    }
    void onMasterChanged(const Player& p) override { add(fmt::format("master {}:{}", p.actor, p.nickname)); }
    void onNicknameChanged(const Player& p) override {
        add(fmt::format("nickname {}:{}", p.actor, p.nickname));
    }

    void loadScene(const std::string& scene) override { add("scene " + scene); }
    void instantiate(const ViewSpawn& s) override {
        add(fmt::format("instantiate {} {} owner={} at {} {}", s.viewId, s.templateName, s.owner,
                        describe(s.position), describe(s.rotation)));
    }
    void remove(int32_t viewId) override { add(fmt::format("remove {}", viewId)); }
    void call(const CallInfo& c, const Args& args) override {
        std::vector<std::string> values;
        for (const Value& v : args.all()) values.push_back(describe(v));
        // Arguments are parted by spaces, for example: call hit on 7 from 2 (3 true "a b").
        add(fmt::format("call {} on {} from {} ({})", c.method, c.viewId, c.sender, fmt::join(values, " ")));
    }
    void writeStream(int32_t viewId, StreamWriter& out) override {
        if (streamWriter) streamWriter(viewId, out);
    }
    // Reads until nothing remains, so one line holds all the values of the update in the order
    // they were written.
    void readStream(int32_t viewId, int32_t sender, StreamReader& in) override {
        std::vector<std::string> values;
        while (in.remaining() > 0) values.push_back(describe(in.read()));
        add(fmt::format("stream {} from {} ({})", viewId, sender, fmt::join(values, " ")));
    }

  private:
    RoomClient& client_;
};
}  // namespace rooms::testing
