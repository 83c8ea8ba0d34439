/*
 * Gives tests a world with the engine's and the battle's types registered, and helpers that fill
 * it with objects, castle parts, unit templates and the managers' scene. A test usually makes a
 * template first, places units from it with unit(), and reads or changes the components the
 * helpers return. Manager tests call managerScene() before they ask for either manager. All of it
 * lives in the one TestWorld member, so the returned references are for use while the BattleWorld
 * exists.
 */
#pragma once
// Small battle scenes built in code for the battle's unit tests.
#include <string>

#include "engine/anim/anim_types.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/effects/effects_types.hpp"
#include "engine/render/render_types.hpp"
#include "engine/testing/test_world.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/battle/battle_types.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/character.hpp"
#include "game/battle/character_manager.hpp"
#include "game/battle/manager.hpp"
#include "game/common/common_types.hpp"
#include "game/common/tags.hpp"

namespace game::battle::testing {
// Has the shape of a TestWorld registration, so it can be handed to the world's constructor as it
// is. A component type from a further module needs its registration added here before scenes can
// rely on it.
inline void registerAll(engine::Registry& r) {
    engine::registerRenderTypes(r);
    engine::registerAnimTypes(r);
    engine::registerEffectsTypes(r);
    engine::registerAudioTypes(r);
    engine::ui::registerUiTypes(r);
    registerCommonTypes(r);
    registerBattleTypes(r);
}

class BattleWorld {
  public:
    BattleWorld() : world(registerAll) {}
    // The given registration takes the place of registerAll rather than adding to it, so it has to
    // cover whatever types the test's scene uses.
    explicit BattleWorld(const engine::testing::TestWorld::Registration& registration)
        : world(registration) {}
    // A world that reads content files (animation controllers) from `assetsDir`.
    explicit BattleWorld(const std::string& assetsDir)
        : world(registerAll, engine::testing::TestWorldOptions{.assetsDir = assetsDir}) {}

    engine::ObjectStore& objects() { return world.objects(); }
    engine::Engine& engine() { return world.engine(); }

    engine::SceneObject& object(const std::string& name, engine::Vec3 at = {0, 0, 0},
                                std::string_view tag = {}) {
        auto& o = objects().create(name);
        o.setPosition(at);
        // Without a tag given, the object keeps whatever tag it was created with.
        if (!tag.empty()) o.setTag(std::string(tag));
        return o;
    }

    Castle& castlePart(const std::string& name, std::string_view side, float lives,
                       engine::Vec3 at = {0, 0, 0}, float size = 0) {
        // The side becomes the object's tag, so it should be a castle tag such as
        // tags::enemyCastle, the one units look for through attackCastleTag, and not a unit tag as
        // in unitTemplate().
        auto& c = object(name, at, side).add<Castle>();
        c.lives = lives;
        c.size = size;
        return c;
    }

    // A template of one empty object (effects, fractures) or of a unit.
    engine::TemplateRef emptyTemplate(const std::string& name) {
        auto& proto = objects().createPrototype(name);
        // Added under the same name that the returned reference carries, so the template can be
        // reached by name as well as by pointer.
        engine().templates().add(name, proto);
        return {name, &proto};
    }
    engine::TemplateRef unitTemplate(const std::string& name, std::string_view side, float lives,
                                     float damage = 0) {
        auto& proto = objects().createPrototype(name);
        proto.setTag(std::string(side));
        auto& c = proto.add<Character>();
        c.lives = lives;
        c.damage = damage;
        // Any side other than tags::knight counts as the enemy's. A knight gets tags::enemy and
        // tags::enemyCastle to attack; every other side gets tags::knight and tags::playerCastle.
        const bool player = side == tags::knight;
        c.attackTag = player ? tags::enemy : tags::knight;
        c.attackCastleTag = player ? tags::enemyCastle : tags::playerCastle;
        // These distances are shared by all units made from this helper, so changing one shifts
        // the expected positions and timings of the tests that use it.
        c.minAttackDistance = 10;
        c.castleStoppingDistance = 2;
        c.stoppingDistance = 1.5f;
        c.attackAudio = {"sword_hit"};
        c.runAudio = {"run"};
        // Turned off so that placing a unit does not start its audio source by itself.
        proto.add<engine::AudioSource>().playOnStart = false;
        engine().templates().add(name, proto);
        return {name, &proto};
    }
    // An animation controller file with the units' "Attacking" and "Spawning": walking cycles
    // once a second, attacking twice.
    static constexpr const char* unitController = R"({
      "parameters": [{"name": "Attacking", "type": "bool"}, {"name": "Spawning", "type": "bool"}],
      "clips": {"Walk": {"length": 1, "tracks": []}, "Attack": {"length": 0.5, "tracks": []}},
      "states": [{"name": "Walk", "clip": "Walk"}, {"name": "Attack", "clip": "Attack"}],
      "transitions": [
        {"from": "Walk", "to": "Attack", "conditions": [{"bool": "Attacking", "equals": true}]},
        {"from": "Attack", "to": "Walk", "conditions": [{"bool": "Attacking", "equals": false}]}
      ]
    })";
    // The template must carry a Character, as those of unitTemplate() do: the component is
    // dereferenced unchecked, so one from emptyTemplate() does not fit. The quaternion has its w
    // first and means no rotation.
    Character& unit(const engine::TemplateRef& t, engine::Vec3 at) {
        return *engine().place(t, at, engine::Quat(1, 0, 0, 0)).get<Character>();
    }

    // The panels and labels the battle manager and deployment manager look up, then "Manager".
    engine::SceneObject& managerScene() {
        // The names have to match the managers' lookups letter for letter. Each becomes a bare
        // object at the origin without components, so a test that reads a label or an image adds
        // that component itself.
        for (const char* name : {"Start panel",
                                 "Game over panel",
                                 "Victory panel",
                                 "Game panel",
                                 "Mission",
                                 "Character panel",
                                 "gold text",
                                 "added gold text",
                                 "gold warning",
                                 "Loading bar",
                                 "Bomb button",
                                 "Bomb range",
                                 "target",
                                 "Character buttons",
                                 "Character buttons2",
                                 "Character selection button",
                                 "Player castle strength text",
                                 "Enemy castle strength text",
                                 "Player castle strength bar",
                                 "Enemy castle strength bar",
                                 "Amount of units label",
                                 "Show/hide units",
                                 "Show/hide minimap"})
            object(name);
        // Both managers sit on this one object, and manager() and deployment() find them by its
        // name, so a rename has to be made in all three places.
        auto& m = object("Manager");
        m.add<Manager>();
        m.add<CharacterManager>();
        return m;
    }
    // Call managerScene() first: the lookup is dereferenced without a check, here and in
    // deployment().
    Manager& manager() { return *world.find("Manager").get<Manager>(); }
    CharacterManager& deployment() { return *world.find("Manager").get<CharacterManager>(); }

    engine::testing::TestWorld world;
};
}  // namespace game::battle::testing
