// Network views: instantiation, removal, remote calls and state streams.
#include <fmt/format.h>

#include "rooms/codec/stream_batch.hpp"
#include "rooms/codec/text_rules.hpp"
#include "rooms/codec/view_ids.hpp"
#include "rooms/server/server_core.hpp"

namespace rooms {
// All checks come before the view is stored, so a refused request leaves no record and reaches
// nobody. The view id itself must encode the sender as its actor, so a player cannot create views
// in another's range.
bool ServerCore::onInstantiate(PeerId peer, Session& s, const wire::Instantiate& m) {
    if (!s.room) return kick(peer, KickReason::notInRoom, "instantiate");
    Room& room = *s.room;
    if (!isValidViewId(m.viewId) || actorOfView(m.viewId) != s.actor)
        return kick(peer, KickReason::foreignViewId,
                    fmt::format("view {} from player {}", m.viewId, s.actor));
    if (room.views.contains(m.viewId))
        return kick(peer, KickReason::duplicateViewId, fmt::format("view {}", m.viewId));
    if (room.views.size() >= kMaxViewsPerRoom)
        return kick(peer, KickReason::tooManyViews, fmt::format("{} at most", kMaxViewsPerRoom));
    if (!isValidName(m.templateName)) return kick(peer, KickReason::badName, "template name");
    // nextViewOrder goes up by one with each accepted view, so the records keep the order of
    // creation whatever order the map yields.
    room.views.emplace(m.viewId, ViewRecord{s.actor, std::string(m.templateName), m.position, m.rotation,
                                            room.nextViewOrder++});
    sendToOthers(room, peer, wire::Instantiated{s.actor, m});
    return true;
}

// The owner may remove its view, and the master client may remove anyone's. When both ask at about
// the same time, the second request finds nothing and is counted as dropped instead of leading to
// a kick.
bool ServerCore::onRemove(PeerId peer, Session& s, const wire::Remove& m) {
    if (!s.room) return kick(peer, KickReason::notInRoom, "remove");
    Room& room = *s.room;
    const auto it = room.views.find(m.viewId);
    if (it == room.views.end()) {
        ++counters_.dropped;  // removed already, by its owner or the master client
        return true;
    }
    if (it->second.owner != s.actor && !isMaster(s))
        return kick(peer, KickReason::notOwner,
                    fmt::format("remove view {} of player {}", m.viewId, it->second.owner));
    room.views.erase(it);
    sendToOthers(room, peer, wire::Removed{m.viewId});
    return true;
}

bool ServerCore::onCall(PeerId peer, Session& s, const wire::Call& m) {
    if (!s.room) return kick(peer, KickReason::notInRoom, "call");
    Room& room = *s.room;
    if (!isValidViewId(m.viewId))
        return kick(peer, KickReason::malformed, fmt::format("view id {}", m.viewId));
    if (!isValidName(m.method)) return kick(peer, KickReason::badName, "method name");
    // Scene view ids pass without a lookup in room.views; a spawned view must still be there.
    if (!isSceneViewId(m.viewId) && !room.views.contains(m.viewId)) {
        ++counters_.dropped;  // the view was removed while the call was on its way
        return true;
    }
    for (const RoomMember& member : room.members) {
        // A call for the master goes to the master even when it is the sender; other targets reach
        // everyone but the sender. With members 1, 2 and 3, master 1 and sender 2, the first kind
        // goes to 1 and the second to 1 and 3.
        const bool wanted =
            m.target == Target::master ? member.actor == room.masterActor : member.peer != peer;
        if (!wanted) continue;
        ByteWriter out = outbox_.writerFor(member.peer);
        wire::encodeCallRelayed(out, s.actor, m);
        ++counters_.messagesOut;
    }
    return true;
}

// First of two passes over the entries: this one checks ownership and counts, and relayStream
// sends. Nothing goes out before the whole batch has been checked, so a kick halfway through
// relays none of it.
bool ServerCore::onStreamBatch(PeerId peer, Session& s, const wire::StreamBatch& m) {
    if (!s.room || s.room->id != m.roomId) {
        ++counters_.dropped;  // sent before the sender left its room
        return true;
    }
    const Room& room = *s.room;
    std::size_t kept = 0;
    StreamEntryCursor entries(m.entries, m.entryCount);
    for (StreamEntry e; entries.next(e);) {
        if (!isValidViewId(e.viewId))
            return kick(peer, KickReason::malformed, fmt::format("view id {}", e.viewId));
        if (isSceneViewId(e.viewId)) {
            if (!isMaster(s))
                return kick(peer, KickReason::notMaster, fmt::format("stream into scene view {}", e.viewId));
        } else {
            const auto it = room.views.find(e.viewId);
            if (it == room.views.end()) {
                ++counters_.dropped;  // removed while the batch was on its way
                continue;
            }
            if (it->second.owner != s.actor && !isMaster(s))
                return kick(peer, KickReason::notOwner,
                            fmt::format("stream into view {} of player {}", e.viewId, it->second.owner));
        }
        ++kept;
    }
    if (kept > 0) relayStream(peer, s, m, kept);
    return true;
}

// A batch that is its packet's only message and keeps every entry goes on as that very packet,
// its header turned into the relayed one; otherwise the kept entries are copied into a new one.
void ServerCore::relayStream(PeerId peer, const Session& s, const wire::StreamBatch& m, std::size_t kept) {
    const Room& room = *s.room;
    // The packet can be reused only if the batch fills it: the entries must start right after the
    // header and reach the last byte. With another message in the same packet, the sizes no longer
    // match.
    const bool whole = current_.bytes.size() == wire::kStreamHeaderBytes + m.entries.size() &&
                       m.entries.data() == current_.bytes.data() + wire::kStreamHeaderBytes;
    if (whole && kept == m.entryCount) {
        // The header is rewritten once, before the loop, since the other members are all sent
        // these same bytes.
        wire::relayStreamInPlace(current_.bytes, s.actor);
        for (const RoomMember& member : room.members) {
            if (member.peer == peer) continue;
            transport_.sendOn(member.peer, kStreamChannel, current_);
            ++counters_.messagesOut;
            counters_.bytesOut += current_.bytes.size();
        }
        return;
    }
    streamOut_.clear();
    ByteWriter out(streamOut_);
    const std::size_t countOffset = wire::beginStreamRelayed(out, s.actor, m.sequence);
    StreamEntryCursor entries(m.entries, m.entryCount);
    // Must keep the same entries that onStreamBatch counted, since kept is written into the header
    // as their number. Of five entries with one view gone, four are copied and the count is set to
    // 4.
    for (StreamEntry e; entries.next(e);)
        if (isSceneViewId(e.viewId) || room.views.contains(e.viewId)) out.raw(e.raw);
    wire::setEntryCount(streamOut_, countOffset, kept);
    for (const RoomMember& member : room.members) {
        if (member.peer == peer) continue;
        transport_.send(member.peer, kStreamChannel, streamOut_);
        ++counters_.messagesOut;
        counters_.bytesOut += streamOut_.size();
    }
}
}  // namespace rooms
