/*
 * Tests the way of content from JSON files to objects in a running world. The fixture writes a
 * small assets folder with two scenes, a template and a sound, and starts a TestWorld on it. The
 * tests then load scenes, place templates or add broken files, and look at the resulting objects
 * or at the text of the faults. Probe is the component that the content uses, and its journal is
 * shared by all probes, so it is cleared before each test.
 */
#include <gtest/gtest.h>

#include "engine/core/content_check.hpp"
#include "engine/core/content_reader.hpp"
#include "engine/testing/probe.hpp"
#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"

namespace engine {
using testing::Probe;
using testing::TempAssets;
using testing::TestWorld;

namespace {
// A unit whose hand knows its body and whose body knows its hand: both must follow the copy.
const char* unitTemplate = R"({
  "name": "Unit", "tag": "Knight",
  "components": [{"type": "Probe", "label": "body", "other": "Hand", "peer": "Hand", "count": 3,
                  "offset": [1, 2, 3], "turn": [0, 90, 0], "color": "#ff000080", "key": "Escape",
                  "numbers": [1, 2, 3], "clip": "hit"}],
  "children": [
    {"name": "Hand", "position": [0.5, 1, 0],
     "components": [{"type": "Probe", "label": "hand", "other": "Unit"}]}
  ]
})";

// Manager stands before Camp and refers to "Camp/Flag", so it can only be read if references wait
// until all objects exist. Guard overrides the Probe on its root and, through "object", the one on
// its Hand. Music carries the keep mark that the scene change test relies on.
const char* battleScene = R"({
  "settings": {"ambient": [0.5, 0.5, 0.5]},
  "objects": [
    {"name": "Manager", "components": [{"type": "Probe", "label": "manager", "spawn": "Unit", "other": "Camp/Flag"}]},
    {"name": "Camp", "children": [{"name": "Flag", "tag": "Flag"}]},
    {"name": "Guard", "template": "Unit", "position": [5, 0, 0],
     "overrides": [{"type": "Probe", "count": 9}, {"object": "Hand", "type": "Probe", "label": "guard hand"}]},
    {"name": "Music", "keep": true, "components": [{"type": "Probe", "label": "music"}]}
  ]
})";
}  // namespace

class Content : public ::testing::Test {
protected:
    // The folder is filled before the world is made on it, so that whatever the engine reads at
    // its start is already there.
    void SetUp() override {
        Probe::journal.clear();
        assets.write("build.json", R"({"scenes": ["splash", "battle"]})");
        assets.write("templates/Unit.json", unitTemplate);
        assets.write("scenes/battle.json", battleScene);
        assets.write("scenes/splash.json", R"({"objects": [{"name": "Logo"}]})");
        // Four letters are enough, since the catalog goes by the file's name and does not open it.
        assets.write("sounds/hit.wav", "RIFF");
        world = std::make_unique<TestWorld>(testing::registerProbe, testing::TestWorldOptions{.assetsDir = assets.dir()});
    }
    // Declared before the world, and so destroyed after it: the folder object outlives the engine
    // that reads from it.
    TempAssets assets;
    std::unique_ptr<TestWorld> world;
};

