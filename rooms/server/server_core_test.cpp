/*
 * Drives the server core without a network: messages are encoded as a client would send them,
 * passed to packetReceived, and the replies are decoded into text lines that the tests compare.
 * One harness runs a single core, another runs three cores over shared matchmaking, and a
 * hand-answered fleet covers searches beyond the server. Time is a plain number set by the test,
 * so deadlines and budgets are exact. The recorder does not report a disconnect back to the core,
 * so a test that needs peerDisconnected calls it itself.
 */
#include "rooms/server/server_core.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "rooms/codec/stream_batch.hpp"
#include "rooms/codec/view_ids.hpp"

namespace rooms {
namespace {
using namespace wire;

// Records what the server sends, as one readable line per message.
struct Recorder : Transport {
    // Lines pile up per peer until a test takes them, so a comparison covers all that was sent
    // since the last take.
    std::map<PeerId, std::vector<std::string>> lines;
    std::map<PeerId, KickReason> disconnected;

    std::map<PeerId, uint64_t> tickets;  // the last redirect's, by peer
    void send(PeerId peer, uint8_t channel, Bytes packet) override {
        ByteReader in(packet);
        // One packet may hold several messages, as the core queues replies and flushes them
        // together.
        while (in.ok() && !in.atEnd()) {
            const ServerMessage m = decodeServerMessage(in);
            if (auto* r = std::get_if<Redirect>(&m)) tickets[peer] = r->ticket;
            lines[peer].push_back(describe(channel, m));
        }
        // A reply that cannot be decoded becomes a line too, so it fails the comparison instead of
        // vanishing.
        if (!in.ok()) lines[peer].push_back(std::string("undecodable: ") + decodeErrorText(in.error()));
    }
    int passedOn = 0;  // received packets sent on as they were
    // Counts the packet and then records it like any other, so the expected lines are the same
    // whichever way a stream went out.
    void sendOn(PeerId peer, uint8_t channel, const Incoming& packet) override {
        ++passedOn;
        send(peer, channel, packet.bytes);
    }
    // Keeps the last reason per peer and drops the mode, so tests tell the modes apart by their
    // effects.
    void disconnect(PeerId peer, KickReason reason, DisconnectMode) override { disconnected[peer] = reason; }

    static std::string describe(uint8_t channel, const ServerMessage& m) {
        if (auto* j = std::get_if<Joined>(&m)) {
            std::string players;
            // Each player brings its own leading space, so two players read "players 1:Alice
            // 2:Bob".
            for (const auto& p : j->players) players += fmt::format(" {}:{}", p.actor, p.nickname);
            return fmt::format("joined {} actor={} master={} scene={} players{}", j->roomName, j->localActor,
                               j->masterActor, j->scene, players);
        }
        if (auto* f = std::get_if<JoinFailed>(&m))
            return fmt::format("join failed: {}", joinFailureText(f->reason));
        if (auto* e = std::get_if<PlayerEntered>(&m))
            return fmt::format("entered {}:{}", e->player.actor, e->player.nickname);
        if (auto* l = std::get_if<PlayerLeft>(&m)) return fmt::format("left {}", l->actor);
        if (auto* c = std::get_if<MasterChanged>(&m)) return fmt::format("master {}", c->actor);
        if (auto* n = std::get_if<NicknameChanged>(&m))
            return fmt::format("nickname {}:{}", n->player.actor, n->player.nickname);
        if (auto* s = std::get_if<SceneLoaded>(&m)) return fmt::format("scene {}", s->scene);
        if (auto* i = std::get_if<Instantiated>(&m))
            return fmt::format("instantiated {} {} by {}", i->view.viewId, i->view.templateName, i->owner);
        if (auto* r = std::get_if<Removed>(&m)) return fmt::format("removed {}", r->viewId);
        if (auto* c = std::get_if<CallRelayed>(&m))
            return fmt::format("call {} on {} from {}", c->call.method, c->call.viewId, c->sender);
        if (auto* s = std::get_if<StreamRelayed>(&m)) {
            std::string views;
            // The entries are still encoded, so the cursor walks them to list the view ids that
            // were left in the batch.
            StreamEntryCursor cursor(s->entries, s->entryCount);
            for (StreamEntry e; cursor.next(e);) views += fmt::format(" {}", e.viewId);
            // The channel is part of the line so that a test can see that a stream was not sent on
            // the reliable one.
            return fmt::format("stream{} from {} on channel {}", views, s->sender, channel);
        }
        if (auto* k = std::get_if<Kicked>(&m)) return fmt::format("kicked: {}", kickReasonText(k->reason));
        if (auto* r = std::get_if<Redirect>(&m))
            return fmt::format("redirect {} to port {}", r->request == RoomRequest::create ? "create" : "join",
                               r->port);
        if (std::holds_alternative<Welcome>(m)) return "welcome";
        if (std::holds_alternative<Left>(m)) return "left room";
        return "?";
    }
};

constexpr PeerId kA = 1, kB = 2, kC = 3;
// In the tests makeViewId(1, 1) comes out as 100001 and makeViewId(2, 1) as 200001: the owner's
// actor number leads. An id made with owner 0, such as 1 or 5, is a scene view.
const int32_t kAliceCastle = makeViewId(1, 1);
const int32_t kBobCastle = makeViewId(2, 1);

// A server with a recording network, and the moves of well-behaved and badly-behaved peers.
struct Harness {
    explicit Harness(const ServerConfig& settings = {}) : config(settings) {}
    ServerConfig config;
    Recorder net;
    // The core copies its settings when it is built, so changing config afterwards has no effect
    // on it. The recorder is declared first because the core keeps a reference to it.
    ServerCore core{config, net};
    // Stays at 0 unless a test moves it. The budgets then do not refill, which makes the burst
    // sizes hard limits.
    double now = 0;

