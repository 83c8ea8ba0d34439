#pragma once
// Size limits of the wire. Peers are untrusted: every length is checked against these before use.
#include <cstddef>
#include <cstdint>

namespace rooms {
// 2: the reasons for refusing slow, silent and crowding peers. 3: redirects to another host.
// 4: redirects to another server without a ticket, and "the service is busy". 5: joining a room
// by its name.
inline constexpr uint16_t kProtocolVersion = 5;
inline constexpr uint16_t kDefaultPort = 27450;

inline constexpr std::size_t kMaxClientPacketBytes = 16 * 1024;    // one batch from a peer
inline constexpr std::size_t kServerPacketFlushBytes = 16 * 1024;  // the server starts a new packet
inline constexpr std::size_t kMaxServerPacketBytes = 64 * 1024;    // what a peer accepts
inline constexpr std::size_t kMaxNameBytes = 64;  // app id, version, room, scene, template, method
inline constexpr std::size_t kMaxNicknameBytes = 32;
inline constexpr std::size_t kMaxStringValueBytes = 1024;
inline constexpr std::size_t kMaxIntListLength = 1024;
inline constexpr std::size_t kMaxCallArgs = 32;
inline constexpr std::size_t kMaxStreamValues = 64;    // values one view writes per update
inline constexpr std::size_t kMaxStreamEntries = 512;  // views in one stream batch
inline constexpr std::size_t kMaxPlayersPerRoom = 16;
inline constexpr std::size_t kMaxViewsPerRoom = 4096;

// Network channels: calls, instantiations and room control are reliable and ordered;
// state streams are unreliable and sequenced.
inline constexpr uint8_t kReliableChannel = 0;
inline constexpr uint8_t kStreamChannel = 1;
inline constexpr std::size_t kChannelCount = 2;
}  // namespace rooms
