/*
 * Describes the Probe behaviour to the registry: the names under which its fields can be set and
 * its operations called.
 */
#include "engine/testing/probe.hpp"

namespace engine::testing {
// One journal for the whole process: entries from earlier probes stay until a test clears it.
std::vector<std::string> Probe::journal;

void Probe::describe(TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label)
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("flag", &Probe::flag)
        .field("offset", &Probe::offset)
        .field("turn", &Probe::turn)
        .field("color", &Probe::color)
        .field("key", &Probe::key)
        .field("numbers", &Probe::numbers)
        .field("other", &Probe::other)
        .field("peer", &Probe::peer)
        .field("spawn", &Probe::spawn)
        .field("clip", &Probe::clip)
        .op("bump", &Probe::bump)
        .op("add", &Probe::add);
}

void registerProbe(Registry& registry) {
    registry.addDescribed<Probe>("Probe");
}
}  // namespace engine::testing
