// This machine's house ads: answers come after their delay, on the frame's events phase; the
// promo card is placed, closes on its button or after its time; offline every load fails.
#include "platform/ads/house_ads.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/test_world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "platform/ads/delayed_answers.hpp"

namespace platform::ads {
namespace {
// Writes each answer it hears as a line.
class Recorder final : public InitialisationWatcher,
                       public FullScreenLoadWatcher,
                       public FullScreenShowWatcher {
  public:
    std::vector<std::string> heard;

    void onInitialised() override { heard.push_back("initialised"); }
    void onInitialisationFailed(AdErrorKind k, const std::string&) override {
        heard.push_back("init failed " + std::string(errorKindName(k)));
    }
    void onFullScreenLoaded(const std::string& u) override { heard.push_back("loaded " + u); }
    void onFullScreenLoadFailed(const std::string& u, AdErrorKind k, const std::string&) override {
        heard.push_back("load failed " + u + " " + std::string(errorKindName(k)));
    }
    void onShowFailed(const std::string& u, AdErrorKind k, const std::string&) override {
        heard.push_back("show failed " + u + " " + std::string(errorKindName(k)));
    }
    void onShowStarted(const std::string& u) override { heard.push_back("started " + u); }
    void onShowClicked(const std::string& u) override { heard.push_back("clicked " + u); }
    void onShowComplete(const std::string& u, ShowCompletion c) override {
        heard.push_back("complete " + u + " " + std::string(completionName(c)));
    }
    // Hands over the lines and empties the list, so each expectation sees only what was heard
    // since the take before.
    std::vector<std::string> take() { return std::exchange(heard, {}); }
};

void registerTypes(engine::Registry& r) {
    engine::ui::registerUiTypes(r);
}

// Drives the installed services through a test world with its own UI, so answers arrive by
// stepping frames and the card's buttons are pressed by taps at their screen position.
class HouseAdsTest : public ::testing::Test {
  protected:
    // May be called more than once in a test. The old world goes first, and `video_` is filled
    // again because it points at a service installed on that world's engine. The recorder is kept,
    // so lines not taken carry over.
    void start(HouseAdSettings settings) {
        world_.reset();  // one engine at a time
        world_ = std::make_unique<engine::testing::TestWorld>(
            registerTypes, engine::testing::TestWorldOptions{.assetsDir = SANDKEEP_SOURCE_DIR "/assets"});
        engine::ui::installUi(world_->engine());
        video_ = &installHouseAds(world_->engine(), settings).video();
    }
    // Null when no card is placed, which is how the tests see that a show has removed it.
    engine::SceneObject* card() { return world_->objects().find("House promo card"); }
    // Taps the middle of the named object's rectangle, so the press reaches the listener by way of
    // the UI. The object must exist and have a LayoutRect, as neither is checked here.
    void tapChild(const char* name) {
        const engine::ui::Rect r = world_->find(name).get<engine::ui::LayoutRect>()->screenRect();
        world_->tap(r.center());
    }