TEST_F(Content, FieldsOfEveryKindAreRead) {
    SceneObject& proto = world->engine().templates().get("Unit");
    const Probe& p = *proto.get<Probe>();
    EXPECT_EQ(p.count, 3);
    EXPECT_EQ(p.offset, Vec3(1, 2, 3));
    EXPECT_NEAR(p.color.r, 1.0f, 1e-6f);
    // The last two digits of "#ff000080" are the alpha: hex 80 is 128, and 128 / 255 is about 0.5.
    EXPECT_NEAR(p.color.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(p.key, Key::escape);
    EXPECT_EQ(p.numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p.clip.name, "hit");
    // A turn of 90 degrees about y takes +z to +x. This settles both the unit, degrees, and the
    // direction of the turn.
    EXPECT_NEAR(glm::length((p.turn * Vec3(0, 0, 1)) - Vec3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(Content, TemplateCopiesRemapReferencesInsideTheCopiedTree) {
    // Two copies are placed because one could hide a mistake: a reference left pointing at the
    // prototype, or into the other copy, fails the comparisons of addresses below.
    SceneObject& a = world->engine().place("Unit", {1, 0, 0}, Quat(1, 0, 0, 0));
    SceneObject& b = world->engine().place("Unit", {2, 0, 0}, Quat(1, 0, 0, 0));
    SceneObject* handA = a.findChild("Hand");
    ASSERT_NE(handA, nullptr);
    EXPECT_EQ(a.get<Probe>()->other.get(), handA);
    EXPECT_EQ(a.get<Probe>()->peer.get(), handA->get<Probe>());
    EXPECT_EQ(handA->get<Probe>()->other.get(), &a);
    EXPECT_EQ(b.get<Probe>()->other.get(), b.findChild("Hand"));
    // The root stands at x = 1 without a turn and Hand is 0.5 to the side of it, which gives 1.5.
    EXPECT_NEAR(handA->position().x, 1.5f, 1e-5f);
    // Only the two placed roots may count. The prototype has the same tag but is not part of the
    // scene.
    EXPECT_EQ(world->objects().countWithTag("Knight"), 2u);
}

TEST_F(Content, ASceneLoadKeepsOnlyMarkedObjects) {
    world->engine().loadSceneNow("battle");
    EXPECT_EQ(world->engine().activeSceneName(), "battle");
    // The build list is "splash", "battle" and counts from 0, so battle has index 1.
    EXPECT_EQ(world->engine().activeSceneIndex(), 1);
    EXPECT_EQ(world->engine().sceneSettings()["ambient"][0], 0.5);
    SceneObject& manager = world->find("Manager");
    EXPECT_EQ(manager.get<Probe>()->other.get(), &world->find("Camp/Flag"));
    EXPECT_TRUE(manager.get<Probe>()->spawn);
    SceneObject& guard = world->find("Guard");
    // The template says 3 and the scene's override says 9.
    EXPECT_EQ(guard.get<Probe>()->count, 9);
    EXPECT_EQ(guard.findChild("Hand")->get<Probe>()->label, "guard hand");
    // The override did not mention this field, so it still comes from the template, moved over to
    // Guard's own hand.
    EXPECT_EQ(guard.get<Probe>()->other.get(), guard.findChild("Hand"));

    SceneObject& music = world->find("Music");
    // An object made by code has no keep mark either, so the next load has to clear it away like
    // those from the scene file.
    world->objects().create("made at run time");
    world->engine().loadScene(0);  // by build index, at the end of the frame
    world->step();
    EXPECT_EQ(world->engine().activeSceneName(), "splash");
    EXPECT_EQ(world->objects().find("Manager"), nullptr);
    EXPECT_EQ(world->objects().find("made at run time"), nullptr);
    // Comparing addresses shows that the same object survived, not that a new one was made under
    // its name.
    EXPECT_EQ(world->objects().find("Music"), &music);
    EXPECT_NE(world->objects().find("Logo"), nullptr);
    world->engine().loadSceneNow("battle");
    // Back in battle there must be one Flag: the first was removed with its scene and does not
    // stand beside the new one.
    EXPECT_EQ(world->objects().countWithTag("Flag"), 1u);
}

TEST_F(Content, CreationMomentsOfASceneRunAfterEveryObjectIsIn) {
    world->engine().loadSceneNow("battle");
    // Every creation moment comes before any enable moment, so lookups by name in creation see all.
    std::size_t lastCreate = 0, firstEnable = Probe::journal.size();
    // One comparison covers all objects: the last creation must come before the first enabling.
    // The order create, create, enabled, enabled gives 1 and 2 and passes; create, enabled,
    // create, enabled gives 2 and 1 and fails.
    for (std::size_t i = 0; i < Probe::journal.size(); ++i) {
        if (Probe::journal[i].ends_with(":create")) lastCreate = i;
        if (Probe::journal[i].ends_with(":enabled")) firstEnable = std::min(firstEnable, i);
    }
    EXPECT_LT(lastCreate, firstEnable);
}

// One broken file: where it goes, what it holds, and the pieces of text that the error must
// contain, in any order.
struct BrokenCase {
    const char* file;
    const char* text;
    std::vector<const char*> mustMention;
};

TEST_F(Content, BrokenContentNamesFileObjectAndField) {
    const BrokenCase cases[] = {
        {"scenes/bad.json", R"({"objects": [{"name": "Manager", "components": [{"type": "Probe", "count": "ten"}]}]})",
         {"scenes/bad.json", "object 'Manager'", "component 'Probe'", "field 'count'", "whole number"}},
        {"scenes/bad.json", R"({"objects": [{"name": "Manager", "components": [{"type": "Probe", "speedd": 2}]}]})",
         {"object 'Manager'", "field 'speedd'", "unknown field"}},
        {"scenes/bad.json", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         {"object 'A/B'", "component 'Nope'", "unknown component type"}},
        {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "Ghost"}]}]})",
         {"field 'other'", "no scene object named 'Ghost'"}},
        {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": "Nothing"}]}]})",
         {"field 'spawn'", "Nothing"}},
        {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "clip": "missing"}]}]})",
         {"field 'clip'", "no audio clip named 'missing'"}},
        {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbers": [1, "x"]}]}]})",
         {"field 'numbers[1]'"}},
        {"scenes/bad.json", R"({"objects": [{"name": "A"}, {"name": "A"}, {"name": "B", "components": [{"type": "Probe", "other": "A"}]}]})",
         {"object 'B'", "not unique"}},
        {"scenes/bad.json", R"({"objects": [{"name": "A",)", {"scenes/bad.json", "not valid JSON"}},
    };
    // Nearly the same path is used by all cases, so each turn overwrites the file of the one
    // before and depends on the scene being read from disk again at each load.
    for (const BrokenCase& c : cases) {
        assets.write(c.file, c.text);
        try {
            world->engine().loadSceneNow("bad");
            // Reached only if the load did not throw. ADD_FAILURE does not leave the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            const std::string what = e.what();
            for (const char* part : c.mustMention) EXPECT_NE(what.find(part), std::string::npos) << what << "\nlacks: " << part;
        }
    }
}

