/*
 * Runs the nickname and name rules over texts on both sides of the size limits, control characters
 * and malformed UTF-8.
 */
#include "rooms/codec/text_rules.hpp"

#include <gtest/gtest.h>

#include <string>

namespace rooms {
namespace {
TEST(TextRules, NicknamesAcceptPrintableUtf8UpToTheLimit) {
    struct Case {
        std::string text;
        bool valid;
    };
    // The strings of 32 and 33 bytes stand on either side of the nickname limit. The explicit
    // length of 5 keeps the NUL inside its string, which would otherwise end there.
    const Case cases[] = {
        {"", true},
        {"Alice", true},
        {"Zoë ☀", true},
        {std::string(32, 'a'), true},
        {std::string(33, 'a'), false},
        {"tab\there", false},
        {"new\nline", false},
        {std::string("nul\0x", 5), false},
        {"\x7f", false},
        {"\xC2\x85", false},          // next-line control character
        {"\xC0\xAF", false},          // overlong slash
        {"\xE0\x80\xAF", false},      // overlong, three bytes
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // past the last code point
        {"\xE2\x98", false},          // cut inside a sequence
    };
    for (const Case& c : cases) EXPECT_EQ(isValidNickname(c.text), c.valid) << '"' << c.text << '"';
}

TEST(TextRules, NamesMustNotBeEmpty) {
    EXPECT_FALSE(isValidName(""));
    EXPECT_TRUE(isValidName("battle"));
    // Each byte here is clean, so only the size can refuse it.
    EXPECT_FALSE(isValidName(std::string(65, 'x')));
}
}  // namespace
}  // namespace rooms
