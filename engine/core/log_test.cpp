// The log file's lines carry the local time in ISO 8601, so that a player's log can be read as is.
#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/testing/temp_assets.hpp"

namespace engine {
namespace {
// Switches the whole process to another time zone for the lifetime of the object.
class TimeZone {
  public:
    explicit TimeZone(const char* tz) {
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // localtime_r need not reread TZ by itself, so the C library is told of the change.
        tzset();
    }
    ~TimeZone() {
        if (old_.empty())
            unsetenv("TZ");
        else
            setenv("TZ", old_.c_str(), 1);
        tzset();
    }

  private:
    std::string old_;
};

TEST(LogTimestamp, LocalTimeWithMillisecondsAndTheZonesOffset) {
    const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000123));
    // POSIX zone strings count hours west of Greenwich as positive, so "-5:30" lies ahead of UTC:
    // 22:13:20 becomes 03:43:20 on the next day.
    const std::pair<const char*, const char*> cases[] = {
        {"UTC0", "2023-11-14T22:13:20.123+00:00"},
        {"<+0530>-5:30", "2023-11-15T03:43:20.123+05:30"},
        {"<-03>3", "2023-11-14T19:13:20.123-03:00"},
    };
    for (const auto& [zone, stamp] : cases) {
        // Made anew in each pass, so one zone is undone before the next is set.
        const TimeZone tz(zone);
        EXPECT_EQ(Log::localTimestamp(when), stamp) << zone;
    }
}

TEST(LogFile, EachLineStartsWithItsLocalTime) {
    engine::testing::TempAssets dir;
    const std::string path = dir.dir() + "/game.log";
    ASSERT_TRUE(Log::instance().openFile(path));
    logWarn("a line for the file");
    // The log is shared by the process, so it must let go of the file in the temporary directory.
    Log::instance().closeFile();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string line = text.str().substr(0, text.str().find('\n'));
    // 2023-11-14T22:13:20.123+00:00, then the level and the text.
    const std::string shape = "dddd-dd-ddTdd:dd:dd.ddd+dd:dd [warn] a line for the file";
    // Equal lengths are asserted first because the loop indexes both strings together.
    ASSERT_EQ(line.size(), shape.size()) << line;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // Every 'd' in the shape stands for a digit, so the level and message must contain none.
        if (shape[i] == 'd')
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[i]))) << line << " at " << i;
        else if (shape[i] == '+')
            EXPECT_TRUE(line[i] == '+' || line[i] == '-') << line;
        else
            EXPECT_EQ(line[i], shape[i]) << line << " at " << i;
    }
}
}  // namespace
}  // namespace engine
