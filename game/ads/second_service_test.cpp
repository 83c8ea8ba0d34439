// The second ad service's shared controllers against a recording fake: start-up once, the
// banner made once and remade after a destroy, the interstitial kept loaded.
#include <gtest/gtest.h>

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

class SecondServiceTest : public ::testing::Test {
  protected:
    SecondServiceTest() : world_(registerAdsTypes) {
        fakes_ = installFakes(world_.engine());
        installAds(world_.engine());
        placeSecondServiceObject(world_.engine());
        world_.step();
    }
    engine::testing::TestWorld world_;
    FakeServices fakes_{};
    LogCapture log_;
};

TEST_F(SecondServiceTest, StartUpRegistersTestDevicesThenLoadsTheBannerAndTheInterstitial) {
    EXPECT_EQ(log_.take(),
              (Lines{"fake: load interstitial sandkeep-interstitial",  // at creation
                     "fake: test devices sandkeep-test-phone sandkeep-test-tablet", "fake: start"}));
    fakes_.partner->completeStart();
    EXPECT_EQ(log_.take(),
              (Lines{"fake: make banner sandkeep-top-banner at the top", "fake: banner ad requested",
                     "fake: load interstitial sandkeep-interstitial"}));
    // A second start-up in a started service starts nothing.
    placeSecondServiceObject(world_.engine());
    world_.step();
    for (const std::string& line : log_.take()) EXPECT_NE(line, "fake: start");
}

TEST_F(SecondServiceTest, BannerRequestsMakeOneBannerUntilItIsDestroyed) {
    fakes_.partner->completeStart();
    log_.take();
    AdRequests::bannerLoad();
    EXPECT_EQ(log_.take(), (Lines{"fake: banner ad requested"}));  // the banner of the start-up
    AdRequests::bannerDestroy();
    EXPECT_FALSE(BannerController::instance->hasBanner());
    AdRequests::bannerLoad();
    EXPECT_EQ(log_.take(),
              (Lines{"fake: banner destroyed", "fake: make banner sandkeep-top-banner at the top",
                     "fake: banner ad requested"}));
}

TEST_F(SecondServiceTest, ABannerShowBeforeAnyLoadDoesNothing) {
    log_.take();
    BannerController::instance->showBanner();
    EXPECT_TRUE(log_.take().empty());
    EXPECT_FALSE(BannerController::instance->hasBanner());
}

// A battle started straight from the command line: the start-up's banner waits for the menu.
TEST_F(SecondServiceTest, AHeldBannerIsNotMadeUntilReleasedAndAShownOneHidesMeanwhile) {
    BannerController& banner = *BannerController::instance;
    banner.holdBanner(true);
    log_.take();
    fakes_.partner->completeStart();
    AdRequests::bannerLoad();
    banner.showBanner();
    for (const std::string& line : log_.take()) EXPECT_EQ(line.find("banner"), std::string::npos) << line;
    EXPECT_FALSE(banner.hasBanner());
    banner.holdBanner(false);
    EXPECT_EQ(log_.take(), (Lines{"fake: make banner sandkeep-top-banner at the top", "fake: banner ad requested"}));

    banner.holdBanner(true);  // a banner already up leaves the screen and comes back
    banner.holdBanner(false);
    EXPECT_EQ(log_.take(), (Lines{"fake: banner hidden", "fake: banner shown"}));

    banner.holdBanner(true);  // a load destroyed before the release is not made
    AdRequests::bannerLoad();
    AdRequests::bannerDestroy();
    banner.holdBanner(false);
    EXPECT_EQ(log_.take(), (Lines{"fake: banner hidden", "fake: banner destroyed"}));
}

// The waiting room asks for a banner, the battle holds it, and the ad comes during the battle.
TEST_F(SecondServiceTest, ABannerWhoseAdComesWhileHeldLeavesTheScreenAtOnce) {
    BannerController& banner = *BannerController::instance;
    fakes_.partner->completeStart();
    AdRequests::bannerLoad();
    banner.holdBanner(true);
    log_.take();
    fakes_.partner->bannerEvents.loaded();  // a real banner has shown itself here
    EXPECT_EQ(log_.take(), (Lines{"Top banner loaded", "fake: banner hidden"}));
    banner.holdBanner(false);
    EXPECT_EQ(log_.take(), (Lines{"fake: banner shown"}));
    fakes_.partner->bannerEvents.loaded();  // released: the banner stays
    EXPECT_EQ(log_.take(), (Lines{"Top banner loaded"}));
}

TEST(SceneBanner, OnlyScenesThatSayNoHoldTheBanner) {
    const std::pair<const char*, bool> cases[] = {
        {R"({"adBanner": false, "touchLayout": "Mobile"})", false},
        {R"({"adBanner": true})", true},
        {R"({"touchLayout": "Mobile"})", true},
        {R"({"adBanner": "no"})", true},  // not a flag: the default
        {"null", true},
    };
    for (const auto& [settings, shows] : cases) EXPECT_EQ(showsAdBanner(nlohmann::json::parse(settings)), shows) << settings;
}

TEST_F(SecondServiceTest, AnInterstitialIsReloadedAfterItOpensClosesOrFailsToOpen) {
    struct Case {
        const char* name;
        void (*answer)(InterstitialEvents&);
    };
    const Case cases[] = {
        {"opened", [](InterstitialEvents& e) { e.opened(); }},
        {"closed", [](InterstitialEvents& e) { e.closed(); }},
        {"failed to open", [](InterstitialEvents& e) { e.failedToOpen(AdErrorKind::internal, "broken"); }},
    };
    for (const Case& c : cases) {
        fakes_.partner->answerInterstitialLoads(true);
        ASSERT_TRUE(InterstitialController::instance->ready()) << c.name;
        AdRequests::interstitialShow();
        EXPECT_FALSE(InterstitialController::instance->ready()) << c.name;  // one interstitial, one show
        log_.take();
        c.answer(fakes_.partner->interstitialEvents);
        const Lines lines = log_.take();
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines.back(), "fake: load interstitial sandkeep-interstitial") << c.name;
    }
}

TEST_F(SecondServiceTest, AnInterstitialThatFailedToLoadIsNotRetriedAndCannotBeShown) {
    fakes_.partner->answerInterstitialLoads(false);
    EXPECT_EQ(log_.take().back(), "Interstitial failed to load: NETWORK - offline");
    AdRequests::interstitialShow();
    EXPECT_EQ(log_.take(), (Lines{"Interstitial ad is not ready yet"}));
    EXPECT_TRUE(fakes_.partner->interstitialLoads.empty());
}
}  // namespace
}  // namespace game::ads
