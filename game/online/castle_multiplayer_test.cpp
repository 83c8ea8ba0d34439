// The castle controller in a small online battle, on either side, against a plain room peer.
#include "game/online/castle_multiplayer.hpp"

#include <gtest/gtest.h>

#include "engine/nav/agent_crowd.hpp"
#include "engine/nav/walk_surfaces.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/outline.hpp"
#include "game/common/widgets.hpp"
#include "game/online/initialize_game.hpp"
#include "game/online/online_test_world.hpp"
#include "game/online/simple_rotation.hpp"

namespace game::online {
namespace {
using testing::OnlineWorld;

// Which castle is the master client's follows from two facts on each object: mastersCastle() is
// ownCastle() == master. On this peer master is true, so its own castle gives true == true and the
// other one false == true.
TEST(OnlineCastle, OnTheMasterClientBothCastlesStartAndEachPeerLooksThroughItsOwnCamera) {
    OnlineWorld w;
    w.hostBattle();
    EXPECT_TRUE(w.own().master);
    EXPECT_TRUE(w.own().mastersCastle());
    EXPECT_FALSE(w.other().mastersCastle());
    // The own camera is on because Initialize() calls showOwnCamera(true) for the own castle; the
    // other castle's camera was switched off in onCreate(), since its view does not belong to this
    // peer.
    EXPECT_TRUE(w.own().object().findChild("Camera")->activeSelf());
    EXPECT_FALSE(w.other().object().findChild("Camera")->activeSelf());
    // tagCastleParts() tags the children that carry no camera with the name of the castle's side.
    // Units look for their targets by these names (castleAttackTag), so a wrong tag would turn
    // them against the wrong castle.
    for (const char* part : {"Gate", "Tower", "Keep"}) {
        EXPECT_EQ(w.own().object().findChild(part)->tag(), "Master castle");
        EXPECT_EQ(w.other().object().findChild(part)->tag(), "Client castle");
    }
    // Both totals are kept on the controller of the master client's castle, here the own one. With
    // the test castle's parts a side adds up to 100 + 100 + 200 = 400.
    EXPECT_EQ(w.own().masterCastleStrengthStart, 400);
    EXPECT_EQ(w.own().clientCastleStrengthStart, 400);
}

// This peer's castle made in a waiting scene (a view of its own, and no battle start), its camera
// switched off there; the castle's camera.
engine::SceneObject& castleMadeWhileWaiting(OnlineWorld& w) {
    // This scene holds no InitializeGame, so joinStartedBattle() finds no start in it and keeps
    // the own castle's camera off. The Lobby makes the castle from the template named here.
    w.content.write("scenes/wait.json", R"({"objects": [{"name": "Lobby", "components": [{"type": "Lobby",
        "menuScene": "menu", "gameScene": "battle", "castleTemplate": "castle"}]}]})");
    rooms::RoomClient& self = w.service.client();
    // These are EXPECT checks because the ASSERT macros return without a value and cannot stand in
    // a function that returns a reference. Callers ask HasFailure() afterwards to stop when the
    // set-up went wrong.
    EXPECT_TRUE(self.connect(roomSettings(), "1"));
    EXPECT_TRUE(w.runUntil([&] { return self.isConnected(); }));
    self.createRoom(wire::roomOptions());
    EXPECT_TRUE(w.runUntil([&] { return self.inRoom(); }));
    self.loadSceneForAll("wait");
    EXPECT_TRUE(w.runUntil([&] { return static_cast<bool>(CastleMultiplayer::LocalCastle); }));
    // onCreate() leaves the own castle's camera as it is; the first tick() switches it off,
    // through joinStartedBattle(). Without this frame the camera would still be as the template
    // made it.
    w.frames(1);
    // The reference stays good after the change to the battle scene, because onCreate() marks the
    // castle to be kept across scenes and its camera is a child of it.
    engine::SceneObject& camera = *CastleMultiplayer::LocalCastle->findChild("Camera");
    EXPECT_FALSE(camera.activeSelf()) << "unseen in the waiting scene";
    return camera;
}

// The waiting scene has a view of its own: the own castle's camera draws only in the battle.
TEST(OnlineCastle, TheOwnCastlesCameraIsSwitchedOnOnlyInTheBattle) {
    OnlineWorld w;
    engine::SceneObject& camera = castleMadeWhileWaiting(w);
    ASSERT_FALSE(::testing::Test::HasFailure());
    rooms::RoomClient& self = w.service.client();
    self.loadSceneForAll("battle");
    ASSERT_TRUE(w.runUntil([&] { return w.world.engine().activeSceneName() == "battle"; }));
    // One tick in the battle is enough: joinStartedBattle() shows the camera as soon as an
    // InitializeGame exists, whether or not the battle has started yet.
    w.frames(1);
    EXPECT_TRUE(camera.activeSelf());
    EXPECT_EQ(engine::Camera::main(w.world.engine()), camera.get<engine::Camera>());
}

// A peer that falls behind (a busy machine) may take the battle scene and the start signal in
// one frame, before its castle has had a frame in the battle: the castle starts with the
// battle's view all the same, or the player could not see or tap the field.
TEST(OnlineCastle, TheOwnCastlesCameraIsOnWhenTheStartComesBeforeItsFirstFrameInTheBattle) {
    OnlineWorld w;
    engine::SceneObject& camera = castleMadeWhileWaiting(w);
    ASSERT_FALSE(::testing::Test::HasFailure());
    // Scene and start signal come with no frame between them, so joinStartedBattle() has had no
    // chance to show the camera. Once initialized_ is set, tick() does not call it again, so the
    // camera would stay off for the whole battle if Initialize() did not switch it on itself.
    w.world.engine().loadSceneNow("battle");
    w.world.objects().findOfType<InitializeGame>()->StartGame();
    ASSERT_TRUE(w.own().initialized());
    w.frames(1);
    EXPECT_TRUE(camera.activeSelf());
    EXPECT_EQ(engine::Camera::main(w.world.engine()), camera.get<engine::Camera>());
}

// The mirror of the master client's case: master is false here, so mastersCastle() is true ==
// false for the own castle and false == false for the other. The tags must come out the same on
// both peers, or units would be sent against different castles.
TEST(OnlineCastle, OnTheClientTheMasterClientsCastleIsTheOtherOne) {
    OnlineWorld w;
    w.joinBattle();
    EXPECT_FALSE(w.own().master);
    EXPECT_FALSE(w.own().mastersCastle());
    EXPECT_TRUE(w.other().mastersCastle());
    // The client's castle stands at x = 40 and the master client's at x = -40; the rule of the own
    // half depends on this sign.
    EXPECT_EQ(w.own().object().position(), engine::Vec3(40, 0, 0));
    EXPECT_EQ(w.own().object().findChild("Gate")->tag(), "Client castle");
    EXPECT_EQ(w.other().object().findChild("Gate")->tag(), "Master castle");
    EXPECT_FALSE(w.other().object().findChild("Camera")->activeSelf());
}
}  // namespace
}  // namespace game::online

