#pragma once
// Messages from the server to a peer. Decoded messages view the packet's bytes.
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "rooms/codec/bytes.hpp"
#include "rooms/codec/client_messages.hpp"
#include "rooms/codec/protocol.hpp"

namespace rooms::wire {
enum class ServerKind : uint8_t {
    welcome = 64,
    kicked,
    joined,
    joinFailed,
    left,
    playerEntered,
    playerLeft,
    masterChanged,
    nicknameChanged,
    sceneLoaded,
    instantiated,
    removed,
    callRelayed,
    streamRelayed,
    redirect,
};

struct PlayerEntry {
    int32_t actor = 0;
    std::string_view nickname;
};

struct Welcome {
    uint16_t protocol = 0;
};
struct Kicked {
    KickReason reason = KickReason::none;
    std::string_view detail;
};
// The first message in a room; the room's live views follow as Instantiated messages.
struct Joined {
    uint32_t roomId = 0;
    std::string_view roomName;
    int32_t localActor = 0;
    int32_t masterActor = 0;
    uint8_t maxPlayers = 0;
    bool visible = true;
    bool open = true;
    std::string_view scene;  // the scene last loaded for all, empty when none
    std::vector<PlayerEntry> players;
};
struct JoinFailed {
    RoomRequest request = RoomRequest::joinRandom;
    JoinFailure reason = JoinFailure::noOpenRoom;
};
struct Left {};
struct PlayerEntered {
    PlayerEntry player;
};
struct PlayerLeft {
    int32_t actor = 0;
};
struct MasterChanged {
    int32_t actor = 0;
};
struct NicknameChanged {
    PlayerEntry player;
};
struct SceneLoaded {
    std::string_view scene;
};
struct Instantiated {
    int32_t owner = 0;
    Instantiate view;
};
struct Removed {
    int32_t viewId = 0;
};
struct CallRelayed {
    int32_t sender = 0;
    Call call;
};
struct StreamRelayed {
    int32_t sender = 0;
    uint32_t sequence = 0;
    uint16_t entryCount = 0;
    Bytes entries;
};

// The answer to a join or create is on another host: connect there, greet, and hand over the
// ticket. An empty address means the host this peer is connected to.
struct Redirect {
    RoomRequest request = RoomRequest::joinRandom;
    std::string_view address;
    uint16_t port = 0;
    uint64_t ticket = 0;
};

using ServerMessage =
    std::variant<Welcome, Kicked, Joined, JoinFailed, Left, PlayerEntered, PlayerLeft, MasterChanged,
                 NicknameChanged, SceneLoaded, Instantiated, Removed, CallRelayed, StreamRelayed, Redirect>;

void encode(ByteWriter& out, const ServerMessage& message);
// Relays without decoding the body again: the sender's call as it came, behind the sender.
void encodeCallRelayed(ByteWriter& out, int32_t sender, const Call& call);
std::size_t beginStreamRelayed(ByteWriter& out, int32_t sender, uint32_t sequence);
// A packet that holds exactly one stream batch becomes the relayed batch in place: the two
// headers have the same layout, and the room id gives way to the sender.
void relayStreamInPlace(std::span<uint8_t> packet, int32_t sender);
// The offset of a batch's entries in its packet.
inline constexpr std::size_t kStreamHeaderBytes = 1 + 4 + 4 + 2;

ServerMessage decodeServerMessage(ByteReader& in);
}  // namespace rooms::wire
