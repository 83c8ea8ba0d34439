#pragma once
// Where scene objects live: a pool with generations, the indices by name, tag and
// component type, and the bookkeeping of the behaviours' moments and removals. Its jobs sit in
// one file each: making (object_creation.cpp), activity and the moments (object_activity.cpp),
// the indices and finding (object_indexes.cpp), and removing (object_removal.cpp).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/load_context.hpp"
#include "engine/core/math.hpp"
#include "engine/core/moment_list.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/type_id.hpp"

namespace engine {
class Engine;
class Registry;

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

class ObjectStore {
public:
    // A removal asked for after a delay; kept in a heap by due time.
    struct DelayedRemoval {
        double due;
        std::uint64_t order;
        ObjRef object;
    };

    ObjectStore(Engine& engine, Registry& registry);
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    Engine& engine() const { return engine_; }
    Registry& registry() const { return registry_; }

    // Making objects
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // A prototype: part of a template or of a scene being read; never ticks, never indexed.
    SceneObject& createPrototype(std::string name, SceneObject* parent = nullptr);
    // Deep copy of a tree (live or prototype) as a live tree at a world position and rotation.
    SceneObject& copy(const SceneObject& source, const Vec3& position, const Quat& rotation,
                      SceneObject* parent = nullptr);
    // Deep copy keeping the source root's local transform.
    SceneObject& copy(const SceneObject& source, SceneObject* parent = nullptr);
    SceneObject& copyAsPrototype(const SceneObject& source, SceneObject* parent);
    // Copies a whole scene's roots live in one go: references between them follow the copies,
    // and no creation moment runs before every object is in (and `beforeCreation` has run).
    std::vector<SceneObject*> copyForest(const std::vector<SceneObject*>& roots,
                                         const std::function<void()>& beforeCreation);

    // Removing objects
    void remove(SceneObject& object);  // at the end of the frame
    void removeNow(SceneObject& object);
    void removeAfter(SceneObject& object, float gameSeconds);
    void removeComponent(Component& component);  // at the end of the frame
    void removeComponentNow(Component& component);
    void flushRemovals(double gameTime);
    // For a scene change: removes every live root that is not kept across scenes.
    void removeAllExceptKept();

    // Finding objects. Names may be paths from a root object: "Canvas/Start panel"; an object whose
    // whole name matches comes first.
    SceneObject* find(std::string_view nameOrPath) const;  // active objects only
    SceneObject* findIncludingInactive(std::string_view nameOrPath) const;
    const std::vector<SceneObject*>& findAllWithTag(std::string_view tag) const;  // active objects
    SceneObject* findWithTag(std::string_view tag) const;
    // Changes whenever an object joins or leaves the tag's objects, or one of them moves; what
    // is kept about those objects' places (a spatial index) is current while it stays the same.
    std::uint64_t tagVersion(std::string_view tag) const;
    // Counts every joining of any tag's objects; an object's SceneObject::tagJoin() is the count
    // when it joined. The objects that had joined by an earlier count are those of that moment,
    // as long as none left.
    std::uint64_t tagJoins() const { return tagJoins_; }
    // The same version as a counter that stays in place while the store lives (for holders that
    // read it very often).
    const std::uint64_t& tagVersionCounter(std::string_view tag);
    // The tag's objects (findAllWithTag) and version (tagVersion), both kept in place while the
    // store lives, for holders that read them for every unit, so that each read is no lookup.
    struct TagWatch {
        const std::vector<SceneObject*>* objects = nullptr;
        const std::uint64_t* version = nullptr;
    };
    TagWatch watchTag(std::string_view tag);
    std::size_t countWithTag(std::string_view tag) const { return findAllWithTag(tag).size(); }
    // Components of a type (or of a type registered as derived from it) on active objects.
    const std::vector<Component*>& findAllOfType(TypeId id) const;
    template <class T>
    T* findOfType() const {
        const auto& all = findAllOfType(typeId<T>());
        return all.empty() ? nullptr : static_cast<T*>(all.front());
    }
    template <class T>
    void findAllOfType(std::vector<T*>& out) const {
        for (Component* c : findAllOfType(typeId<T>())) out.push_back(static_cast<T*>(c));
    }
    const std::vector<SceneObject*>& liveObjects() const { return live_; }
    std::vector<SceneObject*> roots() const;

    // The behaviours' moments, run by the frame loop.
    void runFirstActivations();
    void tickAll();
    // Inside tickAll (the after-ticks phase of the frame follows).
    bool ticking() const { return ticking_; }
    void afterTickAll();
    void interfaceAll();

    // Called by SceneObject and Component when their state changes.
    void onRenamed(SceneObject& object, std::string newName);
    void onRetagged(SceneObject& object, std::string newTag);
    void onActiveChanged(SceneObject& object);
    void onEnabledChanged(Component& component);
    void onComponentAdded(SceneObject& object, Component& component);
    void onParentChanged(SceneObject& object);

private:
    SceneObject& allocate(std::string name, SceneObject* parent, bool live);
    SceneObject& copyDetached(const SceneObject& source, SceneObject* parent);
    SceneObject& copyTree(const SceneObject& source, SceneObject* parent, bool live, Remap& remap);
    void remapReferences(SceneObject& copyRoot, const Remap& remap);
    void goLive(SceneObject& root) { goLive({&root}, {}); }
    void goLive(const std::vector<SceneObject*>& roots, const std::function<void()>& beforeCreation);
    void refreshActivity(SceneObject& object, bool parentActive, std::vector<Behaviour*>& created);
    void setComponentActive(Component& c, bool active);
    void enterTypeIndex(Component& c);
    void leaveTypeIndex(Component& c);
    void enterTagIndex(SceneObject& o);
    void leaveTagIndex(SceneObject& o);
    void enterLiveIndices(SceneObject& o);  // the live list and the name index
    void leaveLiveIndices(SceneObject& o);
    void listMoments(Behaviour& b);
    void unlistMoments(Behaviour& b);
    MomentList& momentList(Moment m) { return moments_[static_cast<std::size_t>(m)]; }
    void runMoment(Moment m, void (Behaviour::*moment)());
    void queueStart(Behaviour& b);
    void unqueueStart(Behaviour& b);
    void detachComponent(Component& c);
    void collectSubtree(SceneObject& root, std::vector<SceneObject*>& out);
    void release(SceneObject& object);
    SceneObject* findPath(std::string_view path, bool includeInactive) const;

    Engine& engine_;
    Registry& registry_;
    std::vector<std::unique_ptr<SceneObject>> pool_;
    std::vector<SceneObject*> free_;
    std::vector<SceneObject*> live_;
    StringMap<std::vector<SceneObject*>> byName_;
    struct TagBucket {
        std::vector<SceneObject*> objects;
        std::uint64_t version = 0;
    };
    StringMap<TagBucket> byTag_;
    std::vector<std::vector<Component*>> byType_;
    std::array<MomentList, momentCount> moments_{MomentList(Moment::tick), MomentList(Moment::afterTick),
                                                 MomentList(Moment::interface)};
    std::vector<Behaviour*> startQueue_;
    std::vector<ObjRef> removeAtEnd_;
    std::vector<DelayedRemoval> removeLater_;
    std::uint64_t removalOrder_ = 0;
    std::vector<std::pair<ObjRef, Component*>> removeComponentsAtEnd_;
    Remap scratchRemap_;
    bool removing_ = false;
    bool ticking_ = false;
    std::uint64_t tagJoins_ = 0;
};
}  // namespace engine
