/*
 * Runs two real clients against a server in the same process over loopback and checks the text log
 * each one builds from its notifications and view-host calls. A client delivers nothing until it
 * is polled, so the tests start an operation, pump both clients until its effect shows in a log or
 * a state query, and only then compare. Tests that call meet() share one starting point: Alice is
 * actor 1 and master client, Bob is actor 2, and her castle is view 100001. The others set up
 * their own peers and servers, except the Args test, which needs no network.
 */
#include "rooms/client/room_client.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "rooms/server/embedded_server.hpp"
#include "tests/rooms/event_log.hpp"

namespace rooms {
namespace {
using testing::EventLog;

// One player: a client whose log is both its listener and its view host, so room notifications and
// object changes land in one list in the order they happened. The client is declared first because
// the log is built from it.
struct Peer {
    RoomClient client;
    EventLog log{client};
    explicit Peer(std::string_view nickname) {
        client.setListener(&log);
        client.setViewHost(&log);
        client.setAutomaticSceneSync(true);
        // The rates set how long the tests run: 20 stream updates a second is one every 50 ms, so
        // waiting for three of them takes a fraction of the five-second limit.
        client.setSendRate(100);
        client.setStreamRate(20);
        client.setNickname(nickname);
    }
};

// Members are built in this order and destroyed in reverse, so the server is there before the
// peers and outlives them. Port 0 lets the system choose a free port, which settings() reads back
// from the server.
class RoomClientTest : public ::testing::Test {
  protected:
    EmbeddedServer server{0};
    Peer alice{"Alice"}, bob{"Bob"};

    AppSettings settings() const { return {"sandkeep-test", "127.0.0.1", server.port()}; }

