// The frame loop's moments run only over the behaviours whose type has code for them, in
// creation order whatever their types, and see removals and switching off made earlier in the
// same frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/probe.hpp"
#include "engine/testing/test_world.hpp"

namespace engine {
using testing::Probe;
using testing::TestWorld;

// Named apart: the engine's tests are compiled in shared batches.
namespace moment_cases {
std::vector<std::string>& journal() { return Probe::journal; }

class AfterOnly : public Behaviour {
public:
    std::string label;
    void afterTick() override { journal().push_back(label + ":after"); }
};

// Its after-tick comes from the base between it and Behaviour.
class InheritsAfter : public AfterOnly {};

class TickOnly : public Behaviour {
public:
    std::string label;
    void tick() override { journal().push_back(label + ":tick"); }
};

class InterfaceOnly : public Behaviour {
public:
    void onInterface() override { journal().push_back("hud:interface"); }
};

// In its second frame's tick, switches off or removes the objects it is given.
class Switcher : public Behaviour {
public:
    ObjRef disableProbeOf, deactivate, removeNow, removeAtEnd;
    int ticks = 0;
    void tick() override {
        if (++ticks != 2) return;
        disableProbeOf->get<Probe>()->setEnabled(false);
        deactivate->setActive(false);
        engine().objects().removeNow(*removeNow);
        engine().objects().remove(*removeAtEnd);
    }
};

void registerMomentTypes(Registry& r) {
    testing::registerProbe(r);
    r.add<AfterOnly>("AfterOnly");
    r.add<InheritsAfter>("InheritsAfter");
    r.add<TickOnly>("TickOnly");
    r.add<InterfaceOnly>("InterfaceOnly");
    r.add<Switcher>("Switcher");
}

SceneObject& probe(ObjectStore& objects, const std::string& label) {
    SceneObject& o = objects.create(label);
    o.add<Probe>().label = label;
    return o;
}

template <class T>
SceneObject& labelled(ObjectStore& objects, const std::string& label) {
    SceneObject& o = objects.create(label);
    o.add<T>().label = label;
    return o;
}

// The journal's entries of one kind ("tick", "after"), in order.
std::vector<std::string> entries(const std::string& moment) {
    std::vector<std::string> out;
    for (const auto& e : journal())
        if (e.size() > moment.size() && e.ends_with(":" + moment)) out.push_back(e.substr(0, e.size() - moment.size() - 1));
    return out;
}
}  // namespace moment_cases
using namespace moment_cases;

class Moments : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    TestWorld world{moment_cases::registerMomentTypes};
};

TEST_F(Moments, TypesKnowWhichMomentsTheyHaveCodeFor) {
    struct Case {
        const char* type;
        std::uint8_t moments;
    };
    const std::uint8_t tick = momentBit(Moment::tick), after = momentBit(Moment::afterTick),
                       hud = momentBit(Moment::interface);
    for (const Case& c : {Case{"Probe", static_cast<std::uint8_t>(tick | after)}, Case{"AfterOnly", after},
                          Case{"InheritsAfter", after}, Case{"TickOnly", tick}, Case{"InterfaceOnly", hud},
                          Case{"Switcher", tick}}) {
        const TypeInfo* info = world.engine().registry().find(c.type);
        ASSERT_NE(info, nullptr) << c.type;
        EXPECT_EQ(info->moments, c.moments) << c.type;
    }
}

TEST_F(Moments, EachMomentRunsInCreationOrderAcrossTypes) {
    ObjectStore& objects = world.objects();
    labelled<AfterOnly>(objects, "a");
    labelled<TickOnly>(objects, "b");
    probe(objects, "c");
    labelled<InheritsAfter>(objects, "d");
    labelled<TickOnly>(objects, "e");
    probe(objects, "f");
    objects.create("hud").add<InterfaceOnly>();
    world.step();
    EXPECT_EQ(entries("tick"), (std::vector<std::string>{"b", "c", "e", "f"}));
    EXPECT_EQ(entries("after"), (std::vector<std::string>{"a", "c", "d", "f"}));
    EXPECT_EQ(entries("interface"), (std::vector<std::string>{"hud"}));
}

TEST_F(Moments, SwitchingOffAndRemovingDuringTheTicksHoldForTheFramesAfterTicks) {
    ObjectStore& objects = world.objects();
    auto& switcher = objects.create("switcher").add<Switcher>();
    probe(objects, "keeps");
    switcher.disableProbeOf = probe(objects, "disabled");
    switcher.deactivate = probe(objects, "deactivated");
    switcher.removeNow = probe(objects, "removed now");
    switcher.removeAtEnd = probe(objects, "removed at end");
    world.step();
    journal().clear();
    world.step();  // the switcher's second tick, first of all
    EXPECT_EQ(entries("tick"), (std::vector<std::string>{"keeps", "removed at end"}));
    EXPECT_EQ(entries("after"), (std::vector<std::string>{"keeps", "removed at end"}))
        << "an object asked to leave at the end of the frame lives the whole frame";
    journal().clear();
    world.find("disabled").get<Probe>()->setEnabled(true);
    objects.findIncludingInactive("deactivated")->setActive(true);
    world.step();
    EXPECT_EQ(entries("after"), (std::vector<std::string>{"keeps", "disabled", "deactivated"}))
        << "switched on again, they keep their places";
}

TEST_F(Moments, OrderSurvivesClosingTheHolesOfManyRemovals) {
    ObjectStore& objects = world.objects();
    std::vector<SceneObject*> made;
    for (int i = 0; i < 200; ++i) made.push_back(&probe(objects, std::to_string(i)));
    std::vector<std::string> kept;
    for (int i = 0; i < 200; ++i)
        if (i % 4 == 0) kept.push_back(std::to_string(i));
        else objects.remove(*made[static_cast<std::size_t>(i)]);
    world.step();  // the removals at its end leave enough holes to close
    probe(objects, "new");
    objects.removeNow(world.find("4"));  // found by the place it was moved to
    std::erase(kept, "4");
    kept.push_back("new");
    journal().clear();
    world.step();
    EXPECT_EQ(entries("tick"), kept);
    EXPECT_EQ(entries("after"), kept);
}
}  // namespace engine
