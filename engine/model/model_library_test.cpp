/*
 * Follows a model from a .glb in an assets folder to placed objects that are drawn and animated.
 * The Models fixture writes a soldier model, materials, a controller and a template to a temporary
 * folder, then starts a world on it with rendering, animation and models installed. Its tests
 * place templates and look at names, materials and rotations, or add broken files and read the
 * content report. The last test runs the same installation on the shipped assets.
 */
#include "engine/model/model_library.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/anim_types.hpp"
#include "engine/anim/animation_check.hpp"
#include "engine/anim/animation_controller.hpp"
#include "engine/core/content_check.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/model/model_types.hpp"
#include "engine/model/test_glb.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_types.hpp"
#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"

namespace engine {
namespace {
using testing::TempAssets;
using testing::TestGlb;
using testing::TestWorld;

// A soldier: a body with an arm in the team's colour and a steel blade; "Swing" turns the arm.
std::vector<unsigned char> soldierGlb() {
    TestGlb glb;
    const int team = glb.material("team", {0.2, 0.3, 0.9, 1});
    const int steel = glb.material("steel", {0.8, 0.8, 0.8, 1});
    const int body = glb.node("Body", -1, {0, 1, 0}, glb.triangleMesh("body", team));
    const int arm = glb.node("ArmR", body, {0.5, 0, 0}, glb.triangleMesh("arm", team));
    // Gives the arm's mesh, number 1 because the body's was made first, a second piece with the
    // same triangle. Recoloured steel, it is the piece that ends up on the child "ArmR#1".
    glb.gltf.meshes[1].primitives.push_back(glb.gltf.meshes[1].primitives[0]);
    glb.gltf.meshes[1].primitives[1].material = steel;
    // From no turn to a half turn about X within one second.
    glb.rotation("Swing", arm, {0, 1}, {0, 0, 0, 1, 1, 0, 0, 0});
    return glb.bytes();
}

// A fresh folder and a fresh world for each test, so files added by one test and models cached by
// its library do not reach another.
class Models : public ::testing::Test {
  protected:
    Models() {
        writeFile("models/soldier.glb", soldierGlb());
        // This file has the name of a colour in the model, so it takes that colour's place. No
        // file is named "team", which leaves that colour to the template's material map or to the
        // model itself.
        assets.write("materials/steel.json", R"({"color": "#c0c0c8"})");
        assets.write("materials/cloth red.json", R"({"color": "#b03020"})");
        // The clip "Swing" is not a file of its own: it comes from the model named here. "Stand"
        // has no clip, so the arm moves only after the transition.
        assets.write("animations/soldier.json", R"({
            "parameters": [{"name": "Attacking", "type": "bool"}],
            "model": "soldier",
            "states": [{"name": "Stand"}, {"name": "Swing", "clip": "Swing"}],
            "transitions": [{"from": "Stand", "to": "Swing", "conditions": [{"bool": "Attacking", "equals": true}]}]
        })");
        // Has a model and a child of its own, to show that the model's nodes are added beside the
        // children rather than replacing them.
        assets.write("templates/Raider.json", R"({
            "name": "Raider",
            "tag": "Enemy",
            "model": {"name": "soldier", "materials": {"team": "cloth red"}},
            "components": [{"type": "AnimationController", "controller": "soldier"}],
            "children": [{"name": "Health", "position": [0, 2.5, 0]}]
        })");
        world = std::make_unique<TestWorld>(
            [](Registry& r) {
                registerRenderTypes(r);
                registerAnimTypes(r);
            },
            testing::TestWorldOptions{.assetsDir = assets.dir()});
        // Rendering goes first because ModelLibrary takes hold of the render system in its
        // constructor.
        installRender(world->engine());
        installAnim(world->engine());
        library = &installModels(world->engine());
    }

    // Folders are made first, since ofstream does not create them. Binary mode keeps bytes that
    // look like line ends from being changed on some platforms.
    void writeFile(const std::string& relative, const std::vector<unsigned char>& bytes) {
        const auto file = std::filesystem::path(assets.dir()) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }

