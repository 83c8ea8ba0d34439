// The online menu, the waiting scene, the battle scene's start and end and the timed removal,
// in a headless engine against a plain room peer, both on an embedded server on loopback.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/common/ad_requests.hpp"
#include "game/common/pref_keys.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/initialize_game.hpp"
#include "game/online/lobby.hpp"
#include "game/online/main_menu.hpp"
#include "game/online/online_test_world.hpp"
#include "game/online/online_types.hpp"
#include "game/online/room_access.hpp"
#include "rooms/server/embedded_server.hpp"
#include "rooms/views/peer_loop.hpp"
#include "tests/rooms/event_log.hpp"

namespace game::online {
namespace {
// The scene and template JSON below names components by type string, so the world needs these
// registered before it loads anything: RoomView, the labels and inputs, and the online components.
void registerTypes(engine::Registry& r) {
    rooms::views::registerRoomTypes(r);
    engine::ui::registerUiTypes(r);
    registerOnlineTypes(r);
}

// A small stand-alone set of assets. The object names are a contract with the tests, which look up
// "Main", "Name screen", "Own 1" and the others by exactly these strings, and the components refer
// to each other through them too.
struct Content : engine::testing::TempAssets {
    Content() {
        write("scenes/menu.json", R"({"objects": [
            {"name": "Menu", "components": [{"type": "MainMenu", "nameLabel": "Name label", "nameScreen": "Name screen",
              "nameInput": "Name screen/Input", "mainUI": "Main", "inbetweenScene": "wait"}]},
            {"name": "Name label", "components": [{"type": "Label"}]},
            {"name": "Main"},
            {"name": "Name screen", "children": [{"name": "Input", "components": [{"type": "TextInput"}]}]}]})");
        write("scenes/wait.json", R"({"objects": [
            {"name": "Lobby", "components": [{"type": "Lobby", "menuScene": "menu", "gameScene": "battle",
              "castleTemplate": "castle"}]}]})");
        // View 1 on "Start" is the target of every StartGame call in these tests, so the id here
        // must match the 1 in peer.call(1, ...) and in the log line "call StartGame on 1 from 1".
        // The Lobby appears here as well as in the waiting scene.
        write("scenes/battle.json", R"({"objects": [
            {"name": "Start", "components": [{"type": "RoomView", "viewId": 1}, {"type": "InitializeGame",
              "menuScene": "menu", "startUI": "Banner", "localPlayerName": ["Own 1", "Own 2"],
              "enemyPlayerName": ["Other 1", "Other 2"]}]},
            {"name": "Banner"},
            {"name": "Own 1", "components": [{"type": "Label"}]}, {"name": "Own 2", "components": [{"type": "Label"}]},
            {"name": "Other 1", "components": [{"type": "Label"}]}, {"name": "Other 2", "components": [{"type": "Label"}]},
            {"name": "Lobby", "components": [{"type": "Lobby", "menuScene": "menu", "gameScene": "battle",
              "castleTemplate": "castle"}]}]})");
        write("scenes/onoffselect.json", R"({"objects": []})");
        write("templates/castle.json", R"({"name": "castle", "position": [40, 0, 3],
            "components": [{"type": "RoomView"}, {"type": "CastleMultiplayer"}]})");
        // The lifetime must stay below the one second that the client-side effect test steps
        // through, or that test would prove nothing.
        write("templates/effect.json", R"({"name": "effect",
            "components": [{"type": "RoomView"}, {"type": "MultiplayerDelete", "lifetime": 0.5}]})");
    }
};

// Fixture with one game world and one plain peer on a server of their own. Member order matters:
// content comes before the world that reads its directory, the world before the service added to
// its engine, and the peer before the log that listens to it. GoogleTest builds a new fixture for
// each test, so no room carries over.
class RoomLifecycle : public ::testing::Test {
  protected:
    rooms::EmbeddedServer server{0};
    Content content;
    engine::testing::TestWorld world{registerTypes, {.assetsDir = content.dir()}};
    rooms::views::RoomService& service = world.engine().addSystem<rooms::views::RoomService>(world.engine());
    rooms::RoomClient peer;
    rooms::testing::EventLog log{peer};

    // Runs before any test connects, so the online calls are bound by the time the peer can send
    // one.
    void SetUp() override {
        bindOnlineCalls(service.remoteCalls());
        testing::preparePlainPeer(peer, log, server);
    }
    void TearDown() override { useRoomServer(""); }

