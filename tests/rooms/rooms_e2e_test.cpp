// The room server and two (or three) peers, each in its own process, over loopback.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "tests/rooms/child_process.hpp"
#include "tests/rooms/peer_steps.hpp"
#include "tests/rooms/server_process.hpp"

namespace rooms::testing {
namespace {
using Lines = std::vector<std::string>;

// Plays whole room sessions through a real server and compares what each peer prints with what the
// room rules demand. Every test gets a fresh server with default settings, so actor numbers start
// at 1 and view ids can be written out in full. Peers are separate processes: a test sends one a
// text command, then waits for the resulting line on whichever side should see it, and that wait
// is also what orders the steps between processes. Most two-player tests open with meet, while the
// refusal tests pair an honest player with a peer that breaks one rule. TearDown expects the
// server to exit with 0.
class RoomsEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_THROW(server_ = std::make_unique<ServerProcess>(ROOMS_SERVER));
        port_ = server_->port();
    }
    void TearDown() override {
        if (server_) {
            EXPECT_EQ(server_->stop(), 0) << "the server stops cleanly on SIGTERM";
        }
    }

    std::unique_ptr<ChildProcess> peer() { return startPeer(port_); }
    std::unique_ptr<ChildProcess> rogue(const std::string& offence) { return startPeer(port_, {"--rogue", offence}); }
    static void expect(ChildProcess& p, const std::string& line, double seconds = 10) {
        expectLine(p, line, seconds);
    }
    static void quit(ChildProcess& p) { quitPeer(p); }
    // Alice creates a room (after a failed random join) and Bob joins it.
    void meet(ChildProcess& alice, ChildProcess& bob) {
        // The order fixes the numbers the tests rely on: Alice is actor 1 and master, Bob is actor
        // 2. Bob looks for a room only after Alice's exists, and the last wait makes sure she
        // knows of him before the test goes on.
        alice.send("connect Alice");
        expect(alice, "connected");
        alice.send("join");
        expect(alice, "join random failed: no open room");
        alice.send("create");
        expect(alice, "joined actor=1 master=1 players=1");
        bob.send("connect Bob");
        expect(bob, "connected");
        bob.send("join");
        expect(bob, "joined actor=2 master=1 players=2");
        expect(alice, "entered 2:Bob");
    }

    std::unique_ptr<ServerProcess> server_;
    std::string port_;
};

TEST_F(RoomsEndToEnd, TheCreatorIsMasterAndBothPeersKnowEachOther) {
    auto alice = peer(), bob = peer();
    meet(*alice, *bob);
    alice->send("who");
    // With two players, next wraps around: from 1 it is 2, and from 2 it is 1 again.
    expect(*alice, "who me=1 master=yes next=2 players 1:Alice 2:Bob");
    bob->send("who");
    expect(*bob, "who me=2 master=no next=1 players 1:Alice 2:Bob");
    bob->send("nick Bobby");
    expect(*alice, "nickname 2:Bobby");
    quit(*alice);
    quit(*bob);
}

TEST_F(RoomsEndToEnd, ALateJoinerLoadsTheMastersSceneAndGetsTheLiveObjectsBeforeLaterCalls) {
    auto alice = peer(), bob = peer();
    alice->send("connect Alice");
    expect(*alice, "connected");
    alice->send("create");
    expect(*alice, "joined actor=1 master=1 players=1");
    alice->send("scene waiting");
    alice->send("spawn castle 8 0 1");
    expect(*alice, "spawned 100001");
    alice->send("spawn knight 1 0 1");
    expect(*alice, "spawned 100002");
    // The knight and the waiting scene are both out of date before Bob arrives, so neither may
    // show up in what he receives.
    alice->send("remove 100002");
    alice->send("scene battle");
    expect(*alice, "scene battle");
    // Alice's last batch leaves within a send interval (1/30 s); give it ample time to land.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    bob->send("connect Bob");
    expect(*bob, "connected");
    bob->send("join");
    // A call to the others reaches players in the room, so Alice waits for Bob's entry before she
    // sends it.
    expect(*alice, "entered 2:Bob");
    alice->send("call 100001 others SetLocalState b:true");
    expect(*bob, "call SetLocalState on 100001 from 1 (true)");
    // The whole output is compared, not just searched. This proves that the old scene and the
    // removed knight are absent, and that the scene and the castle come before the call made on
    // it.
    EXPECT_EQ(bob->lines(), (Lines{"connected", "joined actor=2 master=1 players=2", "scene battle",
                                   "instantiate 100001 castle owner=1 at (8,0,1) (0,0,0,1)",
                                   "call SetLocalState on 100001 from 1 (true)"}));
    quit(*alice);
    quit(*bob);
}

