#include "rooms/views/remote_calls.hpp"

namespace rooms::views {
void detail::checkCount(std::string_view method, std::size_t wanted, const Args& args) {
    if (args.size() != wanted)
        throw ValueError(std::string(method) + " takes " + std::to_string(wanted) +
                         " arguments, the call has " + std::to_string(args.size()));
}

bool RemoteCalls::dispatch(engine::SceneObject& object, std::string_view method, const Args& args) const {
    const auto it = entries_.find(std::string(method));
    if (it == entries_.end()) return false;
    bool ran = false;
    // A call may remove components; walk a snapshot.
    std::vector<engine::Component*> components;
    for (const auto& c : object.components()) components.push_back(c.get());
    for (engine::Component* c : components) {
        if (c->removed()) continue;
        for (const Entry& entry : it->second) ran = entry(*c, args) || ran;
    }
    return ran;
}
}  // namespace rooms::views
