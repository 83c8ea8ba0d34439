/*
 * Builds small .glb files in memory, passes them to readModel, and checks the ModelAsset that
 * comes back or the ContentError thrown instead. armModel supplies a sound model, which is read as
 * it stands, given extra attributes, or spoilt in one place by each fault case. glbAround writes
 * the container by hand for JSON that names an outside file. The expected values follow from the
 * reader's mirrored X axis, which changes positions, turns and triangle winding together.
 */
#include "engine/model/gltf_reader.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/asset_catalog.hpp"
#include "engine/model/test_glb.hpp"

namespace engine {
namespace {
using testing::TestGlb;

// A body with an arm: the arm holds a coloured triangle and waves once.
TestGlb armModel() {
    // The order of these calls fixes the indexes used further down: Body is node 0, ArmR is node 1
    // and the triangle is mesh 0.
    TestGlb glb;
    const int team = glb.material("team", {0.2, 0.3, 0.9, 1});
    const int body = glb.node("Body", -1, {0, 1, 0});
    const int arm = glb.node("ArmR", body, {0.5, 0.3, 0}, glb.triangleMesh("arm", team));
    // Quaternions are listed x, y, z, w, as glTF stores them. With s = 0.7071, the sine and cosine
    // of 45 degrees, (0, s, 0, s) is a turn of 90 degrees about Y, reached from no turn at time 0.
    const float s = std::sqrt(0.5f);
    glb.rotation("Wave", arm, {0, 0.5f}, {0, 0, 0, 1, 0, s, 0, s});
    glb.gltf.animations[0].extras = tinygltf::Value(tinygltf::Value::Object{{"loop", tinygltf::Value(false)}});
    return glb;
}

TEST(GltfReader, NodesMeshesColoursAndClipsComeOverInTheEnginesAxes) {
    TestGlb glb = armModel();
    const ModelAsset m = readModel(glb.bytes(), "arm", "arm.glb");

    ASSERT_EQ(m.nodes.size(), 2u);
    EXPECT_EQ(m.path(1), "Body/ArmR");
    EXPECT_EQ(m.nodes[1].parent, 0);
    // glTF's +X is the asset's left; ours is its right.
    EXPECT_FLOAT_EQ(m.nodes[1].position.x, -0.5f);
    EXPECT_FLOAT_EQ(m.nodes[1].position.y, 0.3f);

    ASSERT_EQ(m.nodes[1].parts.size(), 1u);
    const ModelMaterial& colour = m.materials[static_cast<std::size_t>(m.nodes[1].parts[0].material)];
    EXPECT_EQ(colour.name, "team");
    EXPECT_FLOAT_EQ(colour.color.b, 0.9f);

    // The file gave no normals: each face gets its own, and it points out of the front face
    // by the engine's winding rule.
    const MeshGeometry& g = m.meshes[static_cast<std::size_t>(m.nodes[1].parts[0].mesh)].geometry;
    ASSERT_EQ(g.indices.size(), 3u);
    const Vec3 a = g.positions[g.indices[0]], b = g.positions[g.indices[1]], c = g.positions[g.indices[2]];
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), g.normals[0]), 0.0f);
    EXPECT_NEAR(g.normals[0].z, 1.0f, 1e-6f);

    ASSERT_EQ(m.clips.size(), 1u);
    const ClipAsset& wave = m.clips[0];
    EXPECT_EQ(wave.name, "Wave");
    EXPECT_FALSE(wave.loop);
    EXPECT_FLOAT_EQ(wave.length, 0.5f);
    ASSERT_EQ(wave.tracks.size(), 1u);
    EXPECT_EQ(wave.tracks[0].path, "Body/ArmR");
    // A quarter turn about +Y in glTF turns the other way round in the mirrored axes.
    const Vec3 forward = wave.tracks[0].rotations.back() * Vec3(0, 0, 1);
    // The file's turn takes +Z to +X; with X negated, that end point is -X.
    EXPECT_NEAR(forward.x, -1.0f, 1e-5f);
}

TEST(GltfReader, VertexColoursAndPaintWeightsBecomeTints) {
    TestGlb glb = armModel();
    auto& prim = glb.gltf.meshes[0].primitives[0];
    // Three corners in file order: red, green, grey. The colour fills a tint's first three numbers
    // and _PAINT the fourth, so only the grey corner has weight 1.
    prim.attributes["COLOR_0"] = glb.accessor({1, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0.5f}, TINYGLTF_TYPE_VEC3, 3);
    prim.attributes["_PAINT"] = glb.accessor({0, 0, 1}, TINYGLTF_TYPE_SCALAR, 1);
    const ModelAsset m = readModel(glb.bytes(), "arm", "arm.glb");
    const MeshGeometry& g = m.meshes[0].geometry;
    ASSERT_EQ(g.tints.size(), g.positions.size());
    // The winding turned, so the second and third corners swapped places.
    EXPECT_EQ(g.tints[g.indices[0]], Vec4(1, 0, 0, 0)) << "a vertex of its own colour";
    EXPECT_EQ(g.tints[g.indices[1]], Vec4(0.5f, 0.5f, 0.5f, 1)) << "a painted one, darker";

    TestGlb plain = armModel();
    EXPECT_TRUE(readModel(plain.bytes(), "arm", "arm.glb").meshes[0].geometry.tints.empty())
        << "without colours a mesh is drawn in its renderer's colour, as a primitive is";
}

