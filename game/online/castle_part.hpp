#pragma once
// One breakable part of an online castle. A castle lists its parts in a fixed order, and a
// part's place in that list is its index on the wire.
#include "engine/core/engine.hpp"

namespace game::online {
struct CastlePart {
    engine::ObjRef castlePart;     // the intact part, a direct child of the castle object
    engine::TemplateRef fractured;  // the broken version put in its place
    float strength = 0;             // left; from the template at the start; never below 0
    bool destroyed = false;         // replaced by its broken version

    static void describe(engine::RecordFields<CastlePart>& f) {
        f.field("castlePart", &CastlePart::castlePart)
            .field("fractured", &CastlePart::fractured)
            .field("strength", &CastlePart::strength)
            .field("destroyed", &CastlePart::destroyed);
    }
};
}  // namespace game::online
