/*
 * Parses the line back, so key order does not matter; it must hold no newline, because record()
 * adds the one that ends it.
 */
#include "game/common/autoplay/event_log.hpp"

#include <gtest/gtest.h>

namespace game::autoplay {
namespace {
TEST(EventLogLine, OneJsonObjectPerLineWithGameTime) {
    const std::string line = EventLog::line("troop placed", {{"troop", 2}}, 12.34567);
    const auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["event"], "troop placed");
    EXPECT_EQ(j["troop"], 2);
    EXPECT_DOUBLE_EQ(j["t"].get<double>(), 12.346);
    EXPECT_EQ(line.find('\n'), std::string::npos);
}
}  // namespace
}  // namespace game::autoplay