    // Steps the game (fixed frame time) and the peer until `done`; seconds of real time at most.
    bool runUntil(const std::function<bool()>& done, double seconds = 10) {
        return rooms::testing::stepWithPeerUntil(world, peer, done, seconds);
    }
    std::string scene() { return world.engine().activeSceneName(); }
    MainMenu& menu() { return *world.find("Menu").get<MainMenu>(); }
    // Looks among inactive objects too, because a hidden one is just what many checks ask about.
    // It reads the object's own flag, not its parents', and the name must exist in the loaded
    // scene.
    bool shown(const char* name) { return world.objects().findIncludingInactive(name)->activeSelf(); }

    // The name is stored before the scene loads because the menu reads it as it starts. An empty
    // name writes nothing, so whatever the preferences already hold stays there.
    void openMenu(const std::string& storedName) {
        if (!storedName.empty()) world.prefs().setString(std::string(prefs::username), storedName);
        world.engine().loadSceneNow("menu");
        world.step();
    }
    // The peer hosts a room, has loaded the waiting scene for all and made its castle.
    void peerHosts() {
        // A failed ASSERT leaves only this helper; the calling test goes on to its next line.
        ASSERT_TRUE(peer.connect(roomSettings(), "1"));
        ASSERT_TRUE(runUntil([&] { return peer.isConnected(); }));
        peer.createRoom(wire::roomOptions());
        ASSERT_TRUE(runUntil([&] { return peer.inRoom(); }));
        peer.loadSceneForAll("wait");
        // The plain peer gives rotations with the scalar last, unlike engine::Quat: {0, 1, 0, 0}
        // is the half turn about the up axis that a master client's castle has, and {0, 0, 0, 1}
        // is no turn.
        peer.instantiate("castle", {40, 0, 3}, {0, 1, 0, 0});
    }
    // Needs a room that is already open, so callers first wait until the game has reached the
    // waiting scene. The server belongs to this test alone, so the random room can only be the
    // game's.
    void peerJoins() {
        ASSERT_TRUE(peer.connect(roomSettings(), "1"));
        ASSERT_TRUE(runUntil([&] { return peer.isConnected(); }));
        peer.joinRandomRoom();
        ASSERT_TRUE(runUntil([&] { return peer.inRoom(); }));
    }
    // Returns raw pointers that a scene change or a removal can invalidate. Callers therefore
    // gather the list afresh inside each wait and don't keep it across steps.
    static std::vector<CastleMultiplayer*> castles(engine::testing::TestWorld& w) {
        std::vector<CastleMultiplayer*> all;
        w.objects().findAllOfType(all);
        return all;
    }
    void otherPlayerLeaves(bool ended);
    std::string label(const char* name) { return world.find(name).get<engine::ui::Label>()->text; }
};

TEST_F(RoomLifecycle, NicknameRules) {
    struct Row {
        const char* stored;  // under "Username" before the menu starts
        const char* typed;   // submitted; nullptr: nothing submitted
        bool nameScreen;     // shown afterwards
        const char* nickname;
        const char* storedAfter;
    };
    // Must outlive the rows, which hold only its c_str() pointer.
    const std::string tooLong(33, 'x');
    const Row rows[] = {
        {"", nullptr, true, "", ""},          // no name yet: the name screen asks for one
        {"", "", true, "", ""},               // an empty name changes nothing
        {"", "Ana", false, "Ana", "Ana"},     // a name is taken, shown and stored
        {"Cy", nullptr, false, "Cy", "Cy"},   // a stored name skips the screen and is the nickname at once
        {"", tooLong.c_str(), true, "", ""},  // the room service would refuse it: nothing changes
        {"", "Al\x01", true, "", ""},         // control characters likewise
        {tooLong.c_str(), nullptr, true, "", tooLong.c_str()},  // a damaged stored name asks again
    };
    for (const Row& row : rows) {
        // Names the failing row by what was typed, or by the stored name when nothing was
        // submitted.
        SCOPED_TRACE(row.typed ? row.typed : row.stored);
        // The rows share one world, so each starts from cleared preferences and nickname. Without
        // this, "Cy" from the fourth row would still be in place when the fifth expects both to be
        // empty.
        world.prefs().eraseAll();
        service.client().setNickname("");
        openMenu(row.stored);
        // A null pointer skips the submission, while an empty string is really submitted; the
        // first two rows differ only in this.
        if (row.typed) {
            world.find("Name screen/Input").get<engine::ui::TextInput>()->setText(row.typed);
            menu().SubmitName();
        }
        EXPECT_EQ(shown("Name screen"), row.nameScreen);
        EXPECT_EQ(service.client().nickname(), row.nickname);
        EXPECT_EQ(world.prefs().getString(std::string(prefs::username)), row.storedAfter);
        // The label is checked only where a name was accepted; the other rows set no expectation
        // for it.
        if (!row.nameScreen) {
            EXPECT_EQ(label("Name label"), row.nickname);
        }
    }
}

