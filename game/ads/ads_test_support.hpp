/*
 * Lets a test play the ad services by hand. installFakes gives the engine two fakes and returns
 * pointers to them; the fakes store the watchers and callbacks they receive, and the test calls
 * those when it wants an answer. Full-screen loads, shows and interstitial loads queue up, while
 * initialisation, start and the banner callbacks keep only the latest. LogCapture sends the log to
 * a temporary file and returns the lines that are new at each take().
 */
#pragma once
// Recording fakes of both ad services, for the controllers' tests: each call is written to the
// device log ("fake: ..."), so one capture of the log shows the controllers' lines and their
// requests in order; the test answers when and how it likes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "platform/ads/ad_service_hub.hpp"

namespace game::ads::testing {
using namespace platform::ads;

// The test sets `supported` and `initialised` directly. They are only reported: the fake accepts
// requests whatever they say, so a request that a controller should have held back shows up in the
// log.
class FakeVideoAds final : public VideoAdService {
  public:
    bool supported = true;
    bool initialised = false;
    std::shared_ptr<InitialisationWatcher> initWatcher;
    std::vector<std::shared_ptr<FullScreenLoadWatcher>> loads;
    std::vector<std::shared_ptr<FullScreenShowWatcher>> shows;
    BannerLoadCallbacks bannerLoad;
    BannerShowCallbacks bannerShow;

    bool isSupported() const override { return supported; }
    bool isInitialised() const override { return initialised; }
    void initialise(const std::string& gameId, bool testMode,
                    std::shared_ptr<InitialisationWatcher> w) override {
        engine::logInfo("fake: initialise {} test {}", gameId, testMode);
        // A second call replaces the watcher of the first.
        initWatcher = std::move(w);
    }
    void load(const std::string& unit, std::shared_ptr<FullScreenLoadWatcher> w) override {
        engine::logInfo("fake: load {}", unit);
        loads.push_back(std::move(w));
    }
    void show(const std::string& unit, std::shared_ptr<FullScreenShowWatcher> w) override {
        engine::logInfo("fake: show {}", unit);
        shows.push_back(std::move(w));
    }
    void setBannerPlacement(BannerPlacement p) override {
        engine::logInfo("fake: banner placement {}", int(p));
    }
    void loadBanner(const std::string& unit, BannerLoadCallbacks c) override {
        engine::logInfo("fake: load banner {}", unit);
        bannerLoad = std::move(c);
    }
    void showBanner(const std::string& unit, BannerShowCallbacks c) override {
        engine::logInfo("fake: show banner {}", unit);
        bannerShow = std::move(c);
    }
    void hideBanner() override { engine::logInfo("fake: hide banner"); }
    void deliverDue(double) override {}

    // Answers, as the service would give them later.
    void completeInitialisation() {
        // The flag is set before the answer, so code run by onInitialised() already sees
        // isInitialised() as true. The exchange empties initWatcher first, so a watcher stored
        // during the callback is kept. Call this only after initialise().
        initialised = true;
        std::exchange(initWatcher, nullptr)->onInitialised();
    }
    // Hands out the oldest waiting load: after loads of A and then B, the first call gives A's
    // watcher and the second B's. A load must be waiting.
    std::shared_ptr<FullScreenLoadWatcher> takeLoad() {
        EXPECT_FALSE(loads.empty());
        auto w = loads.front();
        loads.erase(loads.begin());
        return w;
    }
    // Oldest first, like takeLoad. The test then holds the watcher and can send it several answers
    // in turn.
    std::shared_ptr<FullScreenShowWatcher> takeShow() {
        EXPECT_FALSE(shows.empty());
        auto w = shows.front();
        shows.erase(shows.begin());
        return w;
    }
};

// The events go to the address given at construction, a field of FakePartnerAds, so the test can
// still reach them after the banner is destroyed. The service must outlive any requestAd call, and
// a new request overwrites the events of the one before.
class FakeBanner final : public PartnerBanner {
  public:
    explicit FakeBanner(BannerAdEvents* last) : last_(last) {}
    // The line shows a test the moment when the controller lets its banner go.
    ~FakeBanner() override { engine::logInfo("fake: banner destroyed"); }
    void requestAd(BannerAdEvents events) override {
        engine::logInfo("fake: banner ad requested");
        *last_ = std::move(events);
    }
    void show() override { engine::logInfo("fake: banner shown"); }
    void hide() override { engine::logInfo("fake: banner hidden"); }

  private:
    BannerAdEvents* last_;
};

// Writes its events into the service's field as FakeBanner does, but only once it is shown.
class FakeInterstitial final : public PartnerInterstitial {
  public:
    explicit FakeInterstitial(InterstitialEvents* last) : last_(last) {}
    bool canShow() const override { return true; }
    void show(InterstitialEvents events) override {
        engine::logInfo("fake: interstitial shown");
        *last_ = std::move(events);
    }

