// Attacks on the room server's resources, each against the real server in its own process with
// small limits so that a run takes seconds: the attack is refused or the attacker dropped, a
// real player still joins and plays, the room survives, and the server's memory stays in bounds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/rooms/child_process.hpp"
#include "tests/rooms/peer_steps.hpp"
#include "tests/rooms/server_process.hpp"

namespace rooms::testing {
namespace {
// Runs hostile or worn-out conditions against a real server and checks that ordinary play goes on.
// Each test calls startServer first, because the settings differ and because the port and the
// memory baseline kept there are used by the helpers that start peers and measure growth. Peers
// are child processes that take text commands and are checked by the lines they print. The tests
// that use this fixture end on a memory bound, and TearDown expects the server to exit with 0. The
// last test stands apart and checks how the server answers a peer limit at startup.
class RoomsAttacks : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Under AddressSanitizer freed memory is held back for a while; keep that small so the
        // server's resident memory shows what it really holds.
        const char* options = std::getenv("ASAN_OPTIONS");
        // Options already in the environment stay in front. The sanitizer reads the list from left
        // to right, so the size appended here wins over an earlier one.
        const std::string value = std::string(options ? options : "") + ":quarantine_size_mb=4";
        setenv("ASAN_OPTIONS", value.c_str(), 1);
    }
    void startServer(const std::vector<std::string>& settings) {
        ASSERT_NO_THROW(server_ = std::make_unique<ServerProcess>(ROOMS_SERVER, settings));
        port_ = server_->port();
        // The baseline is taken before a peer connects, so later growth includes connections,
        // rooms and queued data.
        startMiB_ = server_->residentMiB();
    }
    void TearDown() override {
        // A server that failed to start leaves this null, and there is nothing to stop.
        if (server_) {
            EXPECT_EQ(server_->stop(), 0) << "the server stops cleanly on SIGTERM";
        }
    }
    std::unique_ptr<ChildProcess> peer(const std::vector<std::string>& extra = {}) { return startPeer(port_, extra); }
    std::unique_ptr<ChildProcess> connected(const std::string& nickname) {
        auto p = peer();
        p->send("connect " + nickname);
        expectLine(*p, "connected");
        return p;
    }
    // A real player comes, finds the room with Alice's castle in it and reaches her.
    void aPlayerStillJoinsAndPlays(ChildProcess& alice, const std::string& nickname) {
        // Relies on Alice being actor 1 and still master, on her castle being her first spawn
        // (100001), and on her room being the one a random join finds. The spawn line shows that
        // the server still hands over live objects, and the call shows that traffic still passes
        // from the newcomer to her.
        auto player = connected(nickname);
        player->send("join");
        expectLine(*player, "joined");
        expectLine(*player, "instantiate 100001 castle owner=1");
        expectLine(alice, "entered");
        player->send("call 100001 master Hello");
        expectLine(alice, "call Hello on 100001 from");
        quitPeer(*player);
    }
    void memoryGrewLessThan(double mib) {
        const double grown = server_->residentMiB() - startMiB_;
        EXPECT_LT(grown, mib) << "the server grew from " << startMiB_ << " MiB by " << grown << " MiB";
    }

    std::unique_ptr<ServerProcess> server_;
    std::string port_;
    double startMiB_ = 0;
};

TEST_F(RoomsAttacks, ReadersThatStopReadingAreDroppedAndTheirRoomPlaysOn) {
    // The readers stay silent for 1 second, longer than the 0.2 seconds of grace, so the server's
    // limit is reached before they start reading again.
    constexpr int kSlowReaders = 4, kCalls = 300, kCapKiB = 64;
    startServer({"--max-queued-kib", std::to_string(kCapKiB), "--queue-grace-seconds", "0.2"});
    auto alice = connected("Alice");
    alice->send("create 16");
    expectLine(*alice, "joined actor=1");
    alice->send("spawn castle 8 0 1");
    expectLine(*alice, "spawned 100001");
    std::vector<std::unique_ptr<ChildProcess>> slow;
    // Each reader is in the room before the next one starts, so all four are there to be sent the
    // calls.
    for (int i = 0; i < kSlowReaders; ++i) {
        slow.push_back(peer({"--attack", "slow-reader", "--seconds", "1"}));
        expectLine(*slow.back(), "joined");
    }
    auto bob = connected("Bob");
    bob->send("quiet");
    bob->send("join");
    expectLine(*bob, "joined");

    // About 300 KiB for every other player: far over the cap for a peer that reads nothing.
    const std::string text(1000, 'x');
    for (int i = 0; i < kCalls; ++i) alice->send(fmt::format("call 100001 others Chat i:{} s:{}", i, text));
    for (auto& reader : slow) {
        expectLine(*reader, "slow reader dropped: too much data waiting for the peer");
        EXPECT_EQ(reader->wait(), 0);
    }
    // Bob is in the same room but keeps reading. His count must be exactly 300: dropping the four
    // slow readers may not cost him a single call.
    bob->send("calls");
    expectLine(*bob, fmt::format("calls {}", kCalls));
    for (int i = 0; i < kSlowReaders; ++i) expectLine(*alice, "player left");
    aPlayerStillJoinsAndPlays(*alice, "Carl");
    // Four readers at 64 KiB each come to 0.25 MiB, so with 16 MiB of slack the bound is 16.25
    // MiB.
    memoryGrewLessThan(kSlowReaders * kCapKiB / 1024.0 + 16);
    quitPeer(*bob);
    quitPeer(*alice);
}

