/*
 * Decodes UTF-8 one code point at a time and refuses the whole text at the first bad one. The
 * nickname and name rules test the byte size first, so text over the limit is not scanned.
 */
#include "rooms/codec/text_rules.hpp"

#include <cstdint>

#include "rooms/codec/limits.hpp"

namespace rooms {
namespace {
// Length of the UTF-8 sequence starting with `lead`, 0 when `lead` cannot start one.
int sequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so two-byte sequences need no
    // overlong check later.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isControl(uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}
}  // namespace

bool isCleanText(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const int len = sequenceLength(s[i]);
        if (len == 0 || i + len > n) return false;
        // The mask keeps the lead byte's payload bits: for length 3 it is 0xFF >> 4 = 0x0F, so
        // 0xE2 gives 2.
        uint32_t cp = len == 1 ? s[i] : s[i] & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        if (overlong || surrogate || cp > 0x10FFFF || isControl(cp)) return false;
        i += len;
    }
    return true;
}

bool isValidNickname(std::string_view nickname) {
    return nickname.size() <= kMaxNicknameBytes && isCleanText(nickname);
}

bool isValidName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameBytes && isCleanText(name);
}
}  // namespace rooms