namespace game::online {
namespace {
using testing::OnlineWorld;

engine::ui::Outline* outlineOf(const engine::ObjRef& button) {
    return button->get<engine::ui::Outline>();
}

// The cap limits what an income adds and does not pull down gold that is already above it. With 15
// per income, 80 becomes 95, 95 would become 110 and stops at 100, and 120 stays 120.
TEST(OnlineGold, IncomeStopsExactlyAtTheCap) {
    OnlineWorld w;
    w.hostBattle();
    CastleMultiplayer& castle = w.own();  // maxGold 100, goldAmount 15
    struct Row {
        float before, after;
    };
    const Row rows[] = {{0, 15}, {80, 95}, {95, 100}, {99.5f, 100}, {100, 100}, {120, 120}};
    for (const Row& row : rows) {
        castle.gold = row.before;
        castle.AddGold();
        EXPECT_FLOAT_EQ(castle.gold, row.after) << "from " << row.before;
    }
}

TEST(OnlineGold, TheFirstIncomeComesOneSecondAfterTheStartThenEveryDelay) {
    OnlineWorld w;
    w.hostBattle();
    CastleMultiplayer& castle = w.own();
    castle.gold = 0;
    // The battle's own repeating call has been running since Initialize(), at a point in its cycle
    // the test does not know. It is cancelled and started anew so that the times below count from
    // here.
    castle.cancelCalls("AddGold");
    castle.callRepeating("AddGold", 1.0f, castle.goldDelay);
    // After 0.9 seconds nothing may have come; at 1.1 the first 15 is there, and at 2.1 the
    // second, which makes 30. The checks stay a tenth of a second away from the due times so that
    // frame lengths do not decide them.
    w.seconds(0.9f);
    EXPECT_EQ(castle.gold, 0);
    w.seconds(0.2f);
    EXPECT_EQ(castle.gold, 15);
    w.seconds(1.0f);
    EXPECT_EQ(castle.gold, 30);
    // The display follows the gold in the next frame. The bar shows the share of maxGold: 30 / 100
    // = 0.3.
    w.frames(1);
    EXPECT_EQ(w.ui().goldText->text, "30");
    EXPECT_FLOAT_EQ(w.ui().goldBar->fillFraction, 0.3f);
    // Gold keeps its fraction in the text, unlike the castle strengths, which are cut to whole
    // numbers.
    castle.gold = 12.5f;
    w.frames(1);
    EXPECT_EQ(w.ui().goldText->text, "12.5");
}

TEST(OnlineTroopButtons, OneButtonPerTroopNamedByIndexOnlyTheChosenOneOutlined) {
    OnlineWorld w;
    w.hostBattle();
    CastleMultiplayer& castle = w.own();
    // ASSERT and not EXPECT, because the loops below index three troops and would read past the
    // end of a shorter list.
    ASSERT_EQ(castle.troops.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The button's name is the troop's index. The same index is what SelectUnit() takes and
        // what a ClientSpawn call carries, so the order of the troops list must be the same on
        // both peers.
        EXPECT_EQ(castle.troops[i].button->name(), std::to_string(i));
        EXPECT_EQ(castle.troops[i].button->parent(), w.ui().characterList.get());
        // Troop 0 is outlined without a click because selectedUnit starts at 0.
        EXPECT_EQ(outlineOf(castle.troops[i].button)->enabled(), i == 0) << i;
    }
    EXPECT_EQ(labelOf(castle.troops[0].button.get())->text, "Price: 20\n Damage: 40\n Health: 100");
    castle.troops[2].button->get<engine::ui::Button>()->click();
    EXPECT_EQ(castle.selectedUnit, 2);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(outlineOf(castle.troops[i].button)->enabled(), i == 2) << i;

    castle.gold = 30;  // pays the soldier (20) and the archer (30), not the wizard (50)
    // No frame runs between this call and the colour checks, so the cards have to be recoloured by
    // the income itself and not by a later tick. The comparison is with each troop's price: 45
    // covers 20 and 30 but not 50.
    castle.AddGold();  // 45
    const engine::Color full{1, 1, 1, 1}, grey{0.7f, 0.7f, 0.7f, 1};
    EXPECT_EQ(imageOf(castle.troops[0].button.get())->color, full);
    EXPECT_EQ(imageOf(castle.troops[1].button.get())->color, full);
    EXPECT_EQ(imageOf(castle.troops[2].button.get())->color, grey);
}

// The cards show the troops in the player's own colours: red portraits on the master client's
// side, the blue ones the troop list names on the client's.
TEST(OnlineTroopButtons, TheCardsWearTheLocalPlayersSideColours) {
    for (const bool master : {true, false}) {
        // Each side needs a world of its own: master is fixed when the castle is created and the
        // cards are made once, in Initialize().
        OnlineWorld w;
        if (master) w.hostBattle();
        else w.joinBattle();
        ASSERT_EQ(w.own().mastersCastle(), master);
        EXPECT_EQ(imageOf(w.own().troops[0].button.get())->sprite.name, master ? "soldier red" : "soldier");
        EXPECT_TRUE(imageOf(w.own().troops[1].button.get())->sprite.empty()) << "a troop without a portrait keeps none";
    }
}

// The strip -2 < x < 2 belongs to neither side; each castle places on its own half only.
TEST(OnlinePlacing, EachSidePlacesOnItsOwnHalfOnly) {
    struct Row {
        bool master;  // castle at -40 (master client) or +40 (client)
        float x;
        bool allowed;
    };
    // The limits themselves belong to the halves: -2 is allowed for the master client and 2 for
    // the client, while -1.9 and 1.9 are refused.
    const Row rows[] = {{true, -20, true}, {true, -2, true},  {true, -1.9f, false}, {true, 0, false},
                        {true, 20, false}, {false, 20, true}, {false, 2, true},     {false, 1.9f, false},
                        {false, -20, false}};
    for (const bool master : {true, false}) {
        OnlineWorld w;
        master ? w.hostBattle() : w.joinBattle();
        CastleMultiplayer& castle = w.own();
        for (const Row& row : rows) {
            // A row for the other side would be judged by the wrong castle here, so it waits for
            // that side's turn of the outer loop.
            if (row.master != master) continue;
            EXPECT_EQ(castle.CanSpawn(row.x), row.allowed) << (master ? "master " : "client ") << row.x;
        }
        // The refusal shows the hint of the castle's side for a second.
        const std::size_t hint = master ? 1 : 0;
        // The last row of either side is a refused one, so its hint has just been shown. The index
        // is 1 for the master client and 0 for the client, and the other hint must stay hidden.
        EXPECT_TRUE(w.ui().wrongSideWarnings[hint]->activeSelf());
        EXPECT_FALSE(w.ui().wrongSideWarnings[1 - hint]->activeSelf());
        w.seconds(1.1f);
        EXPECT_FALSE(w.ui().wrongSideWarnings[hint]->activeSelf());
        // A castle at x = 0 may place anywhere; without the side rule, anywhere too.
        castle.object().setPosition({0, 0, 0});
        // Only the position has changed, not the master flag, and the far half is open at once. So
        // the side that CanSpawn() applies comes from the sign of the castle's x, not from the
        // player's role.
        EXPECT_TRUE(castle.CanSpawn(master ? 30.0f : -30.0f));
        castle.ownHalfOnly = false;
        // The castle goes back to its side first, so that the far half can be open for no other
        // reason than ownHalfOnly being off.
        castle.object().setPosition({master ? -40.0f : 40.0f, 0, 0});
        EXPECT_TRUE(castle.CanSpawn(master ? 30.0f : -30.0f));
    }
}

TEST(OnlinePlacing, NothingIsPlacedWhileSelectingArmingTheBombOrWithDeployModeOff) {
    OnlineWorld w;
    w.hostBattle();
    CastleMultiplayer& castle = w.own();
    // The same spot is allowed to begin with. Each refusal below then has its one cause, and the
    // cause is taken away again before the next is tried.
    ASSERT_TRUE(castle.CanSpawn(-20));
    castle.ChangeSelectionMode();
    EXPECT_FALSE(castle.CanSpawn(-20));
    castle.ChangeSelectionMode();
    // The bomb counts as armed while the aiming light's object is active; no separate flag is set
    // here.
    w.ui().bombRange->setActive(true);
    EXPECT_FALSE(castle.CanSpawn(-20));
    w.ui().bombRange->setActive(false);
    // touchLayout() looks for an object of this name, so creating it is what puts the castle into
    // the touch layout, where the deploy mode can be switched off.
    w.world.engine().objects().create("Mobile multiplayer");
    MobileMultiplayer::deployMode = false;
    EXPECT_FALSE(castle.CanSpawn(-20));
    // deployMode is static and so does not belong to this world. Setting it back also shows that
    // placing works in the touch layout while the mode is on.
    MobileMultiplayer::deployMode = true;
    EXPECT_TRUE(castle.CanSpawn(-20));
}

TEST(OnlinePlacing, APaidTapOnTheOwnHalfMakesTheTroopForTheMasterClientsPlayer) {
    OnlineWorld w;
    w.hostBattle();
    CastleMultiplayer& castle = w.own();
    castle.gold = 50;
    castle.SelectUnit(0);
    w.tapAt({-20, 0, 5});
    ASSERT_EQ(w.units().size(), 1u);
    Unit& made = *w.units().front();
    // A troop is made 0.25 above the ground that was tapped, and the tolerance leaves room for its
    // first movement and for the way from screen to world.
    EXPECT_NEAR(glm::distance(made.object().position(), engine::Vec3(-20, 0.25f, 5)), 0, 0.3f);
    EXPECT_TRUE(made.local);
    // Tag and targets are a matched set: a master client's unit attacks what is tagged for the
    // client, both units and castle parts. The soldier's price of 20 leaves 30 of the 50 gold.
    EXPECT_EQ(made.object().tag(), "Master unit");
    EXPECT_EQ(made.attackTag, "Client unit");
    EXPECT_EQ(made.castleAttackTag, "Client castle");
    EXPECT_EQ(castle.gold, 30);
    EXPECT_EQ(w.world.objects().findAllOfType(engine::typeId<SimpleRotation>()).size(), 1u) << "the spawn marker";
    // The client hears of the troop and its spawn effect, and that the troop is not its own.
    const int32_t id = made.object().get<rooms::views::RoomView>()->id();
    // The call carries false because it is worded for the receiver: the troop belongs to the
    // master client's player, so on the client it is not a local one.
    ASSERT_TRUE(w.runUntil([&] { return w.log.has(fmt::format("call SetLocalState on {} from 1 (false)", id)); }));
    EXPECT_EQ(w.log.count(fmt::format("instantiate {} soldier owner=1", id)), 1u);
    // The effect is made right after the troop and so gets the next view id. Both are owned by
    // player 1, the master client.
    EXPECT_EQ(w.log.count(fmt::format("instantiate {} effect owner=1", id + 1)), 1u);
}

TEST(OnlinePlacing, WithoutEnoughGoldNothingIsPlacedOrPaidAndTheWarningShowsTwoSeconds) {
    OnlineWorld w;
    w.hostBattle();
    CastleMultiplayer& castle = w.own();
    // The chosen troop is still the soldier, whose price of 20 is more than the 10 at hand.
    castle.gold = 10;
    w.tapAt({-20, 0, 5});
    EXPECT_TRUE(w.units().empty());
    EXPECT_EQ(castle.gold, 10);
    EXPECT_TRUE(w.ui().goldWarning->activeSelf());
    w.seconds(1.0f);
    // If this second tap started the two seconds afresh, the warning would last until about three
    // seconds after the first tap and the check below would find it still shown.
    w.tapAt({-20, 0, 5});  // shown already: not started again
    w.seconds(1.0f);
    EXPECT_FALSE(w.ui().goldWarning->activeSelf());
}

// The client pays at its tap; the troop exists only once the master client has made it.
TEST(OnlinePlacing, TheClientAsksTheMasterClientWhichMakesTheTroop) {
    OnlineWorld w;
    w.joinBattle();
    CastleMultiplayer& castle = w.own();
    castle.gold = 40;
    castle.SelectUnit(1);
    w.tapAt({20, 0, -4});
    // The archer's price of 30 is taken before the master client has answered; no unit exists on
    // this peer yet.
    EXPECT_EQ(castle.gold, 10);
    EXPECT_TRUE(w.units().empty());
    const int32_t castleView = castle.object().get<rooms::views::RoomView>()->id();
    ASSERT_TRUE(w.runUntil([&] { return w.log.count(fmt::format("call ClientSpawn on {} from 2", castleView)) == 1; }));
    // The wait above has just seen such a line, so the search finds one and its result can be
    // dereferenced.
    const std::string call = *std::find_if(w.log.lines.begin(), w.log.lines.end(), [](const std::string& l) {
        return l.rfind("call ClientSpawn", 0) == 0;
    });
    // The comparison stops after the height because the remaining coordinates come from a screen
    // position and are not exact. What is sent is the place for the troop, 0.25 above the tapped
    // ground.
    EXPECT_EQ(call.rfind(fmt::format("call ClientSpawn on {} from 2 ((20,0.25", castleView), 0), 0u) << call;
    EXPECT_EQ(call.substr(call.size() - 3), " 1)") << call;  // the archer, index 1
    // The master client makes it and tells this peer that it is its own.
    const auto id = w.peer.instantiate("bowman", {20, 0.25f, -4}, {0, 0.7071f, 0, -0.7071f});
    ASSERT_TRUE(id);
    const rooms::Value mine[] = {true};
    w.peer.call(*id, "SetLocalState", rooms::Target::others, mine);
    // unitOfView() gives null until the new unit has arrived, so it is asked before `local` is
    // read. SetLocalState comes as a second message and may be a frame behind.
    ASSERT_TRUE(w.runUntil([&] { return w.unitOfView(*id) && w.unitOfView(*id)->local; }));
    EXPECT_EQ(w.unitOfView(*id)->object().tag(), "Client unit");
    EXPECT_EQ(w.unitOfView(*id)->attackTag, "Master unit");
}
}  // namespace
}  // namespace game::online