TEST_F(RoomsAttacks, ASilentFloodFromOneAddressLeavesRoomForRealPlayers) {
    // Without the limit per address, the flood alone would take every slot there is.
    constexpr int kFlood = 40, kPerAddress = 8;
    // Of the 24 slots the flooding address may hold 8, which leaves 16 for everyone else. The 40
    // connections it tries would otherwise exceed the total.
    startServer({"--max-peers", "24", "--max-peers-per-address", std::to_string(kPerAddress),
                 "--greeting-seconds", "3"});
    auto flood = peer({"--attack", "silent-flood", "--bind", "127.0.0.2", "--count", std::to_string(kFlood),
                       "--seconds", "6"});
    // Alice connects only once the flood holds its full share, so she meets the server at its
    // busiest.
    expectLine(*flood, fmt::format("flood holding {}", kPerAddress));
    auto alice = connected("Alice");
    alice->send("create");
    expectLine(*alice, "joined actor=1");
    alice->send("spawn castle 8 0 1");
    expectLine(*alice, "spawned 100001");
    aPlayerStillJoinsAndPlays(*alice, "Bob");
    // The lines account for all 40 connections: 8 were let in and ran out of greeting time, 32
    // were turned away, and none is left.
    expectLine(*flood, fmt::format("flood dropped {}: no greeting in time", kPerAddress));
    expectLine(*flood, fmt::format("flood dropped {}: too many connections from one address", kFlood - kPerAddress));
    expectLine(*flood, "flood held 0");
    EXPECT_EQ(flood->wait(), 0);
    memoryGrewLessThan(16);
    quitPeer(*alice);
}

TEST_F(RoomsAttacks, ARoomThatHasUsedUpItsActorNumbersNoLongerBlocksRandomJoins) {
    startServer({"--actors-per-room", "4"});
    auto alice = connected("Alice");
    alice->send("create");
    expectLine(*alice, "joined actor=1");
    alice->send("spawn castle 8 0 1");
    expectLine(*alice, "spawned 100001");
    // Zed opens a second room while Alice's can still take players. The rising actor numbers in
    // the loop show that Bob keeps landing in Alice's room, and that a number is not given out
    // again after he leaves.
    auto zed = connected("Zed");
    zed->send("create");
    expectLine(*zed, "joined actor=1");
    auto bob = connected("Bob");
    for (int actor = 2; actor <= 4; ++actor) {  // the last actor numbers of Alice's room
        bob->send("join");
        expectLine(*bob, fmt::format("joined actor={} master=1 players=2", actor));
        bob->send("leave");
        expectLine(*bob, "left room");
    }
    // Alice's room has now given out 1 to 4. Actor 2 can therefore only come from Zed's room,
    // which Zed's own output confirms.
    bob->send("join");
    expectLine(*bob, "joined actor=2 master=1 players=2");
    expectLine(*zed, "entered 2:Bob");
    auto carl = connected("Carl");
    // Neither room may take Carl: Alice's has no actor number left, and Zed's already holds Zed
    // and Bob. Creating a room must still work for him.
    carl->send("join");
    expectLine(*carl, "join random failed: no open room");
    carl->send("create");
    expectLine(*carl, "joined actor=1");
    alice->send("call 100001 all StillHere");
    expectLine(*alice, "call StillHere on 100001 from 1 ()");
    memoryGrewLessThan(16);
    for (auto* p : {carl.get(), bob.get(), zed.get(), alice.get()}) quitPeer(*p);
}

TEST_F(RoomsAttacks, ARoomNamedLikeTheServersOwnNamesDoesNotStopRoomCreation) {
    startServer({});
    auto mallory = connected("Mallory");
    // Mallory takes the name room-1 before Alice creates a room without naming it. Her creation
    // must succeed all the same, under the next name, room-2.
    mallory->send("create 2 room-1");
    expectLine(*mallory, "joined actor=1");
    auto alice = connected("Alice");
    alice->send("create");
    expectLine(*alice, "joined actor=1");
    alice->send("room");
    expectLine(*alice, "room room-2");
    alice->send("spawn castle 8 0 1");
    expectLine(*alice, "spawned 100001");
    // Mallory's room held one player and could have caught Bob's random join, so it is given up
    // before Bob looks for Alice.
    mallory->send("leave");
    expectLine(*mallory, "left room");
    aPlayerStillJoinsAndPlays(*alice, "Bob");
    memoryGrewLessThan(16);
    quitPeer(*mallory);
    quitPeer(*alice);
}

TEST(RoomServerSettings, PeersPastWhatTheWorkersHostsTakeAreRefusedWithTheReasonAndMoreWorkersTakeThem) {
    // Error output is merged into the pipe, so the reason is found whichever stream it is written
    // to. Reading to the end before pclose lets the server finish writing, and its exit status
    // must not be 0.
    FILE* out = popen(ROOMS_SERVER " --port 0 --workers 1 --max-peers 5000 2>&1", "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    EXPECT_NE(pclose(out), 0);
    EXPECT_NE(text.find("one ENet host takes at most 4079 peers"), std::string::npos) << text;
    EXPECT_NE(text.find("use --workers 2 or more"), std::string::npos) << text;

    // The constructor throws unless the server reports its listening port, so this shows that 5000
    // peers are accepted once two workers share them: 2500 each would fit under 4079.
    std::unique_ptr<ServerProcess> spread;
    ASSERT_NO_THROW(spread = std::make_unique<ServerProcess>(ROOMS_SERVER, std::vector<std::string>{
                                                                               "--workers", "2", "--max-peers", "5000"}));
    EXPECT_EQ(spread->stop(), 0);
}
}  // namespace
}  // namespace rooms::testing