TEST_F(Content, ABrokenSceneLeavesTheRunningSceneAlone) {
    world->engine().loadSceneNow("battle");
    assets.write("scenes/bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    EXPECT_THROW(world->engine().loadSceneNow("bad"), ContentError);
    EXPECT_EQ(world->engine().activeSceneName(), "battle");
    // Manager belongs to battle, so finding it shows that the new file is read and refused before
    // the old scene is taken down.
    EXPECT_NE(world->objects().find("Manager"), nullptr);
}

TEST_F(Content, OperationsAreCalledByNameWithOneLiteral) {
    SceneObject& a = world->engine().place("Unit", {0, 0, 0}, Quat(1, 0, 0, 0));
    Probe& p = *a.get<Probe>();
    const TypeInfo& t = p.typeInfo();
    t.operation("bump")->call(p, Literal{});
    Literal arg;
    // The literal is first converted to the kind of argument that the operation declares, and the
    // call gets the converted value. The test stops here if that fails, as arg would then mean
    // nothing.
    ASSERT_TRUE(convertLiteral(Literal{4}, t.operation("add")->arg, arg));
    t.operation("add")->call(p, arg);
    EXPECT_EQ(p.bumps, 1);
    // The template's count of 3 plus the argument 4.
    EXPECT_EQ(p.count, 7);
    EXPECT_FALSE(convertLiteral(Literal{std::string("x")}, ArgKind::intArg, arg));
}
namespace {
// Objects nested `levels` deep, written as text (a JSON library would recurse as deep to write it).
std::string nested(int levels) {
    std::string text;
    // nested(1) gives {"name": "n0", "children": [{"name": "leaf"}]}, so the result is always one
    // object deeper than `levels`.
    for (int i = 0; i < levels; ++i) text += R"({"name": "n)" + std::to_string(i) + R"(", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    // The search goes on one character after the start of a hit, so overlapping hits count too:
    // "aa" occurs twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
}  // namespace

TEST_F(Content, DeepNestingIsRefusedWithTheFilesNameInsteadOfExhaustingTheStack) {
    // Far beyond the limit of 64: reading has to stop at the limit instead of following the text
    // to its end.
    assets.write("templates/Deep.json", nested(12000));
    assets.write("scenes/deep.json", R"({"objects": [{"name": "Holder", "template": "Deep"}]})");
    try {
        world->engine().loadSceneNow("deep");
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        // The fault lies in the template, so the message has to name the template's file although
        // a scene was being loaded.
        EXPECT_NE(std::string(e.what()).find("templates/Deep.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("nested deeper than 64 levels"), std::string::npos) << e.what();
    }
    // 63 wrappers and the leaf make 64 objects in a line. The last wrapper is at depth 63 and may
    // have children, and the leaf at depth 64 has none, so this is exactly the limit.
    assets.write("templates/Shallow.json", nested(ContentReader::maxNesting - 1));
    EXPECT_NO_THROW(world->engine().templates().get("Shallow")) << "the deepest content allowed still reads";
}

TEST_F(Content, ASceneUsingABrokenTemplateNamesTheTemplatesFaultOnly) {
    assets.write("templates/Knight.json", R"({"name": "Knight", "tagg": "Knight"})");
    assets.write("scenes/camp.json",
                 R"({"objects": [{"name": "A", "template": "Knight"}, {"name": "B", "template": "Knight"}]})");
    for (int load = 0; load < 2; ++load) {  // the second time from the store's memory of the fault
        try {
            world->engine().loadSceneNow("camp");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Knight.json: object 'Knight': unknown key 'tagg'"), std::string::npos) << what;
            // The reader adds this line only if the store recorded nothing during the request. Its
            // absence on the second load shows that a remembered fault is reported again and not
            // just answered with null.
            EXPECT_EQ(what.find("no usable template"), std::string::npos) << what;
        }
    }
    // Here no file exists for the name, which is a different fault from a template that exists but
    // is broken, and it has its own message.
    assets.write("scenes/lost.json", R"({"objects": [{"name": "A", "template": "Nobody"}]})");
    try {
        world->engine().loadSceneNow("lost");
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("no template named 'Nobody'"), std::string::npos) << e.what();
    }
}

TEST_F(Content, TheCheckListsEachFaultOnceAndTemplatesNestedTooDeep) {
    assets.write("templates/Knight.json", R"({"name": "Knight", "tagg": "Knight"})");
    assets.write("scenes/camp.json", R"({"objects": [{"name": "A", "template": "Knight"}]})");
    // A chain of templates each holding the next, one longer than allowed.
    const int chain = static_cast<int>(TemplateStore::maxNesting) + 1;
    // With a limit of 16, chain is 17: Link0 to Link16 each hold the next one, and Link17 is
    // written below as the end.
    for (int i = 0; i < chain; ++i)
        assets.write("templates/Link" + std::to_string(i) + ".json",
                     R"({"name": "L", "children": [{"name": "next", "template": "Link)" + std::to_string(i + 1) + R"("}]})");
    // The end is a sound template, so the length of the chain is the only thing wrong with it.
    assets.write("templates/Link" + std::to_string(chain) + ".json", R"({"name": "end"})");
    const ContentReport report = checkAllContent(world->engine());
    std::string all;
    for (const std::string& e : report.errors) all += e + "\n";
    // The fault comes up twice, once when the templates are checked and once through camp.json.
    // Both lines have the same text, so the report folds them into one.
    EXPECT_EQ(occurrences(all, "unknown key 'tagg'"), 1) << all;
    EXPECT_EQ(occurrences(all, "no usable template"), 0) << all;
    EXPECT_NE(all.find("templates nested more than 16 deep"), std::string::npos) << all;
}
}  // namespace engine
