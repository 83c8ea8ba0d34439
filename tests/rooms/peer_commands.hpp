#pragma once
// A scripted peer for the end-to-end tests: reads one command per line and prints every
// notification as a line, so a test in another process can drive it and read what happened.
#include <string>
#include <unordered_set>

#include "rooms/client/room_client.hpp"
#include "tests/rooms/event_log.hpp"

namespace rooms::testing {
class ScriptedPeer {
  public:
    ScriptedPeer(uint16_t port);
    // Runs one command; false once the peer should exit.
    bool run(const std::string& command);
    void poll() { client_.poll(); }
    bool finished() const { return finished_; }

  private:
    void print(const std::string& line);
    void who();

    uint16_t port_;
    RoomClient client_;
    EventLog log_{client_};
    std::unordered_set<int32_t> streamed_;
    int32_t streamCounter_ = 0;
    bool quitting_ = false, finished_ = false;
    bool quiet_ = false;  // "quiet": calls are counted ("calls" prints the count), not printed
    int quietCalls_ = 0;
};

// Parses "i:3", "f:1.5", "b:true", "s:text", "l:1,2", "v:1,2,3", "q:0,0,0,1".
Value parseValue(const std::string& text);

// A peer that speaks the wire directly to break one rule: "loadscene", "stream-foreign",
// "foreign-id", "oversized", "oversized-reliable", "flood". Returns the exit code.
int runRoguePeer(uint16_t port, const std::string& offence);

// A peer that goes for the server's resources: "silent-flood" (`count` connections from
// `bindAddress` that never greet, for up to `seconds`) or "slow-reader" (joins a room, then reads
// nothing for `seconds`). Returns the exit code.
struct AttackOptions {
    std::string attack;
    std::string bindAddress = "127.0.0.2";
    int count = 1;
    double seconds = 2;
};
int runAttackPeer(uint16_t port, const AttackOptions& options);
}  // namespace rooms::testing
