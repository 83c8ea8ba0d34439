/*
 * Fills an engine with a fixed view, a light, a ground plane and a grid of units around the
 * origin. Each unit is a parent object that carries only a position, and a helper hangs three
 * scaled meshes under it, so moving the parent moves the whole figure. Shapes and materials follow
 * from the unit's index alone, so the same count gives the same layout.
 */
#include "tests/desktop/unit_crowd.hpp"

#include <cmath>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace desktop::testing {
namespace {
// The mesh name doubles as the object's name; position and scale are local to the unit.
void part(engine::Engine& engine, engine::SceneObject& unit, const char* mesh, const char* material,
          engine::Vec3 at, engine::Vec3 scale) {
    engine::SceneObject& o = engine.objects().create(mesh, &unit);
    o.setLocalPosition(at);
    o.setLocalScale(scale);
    auto& r = o.add<engine::MeshRenderer>();
    r.setMesh({mesh});
    r.setMaterial({material});
}
}  // namespace

void buildBattlefield(engine::Engine& engine, int units) {
    auto& camera = engine.objects().create("Main Camera");
    camera.setTag(engine::mainCameraTag);
    camera.setPosition({0, 45, -60});
    camera.setEulerAngles({40, 0, 0});
    camera.add<engine::Camera>();
    auto& sun = engine.objects().create("Sun");
    sun.setEulerAngles({50, 30, 0});
    sun.add<engine::Light>();
    auto& ground = engine.objects().create("Ground");
    ground.setLocalScale({10, 1, 10});
    auto& g = ground.add<engine::MeshRenderer>();
    g.setMesh({"plane"});
    g.setMaterial({"sand"});
    const char* bodies[unitKinds] = {"capsule", "box", "cylinder", "capsule", "box"};
    const char* sides[unitKinds] = {"red", "blue", "green", "default", "sand"};
    const char* weapons[unitKinds] = {"cone", "cylinder", "box", "sphere", "cone"};
    // The smallest square that holds all units: 10 units give 4 per row and three rows. For 0
    // units this is 0, but the loop that divides by it then does not run.
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(units))));
    for (int i = 0; i < units; ++i) {
        const int kind = i % unitKinds;
        auto& unit = engine.objects().create("Unit " + std::to_string(i));
        // Columns and rows are 1.5 apart and shifted back by half the grid's width: with 4 per
        // row, x runs from -3 to 1.5.
        unit.setPosition({static_cast<float>(i % perRow) * 1.5f - perRow * 0.75f, 0,
                          static_cast<float>(i / perRow) * 1.5f - perRow * 0.75f});
        part(engine, unit, bodies[kind], sides[kind], {0, 1, 0}, {0.6f, 0.5f, 0.6f});
        part(engine, unit, "sphere", "default", {0, 1.8f, 0}, {0.4f, 0.4f, 0.4f});
        part(engine, unit, weapons[kind], "red", {0.4f, 1, 0.2f}, {0.2f, 0.6f, 0.2f});
    }
}
}  // namespace desktop::testing
