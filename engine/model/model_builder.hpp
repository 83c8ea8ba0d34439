#pragma once
// A model's nodes as ordinary scene objects under an object of scene data: each node a child
// object with the node's name and transform, each piece of its mesh a MeshRenderer (the first on
// the node itself, more on children "NODE#1", "NODE#2" ...). Animation controllers, tags, effects
// and overrides then treat them like any other children.
//
// Scene data:  "model": "footman"
//          or  "model": {"name": "footman", "materials": {"team": "team red"}}
// where "materials" draws the pieces of the model's material "team" with the game's material
// "team red" (one model serves both sides): its painted vertices take that material's colour.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/object_store.hpp"

namespace engine {
struct LoadContext;
struct LoadedModel;
class ModelLibrary;
class SceneObject;

// A model material's name → the game's material its pieces are drawn with.
using MaterialRemap = StringMap<std::string>;

void addModelNodes(ObjectStore& store, const LoadedModel& model, SceneObject& into, const MaterialRemap& materials);

// Reads the "model" value of an object entry and adds the nodes; faults go to `ctx`.
void buildModelFromData(ModelLibrary& library, const nlohmann::json& value, SceneObject& into, LoadContext& ctx);
}  // namespace engine
