#pragma once
// Enumerations shared by both directions of the wire.
#include <cstdint>

namespace rooms {
// Who receives a remote call.
enum class Target : uint8_t {
    all = 0,     // every peer of the room; the sender runs the call at once
    master = 1,  // the master client
    others = 2,  // every peer but the sender
};
inline constexpr uint8_t kTargetCount = 3;

// Why the server disconnected a peer; sent in the Kicked message and as the disconnect data.
enum class KickReason : uint8_t {
    none = 0,
    protocolMismatch,
    notWelcomed,  // a message before the greeting, or a second greeting
    malformed,
    oversized,
    rateLimited,
    wrongChannel,
    notInRoom,
    alreadyInRoom,
    notMaster,
    notOwner,
    foreignViewId,
    duplicateViewId,
    tooManyViews,
    badNickname,
    badName,
    badRoomOptions,
    serverFull,
    shuttingDown,
    greetingTimeout,     // connected but did not greet within the server's deadline
    tooManyFromAddress,  // the server's limit of connections from one address
    queueOverflow,       // more data waiting for the peer than the server keeps for one peer
};
inline constexpr uint8_t kKickReasonCount = static_cast<uint8_t>(KickReason::queueOverflow) + 1;
const char* kickReasonText(KickReason reason);

// joinNamed: the room of a given name (a player's own peer sent to its room, say).
enum class RoomRequest : uint8_t { joinRandom = 0, create = 1, joinNamed = 2 };
inline constexpr uint8_t kRoomRequestCount = 3;

enum class JoinFailure : uint8_t {
    noOpenRoom = 0,
    nameTaken = 1,
    tooManyRooms = 2,
    serviceBusy = 3,  // the servers' shared directory does not answer; try again later
};
inline constexpr uint8_t kJoinFailureCount = 4;
const char* joinFailureText(JoinFailure failure);
}  // namespace rooms
