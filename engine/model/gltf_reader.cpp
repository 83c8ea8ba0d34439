/*
 * Turns the bytes of a binary glTF file into the engine's own model: materials, a tree of nodes
 * with mesh parts, and animation clips. The library parses the bytes with access to other files
 * and image decoding refused, then one reader walks the result and converts it. Along the way
 * positions, normals and rotations are mirrored into the engine's left-handed space. Most faults
 * are gathered in a shared list and thrown together at the end, so several problems show up in one
 * go and a faulty model is not returned.
 */
#include "engine/model/gltf_reader.hpp"

#include <nlohmann/json.hpp>  // before tinygltf, which would otherwise include its own view of it
#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/fault_list.hpp"

namespace engine {
namespace {
// Limits the recursion in readNode. Roots have depth 0, so a chain of 65 nodes still passes.
constexpr int maxNodeDepth = 64;

using Faults = FaultList;

// glTF is right-handed with the asset facing +Z; the engine is left-handed. Mirroring x keeps
// the front facing +Z and the right hand on the right; the triangle winding turns with it.
Vec3 mirrored(Vec3 v) { return {-v.x, v.y, v.z}; }
// Mirroring x keeps a turn about x and reverses turns about y and z. A quarter turn about y, (w
// 0.707, y 0.707), becomes (w 0.707, y -0.707).
Quat mirrored(Quat q) { return Quat(q.w, q.x, -q.y, -q.z); }

// Refuses every file a model names besides itself.
bool refuseFile(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err = "a model must carry its data inside the .glb file; it names '" + path + "'";
    return false;
}
// Said to exist, so that the reader asks to read it and hears why it may not.
bool anyFile(const std::string&, void*) { return true; }
// Paths stay as the file writes them, so the refusal can quote them unchanged.
std::string samePath(const std::string& path, void*) { return path; }
bool refuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }
// The image's sizes and bytes are ignored: its presence alone is enough to refuse it.
bool refuseImage(tinygltf::Image*, const int, std::string* err, std::string*, int, int, const unsigned char*, int,
                 void*) {
    if (err) *err = "models are drawn in flat colours; images and textures are not read";
    return false;
}

// Serves one model only, because its tables hold indices into that model's lists. It keeps
// references, so the parsed file, the output and the fault list must outlive it.
class Reader {
  public:
    Reader(const tinygltf::Model& gltf, ModelAsset& out, Faults& faults) : gltf_(gltf), out_(out), faults_(faults) {}

    // The order matters. Materials come first so that their numbers in the file are also their
    // numbers in the model, before a default is appended. Animations come last because their
    // tracks need the table that the nodes fill.
    void read() {
        readMaterials();
        readNodes();
        readAnimations();
    }

  private:
    // An accessor's values as floats (`components` per element); false on any fault.
    bool readFloats(int index, int type, int components, std::vector<float>& values, const std::string& what) {
        const tinygltf::Accessor* a = accessor(index, what);
        if (!a) return false;
        // Integers are refused here even when normalised; readColours and readIndices have their
        // own handling for the integer types they accept.
        if (a->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || a->type != type) {
            faults_.add(what + ": expected " + std::to_string(components) + " float(s) per element");
            return false;
        }
        const auto n = static_cast<std::size_t>(components);
        const Elements e = elements(*a, sizeof(float) * n, what);
        if (!e.first) return false;
        values.resize(a->count * n);
        // Copied element by element because vertex data may be interleaved: with a stride of 24,
        // the third vec3 starts at byte 48 and lands at values[6]. Copying bytes also avoids
        // reading a float from an unaligned address.
        for (std::size_t i = 0; i < a->count; ++i) std::memcpy(&values[i * n], e.first + i * e.stride, sizeof(float) * n);
        return true;
    }

