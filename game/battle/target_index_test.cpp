#include "game/battle/target_index.hpp"

#include <gtest/gtest.h>

#include <random>

#include "engine/testing/test_world.hpp"
#include "game/battle/targeting.hpp"

namespace game::battle {
namespace {
using engine::SceneObject;
using engine::Vec3;

// Places on a coarse lattice, so that ties, equal distances and targets at exactly 2 come up.
Vec3 latticePoint(std::mt19937& random) {
    std::uniform_int_distribution<int> step(-12, 12), height(0, 2);
    return {step(random) * 0.5f, height(random) * 0.5f, step(random) * 0.5f};
}

// An object tagged "Enemy" at x along the ground.
SceneObject& enemyAt(engine::ObjectStore& objects, const char* name, float x) {
    SceneObject& o = objects.create(name);
    o.setPosition({x, 0, 0});
    o.setTag("Enemy");
    return o;
}

// The tree must choose what a scan of the tag's objects in order chooses, however the tag's
// objects came and went, moved, hid, changed their tag or were all removed (as a scene load does).
TEST(TargetIndex, ChoosesWhatTheScanInOrderChoosesThroughEveryKindOfChange) {
    engine::testing::TestWorld world;
    auto& objects = world.objects();
    TargetIndex& index = targetIndex(world.engine());
    std::mt19937 random(7);
    auto& group = objects.create("Enemies");
    group.setKeepAcrossScenes(true);
    std::vector<engine::ObjRef> made;
    const auto make = [&] {
        SceneObject& o = objects.create("enemy", random() % 2 ? &group : nullptr);
        o.setPosition(latticePoint(random));
        o.setTag("Enemy");
        made.push_back(o.ref());
    };
    std::vector<engine::ObjRef> live;
    const auto pick = [&]() -> SceneObject* {
        live.clear();
        for (const auto& r : made)
            if (r) live.push_back(r);
        return live.empty() ? nullptr : live[random() % live.size()].get();
    };
    for (int i = 0; i < 40; ++i) make();
    SceneObject& bystander = objects.create("bystander");
    bystander.setKeepAcrossScenes(true);
    int compared = 0, kept = 0;
    for (int round = 0; round < 300; ++round) {
        switch (random() % 9) {
            case 0: make(); break;
            case 1: if (SceneObject* o = pick()) objects.removeNow(*o); break;
            case 2: if (SceneObject* o = pick()) o->setPosition(latticePoint(random)); break;
            case 3: if (SceneObject* o = pick()) o->setActive(!o->activeSelf()); break;
            case 4: if (SceneObject* o = pick()) o->setTag(o->tag() == "Enemy" ? "Knight" : "Enemy"); break;
            case 5: group.setPosition(latticePoint(random) * 0.25f); break;
            case 6: group.setEulerAngles({0, static_cast<float>(random() % 360), 0}); break;
            case 7: if (round % 100 == 99) objects.removeAllExceptKept(); break;
            default: bystander.setPosition(latticePoint(random)); break;
        }
        if (objects.countWithTag("Enemy") < 5)
            for (int i = 0; i < 10; ++i) make();
        for (int q = 0; q < 20; ++q) {
            const Vec3 self = latticePoint(random);
            SceneObject* current = q % 3 == 0 ? nullptr : q % 3 == 1 ? pick() : &bystander;
            const auto& tagged = objects.findAllWithTag("Enemy");
            SceneObject* expected = chooseTarget(self, current, tagged);
            ASSERT_EQ(index.chooseTarget(objects, "Enemy", self, current), expected)
                << "round " << round << ", query " << q;
            ++compared;
            kept += expected == current;
        }
    }
    EXPECT_GT(kept, 200) << "kept targets came up";
    EXPECT_GT(compared - kept, 2000) << "new choices came up";
}

// An army that walks, loses units and gets new ones frame after frame, as in a battle: the tree
// is split again only now and then and otherwise read in its last order and bounded again, so
// leavers' places taken by others, newcomers at the end and units that jumped far must all be
// seen. Units near the army, inside it and far from it choose as the scan in order chooses.
TEST(TargetIndex, AWalkingArmyIsChosenFromAsTheScanChoosesFrameAfterFrame) {
    engine::testing::TestWorld world;
    auto& objects = world.objects();
    TargetIndex& index = targetIndex(world.engine());
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-30, 30), step(-0.15f, 0.15f);
    std::vector<SceneObject*> army;
    const auto recruit = [&] {
        SceneObject& o = objects.create("enemy");
        o.setPosition({across(random), 0, across(random) * 0.3f});
        o.setTag("Enemy");
        army.push_back(&o);
    };
    for (int i = 0; i < 300; ++i) recruit();
    int far = 0;
    for (int frame = 0; frame < 60; ++frame) {
        for (SceneObject* o : army) o->setPosition(o->position() + Vec3(step(random), 0, step(random) + 0.05f));
        army[random() % army.size()]->setPosition({across(random), 0, across(random)});  // one jumps
        for (int i = 0; i < 3; ++i) {
            const std::size_t k = random() % army.size();
            objects.removeNow(*army[k]);
            army.erase(army.begin() + static_cast<std::ptrdiff_t>(k));
        }
        for (int i = 0; i < 3; ++i) recruit();
        for (int q = 0; q < 40; ++q) {
            const float reach = q % 4 == 0 ? 200.0f : 35.0f;  // some from far away
            const Vec3 self{across(random) * reach / 30, 0, across(random) * reach / 30};
            SceneObject* current = q % 2 ? army[random() % army.size()] : nullptr;
            const auto& tagged = objects.findAllWithTag("Enemy");
            ASSERT_EQ(index.chooseTarget(objects, "Enemy", self, current), chooseTarget(self, current, tagged))
                << "frame " << frame << ", query " << q;
            far += glm::length(self) > 60;
        }
    }
    EXPECT_GT(index.rebuilds(), 50u) << "the tree followed the army";
    EXPECT_GT(far, 200) << "far queries came up";
}

TEST(TargetIndex, LooksAgainOnlyWhenTheTagsObjectsChanged) {
    engine::testing::TestWorld world;
    auto& objects = world.objects();
    TargetIndex& index = targetIndex(world.engine());
    auto& a = enemyAt(objects, "a", 5);
    auto& b = enemyAt(objects, "b", 9);
    EXPECT_EQ(index.chooseTarget(objects, "Enemy", {0, 0, 0}, nullptr), &a);
    const auto made = index.rebuilds();
    EXPECT_EQ(index.chooseTarget(objects, "Enemy", {10, 0, 0}, nullptr), &b);
    a.setEulerAngles({0, 90, 0});  // a turn moves no one
    EXPECT_EQ(index.chooseTarget(objects, "Enemy", {4, 0, 0}, nullptr), &a);
    EXPECT_EQ(index.rebuilds(), made);
    b.setPosition({1, 0, 0});
    EXPECT_EQ(index.chooseTarget(objects, "Enemy", {0, 0, 0}, nullptr), &b) << "the move is seen";
    EXPECT_EQ(index.rebuilds(), made + 1);
    objects.removeNow(b);
    EXPECT_EQ(index.chooseTarget(objects, "Enemy", {0, 0, 0}, nullptr), &a) << "the removal is seen";
}
// A choice among the objects that had joined by a moment: a far current target that joined
// later is no candidate, so the nearest of the earlier ones wins, even when it stands farther
// than the current target.
TEST(TargetIndex, AmongTheEarlierJoinedTheCurrentTargetThatJoinedLaterIsNoCandidate) {
    struct Case {
        const char* name;
        float earlierX;  // an earlier-joined enemy, nearer or farther than the current target at 5
    };
    for (const Case c : {Case{"farther", 8}, Case{"nearer", 4}}) {
        engine::testing::TestWorld world;
        auto& objects = world.objects();
        TargetIndex& index = targetIndex(world.engine());
        enemyAt(objects, "far", 20);
        auto& earlier = enemyAt(objects, "earlier", c.earlierX);
        const std::uint64_t joinedBy = objects.tagJoins();
        auto& current = enemyAt(objects, "current", 5);
        EXPECT_EQ(index.chooseTarget(objects, "Enemy", {0, 0, 0}, &current, joinedBy), &earlier) << c.name;
        EXPECT_EQ(index.chooseTarget(objects, "Enemy", {0, 0, 0}, &current), c.earlierX < 5 ? &earlier : &current)
            << c.name << ", among all";
    }
}
}  // namespace
}  // namespace game::battle
