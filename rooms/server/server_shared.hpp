#pragma once
// What the workers of one server share: matchmaking, the tickets of players on the move, the
// table of workers, and the connection counts per address. Each part takes its own lock, only
// on connects, disconnects and matchmaking.
#include "rooms/server/address_limits.hpp"
#include "rooms/server/fleet_link.hpp"
#include "rooms/server/room_directory.hpp"
#include "rooms/server/server_config.hpp"
#include "rooms/server/ticket_book.hpp"
#include "rooms/server/worker_table.hpp"

namespace rooms {
struct ServerShared {
    explicit ServerShared(const ServerConfig& config)
        : directory(config.maxRooms, config.peerLimits.actorsPerRoom),
          workers(config.workers),
          addresses(config.peerLimits.peersPerAddress),
          mail(workers.size()) {}

    // Joins the server to a fleet: its open rooms are listed there, and random joins that find
    // no room here look there.
    void joinFleet(FleetLink& link) {
        fleet = &link;
        directory.attachFleet(&link, &workers);
    }

    RoomDirectory directory;
    TicketBook tickets;
    WorkerTable workers;
    AddressLimits addresses;
    FleetMail mail;
    FleetLink* fleet = nullptr;
};
}  // namespace rooms