    bool readIndices(int index, std::size_t vertexCount, std::vector<std::uint32_t>& out, const std::string& what) {
        const tinygltf::Accessor* a = accessor(index, what);
        if (!a) return false;
        std::size_t size = 0;
        switch (a->componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: size = 1; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: size = 2; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: size = 4; break;
            default: break;
        }
        // Size 0 stands for a component type outside the three unsigned ones, such as signed
        // integers or floats.
        if (size == 0 || a->type != TINYGLTF_TYPE_SCALAR) {
            faults_.add(what + ": indices must be unsigned integers");
            return false;
        }
        const Elements e = elements(*a, size, what);
        if (!e.first) return false;
        out.resize(a->count);
        for (std::size_t i = 0; i < a->count; ++i) {
            const unsigned char* at = e.first + i * e.stride;
            std::uint32_t v = 0;
            if (size == 1) v = at[0];
            // The low byte comes first, so the bytes 0x34 0x12 give 0x1234. The four-byte copy
            // below gives the same order only on a little-endian machine.
            if (size == 2) v = static_cast<std::uint32_t>(at[0] | at[1] << 8);
            if (size == 4) std::memcpy(&v, at, 4);
            // faceNormals later looks positions up by these indices without a check, so none may
            // pass the end: with 3 vertices, 2 is the last one allowed.
            if (v >= vertexCount) {
                faults_.add(what + ": index " + std::to_string(v) + " is past the last vertex");
                return false;
            }
            out[i] = v;
        }
        return true;
    }

    // COLOR_0 as floats or as normalised unsigned bytes or shorts, three or four per vertex;
    // alpha is not read (the paint weight comes from _PAINT).
    bool readColours(int index, std::size_t count, std::vector<Vec3>& out, const std::string& what) {
        const tinygltf::Accessor* a = accessor(index, what);
        if (!a) return false;
        // Zero marks a type that is neither vec3 nor vec4. A vec4 counts as four when the buffer
        // is checked, although only three components are read.
        const int components = a->type == TINYGLTF_TYPE_VEC3 ? 3 : a->type == TINYGLTF_TYPE_VEC4 ? 4 : 0;
        std::size_t size = 0;
        float scale = 1;
        switch (a->componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: size = 4; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: size = 1, scale = 1.0f / 255; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: size = 2, scale = 1.0f / 65535; break;
            default: break;
        }
        // Integers have to be marked as normalised, because the scale maps their whole range to
        // 0..1: a byte of 255 becomes 1.
        if (components == 0 || size == 0 || a->count != count || (size < 4 && !a->normalized)) {
            faults_.add(what + ": one colour per position, as floats or normalised unsigned integers");
            return false;
        }
        const Elements e = elements(*a, size * static_cast<std::size_t>(components), what);
        if (!e.first) return false;
        out.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c) {
                // For colours of four bytes packed tightly, the blue of vertex 2 lies at 2 * 4 + 2
                // = byte 10.
                const unsigned char* at = e.first + i * e.stride + static_cast<std::size_t>(c) * size;
                float v = 0;
                if (size == 4) std::memcpy(&v, at, 4);
                if (size == 2) v = static_cast<float>(at[0] | at[1] << 8) * scale;
                if (size == 1) v = static_cast<float>(at[0]) * scale;
                out[i][c] = v;
            }
        return true;
    }

    // Looks an accessor up by number and records the fault itself, so callers just give up on
    // null. An attribute the primitive lacks arrives as -1 and ends up here as a fault.
    const tinygltf::Accessor* accessor(int index, const std::string& what) {
        if (index < 0 || static_cast<std::size_t>(index) >= gltf_.accessors.size()) {
            faults_.add(what + ": names no accessor");
            return nullptr;
        }
        const tinygltf::Accessor& a = gltf_.accessors[static_cast<std::size_t>(index)];
        if (a.sparse.isSparse) {
            faults_.add(what + ": sparse accessors are not read");
            return nullptr;
        }
        return &a;
    }

    // A null first pointer means the check failed and the fault has already been recorded.
    struct Elements {
        const unsigned char* first = nullptr;
        std::size_t stride = 0;
    };

