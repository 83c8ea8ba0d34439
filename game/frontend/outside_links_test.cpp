/*
 * Checks the built addresses, the form encoding and the promise that a throwing handler does not
 * disturb the caller. The addresses are matched by path and query key, mostly without the
 * identifiers.
 */
#include <gtest/gtest.h>

#include "game/frontend/outside_links.hpp"

namespace game::frontend {
namespace {
TEST(Links, AddressesHaveTheStorePathsAndQueryKeys) {
    EXPECT_NE(links::storePage().find("/store/apps/details?id="), std::string::npos);
    EXPECT_NE(links::developerPageByName().find("/store/apps/developer?id=Sandkeep+Games"), std::string::npos);
    EXPECT_NE(links::developerPageByNumber().find("/store/apps/dev?id="), std::string::npos);
    const std::string privacy = links::privacyPage();
    // "/privacy.html" has 13 characters, so this compares exactly the end of the address and
    // leaves the host open.
    EXPECT_EQ(privacy.substr(privacy.size() - 13), "/privacy.html");
}

TEST(Links, FormEncoding) {
    const std::pair<std::string, std::string> cases[] = {
        {"Sandkeep Games", "Sandkeep+Games"},
        {"a-b_c.d~e", "a-b_c.d~e"},
        {"R&D / Co", "R%26D+%2F+Co"},
        {"ü", "%C3%BC"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(links::formEncode(in), out) << in;
}

TEST(Links, AFailingHandlerDoesNotReachTheMenu) {
    struct Failing final : OutsideLinks {
        void openAddress(const std::string&) override { throw std::runtime_error("no browser"); }
        void shareText(const std::string&, const std::string&) override { throw std::runtime_error("no share sheet"); }
    };
    // Both overrides throw std::runtime_error, which derives from std::exception and so is caught
    // and logged by the wrapper around each request.
    OutsideLinks::install(std::make_unique<Failing>());
    EXPECT_NO_THROW(OutsideLinks::open(links::storePage()));
    EXPECT_NO_THROW(OutsideLinks::share("s", "t"));
    // The handler is shared by the whole process, so the throwing one must not stay for later
    // tests.
    OutsideLinks::install(nullptr);
}
}  // namespace
}  // namespace game::frontend
