/*
 * Looks up a remote call by name and runs it on the object's components whose type registered it,
 * once the entry's rule lets the sender through. Refusals are counted and logged; a wrong number
 * of arguments throws.
 */
#include "rooms/views/remote_calls.hpp"

#include "engine/core/log.hpp"

namespace rooms::views {
void detail::checkCount(std::string_view method, std::size_t wanted, const Args& args) {
    if (args.size() != wanted)
        throw ValueError(std::string(method) + " takes " + std::to_string(wanted) +
                         " arguments, the call has " + std::to_string(args.size()));
}

void RefusalLog::refuse(const Origin& from, std::string_view call, std::string_view reason) {
    ++refused_;
    // emplace inserts nothing for a known sender, call and reason, so only the first such refusal
    // is logged while refused_ counts them all.
    if (logged_.emplace(from.sender, std::string(call), std::string(reason)).second)
        engine::logWarn("refused {} from player {}: {} (further ones are not logged)", call, from.sender, reason);
}

bool RemoteCalls::dispatch(engine::SceneObject& object, std::string_view method, const Args& args,
                           const Origin& from) {
    const auto it = entries_.find(std::string(method));
    if (it == entries_.end()) return false;
    bool handled = false, refused = false;
    // A call may remove components; walk a snapshot.
    std::vector<engine::Component*> components;
    for (const auto& c : object.components()) components.push_back(c.get());
    for (engine::Component* c : components) {
        for (const Entry& entry : it->second) {
            // A handler run earlier in this walk may have removed this component.
            if (c->removed() || !entry.takes(*c)) continue;
            // Set before the rule is asked: a refused call still counts as handled, so the caller
            // does not report a missing operation.
            handled = true;
            if (const std::optional<std::string> why = entry.rule ? entry.rule(from) : std::nullopt) {
                if (!refused) refusals_.refuse(from, method, *why);
                refused = true;
                continue;
            }
            entry.run(*c, args, from);
        }
    }
    return handled;
}
}  // namespace rooms::views
