/*
 * Runs a small world with the render system installed and checks what a renderer would be handed:
 * draw groups, instance colours and matrices, cameras, lights and scene lighting. The fixture
 * writes materials and scenes into a temporary asset directory; tests add, change or remove
 * objects, and drawn() turns the gathered groups into text keys with object names, so that a whole
 * expected picture is compared at once. instanceColor() finds one object's colour in the same
 * groups. The last two tests do without the fixture and cover the spot light's reach and the
 * reading of lighting settings.
 */
#include "engine/render/render_system.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_types.hpp"
#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"

namespace engine {
namespace {
using testing::TempAssets;
using testing::TestWorld;

// What the renderer would draw: "mesh material [flags]" → names of the objects drawn with it.
using Drawn = std::map<std::string, std::multiset<std::string>>;

class RenderSystemTest : public ::testing::Test {
  protected:
    RenderSystemTest() : render(installRender(world.engine())) {
        assets.write("materials/sandstone.json", R"({"color": "#c8a060"})");
        assets.write("materials/flag.json", R"({"color": [1, 1, 1]})");
        assets.write("materials/overlay.json", R"({"color": [0, 0, 0], "alpha": 1, "unlit": true})");
        assets.write("scenes/castle.json", R"({
            "settings": {"lighting": {"ambient": [0.5, 0.5, 0.5], "fog": {"start": 40, "end": 250}}},
            "objects": [
                {"name": "Keep", "components": [{"type": "MeshRenderer", "mesh": "box", "material": "sandstone"}]},
                {"name": "Tower", "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "sandstone"}],
                 "children": [{"name": "Roof", "components": [{"type": "MeshRenderer", "mesh": "cone",
                                                               "material": "flag", "castShadows": false}]}]}
            ]})");
        assets.write("scenes/plain.json", R"({"objects": [
                {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "sandstone"}]}
            ]})");
        // No mesh called "pyramid" is added anywhere, so loading this scene has to fail.
        assets.write("scenes/pyramid.json", R"({"objects": [
                {"name": "P", "components": [{"type": "MeshRenderer", "mesh": "pyramid"}]}]})");
    }

    MeshRenderer& addRenderer(const std::string& name, const std::string& mesh, const std::string& material,
                              SceneObject* parent = nullptr) {
        MeshRenderer& r = world.objects().create(name, parent).add<MeshRenderer>();
        r.setMesh({mesh});
        r.setMaterial({material});
        return r;
    }

    Drawn drawn() {
        Drawn out;
        // Gathers afresh on each call, so a test sees the effect of the changes it has just made.
        for (const DrawGroup& g : render.gather())
            for (const MeshRenderer* r : g.members) {
                std::string key = render.meshName(g.key.mesh) + " " + g.material->name;
                if (!g.key.castShadows) key += " no-cast";
                if (!g.key.receiveShadows) key += " no-receive";
                // A multiset, so that two objects of the same name count twice, while the order of
                // members within a group does not matter.
                out[key].insert(r->object().name());
            }
        return out;
    }

    // The colour the renderer is handed for an object's instance.
    Color instanceColor(const MeshRenderer& r) {
        for (const DrawGroup& g : render.gather())
            for (std::size_t i = 0; i < g.members.size(); ++i)
                if (g.members[i] == &r) return g.instances[i].color;
        ADD_FAILURE() << r.object().name() << " is not drawn";
        return {};
    }

    // The order of these members matters, as they are built from top to bottom: the world needs
    // the asset directory, and the render system needs the world's engine.
    TempAssets assets;
    TestWorld world{registerRenderTypes, {.assetsDir = assets.dir()}};
    RenderSystem& render;
};

