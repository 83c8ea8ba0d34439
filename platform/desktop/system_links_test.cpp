#include "platform/desktop/system_links.hpp"

#include <gtest/gtest.h>

namespace desktop {
namespace {
TEST(WebAddress, OnlyHttpAddressesWithAHostAreOpened) {
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.sandkeep.castles", true},
        {"http://sandkeep.example/privacy", true},
        {"https://sandkeep.example", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"HTTPS://sandkeep.example", false},  // the game writes its own addresses in lower case
        {"https://sandkeep.example/a b", false},
        {"https://sandkeep.example/\"; rm -rf ~", false},
        {"https://sandkeep.example/\n", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isWebAddress(c.address), c.opened) << c.address;
}
}  // namespace
}  // namespace desktop