TEST(GltfReader, StepKeysHoldUntilTheNextKey) {
    TestGlb glb;
    const int n = glb.node("Flag", -1);
    // Two keys, no turn at 0 and a half turn about X at 1, must come back as three, so that the
    // first value lasts until just before 1. A plain blend at 0.99 would already be 178 degrees
    // round, with w near 0.016 instead of 1.
    glb.rotation("Flip", n, {0, 1}, {0, 0, 0, 1, 1, 0, 0, 0}, "STEP");
    const ModelAsset m = readModel(glb.bytes(), "flag", "flag.glb");
    const TransformTrack& t = m.clips[0].tracks[0];
    ASSERT_EQ(t.times.size(), 3u);
    EXPECT_NEAR(sampleRotation(t, 0.99f).w, 1.0f, 1e-5f);
}

// One way to break armModel: spoil changes the model before it is written out, and fault is a
// piece of text the error must contain. The name becomes part of the test's name, so it must be
// unique and made of letters and digits.
struct BrokenCase {
    const char* name;
    std::function<void(TestGlb&)> spoil;
    const char* fault;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of BrokenCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name << ": " << c.fault; }

class GltfReaderFaults : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(GltfReaderFaults, AreNamedAndNothingIsRead) {
    // Built afresh for each case, so damage done by one case does not reach the next.
    TestGlb glb = armModel();
    GetParam().spoil(glb);
    try {
        readModel(glb.bytes(), "arm", "arm.glb");
        FAIL() << "a broken model was read";
    } catch (const ContentError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("arm.glb"), std::string::npos) << text;
        EXPECT_NE(text.find(GetParam().fault), std::string::npos) << text;
    }
}

// Accessor 0 holds the triangle's positions and accessor 1 its indices, where 7 is past the last
// of three vertices. Making Body a child of ArmR reaches Body a second time, and a second
// top-level Body gives two nodes the path "Body".
INSTANTIATE_TEST_SUITE_P(
    Cases, GltfReaderFaults,
    ::testing::Values(
        BrokenCase{"IndexPastTheLastVertex",
                   [](TestGlb& g) { g.gltf.accessors[1].bufferView = g.view(std::array<std::uint16_t, 3>{0, 1, 7}.data(), 6); },
                   "past the last vertex"},
        BrokenCase{"AccessorLongerThanItsBuffer", [](TestGlb& g) { g.gltf.accessors[0].count = 1000; },
                   "run past their buffer"},
        BrokenCase{"CubicSplineKeys", [](TestGlb& g) { g.gltf.animations[0].samplers[0].interpolation = "CUBICSPLINE"; },
                   "CUBICSPLINE"},
        BrokenCase{"NodeInsideItself", [](TestGlb& g) { g.gltf.nodes[1].children.push_back(0); }, "appears twice"},
        BrokenCase{"TwinSiblings", [](TestGlb& g) { g.node("Body", -1); }, "paths must be unique"}),
    [](const auto& info) { return std::string(info.param.name); });

// A binary glTF file around a JSON chunk written by hand.
std::vector<unsigned char> glbAround(std::string json) {
    while (json.size() % 4) json += ' ';
    // Layout: a 12-byte file header, an 8-byte chunk header, then the JSON, padded with spaces
    // because chunks must end on a multiple of 4. No binary chunk follows.
    std::vector<unsigned char> out;
    // Writes the lowest byte first, as the format demands, whatever the machine's own byte order.
    const auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    put32(2);
    // The total counts both headers: 40 bytes of JSON give 12 + 8 + 40 = 60.
    put32(static_cast<std::uint32_t>(12 + 8 + json.size()));
    put32(static_cast<std::uint32_t>(json.size()));
    out.insert(out.end(), {'J', 'S', 'O', 'N'});
    out.insert(out.end(), json.begin(), json.end());
    return out;
}

TEST(GltfReader, ReadsNoFileBesideItself) {
    const auto bytes = glbAround(R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": []}],
                                     "buffers": [{"uri": "../../secret.bin", "byteLength": 4}]})");
    try {
        readModel(bytes, "x", "x.glb");
        FAIL() << "a model that names another file was read";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("inside the .glb"), std::string::npos) << e.what();
    }
}

TEST(GltfReader, RefusesWhatIsNotAGlbFile) {
    const std::string text = "{ not a model";
    const std::vector<unsigned char> bytes(text.begin(), text.end());
    EXPECT_THROW(readModel(bytes, "x", "x.glb"), ContentError);
    EXPECT_THROW(readModelFile("/nonexistent/x.glb", "x"), ContentError);
}
}  // namespace
}  // namespace engine
