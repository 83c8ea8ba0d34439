/*
 * Checks small shared helpers: ad requests with a replaceable handler, seeded random choices,
 * preference keys and the parsing of stored levels. The ad handler and the random sequence are
 * shared by the whole process, so each test sets what it relies on. The ad test also measures its
 * count from a starting value and ends with no handler installed.
 */
#include <gtest/gtest.h>

#include "engine/testing/test_world.hpp"
#include "game/common/ad_requests.hpp"
#include "game/common/level_number.hpp"
#include "game/common/pref_keys.hpp"
#include "game/common/random.hpp"

namespace game {
namespace {
// Notes one letter for each request in a string that the test owns, so the record survives when
// the handler is replaced. The string has to outlive the handler.
class CountingAds final : public AdRequests {
  public:
    explicit CountingAds(std::string& calls, bool fail) : calls_(calls), fail_(fail) {}
    void requestFullScreenAd() override { note('F'); }
    void requestBannerLoad() override { note('L'); }
    void requestBannerDestroy() override { note('D'); }
    void requestInterstitialShow() override { note('I'); }

  private:
    void note(char c) {
        // The letter is written before the throw, so a failing handler still proves that it was
        // called.
        calls_ += c;
        if (fail_) throw std::runtime_error("no ad service");
    }
    std::string& calls_;
    bool fail_;
};

// Serves full-screen ads only, as the handlers written before the banner requests existed.
class FullScreenOnly final : public AdRequests {
  public:
    // The base class supplies the other three requests, so a handler may override this one alone.
    void requestFullScreenAd() override {}
};

void askForEveryAd() {
    AdRequests::fullScreen();
    AdRequests::bannerLoad();
    AdRequests::bannerDestroy();
    AdRequests::interstitialShow();
}

TEST(AdRequests, GoToTheInstalledHandlerAndNeverFailTheCaller) {
    std::string calls;
    // The count is static and may already have been raised, so only the difference is checked
    // below.
    const int before = AdRequests::requestCount();
    AdRequests::install(std::make_unique<CountingAds>(calls, false));
    askForEveryAd();
    AdRequests::install(std::make_unique<CountingAds>(calls, true));
    EXPECT_NO_THROW(askForEveryAd());
    AdRequests::install(std::make_unique<FullScreenOnly>());
    EXPECT_NO_THROW(askForEveryAd());  // the others are logged
    AdRequests::install(nullptr);
    EXPECT_NO_THROW(askForEveryAd());  // logged only
    // One round from the working handler and one from the throwing one; the last two rounds have
    // nothing that writes letters.
    EXPECT_EQ(calls, "FLDIFLDI");
    // Four rounds with one full-screen request each, counted even when the handler throws or none
    // is installed.
    EXPECT_EQ(AdRequests::requestCount(), before + 4);  // full-screen requests, whoever handled them
}

TEST(Random, ASeedReplaysTheSameChoices) {
    const auto draw = [] {
        std::vector<float> out;
        // Each value joins both kinds of draw. The steps of 10 are wider than the span of 6 from
        // -3 to 3, so a change in one cannot hide a change in the other.
        for (int i = 0; i < 20; ++i)
            out.push_back(random::range(-3, 3) + static_cast<float>(random::index(7)) * 10);
        return out;
    };
    random::seed(42);
    const auto a = draw();
    random::seed(42);
    EXPECT_EQ(draw(), a);
    for (int i = 0; i < 200; ++i) {
        const int k = random::index(3);
        EXPECT_TRUE(k >= 0 && k < 3);
        const float f = random::range(1, 2);
        EXPECT_TRUE(f >= 1 && f <= 2);
    }
    // Zero choices give 0 instead of failing, so a caller must check for an empty list before
    // using the index.
    EXPECT_EQ(random::index(0), 0);
}

TEST(PrefKeys, NumbersWithoutLeadingZeros) {
    EXPECT_EQ(prefs::savedLevel(7), "SavedLevel7");
    EXPECT_EQ(prefs::unit(12), "unit12");
    EXPECT_EQ(prefs::sceneLock(2, 15), "scene2:15");
}

}  // namespace
}  // namespace game

namespace game {
namespace {
TEST(StoredLevel, OnlyTheDecimalTextTheGameWritesNamesALevel) {
    // The edges are "0", which is allowed though "07" is not, and the length: nine digits pass and
    // ten are refused, even where the value would still fit an int.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1", 1},   {"7", 7},           {"34", 34},         {"0", 0},           {"123456789", 123456789},
        {"", {}},   {"+7", {}},         {"07", {}},         {"-4", {}},         {" 7", {}},
        {"7 ", {}}, {"1.5", {}},        {"0x10", {}},       {"abc", {}},        {"1234567890", {}},
    };
    for (const auto& [text, level] : cases) EXPECT_EQ(parseStoredLevel(text), level) << '"' << text << '"';
}
}  // namespace
}  // namespace game