TEST_F(RoomsEndToEnd, InstantiatedViewsHaveTheSameIdAndOwnerOnBothPeers) {
    auto alice = peer(), bob = peer();
    meet(*alice, *bob);
    bob->send("spawn castle -8 0 1");
    // View ids carry the actor number: actor 2's first object is 200001, actor 1's is 100001. Both
    // sides can thus spawn without their ids colliding.
    expect(*bob, "spawned 200001");
    expect(*alice, "instantiate 200001 castle owner=2 at (-8,0,1) (0,0,0,1)");
    alice->send("spawn knight 2 0.25 3");
    expect(*alice, "spawned 100001");
    expect(*bob, "instantiate 100001 knight owner=1 at (2,0.25,3) (0,0,0,1)");
    quit(*alice);
    quit(*bob);
}

TEST_F(RoomsEndToEnd, CallsReachEachTargetGroupInTheOrderSent) {
    auto alice = peer(), bob = peer();
    meet(*alice, *bob);
    bob->send("spawn castle -8 0 1");
    expect(*alice, "instantiate 200001");
    // All twenty calls go out before the first is checked, so many can be under way at once. The
    // running number in each expected line tells one call from another.
    for (int i = 0; i < 20; ++i) bob->send(fmt::format("call 200001 master ClientSpawn v:1,0,2 i:{}", i));
    for (int i = 0; i < 20; ++i)
        expect(*alice, fmt::format("call ClientSpawn on 200001 from 2 ((1,0,2) {})", i));
    // Alice calls on an object that Bob owns: calling a view does not require owning it.
    alice->send("call 200001 others SetLocalState b:false");
    expect(*bob, "call SetLocalState on 200001 from 1 (false)");
    // All: the sender runs it at once, the other peer when it arrives.
    alice->send("call 1 all StartGame");
    // View 1 was not spawned by either peer, yet calls on it are delivered too.
    expect(*alice, "call StartGame on 1 from 1 ()");
    expect(*bob, "call StartGame on 1 from 1 ()");
    bob->send("call 200001 all MoveSelectedRPC v:5,0,5 l:100004,100007");
    expect(*bob, "call MoveSelectedRPC on 200001 from 2 ((5,0,5) [100004,100007])");
    expect(*alice, "call MoveSelectedRPC on 200001 from 2 ((5,0,5) [100004,100007])");
    bob->send("call 200001 others BombRPC v:3,0,3");
    // Waiting for Alice's copy first gives a wrong local run on Bob's side time to show. Bob's
    // last line must still be the earlier call to all.
    expect(*alice, "call BombRPC on 200001 from 2 ((3,0,3))");
    EXPECT_EQ(bob->lines().back(), "call MoveSelectedRPC on 200001 from 2 ((5,0,5) [100004,100007])")
        << "a call to the other peers does not run on the sender";
    quit(*alice);
    quit(*bob);
}

TEST_F(RoomsEndToEnd, TheOwnersStateStreamReachesTheOtherPeerInOrder) {
    auto alice = peer(), bob = peer();
    meet(*alice, *bob);
    alice->send("spawn castle 8 0 1");
    expect(*bob, "instantiate 100001");
    alice->send("stream 100001");
    for (int i = 0; i < 5; ++i) expect(*bob, "stream 100001 from 1 (");
    // The comparison is strict, so a repeated counter fails just like an older one, and the first
    // counter must be above 0.
    int last = 0;
    for (const std::string& line : bob->lines()) {
        int counter = 0;
        // The result is 1 as soon as the counter has been read. Lines of other kinds do not match
        // and are skipped.
        if (std::sscanf(line.c_str(), "stream 100001 from 1 (%d (1,2,3))", &counter) != 1) continue;
        EXPECT_GT(counter, last) << "a late update never overwrites a newer one";
        last = counter;
    }
    quit(*alice);
    quit(*bob);
}