TEST_F(RoomLifecycle, TheFirstPlayerCreatesTheRoomWaitsAsMasterAndTakesBothIntoTheBattle) {
    openMenu("Ana");
    menu().Battle();
    // Checked before any step: the main panel hides within the Battle call, not once the
    // connection is made.
    EXPECT_FALSE(shown("Main"));
    // Waits for the scene and the castle together, since the castle need not exist yet in the
    // frame the scene becomes active.
    ASSERT_TRUE(runUntil([&] { return scene() == "wait" && CastleMultiplayer::LocalCastle; }));
    EXPECT_TRUE(service.client().isMasterClient());
    EXPECT_TRUE(world.find("Lobby").get<Lobby>()->master);
    ASSERT_TRUE(CastleMultiplayer::LocalCastle);
    EXPECT_EQ(CastleMultiplayer::LocalCastle->position(), engine::Vec3(40, 0, 3));
    // Compares the turned forward axis instead of the quaternion, because q and -q are the same
    // rotation. Forward (0, 0, 1) must come out as (0, 0, -1), a half turn, within rounding.
    EXPECT_NEAR(glm::distance(CastleMultiplayer::LocalCastle->rotation() * engine::Vec3(0, 0, 1), {0, 0, -1}),
                0, 1e-5f);

    peerJoins();
    // The peer makes its castle only after it has been told the room's current scene.
    ASSERT_TRUE(runUntil([&] { return log.has("scene wait"); }));
    peer.instantiate("castle", {-40, 0, 3}, {0, 0, 0, 1});
    // The count of two shows that this peer's own castle survived the scene change and that the
    // other player's is here too.
    ASSERT_TRUE(runUntil([&] { return scene() == "battle" && castles(world).size() == 2; }));
    ASSERT_TRUE(runUntil([&] { return log.has("scene battle"); }));

    // 0.7 s of game time later the master client signals the start to all peers, itself included.
    ASSERT_TRUE(runUntil([&] { return log.count("call StartGame on 1 from 1") == 1; }));
    for (CastleMultiplayer* castle : castles(world))
        EXPECT_TRUE(castle->initialized()) << castle->object().name();
    for (const char* own : {"Own 1", "Own 2"}) EXPECT_EQ(label(own), "Ana");
    for (const char* other : {"Other 1", "Other 2"}) EXPECT_EQ(label(other), "Bob");
    EXPECT_TRUE(shown("Banner"));
    world.stepSeconds(3.1f);
    EXPECT_FALSE(shown("Banner"));
}

TEST_F(RoomLifecycle, TheSecondPlayerFollowsTheMastersScenesAndStartsOnItsSignal) {
    // Hosting first makes the plain peer player 1 and the master client, so the game joins as
    // player 2.
    peerHosts();
    openMenu("Ana");
    menu().Battle();
    ASSERT_TRUE(runUntil([&] { return scene() == "wait" && CastleMultiplayer::LocalCastle; }));
    EXPECT_FALSE(world.find("Lobby").get<Lobby>()->master);
    EXPECT_EQ(CastleMultiplayer::LocalCastle->position(), engine::Vec3(-40, 0, 3));
    EXPECT_EQ(CastleMultiplayer::LocalCastle->rotation(), engine::Quat(1, 0, 0, 0));
    // Confirms that the castle reached the other side, owned by player 2, before the scene
    // changes.
    ASSERT_TRUE(runUntil([&] { return log.count("instantiate 200001 castle owner=2") == 1; }));

    peer.loadSceneForAll("battle");
    ASSERT_TRUE(runUntil([&] { return scene() == "battle"; }));
    EXPECT_EQ(castles(world).size(), 2u) << "both castles carry over into the battle";
    // One second is longer than the 0.7 s after which a master client would signal, so a wrongly
    // sent start would show up in the log.
    world.stepSeconds(1);  // the client never signals the start itself
    EXPECT_EQ(log.count("call StartGame"), 0u);
    peer.call(1, "StartGame", rooms::Target::all);
    // The other player's name on a label is the visible trace that the start signal was carried
    // out here.
    ASSERT_TRUE(runUntil([&] { return label("Other 1") == "Bob"; }));
    EXPECT_EQ(label("Own 2"), "Ana");
    for (CastleMultiplayer* castle : castles(world)) EXPECT_TRUE(castle->initialized());
}

