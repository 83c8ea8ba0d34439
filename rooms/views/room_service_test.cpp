/*
 * Runs an engine world with the room service inside it and a plain room client in one process,
 * both connected to an embedded server on the local machine. The fixture's meet() puts the two in
 * one room, the plain peer as player 1 and master client, the engine as player 2. The tests then
 * act from one side and step both until the effect shows on the other. What reached the engine is
 * read from the Trooper's journal and fields, and what the peer saw from its event log.
 */
#include "rooms/views/room_service.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"
#include "rooms/server/embedded_server.hpp"
#include "rooms/views/peer_loop.hpp"
#include "tests/rooms/event_log.hpp"

namespace rooms::views {
namespace {
// A unit-like behaviour: streams its health and position, and takes two remote calls.
class Trooper : public engine::Behaviour, public StateStream {
  public:
    float health = 100;
    // Shared by all Troopers, so calls on different objects end up in one list in the order they
    // ran; SetUp() empties it because a static outlives the test.
    static std::vector<std::string> journal;

    // The parameter types are what arriving arguments are checked against: a Vec3 and an int fit,
    // two ints do not and the call is refused.
    void ClientSpawn(engine::Vec3 at, int troop) {
        journal.push_back(
            fmt::format("{} ClientSpawn ({},{},{}) {}", object().name(), at.x, at.y, at.z, troop));
    }
    void SetLocalState(bool local) {
        journal.push_back(fmt::format("{} SetLocalState {}", object().name(), local));
    }
    // The Origin is filled in on the receiving side and is not an argument on the wire: callers
    // send only n.
    void Whoami(const Origin& from, int n) {
        journal.push_back(fmt::format("{} from {} master={} owner={} local={} atMaster={}", n, from.sender,
                                      from.fromMaster, from.viewOwner, from.local, from.atMaster));
    }
    Origin lastStream;

    // Health first, then position: readState() must take the same types in the same order, as the
    // values carry no names.
    void writeState(StreamWriter& out) override {
        out.writeFloat(health);
        out.writeVec3(toWire(object().position()));
    }
    void readState(StreamReader& in, const Origin& from) override {
        lastStream = from;
        health = in.readFloat();
        object().setPosition(fromWire(in.readVec3()));
    }
};
std::vector<std::string> Trooper::journal;

// The names must match the "type" strings in the JSON below, or the template and the scene could
// not be built.
void registerTypes(engine::Registry& r) {
    registerRoomTypes(r);
    r.add<Trooper>("Trooper").field("health", &Trooper::health);
}

// The engine peer (with the room service inside it) and a plain peer in the same process.
class RoomServiceTest : public ::testing::Test {
  protected:
    // Member order matters here: the server is built first and destroyed last, the assets exist
    // before the world that takes their folder, and the peer before the log that is bound to it.
    EmbeddedServer server{0};
    struct Assets : engine::testing::TempAssets {
        Assets() {
            write("templates/unit.json",
                  R"({"name": "unit", "components": [{"type": "RoomView"}, {"type": "Trooper"}]})");
            // View 1 exists only in this scene, so a call on it can only run once the arena is
            // loaded.
            write("scenes/arena.json", R"({"objects": [
                {"name": "Start", "components": [{"type": "RoomView", "viewId": 1}, {"type": "Trooper"}]}]})");
        }
    } assets;
    engine::testing::TestWorld world{registerTypes, {.assetsDir = assets.dir()}};
    RoomService& service = world.engine().addSystem<RoomService>(world.engine());
    RoomClient peer;
    testing::EventLog log{peer};

    void SetUp() override {
        Trooper::journal.clear();
        peer.setListener(&log);
        peer.setViewHost(&log);
        peer.setSendRate(100);
        service.client().setSendRate(100);
        // Lets the engine follow loadSceneForAll() from the peer, which the scene test needs.
        service.client().setAutomaticSceneSync(true);
    }

    bool runUntil(const std::function<bool()>& done, double seconds = 5) {
        return rooms::testing::stepWithPeerUntil(world, peer, done, seconds);
    }