namespace game::online {
namespace {
using testing::OnlineWorld;

TEST(OnlineBomb, ChargesRedThenCyanAndArmsOnlyWhenFull) {
    OnlineWorld w;
    w.hostBattle();
    CastleMultiplayer& castle = w.own();  // loading speed 0.5 per second
    // The bomb has been charging since the battle began; it is set to 0 so that the times below
    // can be worked out. One second at 0.5 per second gives one half.
    castle.bombProgress = 0;
    w.seconds(1.0f);
    EXPECT_NEAR(castle.bombProgress, 0.5f, 0.02f);
    EXPECT_EQ(w.ui().bombLoadingBar->color, engine::Color(1, 0, 0, 1));
    EXPECT_NEAR(w.ui().bombLoadingBar->fillFraction, castle.bombProgress, 1e-6f);
    w.ui().bombButton->click();
    EXPECT_FALSE(w.ui().bombRange->activeSelf()) << "not full yet";
    // Another 1.1 seconds would bring the charge to about 1.05. It stops at exactly 1, which is
    // why the check can compare for equality.
    w.seconds(1.1f);
    EXPECT_EQ(castle.bombProgress, 1.0f);
    EXPECT_EQ(w.ui().bombLoadingBar->color, engine::Color(0, 1, 1, 1));
    w.ui().bombButton->click();
    EXPECT_TRUE(w.ui().bombRange->activeSelf());
    // Initialize() copies bombRange into the light's cone, so a change of the field after the
    // start would not reach the light by that way.
    EXPECT_EQ(w.ui().bombRange->get<engine::Light>()->spotAngle, 10.0f) << "the cone is bombRange degrees";
    w.world.input().setPointer(w.screenOf({-10, 0, 6}));
    w.frames(1);
    // The light follows the pointer across the ground but hangs at height 75, looking down on the
    // place where the bomb would fall.
    EXPECT_NEAR(glm::distance(w.ui().bombRange->position(), engine::Vec3(-10, 75, 6)), 0, 0.05f);
}

// Half of bombRange (10) in three dimensions, only the other side's units, each a kill.
TEST(OnlineBomb, TheMasterClientsBombKillsTheOtherSideWithinHalfItsRange) {
    OnlineWorld w;
    w.hostBattle();
    CastleMultiplayer& castle = w.own();
    // The blast reaches 10 / 2 = 5 from the tapped point (10, 0, 0.6). The first unit is about
    // 0.65 away, the one at the edge about 4.55 and the far one about 5.4. The own unit is about
    // 1.1 away, so it is spared for its side and not for its distance.
    Unit& near = w.troop(0, {10, 0.25f, 0}, false);
    Unit& edge = w.troop(0, {14.5f, 0.25f, 0}, false);
    Unit& far = w.troop(0, {10, 0.25f, 6}, false);
    Unit& ownNear = w.troop(0, {11, 0.25f, 1}, true);
    w.frames(2);
    // Two of these units are destroyed below, and the Unit references to them must not be used
    // after that. An ObjRef can still be asked then and gives false once its object is gone.
    const engine::ObjRef nearRef = near.object(), edgeRef = edge.object(), farRef = far.object(),
                         ownRef = ownNear.object();
    // A full charge and an active aiming light are together the armed state, so the test sets both
    // in place of charging and clicking.
    castle.bombProgress = 1;
    w.ui().bombRange->setActive(true);
    w.tapAt({10, 0, 0.6f});  // on the ground beside the nearest unit
    EXPECT_FALSE(nearRef);
    EXPECT_FALSE(edgeRef);
    EXPECT_TRUE(farRef) << "6 away";
    EXPECT_TRUE(ownRef) << "a bomb never harms its own side";
    EXPECT_EQ(castle.masterKills, 2);
    // The charge goes back to 0 at the throw. The margin is for the frames that have passed since,
    // which add 0.5 per second.
    EXPECT_LT(castle.bombProgress, 0.05f) << "charging again from 0";
    EXPECT_FALSE(w.ui().bombRange->activeSelf());
}

TEST(OnlineBomb, ThePressOnAControlWhileArmedDisarmsOnADesktopAndKeepsTheCharge) {
    OnlineWorld w;
    w.hostBattle();
    CastleMultiplayer& castle = w.own();
    castle.bombProgress = 1;
    w.ui().bombButton->click();
    const engine::Vec2 onButton = w.ui().bombButton->object().get<engine::ui::LayoutRect>()->screenPosition();
    // The press disarms the bomb and the button's click then arms it again, so at the end it is
    // armed as before. The full charge shows that no bomb was dropped at the ground behind the
    // button.
    w.world.input().setPointer(onButton);
    w.world.input().pressMouse(0);
    w.frames(1);
    w.world.input().releaseMouse(0);
    w.frames(1);
    EXPECT_EQ(castle.bombProgress, 1.0f);
    // The click on the button arms it again; only a press elsewhere on a control disarms.
    EXPECT_TRUE(w.ui().bombRange->activeSelf());
    // The gold bar is a control without a click that arms the bomb, so here the effect of the
    // press remains.
    const engine::Vec2 onGold = w.ui().goldBar->object().get<engine::ui::LayoutRect>()->screenPosition();
    w.world.input().setPointer(onGold);
    w.world.input().pressMouse(0);
    w.frames(1);
    w.world.input().releaseMouse(0);
    w.frames(1);
    EXPECT_FALSE(w.ui().bombRange->activeSelf());
    EXPECT_EQ(castle.bombProgress, 1.0f);
}

TEST(OnlineBomb, TheClientsBombIsAskedOfTheMasterClient) {
    OnlineWorld w;
    w.joinBattle();
    CastleMultiplayer& castle = w.own();
    castle.bombProgress = 1;
    w.ui().bombButton->click();
    w.tapAt({-10, 0, 3});
    // The client's charge is spent at the tap and does not wait for the master client to answer.
    EXPECT_LT(castle.bombProgress, 0.05f);
    const int32_t view = castle.object().get<rooms::views::RoomView>()->id();
    // The text is compared up to the minus sign only: the x value is near -10 but comes from a
    // screen position, so its digits are not fixed.
    ASSERT_TRUE(w.runUntil([&] { return w.log.count(fmt::format("call BombRPC on {} from 2 ((-", view)) == 1; }));
}

TEST(OnlineSelection, ALeftPressSelectsInsteadOfPlacingAndARightPressOrdersTheSelectedUnits) {
    OnlineWorld w;
    w.hostBattle();
    CastleMultiplayer& castle = w.own();
    // This would pay for a soldier, so if the drag placed nothing it was because of the selection
    // mode and not for want of gold.
    castle.gold = 100;
    Unit& mine = w.troop(0, {-20, 0.25f, 0}, true);
    Unit& theirs = w.troop(0, {-20, 0.25f, 3}, false);
    w.frames(2);
    w.world.input().pressKey(engine::Key::space);  // toggleSelectionMode
    w.frames(1);
    w.world.input().releaseKey(engine::Key::space);
    EXPECT_TRUE(castle.selectionMode);
    EXPECT_EQ(w.ui().selectionButton->color, engine::Color(1, 0, 0, 1));
    // A drag over both units selects only the own one, and places nothing.
    w.world.drag(w.screenOf({-23, 0, -2}) , w.screenOf({-17, 0, 5}));
    EXPECT_EQ(w.units().size(), 2u);
    EXPECT_TRUE(mine.selected);
    EXPECT_FALSE(theirs.selected);
    EXPECT_EQ(castle.gold, 100);
    // Button 1 is the right one. The order sets clickedPosition on the selected unit, while the
    // other keeps the zero vector that stands for no order.
    w.tapAt({-5, 0, 4}, 1);
    EXPECT_NEAR(glm::distance(mine.clickedPosition, engine::Vec3(-5, 0, 4)), 0, 0.05f);
    EXPECT_EQ(theirs.clickedPosition, engine::Vec3(0, 0, 0));
    EXPECT_TRUE(w.ui().boxSelectTarget->activeSelf());
    EXPECT_NEAR(glm::distance(w.ui().boxSelectTarget->position(), engine::Vec3(-5, 0, 4)), 0, 0.05f);
    // Leaving the mode has to clear the selection and hide the target mark; otherwise units would
    // stay marked while the player is placing troops again.
    castle.ChangeSelectionMode();
    EXPECT_FALSE(mine.selected) << "switching off clears the selection";
    EXPECT_FALSE(w.ui().boxSelectTarget->activeSelf());
    EXPECT_EQ(w.ui().selectionButton->color, engine::Color(1, 1, 1, 1));
}

TEST(OnlineSelection, TheClientsMoveOrderNamesItsSelectedUnitsByViewId) {
    OnlineWorld w;
    w.joinBattle();
    const auto a = w.peer.instantiate("soldier", {20, 0.25f, 0}, {0, 0, 0, 1});
    const auto b = w.peer.instantiate("soldier", {22, 0.25f, 0}, {0, 0, 0, 1});
    ASSERT_TRUE(w.runUntil([&] { return w.unitOfView(*a) && w.unitOfView(*b); }));
    // The flags are set by hand in place of a drag, and they survive the switch into selection
    // mode below: only switching off clears them. The order names the units that carry the flag.
    w.unitOfView(*a)->selected = true;
    w.unitOfView(*b)->selected = true;
    w.own().ChangeSelectionMode();
    w.tapAt({10, 0, 2}, 1);
    const int32_t view = w.own().object().get<rooms::views::RoomView>()->id();
    ASSERT_TRUE(w.runUntil([&] { return w.log.count(fmt::format("call MoveSelectedRPC on {} from 2 ((", view)) == 1; }));
    const std::string call = *std::find_if(w.log.lines.begin(), w.log.lines.end(), [](const std::string& l) {
        return l.starts_with("call MoveSelectedRPC");
    });
    // The order in which the selected units are gathered is not part of the rule, so either order
    // of the two ids is accepted.
    EXPECT_TRUE(call.ends_with(fmt::format("[{},{}])", *a, *b)) || call.ends_with(fmt::format("[{},{}])", *b, *a)))
        << call;
}

TEST(OnlineSelection, AShortClickInSelectionModeShowsTheHintForASecond) {
    OnlineWorld w;
    w.hostBattle();
    w.own().ChangeSelectionMode();
    // tapAt() presses and releases at one spot, which is a click and not a drag, so no box is
    // drawn and the player is told which mode is on.
    w.tapAt({-20, 0, 0});
    EXPECT_TRUE(w.ui().selectionModeLabel->activeSelf());
    w.seconds(1.1f);
    EXPECT_FALSE(w.ui().selectionModeLabel->activeSelf());
}
}  // namespace
}  // namespace game::online

