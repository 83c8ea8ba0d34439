// The ad controller against recording fakes of both services: its log lines and requests in
// order, the one controller that survives scene loads, the detached request controllers, the
// reload loop and the fallbacks to the second service.
#include "game/ads/reklam_script.hpp"

#include <gtest/gtest.h>

#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"
#include "game/ads/ads_setup.hpp"
#include "game/ads/ads_test_support.hpp"
#include "game/ads/banner_controller.hpp"
#include "game/ads/interstitial_controller.hpp"
#include "game/common/ad_requests.hpp"

namespace game::ads {
namespace {
using namespace testing;
using Lines = std::vector<std::string>;

// No fields are given, so the controller runs with its class defaults. Both scenes use the same
// object name, which lets a test count the kept object and the new one together.
const char* kSceneWithController =
    R"({"objects": [{"name": "Ad controller", "components": [{"type": "ReklamScript"}]}]})";

class AdControllerTest : public ::testing::Test {
  protected:
    AdControllerTest() {
        // The scenes are written before the world is built on their directory, and the fakes go in
        // before any scene can create a controller that asks for a service.
        assets_.write("scenes/first.json", kSceneWithController);
        assets_.write("scenes/second.json", kSceneWithController);
        assets_.write("build.json", R"({"scenes": ["first", "second"]})");
        world_ = std::make_unique<engine::testing::TestWorld>(
            registerAdsTypes, engine::testing::TestWorldOptions{.assetsDir = assets_.dir()});
        fakes_ = installFakes(world_->engine());
        installAds(world_->engine());
    }

    // Members are destroyed in reverse order, so the world goes before the directory its scenes
    // come from.
    engine::testing::TempAssets assets_;
    std::unique_ptr<engine::testing::TestWorld> world_;
    FakeServices fakes_{};
    LogCapture log_;
};

TEST_F(AdControllerTest, TheFirstSceneControllerInitialisesThenLoadsOneAdAndOneBanner) {
    world_->engine().loadSceneNow("first");
    world_->step();
    ReklamScript* controller = ReklamScript::instance.get();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->object().keepAcrossScenes());
    EXPECT_EQ(controller->_gameId, build::androidGameId);

    // Up to here the controller has only asked for initialisation; both loads are sent from
    // initialisationComplete.
    fakes_.video->completeInitialisation();
    const Lines lines = log_.take();
    // The 0 is the default topCenter placement printed as a number. The order pins two sequences:
    // placement before initialise, and the full-screen load before the banner load.
    const Lines expected = {"fake: banner placement 0",
                            "fake: initialise 4817263 test true",
                            "Ad service initialization complete.",
                            "Loading Ad: video",
                            "fake: load video",
                            "fake: load banner Banner_Android"};
    // The second service's start-up writes lines of its own; the controller's come in this order.
    Lines mine;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(mine), [](const std::string& l) {
        return l.find("interstitial") == std::string::npos && l.find("test devices") == std::string::npos &&
               l != "fake: start";
    });
    EXPECT_EQ(mine, expected);
}

TEST_F(AdControllerTest, ALaterSceneKeepsTheFirstControllerAndRemovesTheNewOneWithoutInitialising) {
    world_->engine().loadSceneNow("first");
    world_->step();
    ReklamScript* first = ReklamScript::instance.get();
    // Completed before the second scene loads, because a new controller calls InitializeAds before
    // it finds out that it is a duplicate. Only a service that is already initialised makes that
    // call skip initialise.
    fakes_.video->completeInitialisation();
    log_.take();

    world_->engine().loadScene("second");
    // A removed behaviour goes only at the end of its frame, so the frame must be over before the
    // components are counted.
    world_->step(3);
    EXPECT_EQ(ReklamScript::instance.get(), first);  // the first survived the load
    std::vector<engine::SceneObject*> named;
    for (engine::SceneObject* o : world_->objects().liveObjects())
        if (o->name() == "Ad controller") named.push_back(o);
    // One object was kept from the first scene and the other came with the second.
    ASSERT_EQ(named.size(), 2u);  // the new object stays ...
    // The lambda's parameter is auto, so get is a dependent name and needs the template keyword to
    // parse.
    const auto withController = std::count_if(
        named.begin(), named.end(), [](auto* o) { return o->template get<ReklamScript>() != nullptr; });
    EXPECT_EQ(withController, 1);  // ... without its behaviour
    for (const std::string& line : log_.take())
        EXPECT_EQ(line.find("fake: initialise"), std::string::npos) << line;
}

