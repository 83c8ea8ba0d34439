/*
 * Checks that lookups by tag and by behaviour type agree with the scene after objects are created,
 * re-tagged, hidden, moved and removed. The tests build a TestWorld and change its object store,
 * then compare what the lookups return with what the scene should hold. The later tests cover the
 * tag version, a counter that lets a reader notice that tagged objects joined, left or moved, and
 * the watch, which reads a tag's list and version through pointers kept across changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fmt/format.h>

#include "engine/testing/probe.hpp"
#include "engine/testing/test_world.hpp"

namespace engine {
using testing::Probe;
using testing::TestWorld;

namespace {
// Sorted, so that the comparisons do not depend on the order in which the index holds its objects.
std::vector<std::string> namesWithTag(ObjectStore& objects, const char* tag) {
    std::vector<std::string> names;
    for (SceneObject* o : objects.findAllWithTag(tag)) names.push_back(o->name());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST(TagIndex, StaysRightUnderAddRemoveRetagAndDeactivate) {
    TestWorld world(testing::registerProbe);
    auto& objects = world.objects();
    auto& a = objects.create("a");
    auto& b = objects.create("b");
    // A child of b, so hiding or removing b must take c out of the results too, though c itself is
    // never touched.
    auto& c = objects.create("c", &b);
    a.setTag("Knight");
    b.setTag("Knight");
    c.setTag("Knight");
    using Names = std::vector<std::string>;
    EXPECT_EQ(namesWithTag(objects, "Knight"), (Names{"a", "b", "c"}));

    b.setActive(false);  // hides b and its child
    EXPECT_EQ(namesWithTag(objects, "Knight"), (Names{"a"}));
    // The new tag must replace the old one although c is in no result now; otherwise c would come
    // back as a Knight when b is shown.
    c.setTag("Enemy");  // re-tag while hidden
    b.setActive(true);
    EXPECT_EQ(namesWithTag(objects, "Knight"), (Names{"a", "b"}));
    EXPECT_EQ(namesWithTag(objects, "Enemy"), (Names{"c"}));

    objects.removeNow(a);
    EXPECT_EQ(namesWithTag(objects, "Knight"), (Names{"b"}));
    objects.remove(b);  // end of frame: still found during the frame
    EXPECT_EQ(namesWithTag(objects, "Knight"), (Names{"b"}));
    // Finishing the frame carries out the removal asked for above.
    world.step();
    EXPECT_TRUE(namesWithTag(objects, "Knight").empty());
    EXPECT_TRUE(namesWithTag(objects, "Enemy").empty()) << "the child went with its parent";
}

// Removes and re-tags objects scattered through the lists, then compares the index with counts
// worked out from the numbers alone.
TEST(TagIndex, ManyObjectsSwapCleanly) {
    TestWorld world(testing::registerProbe);
    auto& objects = world.objects();
    std::vector<SceneObject*> made;
    for (int i = 0; i < 200; ++i) {
        auto& o = objects.create(fmt::format("o{}", i));
        o.setTag(i % 3 == 0 ? "Enemy" : "Knight");
        made.push_back(&o);
    }
    // Takes out the even numbers, both Enemies and Knights, leaving 100 objects.
    for (int i = 0; i < 200; i += 2) objects.removeNow(*made[static_cast<std::size_t>(i)]);
    // Some of these are Enemies already, such as 9, and must not be counted twice.
    for (int i = 1; i < 200; i += 4) made[static_cast<std::size_t>(i)]->setTag("Enemy");
    std::size_t enemies = 0, knights = 0;
    for (int i = 1; i < 200; i += 2) {
        // Repeats the two tagging rules for the odd numbers: 33 are multiples of 3, 50 are one
        // more than a multiple of 4, and 16 are both. That makes 33 + 50 - 16 = 67 enemies and 33
        // knights.
        const bool enemy = i % 3 == 0 || (i - 1) % 4 == 0;
        (enemy ? enemies : knights)++;
    }
    EXPECT_EQ(objects.countWithTag("Enemy"), enemies);
    EXPECT_EQ(objects.countWithTag("Knight"), knights);
    // Right counts could still hide wrong entries, so each object found is asked for its own tag.
    for (SceneObject* o : objects.findAllWithTag("Enemy")) EXPECT_EQ(o->tag(), "Enemy");
}

// Hiding b leaves a's probe as the sole match; once a is removed, the hidden probe of b must not
// be found in its place.
TEST(TypeIndex, FindsBehavioursOfActiveObjectsOnly) {
    TestWorld world(testing::registerProbe);
    auto& a = world.objects().create("a");
    auto& pa = a.add<Probe>();
    auto& b = world.objects().create("b");
    b.add<Probe>();
    std::vector<Probe*> found;
    world.objects().findAllOfType(found);
    EXPECT_EQ(found.size(), 2u);
    b.setActive(false);
    EXPECT_EQ(world.objects().findOfType<Probe>(), &pa);
    world.objects().removeNow(a);
    EXPECT_EQ(world.objects().findOfType<Probe>(), nullptr);
}
}  // namespace engine

namespace engine {
TEST(TagIndex, ItsVersionChangesWhenATaggedObjectJoinsLeavesOrMoves) {
    testing::TestWorld world(testing::registerProbe);
    auto& objects = world.objects();
    auto& army = objects.create("army");
    auto& a = objects.create("a", &army);
    a.setTag("Knight");
    auto& loose = objects.create("loose");
    // Taken after the setup, so creating and tagging a does not count as a change.
    std::uint64_t seen = objects.tagVersion("Knight");
    // Each case changes something and says whether the knights' places may have changed.
    const auto changed = [&] {
        const std::uint64_t now = objects.tagVersion("Knight");
        const bool differs = now != seen;
        // Moves the baseline on, so each check covers just the steps since the one before it.
        seen = now;
        (void)a.position();  // as an index would, read the places again
        return differs;
    };
    a.setPosition({1, 0, 0});
    EXPECT_TRUE(changed()) << "moved";
    a.setEulerAngles({0, 90, 0});
    EXPECT_FALSE(changed()) << "a turn on the spot";
    // The knight stands one unit away from its parent, so this turn swings it to another place,
    // unlike its own turn above.
    army.setEulerAngles({0, 45, 0});
    EXPECT_TRUE(changed()) << "its parent turned it round";
    army.setPosition({0, 0, 5});
    EXPECT_TRUE(changed()) << "its parent moved";
    loose.setPosition({3, 0, 3});
    EXPECT_FALSE(changed()) << "an object without the tag";
    auto& b = objects.create("b");
    b.setTag("Knight");
    EXPECT_TRUE(changed()) << "joined";
    b.setActive(false);
    EXPECT_TRUE(changed()) << "left when hidden";
    b.setPosition({9, 9, 9});
    EXPECT_FALSE(changed()) << "moves of a hidden one are not the tag's";
    objects.removeNow(a);
    EXPECT_TRUE(changed()) << "removed";
    // The new object must not inherit the tag membership of the one removed, so neither creating
    // nor moving it may touch the version.
    auto& reused = objects.create("reused");  // the pooled slot of a, untagged now
    reused.setPosition({4, 0, 0});
    EXPECT_FALSE(changed());
}
// A watch taken before the tag has any object keeps following it, however many other tags are
// made after it (their buckets must not move it) and through a scene's removal of everything.
TEST(TagIndex, AWatchedTagIsReadInPlaceThroughEveryChange) {
    testing::TestWorld world(testing::registerProbe);
    auto& objects = world.objects();
    const ObjectStore::TagWatch watch = objects.watchTag("Enemy");
    // Fatal on failure, because the pointers are followed right after.
    ASSERT_TRUE(watch.objects && watch.version);
    EXPECT_TRUE(watch.objects->empty());
    const auto agrees = [&] {
        // Compares the list's address, not its contents: the watch must point at the very list
        // that a fresh lookup returns.
        return watch.objects == &objects.findAllWithTag("Enemy") && *watch.version == objects.tagVersion("Enemy");
    };
    auto& first = objects.create("first");
    first.setTag("Enemy");
    for (int i = 0; i < 200; ++i) objects.create(fmt::format("other {}", i)).setTag(fmt::format("Tag {}", i));
    EXPECT_TRUE(agrees());
    // Still just the first object; the 200 others went under tags of their own.
    EXPECT_EQ(watch.objects->size(), 1u);
    first.setPosition({2, 0, 0});
    EXPECT_TRUE(agrees()) << "moved";
    objects.removeAllExceptKept();
    EXPECT_TRUE(agrees()) << "all removed";
    EXPECT_TRUE(watch.objects->empty());
    // The list emptied by the removal must be the one that fills again, or the watch would go on
    // showing nothing.
    objects.create("later").setTag("Enemy");
    EXPECT_TRUE(agrees()) << "joined after the removal";
    EXPECT_EQ(watch.objects->size(), 1u);
}
}  // namespace engine