    // Sends each message as a packet of its own, so every call also uses up one packet of the
    // peer's budget.
    void send(PeerId peer, const ClientMessage& m, uint8_t channel = kReliableChannel) {
        std::vector<uint8_t> bytes;
        ByteWriter out(bytes);
        encode(out, m);
        core.packetReceived(peer, channel, bytes, now);
    }
    void greet(PeerId peer, std::string_view nickname, std::string_view version = "1") {
        core.peerConnected(peer, now);
        send(peer, Hello{kProtocolVersion, "sandkeep", version, nickname});
    }
    // Calls have their own encoder and carry one integer argument; the tests look only at the
    // method, the view and the sender.
    void call(PeerId peer, int32_t view, Target target, std::string_view method) {
        std::vector<uint8_t> bytes;
        ByteWriter out(bytes);
        const Value args[] = {int32_t{1}};
        encodeCall(out, view, target, method, args);
        core.packetReceived(peer, kReliableChannel, bytes, now);
    }
    // Builds a batch with one float per view. The views are not checked here, so a test can stream
    // into views that are gone or not its own.
    void stream(PeerId peer, uint32_t roomId, std::initializer_list<int32_t> views) {
        std::vector<uint8_t> bytes;
        ByteWriter out(bytes);
        // The number of entries is not known yet, so its place is remembered and filled in by
        // setEntryCount below.
        const std::size_t countAt = beginStreamBatch(out, roomId, 1);
        StreamEntryWriter entries(bytes);
        for (int32_t v : views) {
            entries.beginEntry(v);
            writeFloat(out, 1.f);
            entries.valueWritten();
            entries.endEntry();
        }
        setEntryCount(bytes, countAt, entries.entries());
        core.packetReceived(peer, kStreamChannel, bytes, now);
    }
    std::vector<std::string> take(PeerId peer) {
        auto lines = std::move(net.lines[peer]);
        // A moved-from vector has no promised content, so it is cleared before the next lines come
        // in.
        net.lines[peer].clear();
        return lines;
    }
    // Alice creates a room, loads "waiting" and instantiates her castle; Bob joins it.
    void twoPlayerRoom() {
        // Leaves Alice as actor 1 and master, Bob as actor 2, and room-1 full with 2 of 2 players.
        // Both recordings are emptied, so tests see only what follows.
        greet(kA, "Alice");
        send(kA, CreateRoom{"", 2, true, true});
        send(kA, LoadScene{"waiting"});
        send(kA, Instantiate{kAliceCastle, "castle", {1, 0, 0}, {}});
        greet(kB, "Bob");
        send(kB, JoinRandom{});
        take(kA);
        take(kB);
    }
};

// The fixture is a harness itself; tests that need other settings or a fresh server for each case
// build their own.
class ServerCoreTest : public ::testing::Test, public Harness {};

using Lines = std::vector<std::string>;

TEST_F(ServerCoreTest, RandomJoinFailsUntilARoomIsCreated) {
    greet(kA, "Alice");
    // A failed join costs the peer nothing: the same session goes on to create a room in the next
    // step.
    send(kA, JoinRandom{});
    send(kA, CreateRoom{"", 2, true, true});
    EXPECT_EQ(take(kA), (Lines{"welcome", "join failed: no open room",
                               "joined room-1 actor=1 master=1 scene= players 1:Alice"}));
    greet(kB, "Bob");
    send(kB, JoinRandom{});
    EXPECT_EQ(take(kB), (Lines{"welcome", "joined room-1 actor=2 master=1 scene= players 1:Alice 2:Bob"}));
    // Alice hears only that Bob entered; the full player list goes to the one who joins.
    EXPECT_EQ(take(kA), (Lines{"entered 2:Bob"}));
}

// Each refusing case spoils one condition of the first, joinable one, so a failure points at that
// condition.
TEST_F(ServerCoreTest, OnlyOpenVisibleRoomsWithRoomAndTheSameVersionAreJoinedAtRandom) {
    struct Case {
        const char* name;
        CreateRoom options;
        std::string_view joinerVersion;
        int playersBefore;
        bool joins;
    };
    const Case cases[] = {
        {"open room", {"", 2, true, true}, "1", 1, true},
        {"other version", {"", 2, true, true}, "2", 1, false},
        {"full room", {"", 2, true, true}, "1", 2, false},
        {"closed room", {"", 2, true, false}, "1", 1, false},
        {"invisible room", {"", 2, false, true}, "1", 1, false},
    };
    for (const Case& c : cases) {
        // A new server for each case keeps a room of an earlier case from being joined by mistake.
        Recorder recorder;
        ServerCore server(config, recorder);
        auto sendTo = [&](PeerId p, const ClientMessage& m) {
            std::vector<uint8_t> bytes;
            ByteWriter out(bytes);
            encode(out, m);
            server.packetReceived(p, kReliableChannel, bytes, 0);
        };
        server.peerConnected(kA, 0);
        sendTo(kA, Hello{kProtocolVersion, "sandkeep", "1", "Alice"});
        sendTo(kA, c.options);
        // Bob takes the second of the two places, so Carl finds the room full.
        if (c.playersBefore == 2) {
            server.peerConnected(kB, 0);
            sendTo(kB, Hello{kProtocolVersion, "sandkeep", "1", "Bob"});
            sendTo(kB, JoinRandom{});
        }
        server.peerConnected(kC, 0);
        sendTo(kC, Hello{kProtocolVersion, "sandkeep", c.joinerVersion, "Carl"});
        sendTo(kC, JoinRandom{});
        // These rooms hold no views, so nothing follows the answer to the join and the last line
        // is that answer.
        const std::string last = recorder.lines[kC].back();
        EXPECT_EQ(last.starts_with("joined"), c.joins) << c.name << ": " << last;
    }
}

// A peer that names a room gets that room, not the one random matchmaking would pick (the
// oldest), and an invisible room too; a room it cannot have is a failed named join.
TEST_F(ServerCoreTest, ANamedJoinTakesThatRoomOrFails) {
    greet(kA, "Alice");
    send(kA, CreateRoom{"", 2, true, true});  // room-1, first in line for random joins
    greet(kB, "Bob");
    send(kB, CreateRoom{"", 2, false, true});  // room-2, found only by name
    greet(kC, "Carl");
    // A random join would take room-1, so ending in room-2 shows that the name was followed,
    // although the room is invisible.
    send(kC, JoinNamed{"room-2"});
    EXPECT_EQ(take(kC), (Lines{"welcome", "joined room-2 actor=2 master=1 scene= players 1:Bob 2:Carl"}));
    EXPECT_EQ(take(kB).back(), "entered 2:Carl");

    struct Case {
        const char* why;
        std::string_view room, version;
    };
    // By now room-2 holds Bob and Carl and is full. Room-1 still has a place, so its refusal can
    // only come from the version.
    const Case refused[] = {{"full", "room-2", "1"}, {"no such room", "room-9", "1"}, {"another version", "room-1", "2"}};
    PeerId next = 10;
    for (const Case& c : refused) {
        greet(next, "Dora", c.version);
        send(next, JoinNamed{c.room});
        EXPECT_EQ(take(next), (Lines{"welcome", "join failed: no open room"})) << c.why;
        ++next;
    }
    // Carl still sits in room-2, and asking for a second room breaks a rule, so he is kicked
    // instead of getting a failed join.
    send(kC, JoinNamed{"room-1"});
    EXPECT_EQ(take(kC), (Lines{"kicked: already in a room"}));
    greet(20, "Eve");
    // A line break is forbidden in names, since the server uses one to separate the parts of its
    // application key.
    send(20, JoinNamed{"bad\nname"});
    EXPECT_EQ(take(20), (Lines{"welcome", "kicked: name empty, too long or with forbidden characters"}));
}

TEST_F(ServerCoreTest, ALateJoinerGetsTheSceneAndOnlyTheLiveViewsInOrder) {
    greet(kA, "Alice");
    send(kA, CreateRoom{"", 2, true, true});
    send(kA, LoadScene{"waiting"});
    send(kA, Instantiate{makeViewId(1, 1), "castle", {}, {}});
    send(kA, Instantiate{makeViewId(1, 2), "knight", {}, {}});
    send(kA, Instantiate{makeViewId(1, 3), "effect", {}, {}});
    // The middle view is removed, so Bob must get 100001 and 100003, in the order in which they
    // were made.
    send(kA, Remove{makeViewId(1, 2)});
    // Loading a scene replaces the stored name but leaves the views alone, which is why both are
    // still sent to Bob.
    send(kA, LoadScene{"battle"});
    greet(kB, "Bob");
    send(kB, JoinRandom{});
    EXPECT_EQ(take(kB), (Lines{"welcome", "joined room-1 actor=2 master=1 scene=battle players 1:Alice 2:Bob",
                               "instantiated 100001 castle by 1", "instantiated 100003 effect by 1"}));
}

TEST_F(ServerCoreTest, WhenTheMasterLeavesItsViewsGoAndTheOtherPlayerBecomesMaster) {
    twoPlayerRoom();
    send(kB, Instantiate{kBobCastle, "castle", {}, {}});
    send(kA, LeaveRoom{});
    // Alice gets no removals of her own views and no "left 1"; her first line is Bob's castle from
    // before she left.
    EXPECT_EQ(take(kA), (Lines{"instantiated 200001 castle by 2", "left room"}));
    // The order matters: views go first, then the player, then the new master is named.
    EXPECT_EQ(take(kB), (Lines{"removed 100001", "left 1", "master 2"}));
    // Only the master may load a scene, so Bob staying connected shows that the server itself took
    // him as master.
    send(kB, LoadScene{"menu"});
    EXPECT_TRUE(net.disconnected.empty());
}

TEST_F(ServerCoreTest, CallsReachTheirTargetGroupInOrder) {
    twoPlayerRoom();
    call(kB, kAliceCastle, Target::master, "ClientSpawn");
    call(kB, kAliceCastle, Target::master, "BombRPC");
    call(kA, kAliceCastle, Target::master, "Mine");  // the master calling itself gets it back
    call(kA, kAliceCastle, Target::others, "SetLocalState");
    // Sent to all, but the sender gets no copy: the call is in Bob's lines and not in Alice's.
    call(kA, makeViewId(0, 1), Target::all, "StartGame");
    EXPECT_EQ(take(kA), (Lines{"call ClientSpawn on 100001 from 2", "call BombRPC on 100001 from 2",
                               "call Mine on 100001 from 1"}));
    EXPECT_EQ(take(kB), (Lines{"call SetLocalState on 100001 from 1", "call StartGame on 1 from 1"}));
}

TEST_F(ServerCoreTest, CallsToARemovedViewAreDroppedWithoutBlame) {
    twoPlayerRoom();
    send(kA, Remove{kAliceCastle});
    // Bob may have called before he heard of the removal, so the call counts as dropped and he
    // keeps his place.
    call(kB, kAliceCastle, Target::master, "ClientSpawn");
    EXPECT_EQ(take(kA), Lines{});
    EXPECT_TRUE(net.disconnected.empty());
    EXPECT_EQ(core.counters().dropped, 1u);
}

TEST_F(ServerCoreTest, StreamsAreRelayedUnreliablyWithoutViewsThatAreGone) {
    twoPlayerRoom();
    send(kA, Instantiate{makeViewId(1, 2), "knight", {}, {}});
    send(kA, Remove{makeViewId(1, 2)});
    // Of three entries, the removed 100002 is left out, while the live 100001 and the scene view 5
    // are relayed.
    stream(kA, 1, {kAliceCastle, makeViewId(1, 2), makeViewId(0, 5)});
    // A batch may still be on its way when its sender changes rooms, so an unknown room id is not
    // held against the peer.
    stream(kA, 99, {kAliceCastle});  // a batch for a room the sender is no longer in
    EXPECT_EQ(take(kB).back(), "stream 100001 5 from 1 on channel 1");
    EXPECT_EQ(net.passedOn, 0) << "a batch that lost an entry is copied";
    // With both entries kept, the received packet itself is sent on and passedOn goes from 0 to 1.
    stream(kA, 1, {kAliceCastle, makeViewId(0, 5)});
    EXPECT_EQ(take(kB).back(), "stream 100001 5 from 1 on channel 1");
    EXPECT_EQ(net.passedOn, 1) << "a batch that keeps every entry goes on as it came";
    EXPECT_TRUE(net.disconnected.empty());
}

// Bob breaks one rule per case, each time in a fresh two-player room. The loop then checks the
// reason, what both players were told, and that the room still takes a newcomer.
TEST_F(ServerCoreTest, APeerThatBreaksARuleIsDisconnectedAndTheRoomGoesOn) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> offend;
        KickReason reason;
    };
    const Case cases[] = {
        {"non-master loads a scene", [](auto& t) { t.send(kB, LoadScene{"battle"}); }, KickReason::notMaster},
        {"streams into another's view", [](auto& t) { t.stream(kB, 1, {kAliceCastle}); },
         KickReason::notOwner},
        {"streams into a scene view", [](auto& t) { t.stream(kB, 1, {makeViewId(0, 1)}); },
         KickReason::notMaster},
        {"removes another's view", [](auto& t) { t.send(kB, Remove{kAliceCastle}); }, KickReason::notOwner},
        {"view id from another's range",
         [](auto& t) {
             // Bob is actor 2, so an id from actor 1's range is refused even though no view uses
             // it yet.
             t.send(kB, Instantiate{makeViewId(1, 9), "castle", {}, {}});
         },
         KickReason::foreignViewId},
        {"view id in use",
         [](auto& t) {
             // The first one is legal; the same id again is the offence.
             t.send(kB, Instantiate{kBobCastle, "castle", {}, {}});
             t.send(kB, Instantiate{kBobCastle, "castle", {}, {}});
         },
         KickReason::duplicateViewId},
        {"nickname too long", [](auto& t) { t.send(kB, SetNickname{std::string(33, 'x')}); },
         KickReason::badNickname},
        {"nickname with a control character", [](auto& t) { t.send(kB, SetNickname{"a\tb"}); },
         KickReason::badNickname},
        {"empty method name", [](auto& t) { t.call(kB, kAliceCastle, Target::all, ""); },
         KickReason::badName},
        {"oversized packet",
         [](auto& t) {
             // One byte over the limit. The size is checked before decoding, so the zeros inside
             // are not read as messages.
             std::vector<uint8_t> big(kMaxClientPacketBytes + 1, 0);
             t.core.packetReceived(kB, kReliableChannel, big, t.now);
         },
         KickReason::oversized},
        {"garbage",
         [](auto& t) {
             uint8_t junk[] = {0xEE, 1, 2};
             t.core.packetReceived(kB, kReliableChannel, junk, t.now);
         },
         KickReason::malformed},
        {"flood of messages",
         [](auto& t) {
             std::vector<uint8_t> bytes;
             ByteWriter out(bytes);
             // Twenty packets of 200 messages make 4000, over the burst of 2000 messages, while 20
             // packets stay far below the burst of 240. So it is the message budget that runs out.
             for (int i = 0; i < 200; ++i) encode(out, ClientMessage{SetNickname{"Bob"}});
             for (int i = 0; i < 20; ++i) t.core.packetReceived(kB, kReliableChannel, bytes, t.now);
         },
         KickReason::rateLimited},
        {"flood of packets",
         [](auto& t) {
             // Here 300 packets of one message each pass the burst of 240 packets, while the
             // message budget of 2000 still has plenty left.
             for (int i = 0; i < 300; ++i) t.send(kB, SetNickname{"Bob"});
         },
         KickReason::rateLimited},
        {"stream on the reliable channel",
         [](auto& t) {
             // send uses the reliable channel by default. The channel is checked before the
             // handler runs, so the empty batch does not matter.
             t.send(kB, StreamBatch{1, 1, 0, {}});
         },
         KickReason::wrongChannel},
        {"a second greeting",
         [](auto& t) {
             t.send(kB, Hello{kProtocolVersion, "sandkeep", "1", "Bob"});
         },
         KickReason::notWelcomed},
        {"joins while in a room", [](auto& t) { t.send(kB, JoinRandom{}); }, KickReason::alreadyInRoom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.twoPlayerRoom();
        c.offend(h);
        ASSERT_TRUE(h.net.disconnected.contains(kB));
        EXPECT_EQ(h.net.disconnected[kB], c.reason) << kickReasonText(h.net.disconnected[kB]);
        // Bob is out of the room before Kicked is queued, so no room message can follow it.
        EXPECT_EQ(h.take(kB).back(), std::string("kicked: ") + kickReasonText(c.reason));
        // Only the last line is compared, because in some cases Alice also saw Bob's view come and
        // go. No new master is named, as she already is it.
        EXPECT_EQ(h.take(kA).back(), "left 2");
        // The offender's further messages are ignored; the room takes a new player.
        h.send(kB, LoadScene{"battle"});
        h.greet(kC, "Carl");
        // Bob's place is free although peerDisconnected was not called for him: kick already took
        // him out of the room.
        h.send(kC, JoinRandom{});
        const Lines carl = h.take(kC);
        ASSERT_GE(carl.size(), 3u);
        // Carl becomes actor 3, not 2, since numbers are not reused, and view ids built from Bob's
        // number stay distinct.
        EXPECT_EQ(carl[1], "joined room-1 actor=3 master=1 scene=waiting players 1:Alice 3:Carl");
        EXPECT_EQ(carl[2], "instantiated 100001 castle by 1");
        // Neither Alice nor Carl was disconnected along with the offender.
        EXPECT_EQ(h.net.disconnected.size(), 1u);
    }
}

// The offender is Carl, who is not in the room, so the checks also cover that the running game is
// left alone.
TEST_F(ServerCoreTest, MessagesOutsideARoomOrBeforeTheGreetingAreRefused) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> offend;
        KickReason reason;
    };
    const Case cases[] = {
        {"call before the greeting",
         [](auto& h) {
             // Connects without greet, so that the call is the first message the session sees.
             h.core.peerConnected(kC, h.now);
             h.call(kC, kAliceCastle, Target::all, "Hi");
         },
         KickReason::notWelcomed},
        {"wrong protocol",
         [](auto& h) {
             h.core.peerConnected(kC, h.now);
             h.send(kC, Hello{kProtocolVersion + 1, "sandkeep", "1", "Carl"});
         },
         KickReason::protocolMismatch},
        {"empty application id",
         [](auto& h) {
             h.core.peerConnected(kC, h.now);
             // The other fields are valid, so only the empty application id can be the cause.
             h.send(kC, Hello{kProtocolVersion, "", "1", "Carl"});
         },
         KickReason::badName},
        {"call outside a room",
         [](auto& h) {
             h.greet(kC, "Carl");
             h.call(kC, kAliceCastle, Target::all, "Hi");
         },
         KickReason::notInRoom},
        {"instantiate outside a room",
         [](auto& h) {
             h.greet(kC, "Carl");
             h.send(kC, Instantiate{makeViewId(1, 1), "castle", {}, {}});
         },
         KickReason::notInRoom},
        {"room for no players",
         [](auto& h) {
             h.greet(kC, "Carl");
             // Zero players is just below the allowed minimum of 1.
             h.send(kC, CreateRoom{"", 0, true, true});
         },
         KickReason::badRoomOptions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.twoPlayerRoom();
        c.offend(h);
        EXPECT_EQ(h.net.disconnected[kC], c.reason) << kickReasonText(h.net.disconnected[kC]);
        EXPECT_EQ(h.core.roomCount(), 1u);
    }
}