  private:
    InterstitialEvents* last_;
};

class FakePartnerAds final : public PartnerAdService {
  public:
    bool started = false;
    std::function<void()> startDone;
    std::vector<std::function<void(InterstitialLoad)>> interstitialLoads;
    BannerAdEvents bannerEvents;
    InterstitialEvents interstitialEvents;

    void setTestDevices(std::vector<std::string> ids) override {
        std::string all;
        // Each id brings its own leading space: ids a and b log "fake: test devices a b", and an
        // empty list logs no trailing space.
        for (const std::string& id : ids) all += " " + id;
        engine::logInfo("fake: test devices{}", all);
    }
    bool isStarted() const override { return started; }
    void start(std::function<void()> done) override {
        engine::logInfo("fake: start");
        startDone = std::move(done);
    }
    // The size is ignored, and all banners made here share one bannerEvents, which holds the
    // latest request.
    std::unique_ptr<PartnerBanner> makeBanner(const std::string& unit, BannerSize, ScreenEdge edge) override {
        engine::logInfo("fake: make banner {} at the {}", unit, edge == ScreenEdge::top ? "top" : "bottom");
        return std::make_unique<FakeBanner>(&bannerEvents);
    }
    void loadInterstitial(const std::string& unit, std::function<void(InterstitialLoad)> done) override {
        engine::logInfo("fake: load interstitial {}", unit);
        interstitialLoads.push_back(std::move(done));
    }
    void deliverDue(double) override {}

    void completeStart() {
        // Set before the callback, so isStarted() is already true inside it. Needs an earlier
        // start(), whose callback is used up here.
        started = true;
        std::exchange(startDone, nullptr)();
    }
    // Answers every interstitial load waiting, with an interstitial or a network failure.
    void answerInterstitialLoads(bool fill) {
        // The queue is taken away before the answers go out, so a load requested from inside an
        // answer waits for the next call and does not change the vector being walked.
        auto waiting = std::exchange(interstitialLoads, {});
        for (auto& done : waiting) {
            InterstitialLoad r;
            // The comma puts both failure assignments under the else, so a filled answer leaves
            // the error and message as they were constructed.
            if (fill)
                r.interstitial = std::make_unique<FakeInterstitial>(&interstitialEvents);
            else
                r.error = AdErrorKind::network, r.message = "offline";
            done(std::move(r));
        }
    }
};

struct FakeServices {
    FakeVideoAds* video;
    FakePartnerAds* partner;
};

// The raw pointers are read before the moves, while the unique_ptrs still hold the fakes. The
// caller only borrows them and must not delete them.
inline FakeServices installFakes(engine::Engine& engine) {
    auto video = std::make_unique<FakeVideoAds>();
    auto partner = std::make_unique<FakePartnerAds>();
    FakeServices out{video.get(), partner.get()};
    installAdServices(engine, std::move(video), std::move(partner));
    return out;
}

// The device log's lines from now on, without their time and level.
class LogCapture {
  public:
    // The process id in the name keeps test processes running side by side apart. Two captures in
    // one process would share the file, so use one at a time. A leftover file is removed before
    // opening, so its lines are not taken for new ones.
    LogCapture()
        : path_(std::filesystem::temp_directory_path() /
                ("sandkeep-ads-" + std::to_string(::getpid()) + ".log")) {
        std::filesystem::remove(path_);
        engine::Log::instance().openFile(path_.string());
        engine::Log::instance().setFileLevel(engine::LogLevel::debug);  // the ad services' lines are debug
    }
    ~LogCapture() {
        engine::Log::instance().setFileLevel(engine::LogLevel::info);
        engine::Log::instance().closeFile();
        std::filesystem::remove(path_);
    }
    // Every line since the capture began or since the last call.
    std::vector<std::string> take() {
        std::ifstream in(path_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            // Cuts through the first "] ", so "[x] fake: start" becomes "fake: start"; a line
            // without it is kept whole.
            const auto end = line.find("] ");
            lines.push_back(end == std::string::npos ? line : line.substr(end + 2));
        }
        // The whole file is read each time and the lines already returned are skipped: with seen_
        // at 3 and 5 lines in the file, the last two come back and seen_ becomes 5. The min keeps
        // the start inside the vector if the file is shorter than seen_.
        std::vector<std::string> fresh(
            lines.begin() + static_cast<std::ptrdiff_t>(std::min(seen_, lines.size())), lines.end());
        seen_ = lines.size();
        return fresh;
    }

  private:
    std::filesystem::path path_;
    std::size_t seen_ = 0;
};
}  // namespace game::ads::testing