    // Polls both clients, then tests the condition, about once a millisecond. Both are polled
    // whichever one is waited for, since one peer's notification often depends on what the other
    // sends. Returns false once the time is up, so a lost message fails the test and does not hang
    // it.
    template <class Done>
    bool pumpUntil(Done done, double seconds = 5) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            alice.client.poll();
            bob.client.poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Alice hosts a room with her castle in the waiting scene; Bob joins it.
    void meet() {
        ASSERT_TRUE(alice.client.connect(settings(), "1"));
        // connect only starts the attempt, so each later step first waits for the state it needs.
        ASSERT_TRUE(pumpUntil([&] { return alice.client.isConnected(); }));
        alice.client.createRoom({});
        ASSERT_TRUE(pumpUntil([&] { return alice.client.inRoom(); }));
        // Scene and castle come before Bob connects, so he receives them as a late joiner and not
        // as live changes.
        alice.client.loadSceneForAll("waiting");
        alice.client.instantiate("castle", {4, 0, 1}, {0, 1, 0, 0});
        ASSERT_TRUE(bob.client.connect(settings(), "1"));
        ASSERT_TRUE(pumpUntil([&] { return bob.client.isConnected(); }));
        bob.client.joinRandomRoom();
        // Both sides must settle: Alice has seen Bob enter and Bob has built the castle. Only then
        // can a test compare whole logs or tails.
        ASSERT_TRUE(
            pumpUntil([&] { return alice.log.has("entered 2:Bob") && bob.log.count("instantiate") == 1; }));
    }
};

TEST_F(RoomClientTest, ALateJoinerFollowsTheMasterIntoItsSceneAndGetsItsObjects) {
    meet();
    // The whole log is compared, so an extra or repeated notification fails too. The scene must
    // precede the castle, because loading a scene replaces the current one with its objects.
    EXPECT_EQ(bob.log.lines,
              (std::vector<std::string>{"connected", "joined actor=2 master=1 players=2", "scene waiting",
                                        "instantiate 100001 castle owner=1 at (4,0,1) (0,1,0,0)"}));
    EXPECT_TRUE(alice.client.isMasterClient());
    EXPECT_FALSE(bob.client.isMasterClient());
    // Bob has the highest actor number, so his next player wraps round to actor 1.
    EXPECT_EQ(bob.client.nextPlayer(), (Player{1, "Alice"}));
    EXPECT_EQ(alice.client.nextPlayer(), (Player{2, "Bob"}));
    // The ids seen here are the actor number times 100000 plus a serial: 100001 is Alice's first
    // object, 200001 is Bob's. They stay clear of scene views, which end at 99999.
    EXPECT_EQ(bob.client.view(100001)->owner, 1);
    EXPECT_FALSE(bob.client.isMine(100001));
}

TEST_F(RoomClientTest, CallsRunWhereTheirTargetSaysInTheOrderSent) {
    meet();
    const int32_t castle = 100001;
    const Value spawn[] = {Vec3{1, 0, 2}, int32_t{3}};
    bob.client.call(castle, "ClientSpawn", Target::master, spawn);
    const Value move[] = {Vec3{5, 0, 5}, IntList{100004, 100009}};
    bob.client.call(castle, "MoveSelectedRPC", Target::master, move);
    // View 1 lies in the range of scene views. Target all runs the call on Alice before it
    // returns, so it precedes Bob's two calls in her log although he made his first.
    alice.client.call(1, "StartGame", Target::all);
    const Value local[] = {true};
    alice.client.call(castle, "SetLocalState", Target::others, local);
    // Alice runs three calls, her own StartGame and Bob's two; Bob runs two, StartGame and
    // SetLocalState.
    ASSERT_TRUE(pumpUntil([&] { return alice.log.count("call") == 3 && bob.log.count("call") == 2; }));
    const std::vector<std::string> aliceCalls(alice.log.lines.end() - 3, alice.log.lines.end());
    EXPECT_EQ(aliceCalls,
              (std::vector<std::string>{"call StartGame on 1 from 1 ()",  // ran at once
                                        "call ClientSpawn on 100001 from 2 ((1,0,2) 3)",
                                        "call MoveSelectedRPC on 100001 from 2 ((5,0,5) [100004,100009])"}));
    const std::vector<std::string> bobCalls(bob.log.lines.end() - 2, bob.log.lines.end());
    EXPECT_EQ(bobCalls, (std::vector<std::string>{"call StartGame on 1 from 1 ()",
                                                  "call SetLocalState on 100001 from 1 (true)"}));
    // Counted as they cross the wire: a call to the master client made by the master runs only here.
    alice.client.call(castle, "ClientSpawn", Target::master, spawn);
    // StartGame and SetLocalState are the two sent; the ClientSpawn just made leaves the count as
    // it was.
    EXPECT_EQ(alice.client.traffic().callsSent, 2u);
    EXPECT_EQ(alice.client.traffic().callsReceived, 2u);
    EXPECT_EQ(bob.client.traffic().callsSent, 2u);
    EXPECT_EQ(bob.client.traffic().callsReceived, 2u);
}

TEST_F(RoomClientTest, TheOwnerStreamsItsViewsAndTheOthersReadThemInOrder) {
    meet();
    int update = 0;
    // The value grows by one with every update, so Bob's log shows the order in which updates were
    // written.
    alice.log.streamWriter = [&](int32_t viewId, StreamWriter& out) {
        if (viewId != 100001) return;
        out.writeFloat(float(++update));
        out.writeVec3({1, 2, 3});
    };
    bob.log.streamWriter = [&](int32_t, StreamWriter& out) { out.writeInt(7); };  // owns nothing: never asked
    ASSERT_TRUE(pumpUntil([&] { return bob.log.count("stream") >= 3; }));
    // Every entry sent arrives on loopback; each update here is one entry, counted apart from calls.
    alice.log.streamWriter = nullptr;
    // With the writer gone no new entries are made, so the two counts can meet once those under
    // way have arrived.
    ASSERT_TRUE(pumpUntil([&] { return bob.client.traffic().entriesReceived == alice.client.traffic().entriesSent; }));
    EXPECT_GE(alice.client.traffic().entriesSent, 3u);
    EXPECT_EQ(bob.client.traffic().entriesSent, 0u);
    EXPECT_EQ(bob.client.traffic().callsReceived, 0u);
    EXPECT_EQ(alice.log.count("stream"), 0u);
    float last = 0;
    for (const std::string& line : bob.log.lines) {
        float value = 0;
        if (std::sscanf(line.c_str(), "stream 100001 from 1 (%f (1,2,3))", &value) != 1) continue;
        // Gaps are allowed but repeats and steps back are not: 1, 2, 4 passes, while 2, 2 or 3, 2
        // fails.
        EXPECT_GT(value, last) << line;
        last = value;
    }
    // Fails if no line matched the pattern, in which case the loop would have checked nothing.
    EXPECT_GT(last, 0);
}

TEST_F(RoomClientTest, LeavingRemovesTheLeaversObjectsEverywhereAndHandsOverTheMaster) {
    meet();
    const auto bobCastle = bob.client.instantiate("castle", {-4, 0, 1}, {});
    ASSERT_TRUE(bobCastle.has_value());
    // Alice must hold both castles before she leaves, or her log would have only one removal to
    // show.
    ASSERT_TRUE(pumpUntil([&] { return alice.log.count("instantiate") == 2; }));
    alice.client.leaveRoom();
    // The awaited lines are the last ones expected on each side, so the tails compared below are
    // complete.
    ASSERT_TRUE(pumpUntil([&] { return alice.log.has("left room") && bob.log.has("master 2:Bob"); }));
    // On the leaver every object of the room goes, newest first; the others lose the leaver's.
    const std::vector<std::string> aliceEnd(alice.log.lines.end() - 3, alice.log.lines.end());
    EXPECT_EQ(aliceEnd, (std::vector<std::string>{"remove 200001", "remove 100001", "left room"}));
    const std::vector<std::string> bobEnd(bob.log.lines.end() - 3, bob.log.lines.end());
    EXPECT_EQ(bobEnd, (std::vector<std::string>{"remove 100001", "player left 1:Alice", "master 2:Bob"}));
    EXPECT_TRUE(bob.client.isMasterClient());
    EXPECT_TRUE(bob.client.loadSceneForAll("menu"));
}

TEST_F(RoomClientTest, NicknameChangesReachTheOtherPeer) {
    meet();
    // A name with a line break is refused by the return value at once, without a round trip.
    EXPECT_FALSE(bob.client.setNickname("bad\nname"));
    EXPECT_TRUE(bob.client.setNickname("Bobby"));
    ASSERT_TRUE(pumpUntil([&] { return alice.log.has("nickname 2:Bobby"); }));
    // Checks the player list as well as the notification.
    EXPECT_EQ(alice.client.nextPlayer()->nickname, "Bobby");
}

TEST(Args, WrongTypesAndMissingArgumentsAreClearErrors) {
    const Value values[] = {2.5f, std::string("archer")};
    const Args args(values);
    EXPECT_EQ(args.get<float>(0), 2.5f);
    EXPECT_EQ(args.get<std::string>(1), "archer");
    // Caught by hand because the message is checked too. It counts arguments from 1, so index 0 is
    // reported as argument 1.
    try {
        args.get<int32_t>(0);
        FAIL();
    } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "argument 1 is a float, read as an int");
    }
    // Two values were given, so index 2 is past the end and throws the same error type as a wrong
    // type does.
    EXPECT_THROW(args.get<bool>(2), ValueError);
}
}  // namespace
}  // namespace rooms