// Whatever the order in which the other player's castle and the start signal reach this peer,
// and whichever side this peer plays, both castles start.
enum class Arrival { signalFirst, sameBatch, castleFirst };
// One row of the start order test: which side this peer plays and what arrives first.
struct StartCase {
    bool master;  // this peer is the master client (it sends the signal itself)
    Arrival order;
};

// GoogleTest finds this by its name and argument type and uses it to describe a failing row. The
// strings must stay in the order of the Arrival values, which index them.
void PrintTo(const StartCase& c, std::ostream* out) {
    constexpr const char* orders[] = {"signal first", "same batch", "castle first"};
    *out << (c.master ? "master client, " : "client, ") << orders[static_cast<int>(c.order)];
}

class StartOrder : public RoomLifecycle, public ::testing::WithParamInterface<StartCase> {};

// Each branch brings the game into the battle scene, then lets the signal and the other castle
// arrive in the order of the row. Both end in the same wait for two initialised castles.
TEST_P(StartOrder, TheStartReachesBothCastles) {
    const StartCase row = GetParam();
    openMenu("Ana");
    if (row.master) {
        menu().Battle();
        ASSERT_TRUE(runUntil([&] { return scene() == "wait" && CastleMultiplayer::LocalCastle; }));
        peerJoins();
        // Doesn't wait for a second castle: the game moves to the battle once the peer has joined,
        // with or without one.
        ASSERT_TRUE(runUntil([&] { return scene() == "battle" && log.has("scene battle"); }));
        if (row.order == Arrival::castleFirst) peer.instantiate("castle", {-40, 0, 3}, {0, 0, 0, 1});
        // On this side the game sends the signal by itself, so the row can only place the castle
        // before or after it. The log entry shows that the signal has already reached the peer.
        ASSERT_TRUE(runUntil([&] { return log.count("call StartGame on 1 from 1") == 1; }));
        if (row.order != Arrival::castleFirst) peer.instantiate("castle", {-40, 0, 3}, {0, 0, 0, 1});
    } else {
        // The steps of peerHosts without its last one, since the peer's castle must not exist
        // before the row calls for it.
        ASSERT_TRUE(peer.connect(roomSettings(), "1"));
        ASSERT_TRUE(runUntil([&] { return peer.isConnected(); }));
        peer.createRoom(wire::roomOptions());
        ASSERT_TRUE(runUntil([&] { return peer.inRoom(); }));
        peer.loadSceneForAll("wait");
        menu().Battle();
        ASSERT_TRUE(runUntil([&] { return scene() == "wait" && CastleMultiplayer::LocalCastle; }));
        peer.loadSceneForAll("battle");
        ASSERT_TRUE(runUntil([&] { return scene() == "battle"; }));
        // Two frames let the battle scene's objects start before the peer sends anything more.
        world.step(2);
        switch (row.order) {
            case Arrival::castleFirst:
                peer.instantiate("castle", {40, 0, 3}, {0, 1, 0, 0});
                // Waiting here keeps the castle and the signal out of the same frame, which is
                // what sets this case apart from sameBatch.
                ASSERT_TRUE(runUntil([&] { return castles(world).size() == 2; }));
                peer.call(1, "StartGame", rooms::Target::all);
                break;
            case Arrival::sameBatch:  // one send: this peer receives both in the same frame
                peer.instantiate("castle", {40, 0, 3}, {0, 1, 0, 0});
                peer.call(1, "StartGame", rooms::Target::all);
                break;
            case Arrival::signalFirst:
                peer.call(1, "StartGame", rooms::Target::all);
                // Once the name shows, the start has run with only one castle present; the second
                // then has to start on its own arrival.
                ASSERT_TRUE(runUntil([&] { return label("Other 1") == "Bob"; }));
                peer.instantiate("castle", {40, 0, 3}, {0, 1, 0, 0});
                break;
        }
    }
    // The size check is needed because all_of is true for an empty list. Polling is needed because
    // the last castle or signal may still be on its way.
    ASSERT_TRUE(runUntil([&] {
        const auto all = castles(world);
        return all.size() == 2 && std::all_of(all.begin(), all.end(), [](auto* c) { return c->initialized(); });
    })) << "castles here: " << castles(world).size();
}