    // The plain peer hosts a room with one unit; the engine peer joins it.
    void meet() {
        const AppSettings settings{"sandkeep-test", "127.0.0.1", server.port()};
        ASSERT_TRUE(peer.connect(settings, "1"));
        ASSERT_TRUE(runUntil([&] { return peer.isConnected(); }));
        // Creating the room makes the peer player 1 and master client; the engine, joining second,
        // becomes player 2.
        peer.createRoom({});
        ASSERT_TRUE(runUntil([&] { return peer.inRoom(); }));
        // Sent before the engine is in the room, so the engine has to learn of the unit on
        // joining. Its id is 1 * 100000 + 1 = 100001, the first object of player 1.
        peer.instantiate("unit", {3, 0, 4}, {0, 1, 0, 0});
        ASSERT_TRUE(service.client().connect(settings, "1"));
        ASSERT_TRUE(runUntil([&] { return service.client().isConnected(); }));
        service.client().joinRandomRoom();
        // Tests dereference objectOf(100001) straight after meet(), so it waits for the object and
        // not just for the join.
        ASSERT_TRUE(runUntil([&] { return service.objectOf(100001) != nullptr; }));
    }
};

TEST_F(RoomServiceTest, AnObjectInstantiatedByThePeerIsACopyOfItsTemplateWithTheSameView) {
    meet();
    engine::SceneObject& unit = *service.objectOf(100001);
    EXPECT_EQ(unit.name(), "unit");
    EXPECT_EQ(unit.position(), engine::Vec3(3, 0, 4));
    const RoomView& view = *unit.get<RoomView>();
    EXPECT_EQ(view.id(), 100001);
    EXPECT_EQ(view.owner(), 1);
    EXPECT_FALSE(view.isMine());
    ASSERT_NE(unit.get<Trooper>(), nullptr);
}

TEST_F(RoomServiceTest, RemoteCallsRunTheOperationOfThatNameWithTypedArguments) {
    service.remoteCalls().add("ClientSpawn", &Trooper::ClientSpawn);
    service.remoteCalls().add("SetLocalState", &Trooper::SetLocalState);
    meet();
    const Value spawn[] = {rooms::Vec3{1, 0, 2}, int32_t{3}};
    const Value wrong[] = {int32_t{1}, int32_t{3}};  // refused by the reader, not run with garbage
    const Value local[] = {true};
    // The bad call goes first: once the two later ones are in the journal, this one has already
    // been dealt with, and its absence shows that it was refused.
    peer.call(100001, "ClientSpawn", Target::others, wrong);
    peer.call(100001, "ClientSpawn", Target::others, spawn);
    peer.call(100001, "SetLocalState", Target::all, local);
    ASSERT_TRUE(runUntil([&] { return Trooper::journal.size() >= 2; }));
    EXPECT_EQ(Trooper::journal,
              (std::vector<std::string>{"unit ClientSpawn (1,0,2) 3", "unit SetLocalState true"}));
}