TEST_F(ServerCoreTest, PeersOverTheLimitAreTurnedAway) {
    config.maxPeers = 1;
    // The fixture's own core keeps the limit it was built with, so a second one is made from the
    // changed settings.
    ServerCore small(config, net);
    small.peerConnected(kA, 0);
    // The second peer brings the total to 2, over the limit of 1, and is refused before it greets.
    small.peerConnected(kB, 0);
    EXPECT_FALSE(net.disconnected.contains(kA));
    EXPECT_EQ(net.disconnected[kB], KickReason::serverFull);
}
}  // namespace
}  // namespace rooms

namespace rooms {
namespace {
TEST_F(ServerCoreTest, ARandomJoinPassesOverARoomThatHasUsedUpItsActorNumbers) {
    ServerConfig settings;
    // Alice takes number 1, so room-1 has numbers left for just two more players, however often
    // places become free.
    settings.peerLimits.actorsPerRoom = 3;
    Harness h{settings};
    h.greet(kA, "Alice");
    h.send(kA, CreateRoom{"", 2, true, true});
    const PeerId kZed = 9, kDave = 4, kEve = 5;
    h.greet(kZed, "Zed");
    h.send(kZed, CreateRoom{"", 2, true, true});
    // Both come and go in turn, so the room ends with one of its two places free. Without the
    // actor limit it would still be first in line.
    for (const char* name : {"Bob", "Carl"}) {  // actors 2 and 3, the last of room-1
        h.greet(kB, name);
        h.send(kB, JoinRandom{});
        EXPECT_TRUE(h.take(kB).back().starts_with("joined room-1")) << name;
        h.send(kB, LeaveRoom{});
        // Needed before the same peer id connects again, or the server would count that peer
        // twice.
        h.core.peerDisconnected(kB);
    }
    h.greet(kDave, "Dave");
    h.send(kDave, JoinRandom{});
    // Dave passes over the older room-1 and lands in room-2, which fills it.
    EXPECT_EQ(h.take(kDave).back(), "joined room-2 actor=2 master=1 scene= players 1:Zed 2:Dave");
    h.greet(kEve, "Eve");
    // Room-1 is closed and room-2 is full, so nothing is left for Eve until she opens room-3.
    h.send(kEve, JoinRandom{});
    h.send(kEve, CreateRoom{"", 2, true, true});
    EXPECT_EQ(h.take(kEve), (Lines{"welcome", "join failed: no open room",
                                   "joined room-3 actor=1 master=1 scene= players 1:Eve"}));
    EXPECT_EQ(h.core.roomCount(), 3u) << "the closed room still plays";
}

TEST_F(ServerCoreTest, TheServerNeverPicksARoomNameAPeerHasTaken) {
    greet(kA, "Mallory");
    // Takes the name that the server would otherwise pick first.
    send(kA, CreateRoom{"room-1", 2, true, true});
    greet(kB, "Alice");
    send(kB, CreateRoom{"", 2, true, true});
    EXPECT_EQ(take(kB).back(), "joined room-2 actor=1 master=1 scene= players 1:Alice");
    greet(kC, "Carl");
    send(kC, CreateRoom{"room-2", 2, true, true});
    // An asked-for name is not changed to a free one: the create fails, and the room count below
    // stays at 2.
    EXPECT_EQ(take(kC).back(), "join failed: room name taken");
    EXPECT_EQ(core.roomCount(), 2u);
}

TEST_F(ServerCoreTest, APeerThatDoesNotGreetInTimeIsDroppedAndItsSlotFreed) {
    ServerConfig settings;
    settings.peerLimits.greetingSeconds = 2;
    Harness h{settings};
    h.greet(kA, "Alice");
    // Bob connects at 0.5 s and has 2 s to greet. At 2.4 s he has been silent for 1.9 s and stays;
    // at 2.6 s it is 2.1 s and he goes.
    h.core.peerConnected(kB, 0.5);
    h.core.checkDeadlines(2.4);
    EXPECT_TRUE(h.net.disconnected.empty());
    h.core.checkDeadlines(2.6);
    EXPECT_EQ(h.net.disconnected[kB], KickReason::greetingTimeout);
    EXPECT_FALSE(h.net.disconnected.contains(kA)) << "a greeted peer keeps its slot";
    // The count drops without a call to peerDisconnected, because a missed deadline ends the
    // session at once.
    EXPECT_EQ(h.core.peerCount(), 1u);
}

TEST_F(ServerCoreTest, APeerRefusedForItsQueueLeavesItsRoomWhichGoesOn) {
    twoPlayerRoom();
    // Stands in for the network layer, which watches the queues. This reaches the core outside any
    // packet, so refuse has to flush the news to Alice itself.
    core.refuse(kB, KickReason::queueOverflow, "2048 KiB waiting", DisconnectMode::discardQueued);
    EXPECT_EQ(net.disconnected[kB], KickReason::queueOverflow);
    EXPECT_EQ(take(kA), (Lines{"left 2"}));
    greet(kC, "Carl");
    // Bob's place can be taken right after the refusal, and his actor number 2 is left unused.
    send(kC, JoinRandom{});
    EXPECT_EQ(take(kC), (Lines{"welcome", "joined room-1 actor=3 master=1 scene=waiting players 1:Alice 3:Carl",
                               "instantiated 100001 castle by 1"}));
}
}  // namespace
}  // namespace rooms

