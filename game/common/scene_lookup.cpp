/*
 * Leaves names without a slash to the store's own lookup and compares the others with each live
 * object in turn.
 */
#include "game/common/scene_lookup.hpp"

namespace game {
engine::SceneObject* findNamed(const engine::ObjectStore& objects, std::string_view name) {
    if (name.find('/') == std::string_view::npos) return objects.findIncludingInactive(name);
    for (engine::SceneObject* o : objects.liveObjects())
        if (o->name() == name) return o;
    return nullptr;
}
}  // namespace game