TEST_F(AdControllerTest, AFullScreenRequestShowsVideoOnADetachedControllerWithoutInitialising) {
    // No scene is loaded, so no controller runs onCreate: the shared instance stays empty and
    // nothing asks for initialisation.
    AdRequests::fullScreen();
    EXPECT_EQ(log_.take(), (Lines{"Showing Ad: video", "fake: show video"}));
    EXPECT_FALSE(ReklamScript::instance);
    EXPECT_EQ(fakes_.video->initWatcher, nullptr);
}

TEST_F(AdControllerTest, OfflineEveryFailedLoadIsFollowedByAnotherLoad) {
    AdRequests::fullScreen();
    fakes_.video->takeShow()->onShowFailed("video", AdErrorKind::notReady, "not loaded");
    // Each round takes the waiting load and fails it, and the handler asks for the next one inside
    // that call. The failed show asked for one load and the three failures for three more: four
    // asked, three taken, one left.
    for (int i = 0; i < 3; ++i)
        fakes_.video->takeLoad()->onFullScreenLoadFailed("video", AdErrorKind::network, "offline");
    const Lines expected = {
        "Showing Ad: video", "fake: show video", "Error showing Ad Unit video: NOT_READY - not loaded",
        "Loading Ad: video", "fake: load video",
        // no interstitial controller in this world: the fallback has nothing to ask
        "Error loading Ad Unit: video - NETWORK - offline", "Loading Ad: video", "fake: load video",
        "Error loading Ad Unit: video - NETWORK - offline", "Loading Ad: video", "fake: load video",
        "Error loading Ad Unit: video - NETWORK - offline", "Loading Ad: video", "fake: load video"};
    EXPECT_EQ(log_.take(), expected);
    EXPECT_EQ(fakes_.video->loads.size(), 1u);  // exactly one load waits
}

TEST_F(AdControllerTest, EveryEndOfAShowReloadsTheUnit) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*answer)(FullScreenShowWatcher&);
    };
    const Case cases[] = {
        {"skipped", [](FullScreenShowWatcher& w) { w.onShowComplete("video", ShowCompletion::skipped); }},
        {"completed", [](FullScreenShowWatcher& w) { w.onShowComplete("video", ShowCompletion::completed); }},
        {"unknown", [](FullScreenShowWatcher& w) { w.onShowComplete("video", ShowCompletion::unknown); }},
        {"clicked", [](FullScreenShowWatcher& w) { w.onShowClicked("video"); }},
    };
    for (const Case& c : cases) {
        AdRequests::fullScreen();
        // This local pointer holds the relay, and with it the detached controller, through both
        // answers below.
        auto show = fakes_.video->takeShow();
        // Clears the lines of the request itself, so the checks below see only what the answers
        // cause.
        log_.take();
        show->onShowStarted("video");
        EXPECT_TRUE(log_.take().empty()) << c.name;  // a start does nothing
        c.answer(*show);
        EXPECT_EQ(log_.take(), (Lines{"Loading Ad: video", "fake: load video"})) << c.name;
        // Drops the load this case caused, so the next case starts with none waiting. With show
        // gone at the end of the round, nothing here holds the controller any longer.
        fakes_.video->loads.clear();
    }
}

TEST_F(AdControllerTest, ADetachedControllerLivesWhileTheServiceHoldsAnAnswerForIt) {
    AdRequests::fullScreen();
    // One relay object stands behind all the watcher interfaces, so a weak pointer taken from the
    // show also tells whether a load still holds it.
    std::weak_ptr<FullScreenShowWatcher> show = fakes_.video->shows.front();
    // The load is requested inside this call, while the show's temporary pointer still holds the
    // relay, so the hold passes on without a gap.
    fakes_.video->takeShow()->onShowComplete("video", ShowCompletion::completed);  // asks for a load
    EXPECT_TRUE(show.lock());  // the pending load holds it
    // A successful load asks for nothing further, so the last hold ends with this statement.
    fakes_.video->takeLoad()->onFullScreenLoaded("video");
    EXPECT_FALSE(show.lock());  // nothing is due for it any more: it is gone
}

TEST_F(AdControllerTest, ARemovedSceneControllerHearsNoMoreAnswers) {
    world_->engine().loadSceneNow("first");
    world_->step();
    ReklamScript* controller = ReklamScript::instance.get();
    // A pointer of the test's own keeps the relay alive after the controller goes, like a service
    // that answers late.
    auto init = fakes_.video->initWatcher;
    world_->objects().removeNow(controller->object());
    log_.take();
    // Destroyed or only marked as removed, the controller is no longer given out by target(), so
    // initialisationComplete is not reached and neither load is sent.
    init->onInitialised();
    EXPECT_TRUE(log_.take().empty());
}