TEST_F(RenderSystemTest, GroupsFollowRenderersAddedRemovedAndSwitchedOff) {
    MeshRenderer& a = addRenderer("a", "box", "sandstone");
    addRenderer("b", "box", "sandstone");
    MeshRenderer& f = addRenderer("f", "box", "sandstone");
    SceneObject& tower = world.objects().create("tower");
    addRenderer("c", "cylinder", "sandstone", &tower);
    MeshRenderer& d = addRenderer("d", "box", "flag");
    addRenderer("e", "sphere", "");
    EXPECT_EQ(drawn(), (Drawn{{"box sandstone", {"a", "b", "f"}},
                              {"cylinder sandstone", {"c"}},
                              {"box flag", {"d"}},
                              {"sphere default", {"e"}}}));

    // The last member moves into the place of a removed one; it must still leave cleanly.
    world.objects().remove(a.object());
    world.step();
    // f joined the box group last, so it is the one that took a's place. Switching it off shows
    // that the group knows its new place; a stale one would take out the wrong member.
    f.setEnabled(false);
    // The tower has no renderer of its own; switching it off must take its child c out of the
    // drawing.
    tower.setActive(false);
    d.setEnabled(false);
    EXPECT_EQ(drawn(), (Drawn{{"box sandstone", {"b"}}, {"sphere default", {"e"}}}));
    // Only b and e are left, so the count kept by the groups must agree with what gather() shows.
    EXPECT_EQ(render.drawGroups().memberCount(), 2u);

    // Switched back on in another order than they were switched off, each renderer must return to
    // the group it left.
    tower.setActive(true);
    d.setEnabled(true);
    f.setEnabled(true);
    EXPECT_EQ(drawn(), (Drawn{{"box sandstone", {"b", "f"}},
                              {"cylinder sandstone", {"c"}},
                              {"box flag", {"d"}},
                              {"sphere default", {"e"}}}));

    // Two more ways to leave: d loses only its renderer while its object stays, and c goes because
    // its parent is removed.
    world.objects().removeComponent(d);
    world.objects().removeNow(tower);
    world.step();
    EXPECT_EQ(drawn(), (Drawn{{"box sandstone", {"b", "f"}}, {"sphere default", {"e"}}}));
}

TEST_F(RenderSystemTest, ChangingMeshMaterialOrShadowsMovesTheRendererOnly) {
    MeshRenderer& a = addRenderer("a", "box", "sandstone");
    addRenderer("b", "box", "sandstone");
    // Mesh, material and both shadow flags each belong to the group key. They change one at a time
    // here, and b must stay where it is throughout.
    a.setMesh({"cone"});
    EXPECT_EQ(drawn(), (Drawn{{"box sandstone", {"b"}}, {"cone sandstone", {"a"}}}));
    a.setMaterial({"flag"});
    EXPECT_EQ(drawn(), (Drawn{{"box sandstone", {"b"}}, {"cone flag", {"a"}}}));
    a.setCastShadows(false);
    a.setReceiveShadows(false);
    EXPECT_EQ(drawn(), (Drawn{{"box sandstone", {"b"}}, {"cone flag no-cast no-receive", {"a"}}}));
    a.setMesh({});
    EXPECT_EQ(drawn(), (Drawn{{"box sandstone", {"b"}}})) << "no mesh, nothing to draw";
    EXPECT_FALSE(a.drawn());

    // Changes while switched off take effect when it is back.
    a.object().setActive(false);
    a.setMesh({"box"});
    a.setMaterial({"sandstone"});
    a.setCastShadows(true);
    a.setReceiveShadows(true);
    EXPECT_EQ(drawn(), (Drawn{{"box sandstone", {"b"}}}));
    a.object().setActive(true);
    // Back in b's group, which shows that all four changes were kept: one lost setting would give
    // a different key.
    EXPECT_EQ(drawn(), (Drawn{{"box sandstone", {"a", "b"}}}));
}

