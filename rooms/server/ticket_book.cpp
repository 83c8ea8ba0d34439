/*
 * Stores tickets under random numbers and gives each one back once, to the worker and application
 * it names. issue stamps the expiry, claim removes the ticket it returns, and expire sweeps out
 * those nobody claimed in time; all three take the mutex around the shared table.
 */
#include "rooms/server/ticket_book.hpp"

#include <sys/random.h>

#include <stdexcept>

#include "rooms/codec/client_messages.hpp"

namespace rooms {
namespace {
uint64_t randomTicket() {
    uint64_t id = 0;
    while (id == 0) {
        if (getrandom(&id, sizeof id, 0) != sizeof id) throw std::runtime_error("no random numbers");
        // Zero after masking is drawn again, so no ticket has the number 0.
        id &= ~wire::kFleetHop;
    }
    return id;
}
}  // namespace

uint64_t TicketBook::issue(Ticket ticket, double now) {
    ticket.expiresAt = now + lifeSeconds_;
    std::lock_guard lock(mutex_);
    uint64_t id = randomTicket();
    while (tickets_.contains(id)) id = randomTicket();
    tickets_.emplace(id, std::move(ticket));
    return id;
}

std::optional<Ticket> TicketBook::claim(uint64_t id, int worker, const std::string& appKey, double now) {
    std::lock_guard lock(mutex_);
    const auto it = tickets_.find(id);
    // A mismatch leaves the ticket in place for its rightful claimant. Issued at 100 for 10
    // seconds, it is still good at 110 but not at 110.1.
    if (it == tickets_.end() || it->second.worker != worker || it->second.appKey != appKey ||
        it->second.expiresAt < now)
        return std::nullopt;
    Ticket ticket = std::move(it->second);
    tickets_.erase(it);
    return ticket;
}

std::vector<Ticket> TicketBook::expire(double now) {
    std::vector<Ticket> expired;
    std::lock_guard lock(mutex_);
    if (tickets_.empty()) return expired;
    std::erase_if(tickets_, [&](auto& entry) {
        if (entry.second.expiresAt >= now) return false;
        expired.push_back(std::move(entry.second));
        return true;
    });
    return expired;
}
}  // namespace rooms
