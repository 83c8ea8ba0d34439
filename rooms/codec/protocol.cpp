/*
 * Maps kick reasons and join failures to short phrases, with one switch for each enumeration. The
 * results are string literals: they stay valid for the whole run and the caller must not free
 * them. The numeric values travel on the wire, while these phrases can be reworded without
 * touching the protocol.
 */
#include "rooms/codec/protocol.hpp"

namespace rooms {
const char* kickReasonText(KickReason reason) {
    switch (reason) {
        case KickReason::none:
            return "no reason";
        case KickReason::protocolMismatch:
            return "protocol version mismatch";
        case KickReason::notWelcomed:
            return "greeting missing or repeated";
        case KickReason::malformed:
            return "malformed message";
        case KickReason::oversized:
            return "message too large";
        case KickReason::rateLimited:
            return "rate limit exceeded";
        case KickReason::wrongChannel:
            return "message on the wrong channel";
        case KickReason::notInRoom:
            return "not in a room";
        case KickReason::alreadyInRoom:
            return "already in a room";
        case KickReason::notMaster:
            return "only the master client may do this";
        case KickReason::notOwner:
            return "view belongs to another player";
        case KickReason::foreignViewId:
            return "view id outside the sender's range";
        case KickReason::duplicateViewId:
            return "view id already in use";
        case KickReason::tooManyViews:
            return "too many views in the room";
        case KickReason::badNickname:
            return "nickname too long or with forbidden characters";
        case KickReason::badName:
            return "name empty, too long or with forbidden characters";
        case KickReason::badRoomOptions:
            return "room options out of range";
        case KickReason::serverFull:
            return "server full";
        case KickReason::shuttingDown:
            return "server shutting down";
        case KickReason::greetingTimeout:
            return "no greeting in time";
        case KickReason::tooManyFromAddress:
            return "too many connections from one address";
        case KickReason::queueOverflow:
            return "too much data waiting for the peer";
    }
    // Reached by a number that is no enumerator. A reason added after queueOverflow (21) needs a
    // case above and a new kKickReasonCount, which is derived from queueOverflow; with the count
    // still 22, the server message decoder refuses reason 22 as `badValue`.
    return "unknown reason";
}

const char* joinFailureText(JoinFailure failure) {
    switch (failure) {
        case JoinFailure::noOpenRoom:
            return "no open room";
        case JoinFailure::nameTaken:
            return "room name taken";
        case JoinFailure::tooManyRooms:
            return "server has no room left";
        case JoinFailure::serviceBusy:
            return "the service is busy, try again";
    }
    // Value 4 would end here. kJoinFailureCount is a plain number, so a new failure needs it
    // raised as well as a case above, or decoding refuses the new value.
    return "unknown failure";
}
}  // namespace rooms
