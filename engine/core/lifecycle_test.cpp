#include <gtest/gtest.h>

#include <algorithm>

#include "engine/testing/probe.hpp"
#include "engine/testing/test_world.hpp"

namespace engine {
using testing::Probe;
using testing::TestWorld;

namespace {

// A live object with a labelled probe: configured as a prototype, then copied into the scene,
// so the label is there before the creation moment.
SceneObject& makeProbe(ObjectStore& objects, const std::string& label, SceneObject* parent = nullptr) {
    SceneObject& proto = objects.createPrototype(label);
    proto.add<Probe>().label = label;
    SceneObject& live = objects.copy(proto, parent);
    objects.removeNow(proto);
    return live;
}

// Makes more probes from inside its moments, and removes itself at the end of a frame.
class Spawner : public Behaviour {
public:
    int ticks = 0;
    void tick() override {
        Probe::journal.push_back("spawner:tick");
        if (++ticks == 1) {
            makeProbe(engine().objects(), "late");
        }
        if (ticks == 2) engine().objects().remove(object());
    }
    void onRemove() override { Probe::journal.push_back("spawner:remove"); }
};

void registerAll(Registry& r) {
    testing::registerProbe(r);
    r.add<Spawner>("Spawner");
}

std::vector<std::string> momentsOf(const std::string& label) {
    std::vector<std::string> out;
    for (const auto& e : Probe::journal)
        if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
    return out;
}

std::ptrdiff_t indexOf(const std::string& entry) {
    auto it = std::find(Probe::journal.begin(), Probe::journal.end(), entry);
    return it == Probe::journal.end() ? -1 : it - Probe::journal.begin();
}
}  // namespace

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { Probe::journal.clear(); }
    TestWorld world{registerAll};
};

TEST_F(Lifecycle, CreationAndFirstActivationComeBeforeTheFirstTick) {
    makeProbe(world.objects(), "a");
    // Creation happens at once, before any frame.
    EXPECT_EQ(momentsOf("a"), (std::vector<std::string>{"create", "enabled"}));
    world.step(2);
    EXPECT_EQ(momentsOf("a"), (std::vector<std::string>{"create", "enabled", "first", "tick", "after", "tick", "after"}));
}

TEST_F(Lifecycle, AnObjectMadeDuringTicksStartsNextFrameBeforeItsFirstTick) {
    world.objects().create("s").add<Spawner>();
    world.step(1);
    EXPECT_EQ(momentsOf("late"), (std::vector<std::string>{"create", "enabled"}));
    world.step(1);
    EXPECT_EQ(momentsOf("late"), (std::vector<std::string>{"create", "enabled", "first", "tick", "after"}));
}

TEST_F(Lifecycle, EndOfFrameRemovalComesAfterTheFramesTicksAndRoutines) {
    auto& s = world.objects().create("s");
    s.add<Spawner>();
    ObjRef ref = s.ref();
    world.step(1);
    Probe::journal.clear();
    world.step(1);  // the spawner asks for its removal during this frame's tick
    EXPECT_FALSE(ref) << "removed at the end of the frame";
    const auto tick = indexOf("spawner:tick");
    const auto lateAfter = indexOf("late:after");
    const auto removed = indexOf("spawner:remove");
    ASSERT_GE(tick, 0);
    ASSERT_GE(lateAfter, 0);
    ASSERT_GE(removed, 0);
    EXPECT_LT(lateAfter, removed) << "the whole frame ran before the removal";
}

TEST_F(Lifecycle, ObjectsRemovedBeforeTheirFirstActivationNeverGetIt) {
    SceneObject& soon = makeProbe(world.objects(), "soon");
    makeProbe(world.objects(), "stays");
    world.objects().removeNow(soon);  // still waiting for its first activation
    makeProbe(world.objects(), "reuses the slot");
    world.step();
    EXPECT_EQ(momentsOf("soon"), (std::vector<std::string>{"create", "enabled", "disabled", "remove"}));
    EXPECT_EQ(momentsOf("stays"), (std::vector<std::string>{"create", "enabled", "first", "tick", "after"}));
}

TEST_F(Lifecycle, InactiveObjectsAreCreatedWhenFirstActivated) {
    auto& parent = world.objects().create("parent");
    parent.setActive(false);
    makeProbe(world.objects(), "c", &parent);
    world.step(3);
    EXPECT_TRUE(momentsOf("c").empty());
    parent.setActive(true);
    world.step(1);
    EXPECT_EQ(momentsOf("c"), (std::vector<std::string>{"create", "enabled", "first", "tick", "after"}));
    parent.setActive(false);
    EXPECT_EQ(momentsOf("c").back(), "disabled");
}

