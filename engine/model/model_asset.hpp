#pragma once
// A model as the engine keeps it once read from its glTF 2.0 file (assets/models/NAME.glb): a
// tree of named nodes with their transforms and flat-coloured meshes, and the node animations
// as clips. Converted to the engine's left-handed axes on reading; nothing of the file's own
// structures is kept.
#include <string>
#include <vector>

#include "engine/anim/controller_asset.hpp"
#include "engine/core/math.hpp"
#include "engine/render/primitive_mesh.hpp"

namespace engine {
// One coloured piece of a node's mesh: which of the model's meshes, drawn with which material.
struct ModelPart {
    int mesh = 0;      // index into ModelAsset::meshes
    int material = 0;  // index into ModelAsset::materials
};

struct ModelNode {
    std::string name;
    int parent = -1;  // index into ModelAsset::nodes (always before this node); -1 at the top
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    std::vector<ModelPart> parts;
    bool castShadows = true;  // the node's extras may say "castShadows": false (flat decals)
};

struct ModelMesh {
    std::string name;  // unique within the model
    MeshGeometry geometry;
};

struct ModelMaterial {
    std::string name;  // the material's name in the file ("team", "steel", ...)
    Color color;
};

struct ModelAsset {
    std::string name;
    std::vector<ModelNode> nodes;  // parents come before their children
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<ClipAsset> clips;  // track paths run from the model's top level ("Body/ArmR")

    // The node's path from the top level, as animation tracks and scene data name it.
    std::string path(int node) const;
};
}  // namespace engine
