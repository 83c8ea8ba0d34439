#pragma once
// A behaviour for engine tests: it writes each moment it lives through into a shared journal
// and carries one field of every kind scene data can set.
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace engine::testing {
class Probe : public Behaviour {
public:
    static std::vector<std::string> journal;
    static void describe(TypeBuilder<Probe>& t);

    std::string label;
    int count = 0;
    float speed = 0;
    bool flag = false;
    Vec3 offset{0, 0, 0};
    Quat turn{1, 0, 0, 0};
    Color color;
    Key key = Key::none;
    std::vector<int> numbers;
    ObjRef other;
    Ref<Probe> peer;
    TemplateRef spawn;
    AudioClipRef clip;
    int bumps = 0;

    void onCreate() override { note("create"); }
    void onFirstActive() override { note("first"); }
    void tick() override { note("tick"); }
    void afterTick() override { note("after"); }
    void onEnabled() override { note("enabled"); }
    void onDisabled() override { note("disabled"); }
    void onRemove() override { note("remove"); }
    void bump() { ++bumps; }
    void add(int n) { count += n; }
    void note(const std::string& moment) { journal.push_back(label + ":" + moment); }
};

void registerProbe(Registry& registry);
}  // namespace engine::testing