    // Declared before the world so that it is destroyed after it: the folder outlives the engine
    // that reads from it.
    TempAssets assets;
    std::unique_ptr<TestWorld> world;
    ModelLibrary* library = nullptr;
};

TEST_F(Models, ATemplateCopyHoldsTheNodesAsChildrenDrawnInTheChosenColours) {
    SceneObject& raider = world->engine().place("Raider", {0, 0, 0}, Quat(1, 0, 0, 0));
    SceneObject* arm = raider.findChild("Body/ArmR");
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(raider.findChild("Health"), nullptr) << "the template's own children stay";
    EXPECT_EQ(raider.tag(), "Enemy");

    const MeshRenderer* armColour = arm->get<MeshRenderer>();
    ASSERT_NE(armColour, nullptr);
    EXPECT_EQ(armColour->materialName().name, "cloth red") << "the side's material stands for the model's";
    EXPECT_TRUE(armColour->drawn());
    // The path starts at the arm, not at the raider.
    const SceneObject* blade = arm->findChild("ArmR#1");
    ASSERT_NE(blade, nullptr) << "a second coloured piece sits on a child";
    EXPECT_EQ(blade->get<MeshRenderer>()->materialName().name, "steel") << "a colour named like a material file is it";

    // Resolves the renderer's mesh name through the render system, which proves that the name the
    // builder set is one the library registered.
    RenderSystem& render = renderSystem(world->engine());
    const MeshGeometry* g = render.geometry(render.meshId(armColour->mesh().name));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->triangleCount(), 1u);
}

TEST_F(Models, ColoursWithoutAMaterialFileKeepTheModelsOwn) {
    // The short form, a bare name without a material map, so "team" falls back to the colour in
    // the file.
    assets.write("templates/Plain.json", R"({"name": "Plain", "model": "soldier"})");
    SceneObject& plain = world->engine().place("Plain", {0, 0, 0}, Quat(1, 0, 0, 0));
    const MeshRenderer* body = plain.findChild("Body")->get<MeshRenderer>();
    EXPECT_EQ(body->materialName().name, "soldier#team");
    EXPECT_FLOAT_EQ(body->color().b, 0.9f);
}

TEST_F(Models, TheControllerPlaysTheModelsClipOnTheCopy) {
    SceneObject& raider = world->engine().place("Raider", {0, 0, 0}, Quat(1, 0, 0, 0));
    auto& anim = *raider.get<AnimationController>();
    anim.setBool("Attacking", true);
    world->stepSeconds(0.5f);
    EXPECT_EQ(anim.currentStateName(), "Swing");
    // The sign is dropped because q and -q are the same rotation. A w below 0.99 means a turn of
    // more than about 16 degrees.
    const Quat turned = raider.findChild("Body/ArmR")->localRotation();
    EXPECT_LT(std::abs(turned.w), 0.99f) << "the arm swings";
}

TEST_F(Models, TheContentCheckNamesEveryBrokenModelAndEveryBadUse) {
    // Eight bytes, too few even for the 12-byte header of a .glb file.
    writeFile("models/broken.glb", {'g', 'l', 'T', 'F', 2, 0, 0, 0});
    assets.write("templates/Ghost.json", R"({"name": "Ghost", "model": "nobody"})");
    assets.write("templates/Painted.json",
                 R"({"name": "Painted", "model": {"name": "soldier", "materials": {"team": "no such paint"}}})");
    const ContentReport report = checkAllContent(world->engine());
    std::string all;
    for (const auto& e : report.errors) all += e + "\n";
    EXPECT_NE(all.find("broken.glb"), std::string::npos) << all;
    EXPECT_NE(all.find("no model named 'nobody'"), std::string::npos) << all;
    EXPECT_NE(all.find("'team' must name a material"), std::string::npos) << all;
    // The sound template must not be named, or the check would be blaming good content.
    EXPECT_EQ(all.find("Raider"), std::string::npos) << all;
}
}  // namespace
}  // namespace engine

namespace engine {
namespace {
// The shipped content: every model file reads, and every controller finds its model's clips.
TEST(ShippedModels, EveryModelAndEveryControllerReads) {
    TestWorld world(
        [](Registry& r) {
            registerRenderTypes(r);
            registerAnimTypes(r);
        },
        testing::TestWorldOptions{.assetsDir = std::string(SANDKEEP_SOURCE_DIR) + "/assets"});
    installRender(world.engine());
    installAnim(world.engine());
    ModelLibrary& models = installModels(world.engine());
    const auto modelFaults = models.checkAll();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(modelFaults.empty()) << modelFaults.front();
    // Holds a reference to the library, and clips throws ContentError for a model that cannot be
    // read.
    const ModelClipSource clips = [&models](std::string_view name) { return models.clips(name); };
    const auto controllerFaults = checkAnimationFiles(world.engine().assets(), &clips);
    EXPECT_TRUE(controllerFaults.empty()) << controllerFaults.front();
    std::vector<std::string> errors;
    // An empty or missing models folder would pass checkAll without a fault; asking for one known
    // model rules that out.
    EXPECT_NE(models.get("footman", errors), nullptr);
}
}  // namespace
}  // namespace engine
