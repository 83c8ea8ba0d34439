/*
 * Builds a glTF model in memory, with one buffer and one scene, and turns it into GLB bytes for
 * tests. Numeric data goes through view into the shared buffer and is described by an accessor.
 * The adding methods, apart from rotation, return the index of what they appended, and callers
 * pass it on: a material to triangleMesh, a mesh or parent to node, a node to rotation. Call
 * bytes() last, since it writes the model as it stands at that moment.
 */
#pragma once
// Small binary glTF files for the model tests, written with tinygltf's own writer so that the
// reader is tested against files it did not make itself.
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace engine::testing {
class TestGlb {
  public:
    TestGlb() {
        gltf.asset.version = "2.0";
        gltf.buffers.emplace_back();
        gltf.scenes.emplace_back();
        gltf.defaultScene = 0;
    }

    // Appends raw bytes as a buffer view; returns its index.
    int view(const void* data, std::size_t bytes) {
        // Pads to a multiple of 4 so that float data starts aligned. After a triangle's 36 bytes
        // of positions and 6 bytes of indices the buffer holds 42, so the next view starts at 44.
        auto& buffer = gltf.buffers[0].data;
        while (buffer.size() % 4) buffer.push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        // Has to be read after the padding and before the insert, or the view would point at the
        // wrong bytes.
        v.byteOffset = buffer.size();
        v.byteLength = bytes;
        const auto* p = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), p, p + bytes);
        gltf.bufferViews.push_back(v);
        return static_cast<int>(gltf.bufferViews.size() - 1);
    }

    // components must match type, because count is in elements, not floats: 9 floats as VEC3 with
    // 3 components give a count of 3. A remainder is dropped by the division.
    int accessor(const std::vector<float>& values, int type, int components) {
        tinygltf::Accessor a;
        a.bufferView = view(values.data(), values.size() * sizeof(float));
        a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        a.type = type;
        a.count = values.size() / static_cast<std::size_t>(components);
        gltf.accessors.push_back(a);
        return static_cast<int>(gltf.accessors.size() - 1);
    }

    int indices(const std::vector<std::uint16_t>& values) {
        tinygltf::Accessor a;
        a.bufferView = view(values.data(), values.size() * sizeof(std::uint16_t));
        a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        a.type = TINYGLTF_TYPE_SCALAR;
        a.count = values.size();
        gltf.accessors.push_back(a);
        return static_cast<int>(gltf.accessors.size() - 1);
    }

    int material(const std::string& name, std::vector<double> colour) {
        tinygltf::Material m;
        m.name = name;
        m.pbrMetallicRoughness.baseColorFactor = std::move(colour);
        gltf.materials.push_back(m);
        return static_cast<int>(gltf.materials.size() - 1);
    }

    // One triangle in the XY plane, counter-clockwise seen from +Z (glTF's front).
    int triangleMesh(const std::string& name, int material) {
        tinygltf::Primitive p;
        p.attributes["POSITION"] = accessor({0, 0, 0, 1, 0, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3, 3);
        p.indices = indices({0, 1, 2});
        p.material = material;
        p.mode = TINYGLTF_MODE_TRIANGLES;
        tinygltf::Mesh m;
        m.name = name;
        m.primitives.push_back(p);
        gltf.meshes.push_back(m);
        return static_cast<int>(gltf.meshes.size() - 1);
    }

    // A negative parent makes the node a root of the scene; otherwise the parent must have been
    // added already, as its index is used directly. An empty translation leaves the node unmoved,
    // and mesh -1 means it carries none.
    int node(const std::string& name, int parent, std::vector<double> translation = {}, int mesh = -1) {
        tinygltf::Node n;
        n.name = name;
        n.translation = std::move(translation);
        n.mesh = mesh;
        gltf.nodes.push_back(n);
        const int index = static_cast<int>(gltf.nodes.size() - 1);
        if (parent < 0)
            gltf.scenes[0].nodes.push_back(index);
        else
            gltf.nodes[static_cast<std::size_t>(parent)].children.push_back(index);
        return index;
    }

    // A rotation track on a node: times in seconds, quaternions x, y, z, w.
    void rotation(const std::string& clip, int node, const std::vector<float>& times,
                  const std::vector<float>& quaternions, const std::string& interpolation = "LINEAR") {
        // Tracks with the same clip name share one animation, so a clip can turn several nodes.
        // The pointer stays valid below because accessor() grows other vectors, not
        // gltf.animations.
        tinygltf::Animation* a = nullptr;
        for (auto& existing : gltf.animations)
            if (existing.name == clip) a = &existing;
        if (!a) {
            gltf.animations.emplace_back();
            a = &gltf.animations.back();
            a->name = clip;
        }
        tinygltf::AnimationSampler s;
        // LINEAR needs one quaternion per time: 2 times go with 8 floats, and both accessors count
        // 2.
        s.input = accessor(times, TINYGLTF_TYPE_SCALAR, 1);
        s.output = accessor(quaternions, TINYGLTF_TYPE_VEC4, 4);
        s.interpolation = interpolation;
        a->samplers.push_back(s);
        tinygltf::AnimationChannel c;
        // Sampler indices are local to their animation, so this counts a's samplers, not those of
        // the whole model.
        c.sampler = static_cast<int>(a->samplers.size() - 1);
        c.target_node = node;
        c.target_path = "rotation";
        a->channels.push_back(c);
    }

    std::vector<unsigned char> bytes() {
        std::ostringstream out;
        tinygltf::TinyGLTF writer;
        // The flags are pretty-printing off and binary on; the latter gives the GLB container
        // instead of JSON text.
        writer.WriteGltfSceneToStream(&gltf, out, false, true);
        const std::string s = out.str();
        return {s.begin(), s.end()};
    }

    tinygltf::Model gltf;
};
}  // namespace engine::testing