TEST_F(Lifecycle, RemovedObjectsReadAsEmptyAndTheirMemoryIsReusedSafely) {
    auto& a = world.objects().create("castle");
    auto& probe = a.add<Probe>();
    ObjRef ref = a.ref();
    Ref<Probe> pref(&probe);
    world.objects().removeNow(a);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    auto& b = world.objects().create("other");  // reuses the pooled slot
    EXPECT_EQ(&b, &a) << "pool reuse is what this test guards";
    EXPECT_FALSE(ref) << "an old reference must not see the new object";
}

TEST_F(Lifecycle, RemoveAfterADelayCountsGameTime) {
    auto& a = world.objects().create("a");
    ObjRef ref = a.ref();
    world.objects().removeAfter(a, 1.0f);
    world.engine().setTimeScale(0);
    world.stepSeconds(3);
    EXPECT_TRUE(ref);
    world.engine().setTimeScale(1);
    world.stepSeconds(0.9f);
    EXPECT_TRUE(ref);
    world.stepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ComponentsAreFoundOnChildrenAndParents) {
    auto& root = world.objects().create("root");
    auto& mid = world.objects().create("mid", &root);
    auto& leaf = world.objects().create("leaf", &mid);
    auto& p = leaf.add<Probe>();
    EXPECT_EQ(root.getInChildren<Probe>(), &p);
    EXPECT_EQ(leaf.getInParents<Probe>(), &p);
    EXPECT_EQ(root.get<Probe>(), nullptr);
    EXPECT_EQ(root.findChild("mid/leaf"), &leaf);
    EXPECT_EQ(world.objects().find("root/mid/leaf"), &leaf);
    auto& slashed = world.objects().create("Show/hide units", &root);
    EXPECT_EQ(world.objects().find("Show/hide units"), &slashed) << "a whole name wins over a path";
    mid.setActive(false);
    EXPECT_EQ(root.getInChildren<Probe>(), nullptr);
    EXPECT_EQ(root.getInChildren<Probe>(true), &p);
    EXPECT_EQ(world.objects().find("leaf"), nullptr) << "inactive objects are not found by name";
    EXPECT_EQ(world.objects().findIncludingInactive("leaf"), &leaf);
    // A whole name with a slash wins over a path that also exists, active or not.
    auto& show = world.objects().create("Show");
    world.objects().create("hide units", &show);
    slashed.setActive(false);
    EXPECT_EQ(world.objects().findIncludingInactive("Show/hide units"), &slashed);
    EXPECT_EQ(world.objects().findIncludingInactive("Nothing/here"), nullptr);
}

TEST_F(Lifecycle, WorldTransformsFollowParents) {
    auto& parent = world.objects().create("p");
    auto& child = world.objects().create("c", &parent);
    child.setLocalPosition({0, 0, 2});
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    const Vec3 p = child.position();
    EXPECT_NEAR(p.x, 12.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    child.setPosition({0, 5, 0});
    EXPECT_NEAR(glm::length(child.position() - Vec3(0, 5, 0)), 0.0f, 1e-4f);
    child.setParent(nullptr);
    EXPECT_NEAR(glm::length(child.position() - Vec3(0, 5, 0)), 0.0f, 1e-4f) << "world position kept";
}
}  // namespace engine

