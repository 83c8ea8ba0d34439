/*
 * Builds throwaway assets, an engine world and a second room client, and brings them into a
 * running battle that a test can drive. OnlineContent writes the scene and templates as JSON text
 * and OnlineWorld loads them through its TestWorld. Either hostBattle or joinBattle has to succeed
 * before own(), other(), ui() or troop() is used. The test's own calls move both sides on: frames
 * and runUntil step the world and poll the peer. The embedded server's address travels through the
 * process-wide choice in useRoomServer, which the constructor sets and the destructor clears.
 */
#pragma once
// A small online battle for the online behaviours' tests: the engine with the services the
// battle uses and a plain room peer, both on an embedded server on loopback, and a battle scene
// with a castle template of three parts, three troops (a soldier, an archer, a wizard), a
// skeleton, effects and the whole battle screen. Either this peer hosts (the master client) and
// the peer joins, or the peer hosts and this peer joins (the client).
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/anim/anim_types.hpp"
#include "engine/effects/effects_types.hpp"
#include "engine/nav/nav.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_types.hpp"
#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/camera/camera_types.hpp"
#include "game/common/common_types.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/game_ui.hpp"
#include "game/online/mobile_multiplayer.hpp"
#include "game/online/online_types.hpp"
#include "game/online/room_access.hpp"
#include "game/online/unit.hpp"
#include "rooms/server/embedded_server.hpp"
#include "rooms/views/peer_loop.hpp"
#include "tests/rooms/event_log.hpp"