TEST_F(AdControllerTest, AnInitialisationFailureIsLoggedAndLoadsNothing) {
    world_->engine().loadSceneNow("first");
    world_->step();
    log_.take();
    // The exchange empties the fake's slot first; the temporary pointer keeps the watcher alive
    // for the length of the call.
    std::exchange(fakes_.video->initWatcher, nullptr)
        ->onInitialisationFailed(AdErrorKind::invalidArgument, "bad id");
    EXPECT_EQ(log_.take(), (Lines{"Ad service initialization failed: INVALID_ARGUMENT - bad id"}));
    // Loads are first asked for by initialisationComplete, which a failure does not reach, and
    // initialisationFailed does not try again.
    EXPECT_TRUE(fakes_.video->loads.empty());
}

TEST_F(AdControllerTest, AnUnsupportedDeviceNeverInitialisesButRequestsStillReachTheService) {
    // Must be set before the scene loads, since onCreate asks isSupported() as soon as the
    // controller is created.
    fakes_.video->supported = false;
    world_->engine().loadSceneNow("first");
    world_->step();
    EXPECT_EQ(fakes_.video->initWatcher, nullptr);
    // ShowAd needs only a service to ask; it tests neither support nor initialisation.
    ReklamScript::instance->ShowAd();
    EXPECT_EQ(fakes_.video->shows.size(), 1u);
}

// With the second service's controllers in the world: the fallbacks.
class AdFallbackTest : public AdControllerTest {
  protected:
    AdFallbackTest() {
        placeSecondServiceObject(world_->engine());
        world_->step();
        // The start-up callback makes a banner and asks for an interstitial. That request stays
        // unanswered, so each test begins with a banner but with no interstitial ready.
        fakes_.partner->completeStart();
        log_.take();
    }
};

TEST_F(AdFallbackTest, AFailedShowFallsBackToTheInterstitialOnlyWhenOneIsReady) {
    AdRequests::fullScreen();
    // First round: ready() is false, so the fallback ends in its log line.
    fakes_.video->takeShow()->onShowFailed("video", AdErrorKind::notReady, "not loaded");
    Lines lines = log_.take();
    EXPECT_EQ(lines.back(), "Interstitial ad is not ready yet");

    // Answers the waiting interstitial requests with an ad, so the second round finds ready()
    // true.
    fakes_.partner->answerInterstitialLoads(true);
    AdRequests::fullScreen();
    fakes_.video->takeShow()->onShowFailed("video", AdErrorKind::notReady, "not loaded");
    lines = log_.take();
    EXPECT_EQ(lines.back(), "fake: interstitial shown");
    // The log ends with "Loading Ad: video", "fake: load video" and the shown interstitial, so the
    // third line from the end is where the reload begins.
    EXPECT_EQ(lines[lines.size() - 3], "Loading Ad: video");  // the reload comes before the fallback
}

TEST_F(AdFallbackTest, ABannerErrorShowsTheSecondServicesBannerOnlyWhenALoadMadeOne) {
    BannerController* banner = BannerController::instance.get();
    ASSERT_NE(banner, nullptr);
    // The start-up has already made a banner; it has to go before the case without one can be
    // tested.
    banner->destroyBanner();
    log_.take();

    // The handler finds the second service's banner through its shared instance, so a detached
    // controller serves as well as one in a scene.
    const auto controller = ReklamScript::makeDetached();
    controller->OnBannerError("no fill");
    EXPECT_EQ(log_.take(), (Lines{"Banner Error: no fill"}));  // no banner yet: nothing shown

    // Makes the banner again, so the same error now has something to show.
    banner->loadBanner();
    log_.take();
    controller->OnBannerError("no fill");
    EXPECT_EQ(log_.take(), (Lines{"Banner Error: no fill", "fake: banner shown"}));
}

TEST_F(AdFallbackTest, TheBannerCallbacksOfTheFirstServiceReachTheController) {
    const auto controller = ReklamScript::makeDetached();
    controller->LoadBanner();
    fakes_.video->bannerLoad.loaded();
    controller->ShowBannerAd();
    // The event runs through the relay to OnBannerShown and on to LoadBanner, which gives the
    // second load line below.
    fakes_.video->bannerShow.shown();  // a shown banner loads again
    // The banner made at start-up is still there, so this failure ends with it being shown.
    fakes_.video->bannerLoad.failed("timeout");
    EXPECT_EQ(log_.take(),
              (Lines{"fake: load banner Banner_Android", "Banner loaded", "fake: show banner Banner_Android",
                     "fake: load banner Banner_Android", "Banner Error: timeout", "fake: banner shown"}));
}
}  // namespace
}  // namespace game::ads