TEST_F(RenderSystemTest, OwnColourChangesOneObjectSharedMaterialChangesAll) {
    MeshRenderer& redFlag = addRenderer("red flag", "quad", "flag");
    MeshRenderer& otherFlag = addRenderer("other flag", "quad", "flag");
    // Kept to compare with later: both flags share one group, and an own colour must not split it.
    const Drawn before = drawn();

    redFlag.setColor({1, 0, 0, 1});
    EXPECT_EQ(instanceColor(redFlag), (Color{1, 0, 0, 1}));
    EXPECT_EQ(instanceColor(otherFlag), (Color{1, 1, 1, 1}));
    EXPECT_EQ(otherFlag.sharedMaterial().color, (Color{1, 1, 1, 1})) << "the shared material is untouched";
    EXPECT_EQ(drawn(), before) << "a colour does not move a renderer between groups";

    // Writes to the material itself, so renderers without a colour of their own follow at the next
    // gather.
    otherFlag.sharedMaterial().color = {0, 0, 1, 1};
    EXPECT_EQ(instanceColor(otherFlag), (Color{0, 0, 1, 1}));
    EXPECT_EQ(instanceColor(redFlag), (Color{1, 0, 0, 1})) << "its own colour still wins";
    EXPECT_EQ(render.materials().get("flag").color, (Color{0, 0, 1, 1}));

    // Without its own colour the renderer returns to the material's present blue, not to the white
    // it had at the start.
    redFlag.clearColor();
    EXPECT_EQ(instanceColor(redFlag), (Color{0, 0, 1, 1}));
}

TEST_F(RenderSystemTest, SharedAlphaFadeReachesEveryUser) {
    MeshRenderer& overlay = addRenderer("overlay", "quad", "overlay");
    MeshRenderer& second = addRenderer("second", "quad", "overlay");
    // A reference to the one material both renderers use. The test changes only this and then
    // reads the colour through the other renderer.
    Material& m = overlay.sharedMaterial();
    EXPECT_TRUE(m.unlit);
    m.color.a = 0;
    EXPECT_TRUE(m.blended());
    // Fully faded out, the object is still gathered: instanceColor would report a failure if it
    // had left its group.
    EXPECT_EQ(instanceColor(second).a, 0);
    m.color.a = 0.5f;
    EXPECT_EQ(instanceColor(second), (Color{0, 0, 0, 0.5f}));
}

TEST_F(RenderSystemTest, InstancesCarryTheCurrentWorldMatrix) {
    MeshRenderer& r = addRenderer("unit", "capsule", "");
    SceneObject& parent = world.objects().create("squad");
    r.object().setParent(&parent);
    r.object().setLocalScale({2, 2, 2});
    parent.setPosition({10, 0, 5});
    // This first gather fills the instance with the old position. The parent then moves, and the
    // second gather must not hand out the earlier matrix.
    render.gather();
    parent.setPosition({-4, 1, 8});
    const DrawGroup& g = render.gather().at(render.drawGroups().groups().size() - 1);
    ASSERT_EQ(g.members.size(), 1u);
    const Mat4& m = g.instances[0].world;
    // Column 3 of the matrix is the translation. The child has no offset from its parent, so it
    // must be where the parent was moved last.
    EXPECT_EQ(Vec3(m[3]), Vec3(-4, 1, 8));
    // Column 0 is the object's X axis in the world, and its length is the scale along X.
    EXPECT_FLOAT_EQ(glm::length(Vec3(m[0])), 2.0f) << "scale is part of the matrix";
}

TEST_F(RenderSystemTest, TemplateCopiesJoinAndThePrototypeDoesNot) {
    SceneObject& proto = world.objects().createPrototype("soldier");
    MeshRenderer& pr = proto.add<MeshRenderer>();
    pr.setMesh({"capsule"});
    pr.setMaterial({"sandstone"});
    pr.setColor({0, 1, 0, 1});
    // The prototype has a mesh, a material and an active renderer, yet must not be drawn itself;
    // only copies of it are.
    EXPECT_TRUE(drawn().empty());
    MeshRenderer* first = world.objects().copy(proto).get<MeshRenderer>();
    world.objects().copy(proto);
    EXPECT_EQ(drawn(), (Drawn{{"capsule sandstone", {"soldier", "soldier"}}}));
    EXPECT_EQ(instanceColor(*first), (Color{0, 1, 0, 1})) << "an own colour is copied";
    // Changing the copy must not write through to the prototype, or later copies would come out in
    // the wrong colour.
    first->setColor({1, 1, 0, 1});
    EXPECT_EQ(pr.color(), (Color{0, 1, 0, 1})) << "the copy's colour is its own";
}