namespace game::online::testing {
// A component in the JSON below is looked up by the type name registered here, so a template that
// uses a new subsystem needs that subsystem's call added.
inline void registerAll(engine::Registry& r) {
    engine::registerPhysicsTypes(r);
    engine::registerNavTypes(r);
    engine::registerRenderTypes(r);
    engine::registerAnimTypes(r);
    engine::registerEffectsTypes(r);
    engine::ui::registerUiTypes(r);
    rooms::views::registerRoomTypes(r);
    game::camera::registerCameraTypes(r);
    registerCommonTypes(r);
    registerOnlineTypes(r);
}

// The plain peer the online tests play against, named "Bob": every notification logged, quick
// sends, the master client's scenes followed; the game finds the embedded server as the command
// line's server (not through the environment, which the server's running thread may read).
inline void preparePlainPeer(rooms::RoomClient& peer, rooms::testing::EventLog& log, const rooms::EmbeddedServer& server) {
    // From here on roomSettings() names this server for the whole process, so the game's own
    // connects and the peer's meet in the same place.
    useRoomServer("127.0.0.1:" + std::to_string(server.port()));
    peer.setListener(&log);
    peer.setViewHost(&log);
    peer.setSendRate(100);
    peer.setAutomaticSceneSync(true);
    peer.setNickname("Bob");
}

// The castle stands at x = -40 on the master client's side (turned half round) and at +40 on the
// client's; its camera looks from behind it across the field.
struct OnlineContent : engine::testing::TempAssets {
    OnlineContent() {
        write("scenes/menu.json", R"({"objects": []})");
        write("scenes/battle.json", battleScene());
        write("templates/castle.json", castle());
        write("templates/soldier.json", unit("soldier", "Soldier", 100, 40, ""));
        // The bowman's extra JSON is a whole component and goes in as `more`; the wizard's is a
        // set of Unit fields and goes in as `unitMore`. Both begin with a comma because they are
        // spliced in behind existing text.
        write("templates/bowman.json", unit("bowman", "Bowman", 60, 20, R"(, {"type": "Archer", "arrow": "arrow",
            "arrowSpawner": "Bow", "animationArrow": "Held arrow"})"));
        write("templates/wizard.json", unit("wizard", "Wizard", 80, 10, "", R"(, "wizard": true,
            "spawnEffect": "Spell", "skeletonCount": 2, "skeletonDelay": 4)"));
        write("templates/skeleton.json", unit("skeleton", "Skeleton", 30, 10, ""));
        write("sprites/soldier.png", "");  // the soldier's card portrait (blue; its red one beside it)
        write("sprites/soldier red.png", "");
        // The RoomView is there because the removal goes through the room: the master client
        // removes the effect after one second, so a test has to look for it within that time.
        write("templates/effect.json", R"({"name": "effect",
            "components": [{"type": "RoomView"}, {"type": "MultiplayerDelete", "lifetime": 1}]})");
        write("templates/rubble.json", R"({"name": "rubble"})");
        write("templates/marker.json", R"({"name": "marker", "components": [{"type": "SimpleRotation", "speed": 90}]})");
        write("templates/arrow.json", R"({"name": "arrow", "components": [{"type": "Arrow"},
            {"type": "RigidBody", "mass": 0.1}, {"type": "BoxShape", "size": [0.1, 0.1, 0.8], "trigger": true}]})");
        write("templates/kill line.json", R"({"name": "kill line", "components": [
            {"type": "LayoutRect", "size": [300, 30]}, {"type": "Label"}]})");
        write("templates/troop button.json", R"({"name": "troop button", "components": [
            {"type": "LayoutRect", "size": [90, 90]}, {"type": "Image"}, {"type": "Outline"}, {"type": "Button"}],
            "children": [{"name": "Text", "components": [{"type": "LayoutRect"}, {"type": "Label"}]}]})");
        // The bool Attacking alone drives both transitions. The clips key only the child
        // "Selected", at zero rotation, which is a path that the unit template below contains.
        write("animations/fighter.json", R"({
            "parameters": [{"name": "Attacking", "type": "bool"}, {"name": "Spawning", "type": "bool"}],
            "clips": {"Walk": {"length": 1, "tracks": [{"path": "Selected", "rotation": [[0, [0, 0, 0]]]}]},
                      "Attack": {"length": 1, "tracks": [{"path": "Selected", "rotation": [[0, [0, 0, 0]]]}]}},
            "states": [{"name": "Walk", "clip": "Walk"}, {"name": "Attack", "clip": "Attack"}],
            "start": "Walk",
            "transitions": [
                {"from": "Walk", "to": "Attack", "conditions": [{"bool": "Attacking", "equals": true}]},
                {"from": "Attack", "to": "Walk", "conditions": [{"bool": "Attacking", "equals": false}]}]})");
    }

    // Bare JSON members without braces or outer commas, placed in both the castle and the Unit
    // component so that the two name the same tags. The text around them supplies the commas.
    static std::string sideTags() {
        return R"("masterClientCastle": "Master castle", "clientCastle": "Client castle",
                  "masterClientUnit": "Master unit", "clientUnit": "Client unit")";
    }
    // Widgets stand in a row along the top edge, clear of the field; only buttons catch the pointer.
    static std::string label(const std::string& name) {
        // Doubled braces are fmt's way to write one literal brace; the single pair takes the name.
        // Arguments are not scanned again, so JSON passed as an argument keeps its single braces.
        return fmt::format(R"({{"name": "{}", "components": [{{"type": "LayoutRect", "offset": [0, 330]}},
            {{"type": "Label", "raycastTarget": false}}]}})",
                           name);
    }
    // Images left at the default x share one spot in the row; with raycastTarget off, none of them
    // takes the pointer from a button.
    static std::string image(const std::string& name, float x = 0) {
        return fmt::format(R"({{"name": "{}", "components": [{{"type": "LayoutRect", "size": [100, 40], "offset": [{}, 330]}},
            {{"type": "Image", "raycastTarget": false}}]}})",
                           name, x);
    }
    // The scene's buttons sit at -500, 300 and 500, at least 200 apart with a width of 100, so no
    // two overlap and a tap reaches just one.
    static std::string button(const std::string& name, float x) {
        return fmt::format(R"({{"name": "{}", "components": [{{"type": "LayoutRect", "size": [100, 40], "offset": [{}, 330]}},
            {{"type": "Image"}}, {{"type": "Button"}}]}})",
                           name, x);
    }
    static std::string plain(const std::string& name) { return fmt::format(R"({{"name": "{}"}})", name); }

    static std::string battleScene() {
        // One pair of braces per widget, joined by commas into the children of "Screen". fmt
        // ignores surplus arguments, so a widget added below without another pair would silently
        // be missing from the scene. "Result" is a single argument, concatenated with its four
        // labels as children.
        const std::string widgets = fmt::format(
            "{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}",
            label("Own strength"), label("Other strength"), image("Own bar"), image("Other bar"),
            R"({"name": "Result", "components": [{"type": "LayoutRect"}, {"type": "Image"}],
                "children": [)" + label("Title") + "," + label("Duration") + "," + label("Killed enemies") + "," +
                label("Killed allies") + "]}",
            R"({"name": "Game panel", "components": [{"type": "LayoutRect"}]})", plain("Selection hint"),
            plain("Gold warning"), plain("Wrong side east"), plain("Wrong side west"),
            R"({"name": "Troops", "components": [{"type": "LayoutRect", "size": [90, 90], "offset": [-300, -300]}]})",
            R"({"name": "Kills", "components": [{"type": "LayoutRect", "size": [300, 200]}]})", button("Gold bar", 300),
            label("Gold"), image("Selection box"), button("Selection button", -500),
            image("Bomb bar"), button("Bomb button", 500),
            R"({"name": "Banner", "components": [{"type": "LayoutRect"}]})", label("Own name"), label("Other name"));
        // GameUI's fields name their widgets by object name, so renaming a widget means renaming
        // it there too. The ground's centre is at y = -0.5 and its walkable surface 0.5 above
        // that, so units walk at y = 0; the scale of 120 by 60 spans x from -60 to 60 and z from
        // -30 to 30. "Start" has the fixed view id 1, which joinBattle calls.
        return R"({"settings": {"walkMesh": {"agentRadius": 0.4, "cellSize": 0.5}}, "objects": [
            {"name": "Ground", "tag": "Battle ground", "position": [0, -0.5, 0], "scale": [120, 1, 60],
             "components": [{"type": "BoxShape"}, {"type": "WalkableSurface", "size": [1, 0, 1], "center": [0, 0.5, 0]}]},
            {"name": "West flag", "tag": "Flag", "position": [-46, 3, 8], "components": [{"type": "MeshRenderer", "mesh": "box"}]},
            {"name": "East flag", "tag": "Flag", "position": [46, 3, 8], "components": [{"type": "MeshRenderer", "mesh": "box"}]},
            {"name": "Middle", "tag": "Flag", "position": [0, 3, 8], "components": [{"type": "MeshRenderer", "mesh": "box"}]},
            {"name": "Start", "components": [{"type": "RoomView", "viewId": 1}, {"type": "InitializeGame",
              "menuScene": "menu", "startUI": "Banner", "localPlayerName": ["Own name"], "enemyPlayerName": ["Other name"]}]},
            {"name": "Lobby", "components": [{"type": "Lobby", "menuScene": "menu", "gameScene": "battle",
              "castleTemplate": "castle"}]},
            {"name": "Bomb light", "components": [{"type": "Light", "kind": "spot"}]},
            {"name": "Move target"},
            {"name": "Screen", "components": [{"type": "Canvas"}, {"type": "LayoutRect", "anchorMin": [0, 0],
              "anchorMax": [1, 1], "size": [0, 0]}], "children": [)" +
               widgets + R"(]},
            {"name": "Game UI", "components": [{"type": "GameUI",
              "leftCastleStrengthText": "Own strength", "rightCastleStrengthText": "Other strength",
              "leftCastleStrengthBar": "Own bar", "rightCastleStrengthBar": "Other bar",
              "battleResultPanel": "Result", "battleResultTitle": "Title", "battleResultDuration": "Duration",
              "battleResultKilledEnemies": "Killed enemies", "battleResultKilledAllies": "Killed allies",
              "gamePanel": "Game panel", "selectionModeLabel": "Selection hint", "goldWarning": "Gold warning",
              "wrongSideWarnings": ["Wrong side east", "Wrong side west"], "characterList": "Troops",
              "killList": "Kills", "killLabel": "kill line", "button": "troop button", "goldBar": "Gold bar",
              "goldText": "Gold", "selectionBox": "Selection box", "selectionCanvas": "Screen",
              "selectionButton": "Selection button", "boxSelectTarget": "Move target", "bombLoadingBar": "Bomb bar",
              "bombButton": "Bomb button", "bombRange": "Bomb light"}]}]})";
    }

    // Child positions are local, so one template serves both sides. For the client at x = 40,
    // unturned, the gate at -4 stands at 36 and the camera at 20 stands at 60; for the master
    // client at -40 the half turn flips the signs, giving -36 and -60, so both gates face the
    // middle. The parts' strengths add up to 400. The order of `troops` fixes the index that
    // troop() takes.
    static std::string castle() {
        return R"({"name": "castle", "position": [-40, 0, 0], "components": [{"type": "RoomView"},
            {"type": "CastleMultiplayer",
             "troops": [{"deployableTroops": "soldier", "troopCosts": 20, "buttonImage": "soldier"},
                        {"deployableTroops": "bowman", "troopCosts": 30},
                        {"deployableTroops": "wizard", "troopCosts": 50}],
             "skeleton": "skeleton", "maxGold": 100, "goldDelay": 1, "goldAmount": 15, "spawnEffect": "effect",
             "ownHalfOnly": true, "highlightSelectedButton": true, "buttonHighlight": "#ffff00",
             "bombLoadingSpeed": 0.5, "bombRange": 10, "bombExplosion": "effect",
             "toggleSelectionMode": "Space", "clearSelection": "C", "spawnCircle": "marker",
             "clientColor": "#0000ff", "masterClientColor": "#ff0000", "loseColor": "#800000", "victoryColor": "#008000",
             "castleParts": [{"castlePart": "Gate", "fractured": "rubble", "strength": 100},
                             {"castlePart": "Tower", "fractured": "rubble", "strength": 100},
                             {"castlePart": "Keep", "fractured": "rubble", "strength": 200}], )" +
               sideTags() + R"(},
            {"type": "BoxSelectUnits"}],
            "children": [
              {"name": "Gate", "position": [-4, 2, 0], "components": [{"type": "BoxShape", "size": [1.5, 4, 4]}]},
              {"name": "Tower", "position": [-4, 3, 8], "components": [{"type": "BoxShape", "size": [3, 6, 3]}]},
              {"name": "Keep", "position": [3, 4, 0], "components": [{"type": "BoxShape", "size": [6, 8, 6]}]},
              {"name": "Camera", "tag": "MainCamera", "position": [20, 45, 0], "rotation": [55, -90, 0],
               "components": [{"type": "Camera", "fieldOfView": 60}, {"type": "CamController"}]}]})";
    }

    // `more` lands last, behind the AnimationController, and `unitMore` inside the Unit component,
    // so their order in the text is the reverse of the parameters'. Each must be empty or begin
    // with a comma. The bow, held arrow and spell are children of every unit, so a variant's
    // fields can name them without changing the template.
    static std::string unit(const std::string& name, const std::string& type, float health, float damage,
                            const std::string& more, const std::string& unitMore = "") {
        return fmt::format(R"({{"name": "{}", "components": [{{"type": "RoomView"}},
            {{"type": "Unit", "health": {}, "damage": {}, "minAttackDistance": 12, "castleStoppingDistance": 5,
              "dieEffect": "effect", "healthBar": "Fill", "unitType": "{}",
              "selectedObject": "Selected", "masterClientColor": "#ff0000", "clientColor": "#0000ff", {}{}}},
            {{"type": "PathAgent", "speed": 6, "stoppingDistance": 1.5, "radius": 0.4}},
            {{"type": "CapsuleShape", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}},
            {{"type": "AnimationController", "controller": "fighter"}}{}],
            "children": [
              {{"name": "Health", "position": [0, 2.5, 0], "components": [{{"type": "Canvas", "space": 1}},
                {{"type": "LayoutRect", "size": [1, 0.2]}}], "children": [{{"name": "Bar", "components": [{{"type": "LayoutRect"}}],
                "children": [{{"name": "Fill area", "components": [{{"type": "LayoutRect"}}], "children": [
                  {{"name": "Fill", "components": [{{"type": "LayoutRect"}}, {{"type": "Image", "fill": 1}}]}}]}}]}}]}},
              {{"name": "Selected", "active": false}}, {{"name": "Bow", "position": [0.3, 1.4, 0.4]}},
              {{"name": "Held arrow"}}, {{"name": "Spell", "components": [{{"type": "ParticleEffect"}}]}}]}})",
                           name, health, damage, type, sideTags(), unitMore, more);
    }
};