namespace game::online {
namespace {
using testing::OnlineWorld;

// Counts objects by exact name and leaves out those already marked for removal, so the answer does
// not depend on whether the frame has cleared them away yet.
std::size_t countNamed(engine::ObjectStore& objects, const std::string& name) {
    std::size_t n = 0;
    for (engine::SceneObject* o : objects.liveObjects())
        if (o->name() == name && !o->pendingRemoval()) ++n;
    return n;
}

TEST(OnlineCastleParts, AStruckPartLosesBothSharesAndFallsOnceIntoItsBrokenVersion) {
    OnlineWorld w;
    w.hostBattle();
    CastleMultiplayer& theirs = w.other();
    engine::SceneObject& gate = *theirs.object().findChild("Gate");
    theirs.AttackCastle(gate, 600);  // two units in one frame: 10 + 10 of the gate's 100
    theirs.AttackCastle(gate, 600);
    EXPECT_NEAR(theirs.castleParts[0].strength, 80, 1e-3f);
    // 5 is less than the 10 that one blow takes, so plain subtraction would end at -5. The
    // strength has to stop at 0 because the parts are summed: a negative one would lower the total
    // of the parts still standing.
    theirs.castleParts[0].strength = 5;
    theirs.AttackCastle(gate, 600);
    EXPECT_EQ(theirs.castleParts[0].strength, 0) << "never below 0";
    // The part is marked as destroyed within the call, while its object is looked for only after
    // the next frame. The mark is what keeps further blows in between from breaking it a second
    // time.
    EXPECT_TRUE(theirs.castleParts[0].destroyed);
    w.frames(1);
    EXPECT_FALSE(theirs.object().findChild("Gate"));
    EXPECT_EQ(countNamed(w.world.objects(), "rubble"), 1u);
    // The same part again, as when units strike it in the frame it goes: nothing more happens.
    theirs.DestroyCastlePart(0);
    // The strength is still 0, so this check would break the part again and make a second rubble
    // if the destroyed mark did not stop it.
    theirs.CheckCastle(0);
    w.frames(2);
    EXPECT_EQ(countNamed(w.world.objects(), "rubble"), 1u);
    const int32_t view = theirs.object().get<rooms::views::RoomView>()->id();
    ASSERT_TRUE(w.runUntil([&] { return w.log.has(fmt::format("call DestroyCastlePart on {} from 1 (0)", view)); }));
    // The fallen gate counts 0, which leaves 400 - 100 = 300.
    EXPECT_EQ(theirs.TotalStrength(), 300);
}

// A fallen part no longer stands in the way: on the master client, whose units walk, the ground
// where it stood is walk mesh again, so units reach the parts behind it.
TEST(OnlineCastleParts, TheGroundOfAFallenPartCanBeWalkedAgain) {
    OnlineWorld w;
    w.hostBattle();
    CastleMultiplayer& theirs = w.other();
    engine::SceneObject& gate = *theirs.object().findChild("Gate");
    // The obstacle is added after the battle's walk mesh was made, so the mesh has to be baked
    // again below before the gate blocks anything.
    auto& obstacle = gate.add<engine::WalkObstacle>();
    obstacle.size = {1.5f, 4, 4};
    engine::AgentCrowd& crowd = *engine::agentCrowd(w.world.engine());
    ASSERT_TRUE(crowd.bake(w.world.objects(), crowd.settings()));
    const engine::Vec3 ground{gate.position().x, 0, gate.position().z};
    const auto distanceToMesh = [&] { return glm::distance(*crowd.nearestPointOnWalkMesh(ground), ground); };
    // The obstacle is 1.5 wide, so the nearest free ground is at least 0.75 from its middle if the
    // gate stands at its centre. The limit of 0.5 leaves some room.
    ASSERT_GT(distanceToMesh(), 0.5f) << "the standing gate is no walk mesh";
    theirs.DestroyCastlePart(0);
    // No frame has run since the part fell, so the mesh must be baked within DestroyCastlePart(),
    // and without the gate even though its removal may not be finished.
    EXPECT_LT(distanceToMesh(), 0.05f);
}

TEST(OnlineCastleParts, TheMasterClientsTotalsShowOwnOnTheLeftCutToWholeNumbers) {
    OnlineWorld w;
    w.hostBattle();
    // The third part falls from 200 to 99.9, so the own castle has 100 + 100 + 99.9 = 299.9. The
    // text cuts this to 299 where rounding would give 300; the bar keeps the fraction.
    w.own().castleParts[2].strength = 99.9f;   // 299.9
    w.other().castleParts[0].strength = 50.5f;  // 350.5
    w.frames(1);
    EXPECT_EQ(w.ui().leftCastleStrengthText->text, "299");
    EXPECT_EQ(w.ui().rightCastleStrengthText->text, "350");
    EXPECT_NEAR(w.ui().leftCastleStrengthBar->fillFraction, 299.9f / 400, 1e-5f);
    EXPECT_NEAR(w.ui().rightCastleStrengthBar->fillFraction, 350.5f / 400, 1e-5f);
    EXPECT_EQ(w.ui().leftCastleStrengthBar->color, engine::Color(1, 0, 0, 1)) << "the master client's colour";
    EXPECT_EQ(w.ui().rightCastleStrengthBar->color, engine::Color(0, 0, 1, 1));
}

// The client follows the master client's castle stream: the first message gives the start values,
// later ones the speed at which the bars fall between messages.
TEST(OnlineCastleParts, TheClientTakesItsStartValuesFromTheFirstCastleMessage) {
    OnlineWorld w;
    w.joinBattle();
    CastleMultiplayer& masters = w.other();
    // The client's figure is 380 and not the 400 its castle has by itself, so the checks can tell
    // a value taken from the stream from one worked out on this peer.
    float m = 400, c = 380;
    w.log.streamWriter = [&](int32_t viewId, rooms::StreamWriter& out) {
        // The callback is asked for more than one view; values are written for the master client's
        // castle alone. The reader takes them by position, the master client's strength first and
        // the client's second.
        if (viewId != masters.object().get<rooms::views::RoomView>()->id()) return;
        out.writeFloat(m);
        out.writeFloat(c);
    };
    w.peer.setStreamRate(10);
    // lastSerializeTime stays 0 until the first message has been read, so it also tells whether
    // the start values have been taken.
    ASSERT_TRUE(w.runUntil([&] { return masters.lastSerializeTime != 0; }));
    EXPECT_EQ(masters.masterCastleStrengthStart, 400);
    EXPECT_EQ(masters.clientCastleStrengthStart, 380);
    // A speed needs two messages to compare, so after the first one it is 0. The drop from 380 to
    // 300 in a later message then gives a speed above 0.
    EXPECT_EQ(masters.strengthbarSpeedClient, 0);
    c = 300;
    ASSERT_TRUE(w.runUntil([&] { return masters.strengthbarSpeedClient > 0; }));
    EXPECT_EQ(masters.clientCastleStrengthStart, 380) << "start values are taken once";
    w.frames(1);
    EXPECT_LT(masters.clientCastleStrength, 380) << "the bars fall at the estimated speed";
    // The stream is silenced so that no new message replaces the speed set by hand on the next
    // line.
    w.log.streamWriter = {};
    masters.strengthbarSpeedClient = 1e6f;  // a speed that runs far ahead shows no strength below 0
    w.frames(1);
    // The left bar is the local player's, so on this peer it shows the client's castle, whose
    // strength is the one being driven down.
    EXPECT_EQ(w.ui().leftCastleStrengthText->text, "0");
    EXPECT_EQ(w.ui().leftCastleStrengthBar->color, engine::Color(0, 0, 1, 1)) << "the client's own colour";
}

TEST(OnlineCastleParts, FlagsTakeTheColourOfTheCastleOnTheirSide) {
    OnlineWorld w;
    w.joinBattle();  // the same on either peer: the master client's flags red, the client's blue
    auto colour = [&](const char* name) { return w.world.find(name).get<engine::MeshRenderer>()->color(); };
    EXPECT_EQ(colour("West flag"), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(colour("East flag"), engine::Color(0, 0, 1, 1));
    // The flag in the middle is left with the colour it shares with others of its material; no
    // colour of its own is set on it.
    EXPECT_FALSE(w.world.find("Middle").get<engine::MeshRenderer>()->hasOwnColor()) << "x = 0 matches no castle";
}

TEST(OnlineKills, EachPlayerSeesALineForEveryUnitOfTheOtherSideThatDies) {
    OnlineWorld w;
    w.hostBattle();
    Unit& theirs = w.troop(0, {10, 0.25f, 0}, false);
    Unit& ours = w.troop(1, {-10, 0.25f, 0}, true);
    w.frames(2);
    // The view id is read now because the unit and its view are gone by the time the log is
    // searched for it.
    const int32_t ourView = ours.object().get<rooms::views::RoomView>()->id();
    // One unit stands at exactly 0 and the other below it; both count as dead.
    theirs.health = 0;
    ours.health = -1;
    w.frames(2);
    // Both counts are kept on the master client's castle: a fallen client unit adds to masterKills
    // and a fallen master unit to clientKills.
    EXPECT_EQ(w.own().masterKills, 1);
    EXPECT_EQ(w.own().clientKills, 1);
    // Two units died, but this screen has one line, for the enemy's. The loss of the own archer is
    // told to the client through ClientKillNotification, with the unit's type as text.
    ASSERT_EQ(w.ui().killList->children().size(), 1u);
    EXPECT_EQ(labelOf(w.ui().killList->children().front())->text, "ENEMY SOLDIER KILLED");
    const int32_t mastersCastle = w.own().object().get<rooms::views::RoomView>()->id();
    ASSERT_TRUE(w.runUntil([&] {
        return w.log.has(fmt::format("call ClientKillNotification on {} from 1 (\"Bowman\")", mastersCastle));
    }));
    EXPECT_TRUE(w.log.has(fmt::format("remove {}", ourView)));
    EXPECT_TRUE(w.units().empty());
}

TEST(OnlineKills, OnTheClientTheLineComesWithTheMasterClientsNotice) {
    OnlineWorld w;
    w.joinBattle();
    const rooms::Value type[] = {std::string("Wizard")};
    // The notice is addressed to the master client's castle, which on this peer is the other one.
    // The type is sent as it is and put into capitals for the line.
    w.peer.call(w.other().object().get<rooms::views::RoomView>()->id(), "ClientKillNotification",
                rooms::Target::others, type);
    ASSERT_TRUE(w.runUntil([&] { return !w.ui().killList->children().empty(); }));
    EXPECT_EQ(labelOf(w.ui().killList->children().front())->text, "ENEMY WIZARD KILLED");
}

TEST(OnlineEnd, TheMasterClientWinsShowsVictoryAndTellsTheClientTheSameFigures) {
    OnlineWorld w;
    w.hostBattle();
    CastleMultiplayer& own = w.own();
    own.battleDuration = 65.3f;
    own.masterKills = 4;
    own.clientKills = 2;
    const int32_t view = own.object().get<rooms::views::RoomView>()->id();
    // The colour is copied before the end because the castle itself is gone once the room has been
    // left; the view id above is kept for the same reason.
    const engine::Color victory = own.victoryColor;
    for (CastlePart& part : w.other().castleParts) part.strength = 0;
    w.world.step();  // the master client sees its castle at 0, ends the battle and leaves the room
    EXPECT_TRUE(own.battleEnded);
    EXPECT_TRUE(w.other().battleEnded);
    EXPECT_EQ(labelOf(w.ui().battleResultTitle.get())->text, "VICTORY");
    EXPECT_EQ(imageOf(w.ui().battleResultPanel.get())->color, victory);
    // 65.3 seconds are one minute and 5.3 seconds, and the fraction is dropped.
    EXPECT_EQ(w.ui().battleResultDuration->text, "01:05");
    // Enemies killed are the master client's kills and allies killed are the client's, since the
    // panel is written from the local player's side.
    EXPECT_EQ(w.ui().battleResultKilledEnemies->text, "4");
    EXPECT_EQ(w.ui().battleResultKilledAllies->text, "2");
    EXPECT_TRUE(w.ui().battleResultPanel->activeSelf());
    EXPECT_FALSE(w.ui().gamePanel->activeSelf());
    ASSERT_TRUE(w.runUntil([&] { return w.log.has(fmt::format("call Disconnect on {} from 1 ()", view)); }));
    // The duration is the master client's own count (one frame more since it was set).
    EXPECT_EQ(w.log.count(fmt::format("call EndBattleClient on {} from 1 (65.3", view)), 1u);
    // The last arguments are masterWon, the master client's kills and the client's kills, in that
    // order. The client gets the raw counts and swaps them for its own panel.
    EXPECT_TRUE(w.log.lines.end() != std::find_if(w.log.lines.begin(), w.log.lines.end(), [](const std::string& l) {
        return l.starts_with("call EndBattleClient") && l.ends_with(" true 4 2)");
    }));
    EXPECT_FALSE(w.service.client().inRoom()) << "the master client leaves at once";
    w.frames(3);
    EXPECT_EQ(w.world.engine().activeSceneName(), "battle") << "the result stays on screen";
    EXPECT_TRUE(w.ui().battleResultPanel->activeSelf());
    EXPECT_FALSE(CastleMultiplayer::LocalCastle) << "the room took its objects";
    // The castle took its camera with it when the room's objects went, so the view of the field
    // must by now come from another camera.
    EXPECT_NE(engine::Camera::main(w.world.engine()), nullptr) << "the field is still seen behind the result";
}

TEST(OnlineEnd, TheClientShowsTheMasterClientsDurationAndTheMirroredCounts) {
    OnlineWorld w;
    w.joinBattle();
    const int32_t masters = w.other().object().get<rooms::views::RoomView>()->id();
    // This differs from the 754 seconds sent below, so a panel that used the local count would
    // show 00:03.
    w.other().battleDuration = 3;  // the client's own count is not shown
    const engine::Color lose = w.own().loseColor;
    // masterWon is true, so the client has lost. 754 seconds are 12 × 60 + 34, shown as 12:34, and
    // the kills of 3 and 5 change places on the client's panel.
    const rooms::Value end[] = {754.0f, true, int32_t{3}, int32_t{5}};
    w.peer.call(masters, "EndBattleClient", rooms::Target::others, end);
    w.peer.call(masters, "Disconnect", rooms::Target::all);
    ASSERT_TRUE(w.runUntil([&] { return !w.service.client().inRoom(); }));
    // A few frames pass after the room is left, to show that neither the panel nor the battle
    // scene goes away with it.
    w.frames(3);
    EXPECT_EQ(labelOf(w.ui().battleResultTitle.get())->text, "DEFEAT");
    EXPECT_EQ(imageOf(w.ui().battleResultPanel.get())->color, lose);
    EXPECT_EQ(w.ui().battleResultDuration->text, "12:34");
    EXPECT_EQ(w.ui().battleResultKilledEnemies->text, "5") << "the client's kills";
    EXPECT_EQ(w.ui().battleResultKilledAllies->text, "3");
    EXPECT_EQ(w.world.engine().activeSceneName(), "battle");
}
}  // namespace
}  // namespace game::online

namespace game::online {
namespace {
using testing::OnlineWorld;

// Every call the client may not make, made by the client against the master client: each is
// dropped and logged once, and the battle stays as it was.
TEST(OnlineAuthority, TheMasterClientRefusesEveryCallTheClientMayNotMake) {
    OnlineWorld w;
    w.hostBattle();
    const int32_t masters = w.own().object().get<rooms::views::RoomView>()->id();
    const int32_t clients = w.other().object().get<rooms::views::RoomView>()->id();
    Unit& ours = w.troop(2, {-20, 0.25f, 0}, true);  // a wizard of the master client's side
    const int32_t ourUnit = ours.object().get<rooms::views::RoomView>()->id();
    // The client must know the unit before it can call on its view, so the test waits until the
    // peer has logged it.
    ASSERT_TRUE(w.runUntil([&] { return w.log.count(fmt::format("instantiate {} ", ourUnit)) == 1; }));
    using V = std::vector<rooms::Value>;
    struct Row {
        const char* what;
        int32_t view;
        const char* method;
        V args;
    };
    const Row rows[] = {
        {"the start", 1, "StartGame", {}},
        {"whose unit it is", ourUnit, "SetLocalState", {true}},
        {"a skeleton burst", ourUnit, "StartSkeletonSpawner", {}},
        {"a kill line", masters, "ClientKillNotification", {std::string("Soldier")}},
        {"the end of the battle", masters, "EndBattleClient", {1.0f, false, int32_t{0}, int32_t{9}}},
        {"leaving the room", masters, "Disconnect", {}},
        {"breaking a part", masters, "DestroyCastlePart", {int32_t{0}}},
        {"a troop on the master client's castle", masters, "ClientSpawn", {rooms::Vec3{-20, 0.25f, 3}, int32_t{0}}},
        {"a troop that does not exist", clients, "ClientSpawn", {rooms::Vec3{20, 0.25f, 3}, int32_t{7}}},
        {"a troop of a negative index", clients, "ClientSpawn", {rooms::Vec3{20, 0.25f, 3}, int32_t{-1}}},
        {"a bomb on the master client's castle", masters, "BombRPC", {rooms::Vec3{20, 0, 0}}},
        {"a part that does not exist", clients, "DestroyCastlePart", {int32_t{3}}},
    };
    rooms::views::RefusalLog& refusals = w.service.remoteCalls().refusals();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The count is taken afresh for each row, so a refusal left over from an earlier row
        // cannot pass for this one.
        const std::size_t before = refusals.refused();
        w.peer.call(row.view, row.method, rooms::Target::all, row.args);
        ASSERT_TRUE(w.runUntil([&] { return refusals.refused() > before; }, 5));
    }
    // Logged once per call and reason: the two unknown troops share theirs, and the two parts
    // were refused for their sender before their index was looked at.
    const std::size_t logged = std::size(rows) - 2;
    // Twelve rows and two shared entries make 10 log lines, while the refused count has grown with
    // every call.
    EXPECT_EQ(refusals.logged(), logged);
    w.peer.call(1, "StartGame", rooms::Target::all);
    std::size_t before = refusals.refused();
    ASSERT_TRUE(w.runUntil([&] { return refusals.refused() > before; }, 5));
    EXPECT_EQ(refusals.logged(), logged) << "dropped again, not logged again";
    // The master client's own call with an index no part has changes nothing either.
    before = refusals.refused();
    // The sender is entitled to make this call, so the index check is what stops it: the castle
    // has parts 0 to 2. The count is read straight afterwards because a peer's call to itself runs
    // without going through the network.
    wire::send(w.service, *w.own().object().get<rooms::views::RoomView>(), wire::DestroyCastlePart, 5);
    EXPECT_EQ(refusals.refused(), before + 1);