TEST_F(RenderSystemTest, SceneLoadsBringTheirRenderersAndLighting) {
    // A value that neither the scene nor the defaults use, so the checks below can tell a real
    // reset from a leftover.
    render.lighting().ambient = {0.9f, 0.9f, 0.9f, 1};
    SceneObject& kept = world.objects().create("music");
    // This object must outlive both loads with its renderer still in its group, while the objects
    // of the castle scene go when the next one loads.
    kept.setKeepAcrossScenes(true);
    kept.add<MeshRenderer>().setMesh({"sphere"});

    world.engine().loadSceneNow("castle");
    EXPECT_EQ(drawn(), (Drawn{{"box sandstone", {"Keep"}},
                              {"cylinder sandstone", {"Tower"}},
                              {"cone flag no-cast", {"Roof"}},
                              {"sphere default", {"music"}}}));
    EXPECT_EQ(render.lighting().ambient, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(render.lighting().fog.enabled);
    // The scene gives only the start and end of the fog; giving them is enough to switch it on.
    EXPECT_EQ(render.lighting().fog.start, 40);

    // Loaded after a scene with lighting of its own, so values carried over from the castle would
    // show.
    world.engine().loadSceneNow("plain");
    EXPECT_EQ(drawn(), (Drawn{{"plane sandstone", {"Ground"}}, {"sphere default", {"music"}}}));
    EXPECT_EQ(render.lighting().ambient, SceneLighting{}.ambient)
        << "a scene without lighting gets the defaults";
    EXPECT_FALSE(render.lighting().fog.enabled);
}

TEST_F(RenderSystemTest, SceneDataNamesOnlyKnownMeshes) {
    EXPECT_THROW(world.engine().loadSceneNow("pyramid"), ContentError);
    for (PrimitiveShape s : allPrimitiveShapes) {
        EXPECT_TRUE(world.engine().assets().exists(AssetKind::mesh, primitiveName(s)));
        // Ties the numbering to the order of the shapes: asking for a known name must return its
        // old number, from which primitiveOf finds the shape.
        EXPECT_EQ(render.primitiveOf(render.meshId(primitiveName(s))), s);
    }
    // Asking for an unknown name gives it a number too, but one after the primitives, so it stands
    // for no shape.
    EXPECT_FALSE(render.primitiveOf(render.meshId("statue")).has_value());
}

TEST_F(RenderSystemTest, AMissingMaterialDrawsInTheFaultColour) {
    MeshRenderer& r = addRenderer("broken", "box", "no such material");
    // A missing material does not stop the drawing: the object stays in a group and shows the
    // fault colour.
    EXPECT_EQ(instanceColor(r), MaterialLibrary::faultColor);
    // Compares addresses, not contents: both ways must lead to the same material object.
    EXPECT_EQ(&r.sharedMaterial(), &render.materials().get("no such material")) << "looked up once, kept";
}

TEST_F(RenderSystemTest, CamerasComeTexturesFirstThenByDrawOrder) {
    auto camera = [&](const std::string& name, float order, const std::string& texture) -> Camera& {
        Camera& c = world.objects().create(name).add<Camera>();
        c.drawOrder = order;
        c.targetTexture = texture;
        return c;
    };
    // Made in an order that differs from the expected one, so that the result cannot come from the
    // order of creation.
    Camera& overlay = camera("overlay", 5, "");
    Camera& mainView = camera("main", 0, "");
    Camera& minimap = camera("minimap", 10, "minimap");
    // With the lowest draw order this camera would be the first of those on the screen if disabled
    // cameras were not left out.
    camera("off", -1, "").setEnabled(false);
    std::vector<Camera*> order;
    render.camerasInDrawOrder(order);
    // The minimap comes first in spite of its draw order of 10, because it draws into a texture.
    // The other two follow by order, 0 before 5.
    EXPECT_EQ(order, (std::vector<Camera*>{&minimap, &mainView, &overlay}));
}

TEST_F(RenderSystemTest, TheSunIsTheFirstActiveDirectionalLight) {
    Light& spot = world.objects().create("Bomb range").add<Light>();
    spot.kind = LightKind::spot;
    // A spot light is active but not directional, so it does not count as the sun.
    EXPECT_EQ(render.sun(), nullptr);
    // The kind is not set here, so this also shows that a new light is directional.
    Light& sun = world.objects().create("Sun").add<Light>();
    EXPECT_EQ(render.sun(), &sun);
    std::vector<Light*> all;
    render.lights(all);
    EXPECT_EQ(all.size(), 2u);
    // Switches off the object, not the light itself; that is enough for the light to stop being
    // the sun.
    sun.object().setActive(false);
    EXPECT_EQ(render.sun(), nullptr);
}

TEST(SpotLight, LightsInsideItsConeAndRangeOnly) {
    TestWorld world(registerRenderTypes);
    Light& spot = world.objects().create("Bomb range").add<Light>();
    spot.kind = LightKind::spot;
    spot.object().setPosition({0, 75, 0});
    spot.object().setEulerAngles({90, 0, 0});  // shining straight down
    spot.range = 100;
    spot.spotAngle = 20;  // 10 degrees each side of the axis
    // The radius of the lit circle on the ground: 75 × tan(10°) is about 13.2. The points tested
    // lie at about 12.6 and 13.9, just inside and just outside.
    const float edge = 75 * std::tan(glm::radians(10.0f));
    EXPECT_TRUE(spot.lights({0, 0, 0}));
    EXPECT_TRUE(spot.lights({edge * 0.95f, 0, 0}));
    // This point is about 76 away and so within the range of 100; only the cone can leave it out.
    EXPECT_FALSE(spot.lights({edge * 1.05f, 0, 0}));
    EXPECT_FALSE(spot.lights({0, 75 + 1, 0})) << "behind the light";
    // The ground straight below is 75 away, so it now fails by distance although it lies on the
    // axis.
    spot.range = 50;
    EXPECT_FALSE(spot.lights({0, 0, 0})) << "out of range";
    spot.spotAngle = 400;
    // An angle too large for a cone is held at 179 degrees when read.
    EXPECT_EQ(spot.coneAngle(), 179);
}

TEST(SceneLightingData, FaultsAreNamedAndLeaveTheDefaults) {
    struct Case {
        const char* json;
        const char* fault;  // part of the message; empty: no fault
    };
    const Case cases[] = {
        {R"({})", ""},
        {R"({"lighting": {"ambient": "#808080"}})", ""},
        {R"({"lighting": {"ambient": "grey"}})", "lighting.ambient"},
        {R"({"lighting": {"sun": 1}})", "lighting.sun"},
        {R"({"lighting": {"fog": {"start": 100, "end": 50}}})", "lighting.fog"},
        {R"({"lighting": []})", "lighting"},
    };
    for (const Case& c : cases) {
        // Adds the JSON text to failure messages, to tell which case of the loop went wrong.
        SCOPED_TRACE(c.json);
        // A new list for each case, so that one case's faults do not count in the next.
        std::vector<std::string> errors;
        LoadContext ctx;
        ctx.file = "scenes/x.json";
        ctx.errors = &errors;
        const SceneLighting l = readSceneLighting(nlohmann::json::parse(c.json), ctx);
        if (*c.fault == 0) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        // Exactly one message per fault; this stops the test on a mismatch, as the lines below
        // read the first entry.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("scenes/x.json"), std::string::npos);
        // Fog with its end before its start is refused as a whole, so it stays off as in the
        // defaults.
        EXPECT_FALSE(l.fog.enabled);
    }
}
}  // namespace
}  // namespace engine
