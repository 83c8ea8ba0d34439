/*
 * Checks, from tables of input and expected result, which addresses are accepted and how mail text
 * is encoded. Both functions under test only work on strings, so no browser or mail program
 * starts.
 */
#include "platform/desktop/system_links.hpp"

#include <gtest/gtest.h>

namespace desktop {
namespace {
TEST(WebAddress, OnlyHttpAddressesWithAHostAreOpened) {
    struct Case {
        const char* address;
        bool opened;
    };
    // The refused rows fail in different ways: no host, another scheme or none, a scheme in
    // capitals, and characters that are not allowed after a good host.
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
TEST(MailDraft, SubjectAndBodyAreEncodedWhole) {
    struct Case {
        const char* subject;
        const char* body;
        const char* address;
    };
    // Encoding goes byte by byte, so the two UTF-8 bytes of one accented letter give "%C3%A9".
    // Empty text still leaves both fields in the address.
    const Case cases[] = {
        {"Sandkeep", "https://play.example/x?id=a&b=c",
         "mailto:?subject=Sandkeep&body=https%3A%2F%2Fplay.example%2Fx%3Fid%3Da%26b%3Dc"},
        {"Castle battles!", "line one\nline two", "mailto:?subject=Castle%20battles%21&body=line%20one%0Aline%20two"},
        {"a\"b'c`d", "\xc3\xa9", "mailto:?subject=a%22b%27c%60d&body=%C3%A9"},
        {"", "", "mailto:?subject=&body="},
    };
    for (const Case& c : cases) EXPECT_EQ(mailDraftAddress(c.subject, c.body), c.address) << c.subject;
}
}  // namespace
}  // namespace desktop
