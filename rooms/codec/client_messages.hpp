#pragma once
// Messages from a peer to the server. A packet holds one or more messages back to back.
// Decoded messages view the packet's bytes: they live only as long as the packet.
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "rooms/codec/bytes.hpp"
#include "rooms/codec/protocol.hpp"
#include "rooms/codec/value_codec.hpp"

namespace rooms::wire {
enum class ClientKind : uint8_t {
    hello = 1,
    joinRandom,
    createRoom,
    leaveRoom,
    setNickname,
    loadScene,
    instantiate,
    remove,
    call,
    streamBatch,
    joinTicket,
    joinNamed,
};

struct Hello {
    uint16_t protocol = 0;
    std::string_view appId, gameVersion, nickname;
};
struct JoinRandom {};
struct CreateRoom {
    std::string_view name;  // empty: the server picks one
    uint8_t maxPlayers = 2;
    bool visible = true;
    bool open = true;
};
struct LeaveRoom {};
struct SetNickname {
    std::string_view nickname;
};
struct LoadScene {
    std::string_view scene;
};
struct Instantiate {
    int32_t viewId = 0;
    std::string_view templateName;
    Vec3 position;
    Quat rotation;
};
struct Remove {
    int32_t viewId = 0;
};
struct Call {
    int32_t viewId = 0;
    Target target = Target::all;
    std::string_view method;
    ValuesView args;
};
struct StreamBatch {
    uint32_t roomId = 0;    // the room the sender believes it is in
    uint32_t sequence = 0;  // per sender, increasing; late batches are dropped
    uint16_t entryCount = 0;
    Bytes entries;
};

// After a redirect: the seat (or the room to create) that the server that sent the peer here
// keeps for it. A ticket with kFleetHop set keeps nothing: the peer was sent on by another
// server of the fleet and asks again right after it; this server does not send it on again.
struct JoinTicket {
    uint64_t ticket = 0;
};
// The room of this name, open and with a seat free; not found by random matchmaking alone.
struct JoinNamed {
    std::string_view name;
};
inline constexpr uint64_t kFleetHop = uint64_t(1) << 63;

using ClientMessage = std::variant<Hello, JoinRandom, CreateRoom, LeaveRoom, SetNickname, LoadScene,
                                   Instantiate, Remove, Call, StreamBatch, JoinTicket, JoinNamed>;

void encode(ByteWriter& out, const ClientMessage& message);
// A call with arguments that are not yet on the wire.
void encodeCall(ByteWriter& out, int32_t viewId, Target target, std::string_view method,
                std::span<const Value> args);
// Writes a batch header with an entry count of 0 and returns the count's offset, to be set with
// setEntryCount once the entries are written.
std::size_t beginStreamBatch(ByteWriter& out, uint32_t roomId, uint32_t sequence);
void setEntryCount(std::vector<uint8_t>& packet, std::size_t countOffset, std::size_t count);

// Decodes one message; on failure `in` holds the error and the result is meaningless.
ClientMessage decodeClientMessage(ByteReader& in);
}  // namespace rooms::wire