namespace rooms {
namespace {
// A front desk and two room workers, each a core with its own recording network, sharing
// matchmaking as the workers of one server do.
struct ThreeWorkers {
    ServerConfig config = [] {
        ServerConfig c;
        // Two room workers besides the front desk, which is core 0, so three cores are made below.
        c.workers = 2;
        return c;
    }();
    // The cores keep references to this and to the recorders, so both are declared before them and
    // outlive them.
    ServerShared shared{config};
    Recorder nets[3];
    std::unique_ptr<ServerCore> cores[3];
    double now = 0;
    ThreeWorkers() {
        for (int w = 0; w < 3; ++w) {
            // Ports follow the worker number, so "port 27451" in a redirect means worker 1 and
            // 27452 means worker 2.
            shared.workers.setPort(w, uint16_t(27450 + w));
            cores[w] = std::make_unique<ServerCore>(config, nets[w], shared, w);
        }
    }
    void send(int w, PeerId peer, const ClientMessage& m) {
        std::vector<uint8_t> bytes;
        ByteWriter out(bytes);
        encode(out, m);
        cores[w]->packetReceived(peer, kReliableChannel, bytes, now);
    }
    void greet(int w, PeerId peer, std::string_view nickname) {
        cores[w]->peerConnected(peer, now);
        send(w, peer, Hello{kProtocolVersion, "sandkeep", "1", nickname});
    }
    std::vector<std::string> take(int w, PeerId peer) { return std::exchange(nets[w].lines[peer], {}); }
    // The peer leaves the front desk for `w` and hands over the ticket it was given.
    void arrive(int w, PeerId peer, std::string_view nickname) {
        // Reads the ticket from the front desk's last redirect for this peer; at() throws if there
        // was none.
        const uint64_t ticket = nets[0].tickets.at(peer);
        // Leaves the front desk before connecting to the worker, so the player is not counted in
        // both places.
        cores[0]->peerDisconnected(peer);
        greet(w, peer, nickname);
        send(w, peer, JoinTicket{ticket});
    }
};

TEST(ServerWorkers, PlayersMeetOnTheFrontDeskAndPlayOnTheWorkerThatHoldsTheirRoom) {
    ThreeWorkers s;
    s.greet(0, kA, "Alice");
    s.send(0, kA, JoinRandom{});
    s.send(0, kA, CreateRoom{"", 2, true, true});
    // The redirect is the only answer to the create: the room is opened later, when the ticket is
    // handed in on worker 1.
    EXPECT_EQ(s.take(0, kA), (Lines{"welcome", "join failed: no open room", "redirect create to port 27451"}));
    s.arrive(1, kA, "Alice");
    EXPECT_EQ(s.take(1, kA), (Lines{"welcome", "joined room-1 actor=1 master=1 scene= players 1:Alice"}));
    EXPECT_EQ(s.cores[0]->roomCount(), 0u) << "the front desk holds no rooms";

    s.greet(0, kB, "Bob");
    s.send(0, kB, JoinRandom{});
    // Bob asks on the front desk and still finds the room on worker 1, because the directory is
    // shared.
    EXPECT_EQ(s.take(0, kB), (Lines{"welcome", "redirect join to port 27451"}));
    s.arrive(1, kB, "Bob");
    EXPECT_EQ(s.take(1, kB), (Lines{"welcome", "joined room-1 actor=2 master=1 scene= players 1:Alice 2:Bob"}));
    EXPECT_EQ(s.take(1, kA), (Lines{"entered 2:Bob"}));

    // The next room goes to the worker with fewer peers.
    s.greet(0, kC, "Carl");
    s.send(0, kC, CreateRoom{"", 2, true, true});
    EXPECT_EQ(s.take(0, kC), (Lines{"welcome", "redirect create to port 27452"}));
}

TEST(ServerWorkers, ATicketIsGoodOnceOnItsOwnWorkerAndAnUnusedSeatIsFreedWhenItExpires) {
    ThreeWorkers s;
    s.greet(0, kA, "Alice");
    s.send(0, kA, CreateRoom{"", 2, true, true});
    s.arrive(1, kA, "Alice");
    s.greet(0, kB, "Bob");
    s.send(0, kB, JoinRandom{});
    // Bob stays on the front desk and does not use the ticket yet, so his seat is only kept.
    const uint64_t bobsTicket = s.nets[0].tickets.at(kB);
    s.greet(2, kC, "Carl");
    // A ticket names its worker, so it is worth nothing on worker 2 and Carl is told there is no
    // open room.
    s.send(2, kC, JoinTicket{bobsTicket});  // on another worker
    s.send(2, kC, JoinRandom{});             // Bob's seat is kept: the room counts as full
    EXPECT_EQ(s.take(2, kC), (Lines{"welcome", "join failed: no open room", "join failed: no open room"}));

    s.now += 11;  // Bob never came
    // Clears expired tickets for the whole server. Alice has greeted, so the deadline for silent
    // peers does not touch her.
    s.cores[1]->checkDeadlines(s.now);
    // The same request that failed before now succeeds, so the kept seat was the only obstacle.
    s.send(2, kC, JoinRandom{});
    EXPECT_EQ(s.take(2, kC), (Lines{"redirect join to port 27451"}));
    s.greet(1, kB, "Bob");
    // This time it is the right worker and the right player, so only the expiry can refuse it.
    s.send(1, kB, JoinTicket{bobsTicket});
    EXPECT_EQ(s.take(1, kB), (Lines{"welcome", "join failed: no open room"})) << "an expired ticket";
}
}  // namespace
}  // namespace rooms