TEST_F(RoomServiceTest, ObservedComponentsWriteOnTheOwnerAndReadEverywhereElse) {
    meet();
    // The engine's quaternion takes w first, so (1, 0, 0, 0) is no rotation. The copy is made
    // within the call and can be used at once.
    engine::SceneObject* mine = service.instantiate("unit", engine::Vec3(-3, 0, 4), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(mine, nullptr);
    // First object of player 2: 2 * 100000 + 1.
    EXPECT_EQ(mine->get<RoomView>()->id(), 200001);
    EXPECT_TRUE(mine->get<RoomView>()->isMine());
    // Differs from the default of 100, so the awaited log line can only come from an update
    // written after this.
    mine->get<Trooper>()->health = 42;
    ASSERT_TRUE(runUntil([&] { return log.count("stream 200001 from 2 (42 (-3,0,4))") > 0; }));

    // The log stands in for the owner of 100001 and writes a float and a Vec3, the layout that
    // Trooper::readState() expects.
    log.streamWriter = [](int32_t viewId, StreamWriter& out) {
        if (viewId != 100001) return;
        out.writeFloat(55);
        out.writeVec3({7, 0, 7});
    };
    Trooper& theirs = *service.objectOf(100001)->get<Trooper>();
    ASSERT_TRUE(runUntil([&] { return theirs.health == 55; }));
    EXPECT_EQ(theirs.object().position(), engine::Vec3(7, 0, 7));
    EXPECT_EQ(theirs.lastStream.sender, 1);
    EXPECT_TRUE(theirs.lastStream.fromMaster);
    EXPECT_EQ(theirs.lastStream.viewOwner, 1);
}

TEST_F(RoomServiceTest, CallHandlersLearnWhoSentTheCallAndOnWhoseView) {
    service.remoteCalls().add("Whoami", &Trooper::Whoami);
    meet();
    const Value seven[] = {int32_t{7}};
    peer.call(100001, "Whoami", Target::others, seven);
    // Waiting for the peer's call first fixes the order of the two journal entries.
    ASSERT_TRUE(runUntil([&] { return !Trooper::journal.empty(); }));
    // No stepping follows, so the entry for 8 shows that Target::all runs the call on the sender
    // before call() returns.
    service.call(*service.objectOf(100001)->get<RoomView>(), "Whoami", Target::all, 8);
    EXPECT_EQ(Trooper::journal, (std::vector<std::string>{
                                    "7 from 1 master=true owner=1 local=false atMaster=false",
                                    "8 from 2 master=false owner=1 local=true atMaster=false"}));
}

TEST_F(RoomServiceTest, ACallItsRuleRefusesRunsNowhereAndIsLoggedOncePerSender) {
    // A rule returns the reason for a refusal, or nullopt to let the call run.
    service.remoteCalls().add("Whoami", &Trooper::Whoami, [](const Origin& from) -> std::optional<std::string> {
        if (!from.fromMaster) return "only the master client sends it";
        return std::nullopt;
    });
    meet();
    const RoomView& view = *service.objectOf(100001)->get<RoomView>();
    service.call(view, "Whoami", Target::all, 1);  // this peer is not the master client
    service.call(view, "Whoami", Target::all, 2);
    EXPECT_TRUE(Trooper::journal.empty());
    // Both refusals count, but they share one sender and one operation, so only the first is
    // logged.
    EXPECT_EQ(service.remoteCalls().refusals().refused(), 2u);
    EXPECT_EQ(service.remoteCalls().refusals().logged(), 1u);
    const Value three[] = {int32_t{3}};
    peer.call(100001, "Whoami", Target::others, three);  // the master client may
    ASSERT_TRUE(runUntil([&] { return !Trooper::journal.empty(); }));
    EXPECT_EQ(Trooper::journal.front().substr(0, 8), "3 from 1");
}

TEST_F(RoomServiceTest, ObjectsSentAfterASceneLoadForAllLandInTheNewScene) {
    service.remoteCalls().add("SetLocalState", &Trooper::SetLocalState);
    meet();
    peer.loadSceneForAll("arena");
    peer.instantiate("unit", {9, 0, 9}, {});
    const Value local[] = {false};
    // The engine is still in the old scene when this is sent; the call has to wait for the load,
    // or view 1 would not be found.
    peer.call(1, "SetLocalState", Target::others, local);  // on the scene's own view
    ASSERT_TRUE(runUntil([&] { return service.objectOf(100002) != nullptr && !Trooper::journal.empty(); }));
    EXPECT_EQ(world.engine().activeSceneName(), "arena");
    // Two more frames give the end of the scene load a chance to remove objects wrongly placed in
    // the old scene.
    world.step(2);
    ASSERT_NE(service.objectOf(100002), nullptr) << "still there after the load";
    EXPECT_EQ(service.objectOf(100001), nullptr) << "not kept across scenes, so the load removed it";
    EXPECT_EQ(Trooper::journal, (std::vector<std::string>{"Start SetLocalState false"}));
}

TEST_F(RoomServiceTest, LeavingTheRoomRemovesItsObjectsHere) {
    meet();
    service.instantiate("unit", engine::Vec3(0, 0, 0), engine::Quat(1, 0, 0, 0));
    // These references turn false when the objects themselves are gone, which a failed lookup by
    // view id alone would not prove.
    engine::ObjRef theirs = service.objectOf(100001)->ref();
    engine::ObjRef mine = service.objectOf(200001)->ref();
    service.client().leaveRoom();
    ASSERT_TRUE(runUntil([&] { return !theirs && !mine; }));
    EXPECT_EQ(service.objectOf(100001), nullptr);
}
}  // namespace
}  // namespace rooms::views