    // Where an accessor's elements lie, once all of them are known to lie inside its buffer view
    // and the view inside its buffer.
    Elements elements(const tinygltf::Accessor& a, std::size_t elementSize, const std::string& what) {
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= gltf_.bufferViews.size()) {
            faults_.add(what + ": names no buffer view");
            return {};
        }
        const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= gltf_.buffers.size()) {
            faults_.add(what + ": names no buffer");
            return {};
        }
        const auto& buffer = gltf_.buffers[static_cast<std::size_t>(view.buffer)].data;
        // A stride of 0 in the file means that the elements follow each other without gaps.
        const std::size_t stride = view.byteStride ? view.byteStride : elementSize;
        // Each length is compared with what remains after the offset rather than with a sum,
        // because a huge offset plus a length could wrap round and seem to fit.
        const bool viewFits = view.byteOffset <= buffer.size() && view.byteLength <= buffer.size() - view.byteOffset;
        const bool firstFits = a.byteOffset <= view.byteLength && elementSize <= view.byteLength - a.byteOffset;
        // The earlier terms keep the last one valid: they rule out an empty accessor, a division
        // by zero and a negative remainder. With 36 bytes and tightly packed elements of 12, (36 -
        // 12) / 12 = 2, so a count of 3 passes and 4 does not. Callers rely on at least one
        // element being there.
        const bool allFit = a.count > 0 && stride >= elementSize && viewFits && firstFits &&
                            a.count - 1 <= (view.byteLength - a.byteOffset - elementSize) / stride;
        if (!allFit) {
            faults_.add(what + ": its elements run past their buffer");
            return {};
        }
        return {buffer.data() + view.byteOffset + a.byteOffset, stride};
    }

    void readMaterials() {
        for (std::size_t i = 0; i < gltf_.materials.size(); ++i) {
            const tinygltf::Material& m = gltf_.materials[i];
            ModelMaterial out;
            out.name = m.name.empty() ? "material " + std::to_string(i) : m.name;
            const auto& c = m.pbrMetallicRoughness.baseColorFactor;
            // A material without four colour factors keeps the colour that ModelMaterial starts
            // with.
            if (c.size() == 4)
                out.color = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                             static_cast<float>(c[3])};
            out_.materials.push_back(std::move(out));
        }
    }

    int defaultMaterial() {
        // Added only when a primitive first needs it, then shared. It goes behind the file's own
        // materials, so their numbers do not shift.
        if (defaultMaterial_ < 0) {
            defaultMaterial_ = static_cast<int>(out_.materials.size());
            out_.materials.push_back({"default", Color{}});
        }
        return defaultMaterial_;
    }

    void readNodes() {
        // -1 means not reached from the scene. readNode uses it to spot a node met twice, and
        // readChannel to refuse tracks for nodes outside the scene.
        nodeOf_.assign(gltf_.nodes.size(), -1);
        if (gltf_.scenes.empty()) return faults_.add("the file holds no scene");
        // A file that names no default scene gets its first one.
        const std::size_t scene = gltf_.defaultScene >= 0 ? static_cast<std::size_t>(gltf_.defaultScene) : 0;
        if (scene >= gltf_.scenes.size()) return faults_.add("the default scene does not exist");
        std::set<std::string> names;
        for (int n : gltf_.scenes[scene].nodes) readNode(n, -1, 0, names);
        if (out_.nodes.empty()) faults_.add("the scene holds no node");
    }

    void readNode(int index, int parent, int depth, std::set<std::string>& siblingNames) {
        if (index < 0 || static_cast<std::size_t>(index) >= gltf_.nodes.size())
            return faults_.add("a scene or node names node " + std::to_string(index) + ", which does not exist");
        // A node is entered in the table before its children are read, so a node that is its own
        // descendant is caught here as appearing twice instead of recursing on.
        if (nodeOf_[static_cast<std::size_t>(index)] >= 0 || depth > maxNodeDepth)
            return faults_.add("node " + std::to_string(index) + " appears twice or nests too deep");
        const tinygltf::Node& n = gltf_.nodes[static_cast<std::size_t>(index)];
        ModelNode node;
        node.name = n.name.empty() ? "node " + std::to_string(index) : n.name;
        node.parent = parent;
        // Unnamed nodes take part under their made-up names. Reading goes on after this fault, so
        // that those further down the tree are reported too.
        if (!siblingNames.insert(node.name).second)
            faults_.add("two nodes under one parent are named '" + node.name + "'; paths must be unique");
        if (n.skin >= 0 || !n.weights.empty()) faults_.add("node '" + node.name + "': skins and morph targets are not read");
        readTransform(n, node);
        if (n.extras.Has("castShadows") && n.extras.Get("castShadows").IsBool())
            node.castShadows = n.extras.Get("castShadows").Get<bool>();
        // The index is taken before the node is appended, which also puts every parent ahead of
        // its children in the list. From here on the node is reached by index, because reading
        // children can move the list in memory.
        const int self = static_cast<int>(out_.nodes.size());
        nodeOf_[static_cast<std::size_t>(index)] = self;
        out_.nodes.push_back(std::move(node));
        if (n.mesh >= 0) readNodeMesh(n.mesh, self);
        std::set<std::string> childNames;
        for (int c : n.children) readNode(c, self, depth + 1, childNames);
    }

    void readTransform(const tinygltf::Node& n, ModelNode& node) {
        if (n.matrix.size() == 16) {
            Mat4 m;
            // The file lists the matrix column by column, as glm stores it: entry 12 goes to
            // m[3][0], the x of the translation.
            for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
            Vec3 skew;
            Vec4 perspective;
            // Skew and perspective are taken only because the call wants them; a node keeps just
            // position, rotation and scale.
            glm::decompose(m, node.scale, node.rotation, node.position, skew, perspective);
        } else {
            if (n.translation.size() == 3)
                node.position = {static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                 static_cast<float>(n.translation[2])};
            // glTF stores x, y, z, w, while this constructor takes w first.
            if (n.rotation.size() == 4)
                node.rotation = Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                     static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
            if (n.scale.size() == 3)
                node.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                              static_cast<float>(n.scale[2])};
        }
        // Done once for both forms of transform. Scale is left alone, since a factor along an axis
        // is the same on either side of the mirror.
        node.position = mirrored(node.position);
        node.rotation = mirrored(glm::normalize(node.rotation));
    }

    void readNodeMesh(int mesh, int node) {
        if (static_cast<std::size_t>(mesh) >= gltf_.meshes.size())
            return faults_.add("node '" + out_.nodes[static_cast<std::size_t>(node)].name + "' names no mesh");
        const tinygltf::Mesh& m = gltf_.meshes[static_cast<std::size_t>(mesh)];
        for (std::size_t p = 0; p < m.primitives.size(); ++p) {
            const int index = meshFor(mesh, static_cast<int>(p));
            // The fault was recorded when the primitive was read; the remaining primitives are
            // still tried.
            if (index < 0) continue;
            const int material = m.primitives[p].material;
            ModelPart part;
            part.mesh = index;
            // A primitive without a material, or with a number outside the file's list, is drawn
            // in the default one.
            part.material = material >= 0 && static_cast<std::size_t>(material) < gltf_.materials.size()
                                ? material
                                : defaultMaterial();
            out_.nodes[static_cast<std::size_t>(node)].parts.push_back(part);
        }
    }

    // A primitive shared by several nodes becomes one mesh of the model.
    int meshFor(int mesh, int primitive) {
        const auto key = std::make_pair(mesh, primitive);
        if (auto it = meshOf_.find(key); it != meshOf_.end()) return it->second;
        const tinygltf::Mesh& m = gltf_.meshes[static_cast<std::size_t>(mesh)];
        std::string name = m.name.empty() ? "mesh " + std::to_string(mesh) : m.name;
        // Only a mesh of several primitives gets numbers: "Body" with two of them becomes "Body 0"
        // and "Body 1".
        if (m.primitives.size() > 1) name += " " + std::to_string(primitive);
        const std::string what = "mesh '" + name + "'";
        ModelMesh out;
        out.name = name;
        const int index = readPrimitive(m.primitives[static_cast<std::size_t>(primitive)], out.geometry, what)
                              ? static_cast<int>(out_.meshes.size())
                              : -1;
        if (index >= 0) out_.meshes.push_back(std::move(out));
        // A failure is remembered as -1 as well, so a broken primitive used by many nodes is read
        // and reported once.
        meshOf_[key] = index;
        return index;
    }

    bool readPrimitive(const tinygltf::Primitive& p, MeshGeometry& g, const std::string& what) {
        // A mode of -1 means that the file did not state one, which glTF defines as triangles.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
            faults_.add(what + ": only triangle lists are read");
            return false;
        }
        if (!p.targets.empty()) faults_.add(what + ": morph targets are not read");
        const auto attribute = [&](const char* name) {
            auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        std::vector<float> positions, normals, uvs;
        // Positions are read first because their count is the measure for every other attribute
        // and the limit for the indices.
        if (!readFloats(attribute("POSITION"), TINYGLTF_TYPE_VEC3, 3, positions, what + " POSITION")) return false;
        const std::size_t count = positions.size() / 3;
        if (attribute("NORMAL") >= 0 &&
            (!readFloats(attribute("NORMAL"), TINYGLTF_TYPE_VEC3, 3, normals, what + " NORMAL") ||
             normals.size() != positions.size()))
            return faults_.add(what + ": one normal per position is needed"), false;
        if (attribute("TEXCOORD_0") >= 0 &&
            (!readFloats(attribute("TEXCOORD_0"), TINYGLTF_TYPE_VEC2, 2, uvs, what + " TEXCOORD_0") ||
             uvs.size() != count * 2))
            return faults_.add(what + ": one texture coordinate per position is needed"), false;
        if (!readTints(attribute("COLOR_0"), attribute("_PAINT"), count, g.tints, what)) return false;
        if (p.indices >= 0) {
            if (!readIndices(p.indices, count, g.indices, what + " indices")) return false;
        } else {
            // Without indices the vertices are taken in file order, three to a triangle.
            g.indices.resize(count);
            for (std::size_t i = 0; i < count; ++i) g.indices[i] = static_cast<std::uint32_t>(i);
        }
        if (g.indices.size() % 3 != 0 || g.indices.empty())
            return faults_.add(what + ": the indices are not whole triangles"), false;
        for (std::size_t i = 0; i < count; ++i) {
            g.positions.push_back(mirrored(Vec3(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2])));
            g.uvs.emplace_back(uvs.empty() ? Vec2(0) : Vec2(uvs[2 * i], uvs[2 * i + 1]));
            if (!normals.empty())
                g.normals.push_back(mirrored(Vec3(normals[3 * i], normals[3 * i + 1], normals[3 * i + 2])));
        }
        // Mirroring turns each triangle inside out, so (0, 1, 2) becomes (0, 2, 1). This has to
        // come before faceNormals, which takes the direction of a normal from the winding and
        // would otherwise point it inwards.
        for (std::size_t t = 0; t + 2 < g.indices.size(); t += 3) std::swap(g.indices[t + 1], g.indices[t + 2]);
        if (normals.empty()) faceNormals(g);
        return true;
    }

    // Vertex colours (COLOR_0) and how much the renderer's colour paints each vertex (_PAINT,
    // a model's side colour): a vertex with a colour of its own is not painted unless _PAINT
    // says so; one without is all paint, as a primitive is.
    bool readTints(int colours, int paint, std::size_t count, std::vector<Vec4>& tints, const std::string& what) {
        // The tints stay empty here, which faceNormals reads as a mesh without any.
        if (colours < 0 && paint < 0) return true;
        std::vector<Vec3> rgb(count, Vec3(1));
        std::vector<float> weight(count, colours < 0 ? 1.0f : 0.0f);
        if (colours >= 0 && !readColours(colours, count, rgb, what + " COLOR_0")) return false;
        if (paint >= 0 && (!readFloats(paint, TINYGLTF_TYPE_SCALAR, 1, weight, what + " _PAINT") || weight.size() != count))
            return faults_.add(what + ": one _PAINT weight per position is needed"), false;
        tints.resize(count);
        // The fourth number is the paint weight, not opacity. A red vertex without _PAINT gives
        // (1, 0, 0, 0); a weight of 0.4 without a colour gives (1, 1, 1, 0.4).
        for (std::size_t i = 0; i < count; ++i) tints[i] = Vec4(rgb[i], glm::clamp(weight[i], 0.0f, 1.0f));
        return true;
    }

    // Without normals in the file every triangle gets its own, flat: the low-poly look.
    static void faceNormals(MeshGeometry& g) {
        MeshGeometry flat;
        for (std::size_t t = 0; t + 2 < g.indices.size(); t += 3) {
            const Vec3 a = g.positions[g.indices[t]], b = g.positions[g.indices[t + 1]], c = g.positions[g.indices[t + 2]];
            const Vec3 cross = glm::cross(b - a, c - a);
            // A triangle without area has no direction, and normalising its zero vector would give
            // NaN, so it gets an upward normal.
            const Vec3 n = glm::length(cross) > 0 ? glm::normalize(cross) : Vec3(0, 1, 0);
            for (std::size_t k = 0; k < 3; ++k) {
                // Corners are not shared, since each face needs its own normal: a cube of 8
                // corners and 12 triangles ends up with 36 vertices, indexed 0 to 35.
                flat.indices.push_back(static_cast<std::uint32_t>(flat.positions.size()));
                flat.positions.push_back(g.positions[g.indices[t + k]]);
                flat.uvs.push_back(g.uvs[g.indices[t + k]]);
                flat.normals.push_back(n);
                if (!g.tints.empty()) flat.tints.push_back(g.tints[g.indices[t + k]]);
            }
        }
        g = std::move(flat);
    }

    void readAnimations() {
        std::set<std::string> names;
        for (std::size_t i = 0; i < gltf_.animations.size(); ++i) {
            const tinygltf::Animation& a = gltf_.animations[i];
            ClipAsset clip;
            clip.name = a.name.empty() ? "animation " + std::to_string(i) : a.name;
            if (!names.insert(clip.name).second) faults_.add("two animations are named '" + clip.name + "'");
            if (a.extras.Has("loop") && a.extras.Get("loop").IsBool()) clip.loop = a.extras.Get("loop").Get<bool>();
            // Each channel that is read raises this to its last key time, so the clip is as long
            // as its longest track.
            clip.length = 0;
            std::set<std::pair<int, std::string>> animated;
            for (const tinygltf::AnimationChannel& c : a.channels) {
                const std::string what = "animation '" + clip.name + "' channel " + c.target_path;
                // Two channels may move the same node as long as they animate different
                // properties.
                if (!animated.insert({c.target_node, c.target_path}).second)
                    faults_.add(what + ": the same property of a node is animated twice");
                readChannel(a, c, clip, what);
            }
            // Also reported when every channel was refused, since the length then stays 0.
            if (clip.length <= 0) faults_.add("animation '" + clip.name + "' has no key after time 0");
            out_.clips.push_back(std::move(clip));
        }
    }

    void readChannel(const tinygltf::Animation& a, const tinygltf::AnimationChannel& c, ClipAsset& clip,
                     const std::string& what) {
        if (c.target_node < 0 || static_cast<std::size_t>(c.target_node) >= nodeOf_.size() ||
            nodeOf_[static_cast<std::size_t>(c.target_node)] < 0)
            return faults_.add(what + ": targets no node of the scene");
        if (c.sampler < 0 || static_cast<std::size_t>(c.sampler) >= a.samplers.size())
            return faults_.add(what + ": names no sampler");
        TransformTrack track;
        // Tracks find their node by its path of names, which is why siblings may not share a name.
        track.path = out_.path(nodeOf_[static_cast<std::size_t>(c.target_node)]);
        int components = 3;
        if (c.target_path == "translation") track.property = TrackProperty::position;
        else if (c.target_path == "scale") track.property = TrackProperty::scale;
        else if (c.target_path == "rotation") track.property = TrackProperty::rotation, components = 4;
        else return faults_.add(what + ": only translation, rotation and scale are animated");
        const tinygltf::AnimationSampler& s = a.samplers[static_cast<std::size_t>(c.sampler)];
        // Steps are written out as ordinary keys: A at 0 and B at 1 become A at 0, A at 0.9999 and
        // B at 1. Keys no more than 0.0002 apart get no extra one.
        const bool step = s.interpolation == "STEP";
        if (!step && s.interpolation != "LINEAR" && !s.interpolation.empty())
            return faults_.add(what + ": interpolation " + s.interpolation + " is not read (LINEAR or STEP)");
        std::vector<float> times, values;
        if (!readFloats(s.input, TINYGLTF_TYPE_SCALAR, 1, times, what + " times") ||
            !readFloats(s.output, components == 4 ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, components, values,
                        what + " values"))
            return;
        // A rotation track with 5 key times needs 20 floats, a position or scale track 15. A cubic
        // spline, which stores three values per key, has been refused before this.
        if (values.size() != times.size() * static_cast<std::size_t>(components))
            return faults_.add(what + ": one value per key time is needed");
        for (std::size_t k = 0; k < times.size(); ++k) {
            // Equal times are refused too, so no two keys of a track leave a gap of zero between
            // them.
            if (times[k] < 0 || (k > 0 && times[k] <= times[k - 1]))
                return faults_.add(what + ": key times must rise from 0");
            const float* v = &values[k * static_cast<std::size_t>(components)];
            // A step holds the last value up to the next key, just before which it jumps.
            if (step && k > 0 && times[k] - times[k - 1] > 2e-4f) addKey(track, times[k] - 1e-4f, &values[(k - 1) * static_cast<std::size_t>(components)]);
            addKey(track, times[k], v);
        }
        // There is a last time to read, because an accessor without elements has already been
        // refused.
        clip.length = std::max(clip.length, times.back());
        clip.tracks.push_back(std::move(track));
    }

    // Adds one time and one value together, so both lists keep the same length. Rotations come as
    // x, y, z, w and are normalised; like the nodes' own transforms, rotations and positions are
    // mirrored and scales are not.
    static void addKey(TransformTrack& track, float time, const float* v) {
        track.times.push_back(time);
        if (track.property == TrackProperty::rotation)
            track.rotations.push_back(mirrored(glm::normalize(Quat(v[3], v[0], v[1], v[2]))));
        else if (track.property == TrackProperty::position)
            track.vectors.push_back(mirrored(Vec3(v[0], v[1], v[2])));
        else
            track.vectors.emplace_back(v[0], v[1], v[2]);
    }

    const tinygltf::Model& gltf_;
    ModelAsset& out_;
    Faults& faults_;
    std::vector<int> nodeOf_;  // glTF node → our node
    // Keyed by mesh and primitive number; the value is the index in the model, or -1 for one that
    // could not be read.
    std::map<std::pair<int, int>, int> meshOf_;
    int defaultMaterial_ = -1;
};
}  // namespace

