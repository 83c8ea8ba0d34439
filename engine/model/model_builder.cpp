/*
 * Turns the "model" value of scene data into child objects with renderers. buildModelFromData
 * reads the name and the optional material map, asks the ModelLibrary for the model, and passes
 * both to addModelNodes, which walks the nodes in order and has addRenderer dress each mesh piece.
 * Faults are gathered in the LoadContext rather than thrown here.
 */
#include "engine/model/model_builder.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/model/model_library.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace engine {
namespace {
// The remap is looked up by the material's name in the file ("team"), not by its render name
// ("footman#team"), which is the fallback. The part's indexes are used unchecked, so they must fit
// the model's lists.
void addRenderer(SceneObject& object, const LoadedModel& model, const ModelPart& part, const MaterialRemap& remap,
                 bool castShadows) {
    const auto material = static_cast<std::size_t>(part.material);
    const auto mapped = remap.find(model.asset.materials[material].name);
    auto& r = object.add<MeshRenderer>();
    r.setMesh({model.meshNames[static_cast<std::size_t>(part.mesh)]});
    r.setMaterial({mapped != remap.end() ? mapped->second : model.materialNames[material]});
    r.setCastShadows(castShadows);
}

// A bad entry is reported and skipped while the rest are still taken, so one pass names every
// fault. The string test comes first because get would throw on another type.
void readRemap(const nlohmann::json& value, const AssetCatalog& assets, MaterialRemap& out, LoadContext& ctx) {
    if (!value.is_object()) return ctx.error("'materials' maps a model's material names to material names");
    for (const auto& [from, to] : value.items()) {
        if (!to.is_string() || !assets.exists(AssetKind::material, to.get<std::string>())) {
            ctx.error("'materials': '" + from + "' must name a material of the assets folder");
            continue;
        }
        out.emplace(from, to.get<std::string>());
    }
}
}  // namespace

void addModelNodes(ObjectStore& store, const LoadedModel& model, SceneObject& into, const MaterialRemap& materials) {
    // Runs index for index with the model's nodes. Since parents come before their children,
    // made[node.parent] is already filled when a child needs it.
    std::vector<SceneObject*> made;
    made.reserve(model.asset.nodes.size());
    for (const ModelNode& node : model.asset.nodes) {
        SceneObject* parent = node.parent < 0 ? &into : made[static_cast<std::size_t>(node.parent)];
        SceneObject& o = store.createPrototype(node.name, parent);
        o.setLocalPosition(node.position);
        o.setLocalRotation(node.rotation);
        o.setLocalScale(node.scale);
        // Three pieces on ArmR give one renderer on ArmR itself and one each on "ArmR#1" and
        // "ArmR#2"; a node without pieces gets none.
        for (std::size_t p = 0; p < node.parts.size(); ++p) {
            SceneObject& holder = p == 0 ? o : store.createPrototype(node.name + "#" + std::to_string(p), &o);
            addRenderer(holder, model, node.parts[p], materials, node.castShadows);
        }
        // Only the node's own object is recorded; adding the extra holders would shift the
        // indexes.
        made.push_back(&o);
    }
}

void buildModelFromData(ModelLibrary& library, const nlohmann::json& value, SceneObject& into, LoadContext& ctx) {
    // Kept so that the caller's field name can be put back at the end; there must be no early
    // return in between.
    const std::string where = ctx.field;
    ctx.field = "model";
    std::string name;
    MaterialRemap remap;
    if (value.is_string()) {
        name = value.get<std::string>();
    } else if (value.is_object() && value.contains("name") && value["name"].is_string()) {
        name = value["name"].get<std::string>();
        for (const auto& [key, v] : value.items())
            if (key != "name" && key != "materials") ctx.error("unknown key '" + key + "'");
        if (value.contains("materials")) readRemap(value["materials"], library.engine().assets(), remap, ctx);
    } else {
        ctx.error("expected a model name, or {\"name\": ..., \"materials\": {...}}");
    }
    // The name is still empty when neither form matched, and then nothing is built. Faults in the
    // material map do not stop the nodes: those pieces keep the model's own material.
    if (!name.empty()) {
        std::vector<std::string> errors;
        if (const LoadedModel* model = library.get(name, errors))
            addModelNodes(library.engine().objects(), *model, into, remap);
        else
            for (const auto& e : errors) ctx.error(e);
    }
    ctx.field = where;
}
}  // namespace engine