TEST_F(RoomsEndToEnd, RemovalLeavingAndTheMasterHandOver) {
    auto alice = peer(), bob = peer();
    meet(*alice, *bob);
    alice->send("spawn castle 8 0 1");
    alice->send("spawn knight 1 0 1");
    expect(*bob, "instantiate 100002");
    bob->send("spawn castle -8 0 1");
    expect(*alice, "instantiate 200001");
    // Removing the knight first leaves one object of each player, so the leave below has to clear
    // both Alice's own castle and Bob's.
    alice->send("remove 100002");
    expect(*bob, "remove 100002");
    alice->send("leave");
    // The leaver removes every object of the room on its side, newest first.
    expect(*alice, "remove 200001");
    expect(*alice, "remove 100001");
    expect(*alice, "left room");
    // The other peer loses the leaver's objects, hears it left, and becomes master.
    expect(*bob, "remove 100001");
    expect(*bob, "player left 1:Alice");
    expect(*bob, "master 2:Bob");
    // Loading a scene is reserved for the master, so this shows that the server, and not just
    // Bob's client, has accepted the hand-over.
    bob->send("scene menu");
    expect(*bob, "scene menu");
    bob->send("who");
    // Alone in the room, Bob has no next player, which is printed as 0.
    expect(*bob, "who me=2 master=yes next=0 players 2:Bob");
    quit(*alice);
    quit(*bob);
}

// A rule to break, as the rogue peer's --rogue option names it, and the text the server must give
// when it disconnects the offender.
struct Offence {
    const char* name;
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup and prints the offence's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Offence& o, std::ostream* out) {
    *out << o.name;
}

// Runs the same story once for each offence, with the server and helpers of the base fixture.
class RoomsRefusals : public RoomsEndToEnd, public ::testing::WithParamInterface<Offence> {};

TEST_P(RoomsRefusals, TheOffenderIsDisconnectedWithAReasonAndTheRoomGoesOn) {
    auto alice = peer();
    alice->send("connect Alice");
    expect(*alice, "connected");
    alice->send("create");
    expect(*alice, "joined actor=1 master=1 players=1");
    // The castle has to exist before the offender joins. The rogue peer waits up to 5 seconds for
    // a view and exits with 2 if none appears, and stream-foreign sends its update for the first
    // view it saw.
    alice->send("spawn castle 8 0 1");
    expect(*alice, "spawned 100001");

    auto offender = rogue(GetParam().name);
    expect(*offender, "joined actor=2");
    expect(*offender, std::string("kicked: ") + GetParam().reason);
    // The rogue peer exits with 0 only if it was both kicked and disconnected. On failure,
    // everything it printed is shown.
    EXPECT_EQ(offender->wait(), 0) << fmt::format("{}", fmt::join(offender->lines(), "\n"));
    expect(*alice, "player left 2:Rogue");

    auto carl = peer();
    carl->send("connect Carl");
    expect(*carl, "connected");
    carl->send("join");
    // Actor 3 shows that the offender's number 2 is not reused, and players=2 that its place has
    // been freed.
    expect(*carl, "joined actor=3 master=1 players=2");
    expect(*carl, "instantiate 100001 castle owner=1");
    expect(*alice, "entered 3:Carl");
    carl->send("call 100001 master Hello");
    expect(*alice, "call Hello on 100001 from 3 ()");
    quit(*carl);
    quit(*alice);
}

// The two oversized cases differ in size: the first is 4000 bytes over the limit for client
// packets, the second is 40 KiB in one packet. The flood sends 50 packets of 100 nickname changes,
// 5000 messages in all. Foreign-id uses the actor number just below the offender's own, so actor 2
// claims an id in Alice's range.
INSTANTIATE_TEST_SUITE_P(Rules, RoomsRefusals,
                         ::testing::Values(Offence{"loadscene", "only the master client may do this"},
                                           Offence{"stream-foreign", "view belongs to another player"},
                                           Offence{"foreign-id", "view id outside the sender's range"},
                                           Offence{"oversized", "message too large"},
                                           Offence{"oversized-reliable", "message too large"},
                                           Offence{"flood", "rate limit exceeded"}),
                         [](const auto& info) {
                             // GoogleTest does not allow hyphens in parameter names, so
                             // stream-foreign becomes streamforeign. The names must stay distinct
                             // once the hyphens are gone.
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });
}  // namespace
}  // namespace rooms::testing
