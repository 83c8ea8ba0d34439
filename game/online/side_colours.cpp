/*
 * Recolours an object tree by swapping team materials by name, and derives the portrait name for a
 * side. Materials outside the table are left alone.
 */
#include "game/online/side_colours.hpp"

#include <string_view>
#include <vector>

#include "engine/render/mesh_renderer.hpp"

namespace game::online {
namespace {
struct TeamMaterial {
    std::string_view master, client;
};
constexpr TeamMaterial teamMaterials[] = {{"team red", "team blue"}, {"team red trim", "team blue trim"}};
}  // namespace

void wearSideColours(engine::SceneObject& root, bool mastersSide) {
    static thread_local std::vector<engine::MeshRenderer*> renderers;  // kept: a unit is made every few frames
    renderers.clear();
    root.getAllInChildren(renderers, true);
    for (engine::MeshRenderer* r : renderers)
        for (const TeamMaterial& team : teamMaterials) {
            const std::string& now = r->materialName().name;
            // Either side's name matches, so a tree can be coloured again or switched over later.
            if (now != team.master && now != team.client) continue;
            const std::string_view wanted = mastersSide ? team.master : team.client;
            if (now != wanted) r->setMaterial({std::string(wanted)});
        }
}

engine::SpriteRef sidePortrait(const engine::SpriteRef& portrait, bool mastersSide) {
    // An empty name is returned as it is; otherwise it would turn into " red".
    if (!mastersSide || portrait.empty()) return portrait;
    return {portrait.name + " red"};
}
}  // namespace game::online