// Test names may hold only letters, digits and underscores and must be unique, hence a spelling
// apart from PrintTo's: {false, sameBatch} becomes "ClientSameBatch".
std::string startCaseName(const ::testing::TestParamInfo<StartCase>& info) {
    static const char* const orders[] = {"SignalFirst", "SameBatch", "CastleFirst"};
    return std::string(info.param.master ? "Master" : "Client") + orders[static_cast<int>(info.param.order)];
}

// Five of the six combinations. A master client with sameBatch is left out because the signal then
// comes from the game and the castle from the peer, so one send can't hold both.
INSTANTIATE_TEST_SUITE_P(AnyOrder, StartOrder,
                         ::testing::Values(StartCase{false, Arrival::signalFirst}, StartCase{false, Arrival::sameBatch},
                                           StartCase{false, Arrival::castleFirst}, StartCase{true, Arrival::signalFirst},
                                           StartCase{true, Arrival::castleFirst}),
                         startCaseName);

// The other player leaves during the battle (or after its end, `ended`).
void RoomLifecycle::otherPlayerLeaves(bool ended) {
    peerHosts();
    openMenu("Ana");
    menu().Battle();
    ASSERT_TRUE(runUntil([&] { return scene() == "wait" && CastleMultiplayer::LocalCastle; }));
    peer.loadSceneForAll("battle");
    ASSERT_TRUE(runUntil([&] { return scene() == "battle"; }));
    // Sets the flag by hand on this peer's castle, so no battle has to be fought to reach the
    // finished state.
    CastleMultiplayer::LocalCastle->get<CastleMultiplayer>()->battleEnded = ended;
    // The counter is read through a static call and may already hold requests from earlier tests,
    // so the check below compares against this value and not against zero.
    const int ads = AdRequests::requestCount();
    const std::filesystem::path logFile = std::filesystem::path(content.dir()) / "sandkeep.log";
    // Opened only now, so the log holds just what follows the other player's leaving.
    ASSERT_TRUE(engine::Log::instance().openFile(logFile.string()));

    peer.leaveRoom();
    // The room removes this peer's castle just before it reports the room left.
    ASSERT_TRUE(runUntil([&] { return !CastleMultiplayer::LocalCastle; }));
    // The castle goes before the leaving is reported, so a few more frames are needed for the
    // handling of that report.
    world.step(2);
    // Closed before reading, so that everything logged is in the file.
    engine::Log::instance().closeFile();
    std::ifstream written(logFile);
    const std::string logged{std::istreambuf_iterator<char>(written), {}};
    EXPECT_NE(logged.find("Other player left the room (Bob)"), std::string::npos) << logged;
    EXPECT_FALSE(service.client().inRoom());
    // With ended false the player lands in the menu and one ad is requested; with ended true the
    // battle scene stays and the count is unchanged. The room is left in both cases.
    EXPECT_EQ(scene(), ended ? "battle" : "menu");
    EXPECT_EQ(AdRequests::requestCount(), ads + (ended ? 0 : 1));
}

TEST_F(RoomLifecycle, TheOtherPlayerLeavingDuringTheBattleTakesThisPeerBackToTheMenuAfterAnAd) {
    otherPlayerLeaves(false);
}

TEST_F(RoomLifecycle, TheOtherPlayerLeavingAfterTheEndOfTheBattleLeavesTheResultOnScreen) {
    otherPlayerLeaves(true);
}

TEST_F(RoomLifecycle, BattleWhileConnectedJoinsARoomWithoutReconnecting) {
    peerHosts();
    openMenu("Ana");
    // Connects through the client itself, without the menu's Battle, so the connection exists
    // while no one has asked for a game.
    ASSERT_TRUE(service.client().connect(roomSettings(), "1"));
    ASSERT_TRUE(runUntil([&] { return service.client().isConnected(); }));
    world.step(5);
    EXPECT_FALSE(service.client().inRoom()) << "connecting alone never joins";
    menu().Battle();
    ASSERT_TRUE(runUntil([&] { return scene() == "wait"; }));
    // Two players mean that the game joined the peer's room and did not open one of its own.
    EXPECT_EQ(service.client().playerCount(), 2);
}