namespace rooms {
namespace {
// The same loop as the fixture's pumpUntil, for tests that build their own server and peers.
template <class Done>
bool pumpBoth(RoomClient& a, RoomClient& b, Done done, double seconds = 5) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        a.poll();
        b.poll();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(RoomClientDefaults, TwoGamesWithNoServerAddressMeetOnTheFirstOnesEmbeddedServer) {
    uint16_t port = 0;
    {
        // The inner scope closes the probe, which frees its port again before the host's connect
        // takes it.
        EmbeddedServer probe(0);  // a port that is free now
        port = probe.port();
    }
    Peer host("Alice"), guest("Bob");
    const AppSettings noAddress{"sandkeep-test", "", port};
    ASSERT_TRUE(host.client.connect(noAddress, "1"));   // starts the embedded server
    ASSERT_TRUE(guest.client.connect(noAddress, "1"));  // finds the port taken and connects to it
    ASSERT_TRUE(pumpBoth(host.client, guest.client,
                         [&] { return host.client.isConnected() && guest.client.isConnected(); }));
    host.client.createRoom({});
    ASSERT_TRUE(pumpBoth(host.client, guest.client, [&] { return host.client.inRoom(); }));
    // A random join can only find Alice's room if both peers are on one server, which is what this
    // test proves.
    guest.client.joinRandomRoom();
    ASSERT_TRUE(pumpBoth(host.client, guest.client, [&] { return host.log.has("entered 2:Bob"); }));
}

// Another peer on this machine reaches a room through the host address and the room's name, as
// a computer opponent started for that room does; a name that is no room is a failed join.
TEST_F(RoomClientTest, APeerGivenTheHostAndTheRoomsNameJoinsThatRoom) {
    ASSERT_TRUE(alice.client.connect(settings(), "1"));
    ASSERT_TRUE(pumpUntil([&] { return alice.client.isConnected(); }));
    EXPECT_EQ(alice.client.hostAddress(), "127.0.0.1:" + std::to_string(server.port()));
    // Random matching skips this room, so Bob can reach it only by name.
    alice.client.createRoom({"", 2, false, true});  // not found at random
    ASSERT_TRUE(pumpUntil([&] { return alice.client.inRoom(); }));
    ASSERT_TRUE(bob.client.connect(settings(), "1"));
    ASSERT_TRUE(pumpUntil([&] { return bob.client.isConnected(); }));
    EXPECT_FALSE(bob.client.joinRoom("no room\n"));
    // A well-formed name is sent and joinRoom returns true; that no such room exists comes back
    // later as a notification. The name with a line break above was refused on the spot.
    ASSERT_TRUE(bob.client.joinRoom("room-77"));
    ASSERT_TRUE(pumpUntil([&] { return bob.log.has("join room failed: no open room"); }));
    // A failed join leaves the connection up, so Bob can ask again without reconnecting.
    ASSERT_TRUE(bob.client.joinRoom(alice.client.roomName()));
    ASSERT_TRUE(pumpUntil([&] { return alice.log.has("entered 2:Bob"); }));
    EXPECT_EQ(bob.client.roomName(), alice.client.roomName());
}

// The server has one place and the first peer takes it. The second peer's connect still returns
// true, because it only starts the attempt; the refusal arrives as a disconnect that carries the
// server's reason, and the first peer stays connected.
TEST(RoomClientDefaults, APeerTheServerTurnsAwayHearsWhy) {
    ServerConfig config;
    config.maxPeers = 1;
    EmbeddedServer server(0, config);
    Peer first("Alice"), second("Bob");
    const AppSettings settings{"sandkeep-test", "127.0.0.1", server.port()};
    ASSERT_TRUE(first.client.connect(settings, "1"));
    ASSERT_TRUE(pumpBoth(first.client, second.client, [&] { return first.client.isConnected(); }));
    ASSERT_TRUE(second.client.connect(settings, "1"));
    ASSERT_TRUE(pumpBoth(first.client, second.client, [&] { return second.log.count("disconnected") > 0; }));
    EXPECT_EQ(second.log.lines.back(), "disconnected kicked: server full: 1 peers at most");
    EXPECT_FALSE(second.client.isConnected());
    EXPECT_TRUE(first.client.isConnected());
}
}  // namespace
}  // namespace rooms
