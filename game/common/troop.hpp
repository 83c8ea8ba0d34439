#pragma once
// One deployable troop type; its index in the troop list is the troop index everywhere.
#include "engine/core/engine.hpp"

namespace game {
struct Troop {
    engine::TemplateRef deployableTroops;
    int troopCosts = 0;
    engine::SpriteRef buttonImage;
    engine::ObjRef button;

    static void describe(engine::RecordFields<Troop>& f) {
        f.field("deployableTroops", &Troop::deployableTroops)
            .field("troopCosts", &Troop::troopCosts)
            .field("buttonImage", &Troop::buttonImage)
            .field("button", &Troop::button);
    }
};
}  // namespace game