    // Nothing changed.
    EXPECT_TRUE(w.service.client().inRoom());
    EXPECT_FALSE(w.own().battleEnded);
    EXPECT_TRUE(w.ui().killList->children().empty());
    EXPECT_TRUE(w.own().object().findChild("Gate"));
    EXPECT_FALSE(w.own().castleParts[0].destroyed);
    std::size_t skeletons = 0;
    // Skeletons are left out of the count, so what remains is the wizard placed above. A troop
    // made by one of the refused calls would make it 2.
    for (const Unit* u : w.units()) skeletons += u->unitType == "Skeleton";
    EXPECT_EQ(w.units().size() - skeletons, 1u) << "no troop was made";
    EXPECT_TRUE(ours.local);
    EXPECT_EQ(ours.object().tag(), "Master unit");
}

// An order naming anything but the client's own units is refused whole; an id whose unit died
// on the way is passed over and the rest of the order holds.
TEST(OnlineAuthority, AMoveOrderMovesOnlyTheSendersOwnUnits) {
    OnlineWorld w;
    w.hostBattle();
    Unit& ours = w.troop(0, {-20, 0.25f, 0}, true);
    Unit& theirs = w.troop(0, {20, 0.25f, 0}, false);
    const auto idOf = [](const engine::Component& c) { return c.object().get<rooms::views::RoomView>()->id(); };
    const int32_t clients = idOf(w.other());
    // No view has this id, so it stands for a unit that died while the order was on its way.
    const int32_t gone = 999999;
    rooms::views::RefusalLog& refusals = w.service.remoteCalls().refusals();
    const auto order = [&](engine::Vec3 to, const std::vector<int32_t>& ids) {
        // Takes the ids as given, without the choice a real client makes from its selected units,
        // so an order can also name what the client does not own.
        const rooms::Value args[] = {rooms::Vec3{to.x, to.y, to.z}, rooms::IntList(ids.begin(), ids.end())};
        w.peer.call(clients, "MoveSelectedRPC", rooms::Target::master, args);
    };
    struct Row {
        const char* what;
        std::vector<int32_t> ids;
    };
    // Both orders contain one unit the client may move. It must stay still as well: the ids have
    // to be checked before the first unit is sent off, or part of a refused order would already
    // have been carried out.
    const Row refused[] = {
        {"one of the master client's units among its own", {idOf(ours), gone, idOf(theirs)}},
        {"a castle", {idOf(w.own()), idOf(theirs)}},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.what);
        const std::size_t before = refusals.refused();
        order({5, 0, 5}, row.ids);
        ASSERT_TRUE(w.runUntil([&] { return refusals.refused() > before; }));
        // Two more frames give a wrongly accepted order time to show.
        w.frames(2);
        EXPECT_EQ(theirs.clickedPosition, engine::Vec3(0, 0, 0)) << "nothing of it holds";
        EXPECT_EQ(ours.clickedPosition, engine::Vec3(0, 0, 0));
    }
    // An empty order is valid and moves nothing; the one after it shows it has been taken.
    const std::size_t before = refusals.refused();
    order({1, 0, 1}, {});
    // The unknown id comes first, so this also shows that the order goes on after passing it over.
    // The refused count at the end must be unchanged: neither an empty list nor a missing unit is
    // an offence.
    order({5, 0, 6}, {gone, idOf(theirs)});
    ASSERT_TRUE(w.runUntil([&] { return theirs.clickedPosition != engine::Vec3(0, 0, 0); }));
    EXPECT_EQ(theirs.clickedPosition, engine::Vec3(5, 0, 6));
    EXPECT_EQ(ours.clickedPosition, engine::Vec3(0, 0, 0));
    EXPECT_EQ(refusals.refused(), before);
}

TEST(OnlineAuthority, TheCastleStreamIsReadOnlyFromTheMasterClient) {
    OnlineWorld w;
    w.hostBattle();
    CastleMultiplayer& theirs = w.other();
    // The client writes two strengths of 1 into the stream of the castle it owns. Owning the view
    // is not enough; the battle's strengths are the master client's to send.
    w.log.streamWriter = [&](int32_t viewId, rooms::StreamWriter& out) {
        if (viewId != theirs.object().get<rooms::views::RoomView>()->id()) return;
        out.writeFloat(1);
        out.writeFloat(1);
    };
    w.peer.setStreamRate(10);
    rooms::views::RefusalLog& refusals = w.service.remoteCalls().refusals();
    // Waiting for two refusals shows that a repeated message is dropped again while the log keeps
    // its single line.
    ASSERT_TRUE(w.runUntil([&] { return refusals.refused() >= 2; }));
    EXPECT_EQ(refusals.logged(), 1u);
    // The start values and the time of the last message are still 0, so nothing of the message was
    // taken before the sender was checked.
    EXPECT_EQ(theirs.masterCastleStrengthStart, 0);
    EXPECT_EQ(theirs.lastSerializeTime, 0);
    EXPECT_EQ(w.own().clientCastleStrengthStart, 400);
}

// Only the master client makes units: a troop the client makes itself would cost no gold and
// could never be taken away at its death. It is taken away everywhere before it fights.
TEST(OnlineAuthority, AUnitTheClientMakesItselfIsTakenAwayEverywhere) {
    OnlineWorld w;
    w.hostBattle();
    const auto id = w.peer.instantiate("soldier", {20, 0.25f, 0}, {0, 0, 0, 1});
    // The client does get an id for its unit; the refusal happens at the master client, and the
    // removal then comes back to the peer's log.
    ASSERT_TRUE(id);
    rooms::views::RefusalLog& refusals = w.service.remoteCalls().refusals();
    ASSERT_TRUE(w.runUntil([&] { return w.log.has(fmt::format("remove {}", *id)); }));
    w.frames(2);
    EXPECT_EQ(w.unitOfView(*id), nullptr);
    EXPECT_TRUE(w.units().empty());
    EXPECT_EQ(refusals.refused(), 1u);
    EXPECT_FALSE(w.log.has(fmt::format("call SetLocalState on {}", *id))) << "it was never taken for a unit";
}

// A unit's state comes from the master client, which runs it, and from no one else.
TEST(OnlineAuthority, AUnitStreamIsReadOnlyFromTheMasterClient) {
    OnlineWorld w;
    w.joinBattle();
    const auto id = w.peer.instantiate("soldier", {-20, 0, 0}, {0, 0, 0, 1});
    ASSERT_TRUE(w.runUntil([&] { return w.unitOfView(*id) != nullptr; }));
    Unit& unit = *w.unitOfView(*id);
    // Builds a batch with one entry in the form units are streamed in, so that readState() can be
    // called directly with an Origin of the test's choosing.
    const auto streamed = [](float health) {
        std::vector<uint8_t> batch;
        rooms::StreamEntryWriter entries(batch);
        entries.beginEntry(1);
        rooms::StreamWriter out(batch, entries);
        wire::writeUnitState(out, {health, {5, 0, 5}, {1, 0, 0, 0}, true, {0, 0, 0}}, false);
        entries.endEntry();
        return batch;
    };
    const auto read = [&](const std::vector<uint8_t>& batch, const rooms::views::Origin& from) {
        rooms::StreamEntryCursor cursor(batch, 1);
        rooms::StreamEntry entry;
        ASSERT_TRUE(cursor.next(entry));
        rooms::StreamReader in(entry.values);
        unit.readState(in, from);
    };
    // The sender is neither the master client nor the view's owner. The health of 999 must not
    // arrive, and the time of the last message must stay 0 as if nothing had come.
    read(streamed(999), {.sender = 3, .fromMaster = false, .viewOwner = 1});
    EXPECT_EQ(unit.health, 100);
    EXPECT_EQ(unit.lastSerializeTime, 0);
    EXPECT_FALSE(unit.attackingNow());
    EXPECT_EQ(w.service.remoteCalls().refusals().refused(), 1u);
    // The same kind of batch from the master client is accepted, which shows that the first was
    // refused for its sender and not for its form.
    read(streamed(40), {.sender = 1, .fromMaster = true, .viewOwner = 1});
    EXPECT_EQ(unit.health, 40);
}

TEST(OnlineAuthority, TheClientTakesNoRequestMeantForTheMasterClient) {
    OnlineWorld w;
    w.joinBattle();
    const int32_t own = w.own().object().get<rooms::views::RoomView>()->id();
    // The castle is the client's own and troop 0 exists, so the request would be valid on the
    // master client. It is refused because this peer is not the one that makes units.
    const rooms::Value spawn[] = {rooms::Vec3{20, 0.25f, 0}, int32_t{0}};
    w.peer.call(own, "ClientSpawn", rooms::Target::others, spawn);
    rooms::views::RefusalLog& refusals = w.service.remoteCalls().refusals();
    ASSERT_TRUE(w.runUntil([&] { return refusals.refused() == 1; }));
    // A unit made by mistake might appear only some frames later, so the test lets a few pass
    // before it looks.
    w.frames(3);
    EXPECT_TRUE(w.units().empty());
}
}  // namespace
}  // namespace game::online