TEST_F(RoomLifecycle, ADisconnectionWhileConnectingShowsTheMenuAgainAndBattleStartsOver) {
    openMenu("Ana");
    menu().Battle();
    // Called with no step in between, while the connection attempt is still under way.
    service.client().disconnect();
    ASSERT_TRUE(runUntil([&] { return shown("Main"); }));
    EXPECT_FALSE(menu().isConnecting);
    // The second attempt uses the same menu object, so state left over from the broken one would
    // keep it from reaching the waiting scene.
    menu().Battle();
    ASSERT_TRUE(runUntil([&] { return scene() == "wait"; }));
}

// Each says once why the player is back at the menu.
TEST_F(RoomLifecycle, TheWaitingAndBattleScenesWithoutARoomGoBackToTheMenu) {
    // The battle scene holds two components that know the menu scene, InitializeGame and Lobby, so
    // it is the case where the reason could be logged twice.
    for (const char* start : {"wait", "battle"}) {
        // One log file for each scene, so that the count for the second doesn't include the line
        // of the first.
        const std::filesystem::path logFile = std::filesystem::path(content.dir()) / (std::string(start) + ".log");
        ASSERT_TRUE(engine::Log::instance().openFile(logFile.string()));
        world.engine().loadSceneNow(start);
        world.step(2);
        engine::Log::instance().closeFile();
        EXPECT_EQ(scene(), "menu") << start;
        EXPECT_FALSE(CastleMultiplayer::LocalCastle) << start;
        std::ifstream written(logFile);
        const std::string logged{std::istreambuf_iterator<char>(written), {}};
        const std::string why = "there is none, so back to 'menu'";
        const std::size_t first = logged.find(why);
        EXPECT_NE(first, std::string::npos) << logged;
        // If the text is missing altogether, first + 1 wraps round to 0 and this check passes,
        // leaving the one above to report it.
        EXPECT_EQ(logged.find(why, first + 1), std::string::npos) << "said once\n" << logged;
    }
}

TEST_F(RoomLifecycle, EffectsAreRemovedEverywhereByTheMasterClientAfterTheirLifetime) {
    openMenu("Ana");
    menu().Battle();
    ASSERT_TRUE(runUntil([&] { return scene() == "wait"; }));
    // The peer must be in the room before the effect is made, as the test follows the effect's
    // life through the peer's log.
    peerJoins();
    engine::SceneObject* mine = service.instantiate("effect", {1, 0, 1}, {1, 0, 0, 0});
    ASSERT_NE(mine, nullptr);
    // Read the id now: the object is gone by the end, so the last check asks the service by id and
    // doesn't touch this pointer.
    const int32_t id = mine->get<rooms::views::RoomView>()->id();
    ASSERT_TRUE(runUntil([&] { return log.count(fmt::format("instantiate {} effect", id)) == 1; }));
    ASSERT_TRUE(runUntil([&] { return log.has(fmt::format("remove {}", id)); }));
    EXPECT_EQ(service.objectOf(id), nullptr);
}

TEST_F(RoomLifecycle, OnTheClientAnEffectLivesUntilTheMasterClientRemovesIt) {
    peerHosts();
    openMenu("Ana");
    menu().Battle();
    ASSERT_TRUE(runUntil([&] { return scene() == "wait"; }));
    const auto effect = peer.instantiate("effect", {2, 0, 2}, {0, 0, 0, 1});
    ASSERT_TRUE(effect);
    ASSERT_TRUE(runUntil([&] { return service.objectOf(*effect) != nullptr; }));
    // Twice the template's lifetime of 0.5 s, so a client that removed effects by its own clock
    // would have done so by now.
    world.stepSeconds(1);
    EXPECT_NE(service.objectOf(*effect), nullptr);
    EXPECT_FALSE(log.has(fmt::format("remove {}", *effect)));
    // The peer is the master client here, and its removal is what finally takes the effect away on
    // this side.
    peer.removeView(*effect);
    ASSERT_TRUE(runUntil([&] { return service.objectOf(*effect) == nullptr; }));
}
}  // namespace
}  // namespace game::online
