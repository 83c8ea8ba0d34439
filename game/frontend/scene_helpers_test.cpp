/*
 * Runs the splash, back key, page sequence, time stop and stone behaviours in a simulated world
 * and checks them by scene name, active objects and time scale. The tests add components, step the
 * world so that they start, then advance it by seconds to just before and just after the expected
 * moment. Pages is the shared fixture for the page sequence.
 */
#include <gtest/gtest.h>

#include "game/frontend/back_to_menu.hpp"
#include "game/frontend/page_sequence.hpp"
#include "game/frontend/splash_screen.hpp"
#include "game/frontend/stone.hpp"
#include "game/frontend/test_support.hpp"
#include "game/frontend/time_stop.hpp"

namespace game::frontend {
namespace {
using testing::FrontEndWorld;

TEST(Splash, LoadsTheMainMenuThreeSecondsAfterItIsFirstActiveThenAsksForTheBanner) {
    FrontEndWorld w;
    w.world.step(5);  // the splash object arrives later than the start of the run
    w.objects().create("Splash").add<SplashScreen>();
    // 2.9 s is just short of the 3 s wait and the further 0.2 s passes it. The five steps taken
    // before the splash existed do not count.
    w.world.stepSeconds(2.9f);
    EXPECT_EQ(w.engine().activeSceneName(), "");
    EXPECT_TRUE(w.outside.entries.empty());
    w.world.stepSeconds(0.2f);
    EXPECT_EQ(w.engine().activeSceneName(), "menu");
    EXPECT_EQ(w.outside.entries, std::vector<std::string>{"banner load"});
}

TEST(BackToMenu, HoldingTheBackKeyLoadsTheMenuHalfASecondLaterWithTheOverlay) {
    FrontEndWorld w;
    auto& host = w.objects().create("Back");
    // With automatic playing off, a playing source later on shows that the back key started the
    // sound.
    host.add<engine::AudioSource>().playOnStart = false;
    host.add<BACKTOMENU>().menuTapSfx.name = "click";
    w.world.step();
    w.world.pressKey(engine::Key::space);  // not the back key
    w.world.stepSeconds(1);
    EXPECT_EQ(w.engine().activeSceneName(), "");
    w.holdBack(1);
    EXPECT_TRUE(nowLoading::canFade);
    EXPECT_TRUE(host.get<engine::AudioSource>()->isPlaying());
    // 0.4 s must leave the scene unchanged; 0.1 s more completes the half second that leaveFor
    // waits.
    w.world.stepSeconds(0.4f);
    EXPECT_EQ(w.engine().activeSceneName(), "");
    w.world.stepSeconds(0.1f);
    EXPECT_EQ(w.engine().activeSceneName(), "menu");
}

// A world with six page objects wired to one DESTROY, already started and so showing page 1.
struct Pages {
    Pages() {
        for (int i = 0; i < 6; ++i) page[i] = &w.objects().create("Page " + std::to_string(i + 1));
        auto& host = w.objects().create("Pages");
        seq = &host.add<DESTROY>();
        engine::ObjRef* refs[] = {&seq->image, &seq->image2, &seq->image3, &seq->image4, &seq->image5, &seq->image6};
        for (int i = 0; i < 6; ++i) *refs[i] = page[i];
        // The references must be set before this step, because the sequence shows and hides its
        // pages when it first becomes active.
        w.world.step();
    }
    // One character for each page, its digit when active and a dash when not: pages 1 and 3
    // together read "1-3---".
    std::string shown() {
        std::string s;
        for (int i = 0; i < 6; ++i) s += page[i]->activeSelf() ? char('1' + i) : '-';
        return s;
    }
    // Declared first so that it is built before the constructor body uses it; the pointers below
    // refer to objects it owns.
    FrontEndWorld w;
    engine::SceneObject* page[6]{};
    DESTROY* seq = nullptr;
};

TEST(PageSequence, HoldsTheGameStillOnTheFirstPage) {
    Pages p;
    EXPECT_EQ(p.shown(), "1-----");
    EXPECT_EQ(p.w.engine().time().scale, 0);
}

// Each operation hides its own page and shows the next, whatever page is showing.
TEST(PageSequence, EachOperationActsOnItsOwnPagesOnly) {
    struct Case {
        void (DESTROY::*op)();
        const char* from;
        const char* to;
        float scale;
    };
    // The cases include operations called out of turn. In the last, page 6 is not showing, so page
    // 1 stays visible, yet the time scale still becomes 1.
    const Case cases[] = {
        {&DESTROY::DestroyObject, "1-----", "-2----", 0},
        {&DESTROY::DestroyObject2, "1-----", "1-3---", 0},  // page 2 was not showing: page 1 stays
        {&DESTROY::DestroyObject3, "--3---", "---4--", 0},
        {&DESTROY::DestroyObject4, "1--4--", "1---5-", 0},
        {&DESTROY::DestroyObject5, "----5-", "-----6", 0},
        {&DESTROY::DestroyObject6, "-----6", "------", 1},
        {&DESTROY::DestroyObject6, "1-----", "1-----", 1},
    };
    for (const Case& c : cases) {
        Pages p;
        // Overrides the start state with the case's own, so a row may begin with pages that the
        // normal order would not show together.
        for (int i = 0; i < 6; ++i) p.page[i]->setActive(c.from[i] != '-');
        (p.seq->*c.op)();
        EXPECT_EQ(p.shown(), c.to) << "from " << c.from;
        EXPECT_EQ(p.w.engine().time().scale, c.scale) << "from " << c.from;
    }
}

TEST(PageSequence, TheLastPageRemovesTheSequenceButKeepsItsObject) {
    Pages p;
    p.w.engine().setTimeScale(1);
    p.seq->DestroyObject6();
    p.w.world.step();
    engine::SceneObject& host = p.w.world.find("Pages");
    EXPECT_EQ(host.get<DESTROY>(), nullptr);
    // Further steps show that nothing sets the scale back to 0 once the component is gone.
    p.w.world.step(10);
    EXPECT_EQ(p.w.engine().time().scale, 1) << "no page holds the game any more";
}

TEST(Timestop, ARoutineWaitingSecondsNeverEndsWhileItIsActive) {
    FrontEndWorld w;
    auto& splash = w.objects().create("Splash").add<SplashScreen>();
    auto& stop = w.objects().create("Stop").add<Timestop>();
    w.world.step();
    w.engine().setTimeScale(1);  // something else tries to let the game run
    // Far longer than the splash's 3 s, so an unchanged scene means its wait made too little
    // progress to end.
    w.world.stepSeconds(10);
    EXPECT_EQ(w.engine().activeSceneName(), "") << "the splash's 3 s wait did not end";
    stop.setEnabled(false);
    // The scale is set to 1 again after the stop is disabled, so that the 3.1 s below count as
    // game time for the splash.
    w.engine().setTimeScale(1);
    w.world.stepSeconds(3.1f);
    EXPECT_EQ(w.engine().activeSceneName(), "menu");
    (void)splash;
}

TEST(Stone, RemovesItselfEightTenthsOfASecondOfGameTimeAfterItAppears) {
    FrontEndWorld w;
    // Held as a reference that tests false once the object is gone, so the checks stay valid after
    // the removal.
    const engine::ObjRef s = w.objects().create("Stone").ref();
    s->add<stone>();
    w.world.step();
    w.world.stepSeconds(0.7f);
    EXPECT_TRUE(s);
    w.engine().setTimeScale(0);
    w.world.stepSeconds(2);
    EXPECT_TRUE(s) << "game time stood still";
    w.engine().setTimeScale(1);
    // Only running time counts: 0.7 s before the pause and 0.15 s now make 0.85 s, past the 0.8 s
    // limit, while the 2 s at scale 0 add nothing.
    w.world.stepSeconds(0.15f);
    EXPECT_FALSE(s);
}
}  // namespace
}  // namespace game::frontend