namespace rooms {
namespace {
TEST(ServerWorkers, ANamedJoinOnTheFrontDeskIsSentToTheRoomsWorkerWithItsSeatKept) {
    ThreeWorkers s;
    s.greet(0, kA, "Alice");
    s.send(0, kA, CreateRoom{"", 2, true, true});
    s.arrive(1, kA, "Alice");
    s.greet(0, kB, "Computer");
    s.send(0, kB, JoinNamed{"room-1"});
    EXPECT_EQ(s.take(0, kB), (Lines{"welcome", "redirect join to port 27451"}));
    s.greet(0, kC, "Carl");
    // Alice's room has two places, one taken and one kept for the player on its way, so Carl finds
    // nothing.
    s.send(0, kC, JoinRandom{});
    EXPECT_EQ(s.take(0, kC), (Lines{"welcome", "join failed: no open room"})) << "the seat is kept";
    s.arrive(1, kB, "Computer");
    EXPECT_EQ(s.take(1, kB), (Lines{"welcome", "joined room-1 actor=2 master=1 scene= players 1:Alice 2:Computer"}));
}

TEST(ServerWorkers, RoomsCreatedTogetherSpreadOverTheWorkersBeforeTheirPlayersArrive) {
    ThreeWorkers s;
    Lines ports;
    // None of the three players moves on to a worker, so only the expected arrivals can tell the
    // workers apart.
    for (PeerId p : {kA, kB, kC}) {
        s.greet(0, p, "Player");
        s.send(0, p, CreateRoom{"", 2, true, true});
        ports.push_back(s.take(0, p).back());
    }
    // Worker 1 gets the first room and worker 2 the second; with one arrival expected at each, the
    // third goes to worker 1 again.
    EXPECT_EQ(ports, (Lines{"redirect create to port 27451", "redirect create to port 27452",
                            "redirect create to port 27451"}));
}

// A fleet whose searches the test answers by hand.
struct HeldFleet : FleetLink {
    std::vector<FleetAnswer> asked;
    // Has to be true, or the core would answer "busy" at once and not start a search.
    bool available() const override { return true; }
    void listRoom(uint32_t, const std::string&, uint16_t) override {}
    void unlistRoom(uint32_t) override {}
    // Only stores the request, so the answer comes when the test chooses, after the join handler
    // has returned.
    void findRoom(const std::string&, FleetAnswer ask) override { asked.push_back(ask); }
    // Names no lighter server, so Bob's room is opened here and he is not redirected.
    std::optional<FleetPlace> lighterServer(int) const override { return std::nullopt; }
};

// Alice's random join finds no room here and goes to the fleet; while it is out, Bob may open a
// room here. Whatever the fleet then answers but a room elsewhere, Alice takes Bob's room: told
// "none", she would open a second room, and the two would wait alone side by side.
TEST(ServerFleet, ARoomOpenedHereWhileTheFleetIsSearchedIsTakenBeforeAnyoneIsToldThereIsNone) {
    struct Case {
        FleetAnswer::Result answer;
        bool bobOpensARoom;
        std::string alice;
    };
    // Pairs each answer without a place with and without Bob's room: his room wins over both
    // answers, and without it each answer gives its own failure.
    const Case cases[] = {
        {FleetAnswer::Result::none, true, "joined room-1 actor=2 master=1 scene= players 1:Bob 2:Alice"},
        {FleetAnswer::Result::busy, true, "joined room-1 actor=2 master=1 scene= players 1:Bob 2:Alice"},
        {FleetAnswer::Result::none, false, "join failed: no open room"},
        {FleetAnswer::Result::busy, false, "join failed: the service is busy, try again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("answer {}, Bob opens a room: {}", int(c.answer), c.bobOpensARoom));
        ServerConfig config;
        // With the default single worker, worker 0 holds rooms itself, so Alice joins directly and
        // needs no ticket.
        ServerShared shared{config};
        HeldFleet fleet;
        shared.joinFleet(fleet);
        Recorder net;
        ServerCore core{config, net, shared, 0};
        auto send = [&](PeerId peer, const ClientMessage& m) {
            std::vector<uint8_t> bytes;
            ByteWriter out(bytes);
            encode(out, m);
            core.packetReceived(peer, kReliableChannel, bytes, 0);
        };
        core.peerConnected(kA, 0);
        send(kA, Hello{kProtocolVersion, "sandkeep", "1", "Alice"});
        send(kA, JoinRandom{});
        ASSERT_EQ(fleet.asked.size(), 1u);
        if (c.bobOpensARoom) {
            core.peerConnected(kB, 0);
            send(kB, Hello{kProtocolVersion, "sandkeep", "1", "Bob"});
            send(kB, CreateRoom{"", 2, true, true});
        }
        // Reuses the stored request because it carries Alice's peer id and session serial, which
        // fleetAnswered checks; only the result is filled in.
        FleetAnswer answer = fleet.asked[0];
        answer.result = c.answer;
        core.fleetAnswered(answer);
        // Compares all of Alice's lines, which also shows that she was not told of a failure
        // before she got the room.
        EXPECT_EQ(net.lines[kA], (Lines{"welcome", c.alice}));
        if (c.bobOpensARoom) {
            EXPECT_EQ(net.lines[kB].back(), "entered 2:Alice");
        }
    }
}
}  // namespace
}  // namespace rooms