namespace engine {
namespace {
std::vector<std::string> childNames(const SceneObject& parent) {
    std::vector<std::string> names;
    for (const SceneObject* c : parent.children()) names.push_back(c->name());
    return names;
}
}  // namespace

TEST_F(Lifecycle, ChildrenKeepTheirOrderAsSiblingsComeAndGo) {
    auto& objects = world.objects();
    auto& row = objects.create("row");
    auto& other = objects.create("other");
    for (const char* n : {"a", "b", "c", "d", "e"}) objects.create(n, &row);
    using Names = std::vector<std::string>;
    EXPECT_EQ(childNames(row), (Names{"a", "b", "c", "d", "e"}));
    objects.removeNow(*row.findChild("c"));  // from the middle
    objects.removeNow(*row.findChild("a"));  // the first
    row.findChild("e")->setParent(&other);   // the last moves away
    objects.create("f", &row);
    EXPECT_EQ(childNames(row), (Names{"b", "d", "f"}));
    EXPECT_EQ(row.childCount(), 3u);
    EXPECT_EQ(childNames(other), (Names{"e"}));
    objects.remove(*row.findChild("d"));  // end of frame
    EXPECT_EQ(childNames(row), (Names{"b", "d", "f"}));
    world.step();
    EXPECT_EQ(childNames(row), (Names{"b", "f"}));
    EXPECT_EQ(row.findChild("f"), row.children().back());
    objects.removeNow(row);
    EXPECT_EQ(childNames(other), (Names{"e"}));
    auto& reused = objects.create("reused");  // a pooled slot comes back without old children
    EXPECT_TRUE(reused.children().empty());
}

TEST_F(Lifecycle, QueuedFirstActivationsSurviveRemovalsAndSwitchingOnAndOff) {
    auto& objects = world.objects();
    std::vector<SceneObject*> made;
    for (int i = 0; i < 6; ++i) made.push_back(&makeProbe(objects, "p" + std::to_string(i)));
    objects.removeNow(*made[4]);
    objects.removeNow(*made[0]);
    made[2]->setActive(false);  // leaves the queue's order alone and is queued again when back
    made[2]->setActive(true);
    world.step();
    for (int i : {1, 2, 3, 5}) EXPECT_EQ(std::count(Probe::journal.begin(), Probe::journal.end(),
                                                    "p" + std::to_string(i) + ":first"), 1) << i;
    for (int i : {0, 4}) EXPECT_EQ(indexOf("p" + std::to_string(i) + ":first"), -1) << i;
    // A later frame's queue starts empty: a new object is its only entry.
    SceneObject& late = makeProbe(objects, "late");
    objects.removeNow(late);
    makeProbe(objects, "later");
    world.step();
    EXPECT_EQ(indexOf("late:first"), -1);
    EXPECT_GE(indexOf("later:first"), 0);
}

TEST_F(Lifecycle, DelayedRemovalsHappenEachAtItsOwnTime) {
    auto& objects = world.objects();
    std::vector<ObjRef> refs;
    for (float delay : {0.3f, 0.1f, 0.2f}) {
        SceneObject& o = objects.create("timed");
        objects.removeAfter(o, delay);
        refs.push_back(o.ref());
    }
    SceneObject& gone = objects.create("removed first");
    objects.removeAfter(gone, 0.15f);
    objects.removeNow(gone);
    world.stepSeconds(0.12f);
    EXPECT_TRUE(refs[0] && !refs[1] && refs[2]);
    world.stepSeconds(0.1f);
    EXPECT_TRUE(refs[0] && !refs[2]);
    world.stepSeconds(0.1f);
    EXPECT_FALSE(refs[0]);
}
}  // namespace engine