    std::unique_ptr<engine::testing::TestWorld> world_;
    VideoAdService* video_ = nullptr;
    std::shared_ptr<Recorder> rec_ = std::make_shared<Recorder>();
};

// Walks one unit through two whole shows. Each step of 0.6 s is a little longer than the 0.5 s
// answer delay, so it lets through the answers asked for just before it, but not the 3 s card
// timer.
TEST_F(HouseAdsTest, APromoCardLoadsShowsAndEndsSkippedOnItsCloseButtonOrCompletedOnItsTime) {
    start({.answerDelay = 0.5, .cardSeconds = 3, .showWidgets = true});
    video_->initialise("4817263", true, rec_);
    EXPECT_TRUE(rec_->take().empty());  // never inside the call that asked
    world_->engine().setTimeScale(0);   // a stopped battle still gets its answers
    world_->stepSeconds(0.6f);
    EXPECT_EQ(rec_->take(), (std::vector<std::string>{"initialised"}));

    // The show is judged when it is called, so it is refused even though a load follows on the
    // next line. Both answers wait 0.5 s and come in the order they were asked for.
    video_->show("video", rec_);  // not loaded yet
    video_->load("video", rec_);
    world_->stepSeconds(0.6f);
    EXPECT_EQ(rec_->take(), (std::vector<std::string>{"show failed video NOT_READY", "loaded video"}));

    video_->show("video", rec_);
    world_->stepSeconds(0.6f);
    EXPECT_EQ(rec_->take(), (std::vector<std::string>{"started video"}));
    ASSERT_NE(card(), nullptr);
    EXPECT_TRUE(card()->keepAcrossScenes());
    // The picture reports a click but leaves the card open; the close button then ends the show as
    // skipped, well before its 3 s are up.
    tapChild("Promo picture");
    tapChild("Promo close button");
    world_->step(2);
    EXPECT_EQ(rec_->take(), (std::vector<std::string>{"clicked video", "complete video SKIPPED"}));
    EXPECT_EQ(card(), nullptr);

    video_->show("video", rec_);  // one load, one show
    video_->load("video", rec_);
    world_->stepSeconds(0.6f);
    video_->show("video", rec_);
    // The show starts after 0.5 s and the card runs 3 s from there, so it ends near 3.5 s, inside
    // the 3.7 s stepped.
    world_->stepSeconds(3.7f);
    EXPECT_EQ(rec_->take(), (std::vector<std::string>{"show failed video NOT_READY", "loaded video",
                                                      "started video", "complete video COMPLETED"}));
    EXPECT_EQ(card(), nullptr);
}

// Being offline does not stop the initialisation, whose answer is taken and dropped first. The
// load is then checked on both sides of its 0.5 s delay: silent at 0.4 s, failed by 0.6 s.
TEST_F(HouseAdsTest, OfflineEveryLoadFailsWithANetworkErrorAfterTheDelay) {
    start({.answerDelay = 0.5, .offline = true});
    video_->initialise("4817263", false, rec_);
    world_->stepSeconds(0.6f);
    rec_->take();
    video_->load("video", rec_);
    world_->stepSeconds(0.4f);
    EXPECT_TRUE(rec_->take().empty());
    world_->stepSeconds(0.2f);
    EXPECT_EQ(rec_->take(), (std::vector<std::string>{"load failed video NETWORK"}));
}

// Even with a delay of zero the answer waits for a delivery, so frames are stepped before looking.
// The second half uses a valid id, which leaves the unsupported device as the sole cause of the
// failure.
TEST_F(HouseAdsTest, ABadGameIdOrAnUnsupportedDeviceFailsTheInitialisation) {
    start({.answerDelay = 0});
    video_->initialise("not-digits", true, rec_);
    world_->step(2);
    EXPECT_EQ(rec_->take(), (std::vector<std::string>{"init failed INVALID_ARGUMENT"}));
    EXPECT_FALSE(video_->isInitialised());
    start({.answerDelay = 0, .supported = false});
    video_->initialise("4817263", true, rec_);
    world_->step(2);
    EXPECT_EQ(rec_->take(), (std::vector<std::string>{"init failed UNSUPPORTED"}));
}

// An answer that reposts itself already due would keep a single delivery running for ever if new
// posts were run in the same call.
TEST(DelayedAnswers, AnAnswerPostedWhileDeliveringWaitsForTheNextDelivery) {
    DelayedAnswers answers;
    int calls = 0;
    std::function<void()> again = [&] {
        ++calls;
        answers.post(0, again);  // already due, as a zero-delay retry would be
    };
    answers.post(0, again);
    answers.deliverDue(1);
    EXPECT_EQ(calls, 1);
    answers.deliverDue(1);
    EXPECT_EQ(calls, 2);
    // The cancelled answer would have added 100, so a count of 3 shows that only the reposted one
    // ran at time 10.
    const auto token = answers.post(5, [&] { calls += 100; });
    answers.cancel(token);
    answers.deliverDue(10);
    EXPECT_EQ(calls, 3);
}
// A watcher that loads again at once after each failure, as the game's ad controller does,
// noting when each answer came.
class Reloader final : public FullScreenLoadWatcher, public std::enable_shared_from_this<Reloader> {
  public:
    Reloader(VideoAdService& ads, engine::Engine& engine) : ads_(ads), engine_(engine) {}
    std::vector<double> failedAt;
    bool loaded = false;
    void onFullScreenLoaded(const std::string&) override { loaded = true; }
    void onFullScreenLoadFailed(const std::string& unit, AdErrorKind, const std::string&) override {
        failedAt.push_back(engine_.time().unscaledTime);
        // The reload is made inside the failure callback, so the service must have counted this
        // failure already for the next delay to grow. `shared_from_this` needs the object to be
        // held by a shared_ptr, as in the test below.
        ads_.load(unit, shared_from_this());
    }

  private:
    VideoAdService& ads_;
    engine::Engine& engine_;
};

// With a 0.5 s base the failures fall near 0.5, 1.5, 3.5, 7.5, 15.5, 31.5, 63.5, 123.5, 183.5 and
// 243.5 s: ten in 300 s, between the two bounds. An answer every 0.5 s would give about 600.
TEST_F(HouseAdsTest, AServiceThatCannotLoadAnswersEachRetryLaterUpToAMinute) {
    start({.answerDelay = 0.5});
    auto reloader = std::make_shared<Reloader>(*video_, world_->engine());
    video_->load("video", reloader);  // never initialised: every load fails
    world_->stepSeconds(300);
    ASSERT_GE(reloader->failedAt.size(), 8u);
    EXPECT_LE(reloader->failedAt.size(), 14u) << "paced, not twice a second";
    std::vector<double> gaps;
    for (std::size_t i = 1; i < reloader->failedAt.size(); ++i)
        gaps.push_back(reloader->failedAt[i] - reloader->failedAt[i - 1]);
    EXPECT_NEAR(gaps[0], 1.0, 0.05);
    EXPECT_NEAR(gaps[1], 2.0, 0.05);
    EXPECT_NEAR(gaps.back(), 60.0, 0.05) << "the longest wait";

    // Once the service works, the next load is answered at the usual pace again.
    video_->initialise("4817263", true, std::make_shared<Recorder>());
    // The load still pending was given a 60 s delay, so up to a minute must pass before its
    // answer. It succeeds because the service's state is checked when the answer falls due, not
    // when the load was asked for.
    world_->stepSeconds(61);
    EXPECT_TRUE(reloader->loaded);
    // That success set the failure count back to zero, so a fresh load is answered within 0.6 s.
    auto second = std::make_shared<Reloader>(*video_, world_->engine());
    video_->load("video", second);
    world_->stepSeconds(0.6f);
    EXPECT_TRUE(second->loaded);
}
}  // namespace
}  // namespace platform::ads
