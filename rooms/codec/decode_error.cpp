/*
 * Gives a refused packet's error code a short English phrase, as the round-trip and
 * malformed-message tests do in their failure output.
 */
#include "rooms/codec/decode_error.hpp"

namespace rooms {
const char* decodeErrorText(DecodeError error) {
    switch (error) {
        case DecodeError::none:
            return "no error";
        case DecodeError::truncated:
            return "message truncated";
        case DecodeError::unknownKind:
            return "unknown message kind";
        case DecodeError::wrongTag:
            return "unknown value tag";
        case DecodeError::negativeLength:
            return "negative length";
        case DecodeError::oversized:
            return "length or count over its limit";
        case DecodeError::badBool:
            return "bool neither 0 nor 1";
        case DecodeError::notFinite:
            return "float not finite";
        case DecodeError::badText:
            return "text not valid UTF-8 or holds control characters";
        case DecodeError::badValue:
            return "field out of range";
    }
    // Reached by a value that matches no enumerator, such as one cast from a raw byte. The switch
    // has no default label, so compilers can warn about an enumerator without a case.
    return "unknown error";
}
}  // namespace rooms