namespace engine {
// Parents that move again and again while only some of their descendants are read in between.
TEST_F(Lifecycle, DescendantsFollowEveryMoveOfTheirParentsWhateverWasReadInBetween) {
    auto& objects = world.objects();
    auto& unit = objects.create("unit");
    auto& body = objects.create("body", &unit);
    auto& arm = objects.create("arm", &body);
    auto& shield = objects.create("shield", &unit);
    body.setLocalPosition({0, 1, 0});
    arm.setLocalPosition({1, 0, 0});
    shield.setLocalPosition({0, 0, 1});
    for (int step = 1; step <= 6; ++step) {
        const float x = static_cast<float>(step);
        unit.setPosition({x, 0, 0});
        if (step % 2) {  // read now and then
            EXPECT_EQ(arm.position(), Vec3(x + 1, 1, 0)) << step;
        }
        if (step % 3 == 0) {
            EXPECT_EQ(body.position(), Vec3(x, 1, 0)) << step;
        }
        unit.setPosition({x, 0, 10});  // and moved again before the next reading
    }
    EXPECT_EQ(arm.position(), Vec3(7, 1, 10));
    EXPECT_EQ(shield.position(), Vec3(6, 0, 11));
    auto& late = objects.create("late", &body);  // joins a parent whose children were all stale
    late.setLocalPosition({0, 0, 0});
    EXPECT_EQ(late.position(), Vec3(6, 1, 10));
    unit.setPosition({0, 0, 0});
    EXPECT_EQ(late.position(), Vec3(0, 1, 0));
    EXPECT_EQ(arm.position(), Vec3(1, 1, 0));
}

// Marking a parent's children visits only those read since the last marking: a read child that
// leaves (for another parent, or removed) must follow its new parent alone, and a read child with
// a tag must still tell its tag's watchers that it moved.
TEST_F(Lifecycle, ReadChildrenThatLeaveOrCarryATagFollowTheRightParent) {
    auto& objects = world.objects();
    auto& unit = objects.create("unit");
    auto& other = objects.create("other");
    auto& dust = objects.create("dust", &unit);
    auto& flag = objects.create("flag", &unit);
    auto& shadow = objects.create("shadow", &unit);
    flag.setTag("Flag");
    other.setPosition({0, 0, 50});
    for (SceneObject* c : {&dust, &shadow, &flag}) EXPECT_EQ(c->position(), Vec3(0)) << c->name();

    dust.setParent(&other, false);  // read, then moved to another parent
    objects.removeNow(shadow);      // read, then removed (from the middle of the read ones)
    auto& reused = objects.create("reused");  // may take the removed one's memory
    std::uint64_t seen = objects.tagVersion("Flag");
    unit.setPosition({5, 0, 0});
    EXPECT_NE(objects.tagVersion("Flag"), seen) << "a read tagged child moved with its parent";
    EXPECT_EQ(flag.position(), Vec3(5, 0, 0));
    EXPECT_EQ(dust.position(), Vec3(0, 0, 50)) << "follows its new parent only";
    EXPECT_EQ(reused.position(), Vec3(0));

    seen = objects.tagVersion("Flag");
    unit.setPosition({6, 0, 0});  // the flag was read: marked again, and counted again
    EXPECT_NE(objects.tagVersion("Flag"), seen);
    other.setPosition({0, 0, 60});
    EXPECT_EQ(dust.position(), Vec3(0, 0, 60));
    dust.setParent(&unit, false);  // read, and back under its first parent
    unit.setPosition({7, 0, 0});
    EXPECT_EQ(dust.position(), Vec3(7, 0, 0));
    EXPECT_EQ(flag.position(), Vec3(7, 0, 0));
}

// Reads, moves, departures and arrivals in any order: every child stands where its parent puts it.
TEST_F(Lifecycle, ChildrenFollowTheirParentsThroughAnyMixOfReadsMovesAndDepartures) {
    auto& objects = world.objects();
    SceneObject* parents[2] = {&objects.create("left"), &objects.create("right")};
    std::vector<SceneObject*> children;
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    for (int i = 0; i < 12; ++i) {
        children.push_back(&objects.create("c", parents[i % 2]));
        children.back()->setLocalPosition({0, static_cast<float>(i), 0});
    }
    for (int step = 0; step < 400; ++step) {
        SceneObject& c = *children[next(static_cast<std::uint32_t>(children.size()))];
        switch (next(5)) {
        case 0: c.position(); break;
        case 1: parents[next(2)]->setPosition({static_cast<float>(step), 0, static_cast<float>(next(9))}); break;
        case 2: c.setParent(parents[next(2)], false); break;
        case 3:  // removed, and another takes its place (and perhaps its memory)
            std::erase(children, &c);
            objects.removeNow(c);
            children.push_back(&objects.create("c", parents[next(2)]));
            children.back()->setLocalPosition({0, static_cast<float>(step), 0});
            break;
        default: parents[next(2)]->position(); break;
        }
        if (step % 3) continue;  // read now and then, so that some stay unread
        for (const SceneObject* o : children)
            ASSERT_EQ(o->position(), o->parent()->position() + o->localPosition()) << "step " << step;
    }
}
}  // namespace engine

namespace engine {
namespace {
// A behaviour with class-wide fields: a count that starts at 0 and a reference to a scene object.
class Tally : public Behaviour {
public:
    static inline int count = 0;
    static inline ObjRef last;
    static void resetClassWide() {
        count = 0;
        last.reset();
    }
};

TEST(ClassWide, FieldsGoBackToTheirStartWhenAnEngineStartsAndWhenItEnds) {
    const auto registerTally = [](Registry& r) { r.add<Tally>("Tally"); };
    Tally::count = 7;  // left over from an engine before
    {
        testing::TestWorld world{registerTally};
        EXPECT_EQ(Tally::count, 0) << "a new engine starts clean";
        Tally::count = 3;
        Tally::last = &world.objects().create("kept");
        world.step();
        EXPECT_EQ(Tally::count, 3) << "frames and scenes leave them alone";
    }
    EXPECT_EQ(Tally::count, 0);
    EXPECT_FALSE(Tally::last) << "no reference outlives the engine's objects";
}
}  // namespace
}  // namespace engine
