/*
 * Checks readMaterial() on JSON text and MaterialLibrary on files in a temporary assets folder.
 * Each row of readCases runs as its own test, with a context that knows a single sprite, "cloth".
 * The fixture writes two good files, one that does not parse and one with an unknown key, and
 * gives each test a fresh library that holds only the default material.
 */
#include "engine/render/material_library.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/testing/temp_assets.hpp"

namespace engine {
namespace {
using testing::TempAssets;

// The fog flag comes last and has a default, so that rows which don't concern it can leave it out.
struct ReadCase {
    const char* json;
    Color color;
    bool unlit;
    const char* texture;
    const char* fault;  // part of the one message expected; empty: none
    bool fog = true;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.json;
}

const ReadCase readCases[] = {
    {R"({})", {1, 1, 1, 1}, false, "", ""},
    {R"({"color": "#ff000080"})", {1, 0, 0, 128 / 255.0f}, false, "", ""},
    {R"({"color": [0, 1, 0], "alpha": 0.25})", {0, 1, 0, 0.25f}, false, "", ""},
    {R"({"alpha": 0.5, "color": [1, 1, 1, 1]})", {1, 1, 1, 0.5f}, false, "", ""},
    {R"({"unlit": true, "texture": "cloth"})", {1, 1, 1, 1}, true, "cloth", ""},
    {R"({"unlit": true, "fog": false})", {1, 1, 1, 1}, true, "", "", false},
    {R"({"colour": [1, 0, 0]})", {1, 1, 1, 1}, false, "", "field 'colour': unknown key"},
    {R"({"color": "red"})", {1, 1, 1, 1}, false, "", "field 'color'"},
    {R"({"texture": "no such sprite"})",
     {1, 1, 1, 1},
     false,
     "no such sprite",
     "no sprite named 'no such sprite'"},
    {R"({"alpha": "half"})", {1, 1, 1, 1}, false, "", "field 'alpha': expected a number"},
    {R"([1, 2])", {1, 1, 1, 1}, false, "", "a material is an object"},
};

class MaterialData : public ::testing::TestWithParam<ReadCase> {};

TEST_P(MaterialData, ReadsEveryKeyAndNamesFaults) {
    const ReadCase& c = GetParam();
    std::vector<std::string> errors;
    LoadContext ctx;
    ctx.file = "materials/m.json";
    ctx.errors = &errors;
    ctx.assetExists = [](AssetKind kind, std::string_view name) {
        return kind == AssetKind::sprite && name == "cloth";
    };
    Material m;
    readMaterial(nlohmann::json::parse(c.json), m, ctx);
    EXPECT_EQ(m.color, c.color);
    EXPECT_EQ(m.unlit, c.unlit);
    EXPECT_EQ(m.fog, c.fog);
    // A sprite that is not found still leaves its name in the material; only the message tells of
    // the fault.
    EXPECT_EQ(m.texture.name, c.texture);
    if (*c.fault == 0) {
        // GoogleTest evaluates the streamed part only on failure, when front() has an element to
        // show.
        EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        // rfind() with position 0 can match only at the start, so the message has to begin with
        // the file's path.
        EXPECT_EQ(errors[0].rfind("materials/m.json", 0), 0u) << errors[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MaterialData, ::testing::ValuesIn(readCases));

class MaterialLibraryTest : public ::testing::Test {
  protected:
    // The members are built before this body runs, so the library exists before the catalog has
    // its root. That works because the library's constructor only stores the reference and adds
    // the default material; files are looked up on request.
    MaterialLibraryTest() {
        assets.write("materials/sandstone.json", R"({"color": "#c8a060"})");
        assets.write("materials/broken.json", R"({"color": )");
        assets.write("materials/odd.json", R"({"shine": 2})");
        assets.write("materials/units/knight.json", R"({"color": [0.2, 0.3, 0.9]})");
        catalog.setRoot(assets.dir());
    }
    TempAssets assets;
    AssetCatalog catalog;
    // Declared after the catalog it refers to, so it is destroyed first.
    MaterialLibrary library{catalog};
};

TEST_F(MaterialLibraryTest, LoadsOnceAndKeepsEveryMaterialInPlace) {
    Material& sandstone = library.get("sandstone");
    // The hex pair c8 is 200 out of 255.
    EXPECT_NEAR(sandstone.color.r, 200 / 255.0f, 1e-6f);
    EXPECT_EQ(sandstone.name, "sandstone");
    Material& knight = library.get("units/knight");
    EXPECT_NEAR(knight.color.b, 0.9f, 1e-6f);
    // Fifty names without a file add fifty entries, enough to make the vector of pointers
    // reallocate; the materials themselves must stay where they are.
    for (int i = 0; i < 50; ++i) library.get("missing " + std::to_string(i));  // grows the table
    EXPECT_EQ(&library.get("sandstone"), &sandstone);
    EXPECT_EQ(&library.byId(sandstone.id), &sandstone);
    EXPECT_EQ(library.findLoaded("sandstone"), &sandstone);
    EXPECT_EQ(library.findLoaded("never asked for"), nullptr);
}

TEST_F(MaterialLibraryTest, TheDefaultIsWhiteAndLit) {
    Material& d = library.get("");
    EXPECT_EQ(&d, &library.get(MaterialLibrary::defaultName));
    EXPECT_EQ(d.color, (Color{1, 1, 1, 1}));
    EXPECT_FALSE(d.unlit);
}

TEST_F(MaterialLibraryTest, BrokenOrMissingFilesGiveTheFaultColourUnderTheirName) {
    for (const char* name : {"broken", "odd", "nowhere"}) {
        Material& m = library.get(name);
        EXPECT_EQ(m.color, MaterialLibrary::faultColor) << name;
        EXPECT_EQ(m.name, name);
        EXPECT_EQ(&library.get(name), &m) << "the fault is reported once, the stand-in kept";
    }
}

TEST_F(MaterialLibraryTest, CheckListsTheFaultsOfEveryFile) {
    const std::vector<std::string> errors = library.checkAll();
    ASSERT_EQ(errors.size(), 2u);
    // Sorted by path, broken.json comes before odd.json; the two good files add nothing.
    EXPECT_NE(errors[0].find("broken.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("odd.json"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("'shine'"), std::string::npos) << errors[1];
}
}  // namespace
}  // namespace engine