// Holds both ends of the battle: `service` is this peer, `peer` the other one. A test calls either
// hostBattle or joinBattle, not both, since each connects the two clients from the start.
class OnlineWorld {
  public:
    // `service` is a reference, so the room service has to be added in the initialiser list,
    // before the other systems are installed in the body.
    OnlineWorld() : service(world.engine().addSystem<rooms::views::RoomService>(world.engine())) {
        engine::installPhysics(world.engine());
        engine::installRender(world.engine());
        engine::installNav(world.engine());
        engine::installAnim(world.engine());
        engine::installEffects(world.engine());
        engine::ui::installUi(world.engine());
        // Must be done before a battle starts: StartGame and the other calls the peer sends run
        // only through the operations bound here.
        bindOnlineCalls(service.remoteCalls());
        preparePlainPeer(peer, log, server);
        service.client().setNickname("Ana");
        service.client().setAutomaticSceneSync(true);
    }
    // The choice outlives this object; left in place, a later roomSettings() in the same process
    // would name the port of a server that is gone.
    ~OnlineWorld() { useRoomServer(""); }

    // Steps the world (fixed frames) and polls the peer until `done`; seconds of real time at most.
    bool runUntil(const std::function<bool()>& done, double seconds = 10) {
        // The limit is in real time because messages cross a real connection, while the world's
        // clock advances by fixed frames.
        return rooms::testing::stepWithPeerUntil(world, peer, done, seconds);
    }
    // Steps the world alone until `done`, seconds of real time at most: the peer sends nothing
    // meanwhile, and what it sent before still comes.
    bool runWithoutPeerUntil(const std::function<bool()>& done, double seconds = 10) {
        return rooms::testing::stepInRealTimeUntil(world, done, seconds);
    }
    // Waits for nothing: a message still on its way after n frames has not arrived, so use
    // runUntil for whatever the network has to bring.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.step();
            peer.poll();
        }
    }
    // Game time at 60 frames a second, rounded to the nearest frame: 0.33 s gives 19.8, plus 0.5
    // is 20.3, so 20 frames where truncation alone would give 19.
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

    static std::vector<CastleMultiplayer*> castles(engine::ObjectStore& objects) {
        std::vector<CastleMultiplayer*> all;
        objects.findAllOfType(all);
        return all;
    }
    bool bothStarted() {
        const auto all = castles(world.objects());
        // The size test is needed because all_of is true for an empty list: without it, a world
        // with no castles would count as started.
        return all.size() == 2 && std::all_of(all.begin(), all.end(), [](auto* c) { return c->initialized(); });
    }

    // This peer hosts and plays the master client; the plain peer joins as the client and makes
    // its castle; the start signal has run on both castles.
    void hostBattle() {
        // The ASSERT macros return from this helper only, not from the test that calls it, so a
        // test that cannot go on after a failed start has to check for that itself. Each wait is
        // for the state that the next request needs.
        rooms::RoomClient& self = service.client();
        ASSERT_TRUE(self.connect(roomSettings(), "1"));
        ASSERT_TRUE(runUntil([&] { return self.isConnected(); }));
        self.createRoom(wire::roomOptions());
        ASSERT_TRUE(runUntil([&] { return self.inRoom(); }));
        // Loaded before the peer joins; the peer comes to the scene by its automatic scene sync,
        // which the wait for "scene battle" confirms.
        self.loadSceneForAll("battle");
        ASSERT_TRUE(runUntil([&] { return static_cast<bool>(CastleMultiplayer::LocalCastle); }));
        ASSERT_TRUE(peer.connect(roomSettings(), "1"));
        ASSERT_TRUE(runUntil([&] { return peer.isConnected(); }));
        peer.joinRandomRoom();
        ASSERT_TRUE(runUntil([&] { return peer.inRoom() && log.has("scene battle"); }));
        // The peer is a bare client without game behaviours, so the test makes its castle by hand,
        // at the client's place and with the identity rotation.
        peer.instantiate("castle", {40, 0, 0}, {0, 0, 0, 1});
        // The peer must also have heard of this peer's castle exactly once; a duplicate that
        // arrives during the wait makes the count 2 and the wait fails.
        ASSERT_TRUE(runUntil([&] { return bothStarted() && log.count("instantiate 100001 castle") == 1; }));
    }

    // The plain peer hosts and makes its castle; this peer joins as the client; the peer has sent
    // the start signal and both castles here are initialised.
    void joinBattle() {
        ASSERT_TRUE(peer.connect(roomSettings(), "1"));
        ASSERT_TRUE(runUntil([&] { return peer.isConnected(); }));
        peer.createRoom(wire::roomOptions());
        ASSERT_TRUE(runUntil([&] { return peer.inRoom(); }));
        peer.loadSceneForAll("battle");
        // The quaternion is in x, y, z, w order, so this is a half turn about the vertical axis.
        // The castle is in the room before this peer joins, and this peer receives it on entering.
        peer.instantiate("castle", {-40, 0, 0}, {0, 1, 0, 0});
        rooms::RoomClient& self = service.client();
        ASSERT_TRUE(self.connect(roomSettings(), "1"));
        ASSERT_TRUE(runUntil([&] { return self.isConnected(); }));
        self.joinRandomRoom();
        // Both castles have to exist here before the start signal goes out, because the peer sends
        // it once and bothStarted() needs each of them initialised.
        ASSERT_TRUE(runUntil([&] { return castles(world.objects()).size() == 2 && static_cast<bool>(CastleMultiplayer::LocalCastle); }));
        // View 1 is the scene's "Start" object with InitializeGame. The plain peer is the master
        // client here but runs no behaviours, so the test sends the signal in its place.
        peer.call(1, "StartGame", rooms::Target::all);
        ASSERT_TRUE(runUntil([&] { return bothStarted() && log.count("instantiate 200001 castle") == 1; }));
    }

    // Valid only once LocalCastle is set, which hostBattle and joinBattle both wait for.
    CastleMultiplayer& own() { return *CastleMultiplayer::LocalCastle->get<CastleMultiplayer>(); }
    // Takes the first castle that is not this peer's own. The result is a reference and cannot be
    // null, so finding none is thrown as an error.
    CastleMultiplayer& other() {
        for (CastleMultiplayer* c : castles(world.objects()))
            if (!c->ownCastle()) return *c;
        throw std::logic_error("no other castle");
    }
    GameUI& ui() { return *world.objects().findOfType<GameUI>(); }
    // Both sides' units together, skeletons included; a test about one side has to filter them.
    std::vector<Unit*> units() {
        std::vector<Unit*> all;
        world.objects().findAllOfType(all);
        return all;
    }
    // Null both when no object has this view id and when the object has no Unit, so it can serve
    // as a condition for runUntil.
    Unit* unitOfView(int32_t viewId) {
        engine::SceneObject* o = service.objectOf(viewId);
        return o ? o->get<Unit>() : nullptr;
    }

    // A troop made by the master client for either side, as its tap or the client's request would.
    Unit& troop(int index, engine::Vec3 at, bool mastersSide = true) {
        // `mastersSide` picks the castle on the assumption that this peer is the master client,
        // which holds after hostBattle; after joinBattle own() is the client's castle. `index`
        // counts in the castle template's troops: 0 soldier, 1 bowman, 2 wizard.
        CastleMultiplayer& castle = mastersSide ? own() : other();
        engine::SceneObject* made = castle.SpawnUnit(at, mastersSide, index);
        EXPECT_NE(made, nullptr);
        return *made->get<Unit>();
    }

    // Needs a main camera, which comes with the castle template, so a castle has to be in the
    // scene first. The depth in z is dropped.
    engine::Vec2 screenOf(engine::Vec3 worldPoint) {
        const engine::Vec3 p = engine::Camera::main(world.engine())->worldToScreenPoint(worldPoint);
        return {p.x, p.y};
    }
    // A press at a world point this frame, the release in the next.
    void tapAt(engine::Vec3 worldPoint, int button = 0) {
        // The screen point is worked out once, so the release falls on the same pixel even if the
        // camera moves in the first frame. The pointer stays there after the tap.
        world.input().setPointer(screenOf(worldPoint));
        world.input().pressMouse(button);
        frames(1);
        world.input().releaseMouse(button);
        frames(1);
    }

    // Members are built in this order and destroyed in reverse: the server is up before either
    // client connects and outlasts both, the assets exist before the world is given their
    // directory, `service` refers into `world`, and `log` is made from `peer`. Port 0 lets the
    // system pick a free port, which preparePlainPeer reads back with server.port().
    rooms::EmbeddedServer server{0};
    OnlineContent content;
    engine::testing::TestWorld world{registerAll, {.assetsDir = content.dir()}};
    rooms::views::RoomService& service;
    rooms::RoomClient peer;
    rooms::testing::EventLog log{peer};
};
}  // namespace game::online::testing
