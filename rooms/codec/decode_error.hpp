#pragma once
#include <cstdint>

namespace rooms {
// Why bytes from the wire were refused.
enum class DecodeError : uint8_t {
    none,
    truncated,       // the input ends inside a field
    unknownKind,     // message kind byte not in the protocol
    wrongTag,        // value tag not a known type
    negativeLength,  // a length field below zero
    oversized,       // a length or count above its limit
    badBool,         // a bool byte other than 0 or 1
    notFinite,       // NaN or infinity in a float
    badText,         // a string that is not valid UTF-8 or holds control characters
    badValue,        // a field outside its range (target group, player count, ...)
};

const char* decodeErrorText(DecodeError error);
}  // namespace rooms