std::string ModelAsset::path(int node) const {
    std::string out;
    // Climbs from the node to its root, putting each name in front: "Hand", then "Arm/Hand", then
    // "Body/Arm/Hand". A root's parent is -1, which ends the loop.
    for (int n = node; n >= 0; n = nodes[static_cast<std::size_t>(n)].parent)
        out = nodes[static_cast<std::size_t>(n)].name + (out.empty() ? "" : "/" + out);
    return out;
}

ModelAsset readModel(std::span<const unsigned char> bytes, const std::string& name, const std::string& source) {
    Faults faults(source);
    // Checked before parsing, so an oversized file costs no further work. With a fault just added,
    // throwIfAny leaves the function here.
    if (bytes.size() > maxModelFileBytes) {
        faults.add("larger than the " + std::to_string(maxModelFileBytes >> 20) + " MiB a model may be");
        faults.throwIfAny();
    }
    tinygltf::TinyGLTF loader;
    // Has to be set before loading, because the parser calls these as soon as the file names
    // something outside itself.
    loader.SetFsCallbacks({&anyFile, &samePath, &refuseFile, &refuseWrite, nullptr});
    loader.SetImageLoader(&refuseImage, nullptr);
    tinygltf::Model gltf;
    std::string error, warning;
    if (!loader.LoadBinaryFromMemory(&gltf, &error, &warning, bytes.data(), static_cast<unsigned>(bytes.size()))) {
        while (!error.empty() && error.back() == '\n') error.pop_back();
        faults.add("not a usable binary glTF file: " + (error.empty() ? std::string("unreadable") : error));
        faults.throwIfAny();
    }
    // Not thrown yet, so that the faults the reader finds are listed along with this one.
    if (!gltf.skins.empty() || !gltf.images.empty() || !gltf.textures.empty())
        faults.add("skins, images and textures are not read: models are node trees in flat colours");
    ModelAsset model;
    model.name = name;
    Reader(gltf, model, faults).read();
    faults.throwIfAny();
    return model;
}

ModelAsset readModelFile(const std::filesystem::path& file, const std::string& name) {
    std::error_code ec;
    // The form with an error code does not throw, so a missing file is reported as a ContentError
    // like other content problems.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) throw ContentError(file.string() + ": cannot be read\n");
    // Tested before the buffer is allocated, so the memory used stays within the limit.
    if (size > maxModelFileBytes)
        throw ContentError(file.string() + ": larger than the " + std::to_string(maxModelFileBytes >> 20) +
                           " MiB a model may be\n");
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    // Covers a file that could not be opened as well as one that has become shorter since its size
    // was taken, because both make the read fail.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw ContentError(file.string() + ": cannot be read\n");
    return readModel(bytes, name, file.string());
}
}  // namespace engine
