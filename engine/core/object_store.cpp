#include "engine/core/object_store.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"

namespace engine {
namespace {
const std::vector<SceneObject*> noObjects;
const std::vector<Component*> noComponents;

template <class T>
void swapRemove(std::vector<T*>& bucket, std::uint32_t& slot, std::uint32_t T::*slotOf) {
    const std::uint32_t i = slot;
    T* last = bucket.back();
    bucket[i] = last;
    last->*slotOf = i;
    bucket.pop_back();
    slot = UINT32_MAX;
}
}  // namespace

const TypeInfo& registeredType(const ObjectStore& store, TypeId id) {
    const TypeInfo* info = store.registry().find(id);
    if (!info) throw std::logic_error("component type used before it was registered");
    return *info;
}

ObjectStore::ObjectStore(Engine& engine, Registry& registry) : engine_(engine), registry_(registry) {}

ObjectStore::~ObjectStore() {
    // Hooks may reach back into the store; run them while everything still exists.
    for (SceneObject* root : roots()) removeNow(*root);
}

// ---- making -------------------------------------------------------------------------------

SceneObject& ObjectStore::allocate(std::string name, SceneObject* parent, bool live) {
    SceneObject* o;
    if (!free_.empty()) {
        o = free_.back();
        free_.pop_back();
    } else {
        pool_.push_back(std::unique_ptr<SceneObject>(new SceneObject()));
        o = pool_.back().get();
    }
    o->store_ = this;
    o->alive_ = true;
    o->live_ = live;
    o->name_ = std::move(name);
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    return *o;
}

SceneObject& ObjectStore::create(std::string name, SceneObject* parent) {
    SceneObject& o = allocate(std::move(name), parent, true);
    goLive(o);
    return o;
}

SceneObject& ObjectStore::createPrototype(std::string name, SceneObject* parent) {
    return allocate(std::move(name), parent, false);
}

SceneObject& ObjectStore::copyTree(const SceneObject& src, SceneObject* parent, bool live, Remap& remap) {
    SceneObject& o = allocate(src.name_, parent, live);
    o.tag_ = src.tag_;
    o.activeSelf_ = src.activeSelf_;
    o.keep_ = src.keep_ && !parent;
    o.localPosition_ = src.localPosition_;
    o.localRotation_ = src.localRotation_;
    o.localScale_ = src.localScale_;
    o.worldDirty_ = true;
    remap.addObject(&src, &o);
    o.components_.reserve(src.components_.size());
    for (const auto& c : src.components_) {
        std::unique_ptr<Component> copy = c->type_->copy(*c);
        copy->owner_ = &o;
        copy->type_ = c->type_;
        remap.addComponent(c.get(), copy.get());
        o.components_.push_back(std::move(copy));
    }
    o.children_.reserve(src.children_.size());
    for (const SceneObject* child : src.children_) copyTree(*child, &o, live, remap);
    return o;
}

void ObjectStore::remapReferences(SceneObject& root, const Remap& remap) {
    for (auto& c : root.components_) {
        if (!c->type_->hasReferences) continue;
        for (const FieldInfo& f : c->type_->fields)
            if (f.remap) f.remap(*c, remap);
    }
    for (SceneObject* child : root.children_) remapReferences(*child, remap);
}

// A live copy that has not joined the scene yet: no index, service or moment knows it.
SceneObject& ObjectStore::copyDetached(const SceneObject& source, SceneObject* parent) {
    Remap& remap = scratchRemap_;
    remap.clear();
    SceneObject& root = copyTree(source, parent, true, remap);
    remap.seal();
    remapReferences(root, remap);
    remap.clear();
    return root;
}

SceneObject& ObjectStore::copy(const SceneObject& source, const Vec3& position, const Quat& rotation,
                               SceneObject* parent) {
    SceneObject& root = copyDetached(source, parent);
    root.setPositionAndRotation(position, rotation);
    goLive(root);
    return root;
}

SceneObject& ObjectStore::copy(const SceneObject& source, SceneObject* parent) {
    SceneObject& root = copyDetached(source, parent);
    goLive(root);
    return root;
}

SceneObject& ObjectStore::copyAsPrototype(const SceneObject& source, SceneObject* parent) {
    Remap remap;
    SceneObject& root = copyTree(source, parent, false, remap);
    remap.seal();
    remapReferences(root, remap);
    return root;
}

std::vector<SceneObject*> ObjectStore::copyForest(const std::vector<SceneObject*>& roots,
                                               const std::function<void()>& beforeCreation) {
    Remap remap;
    std::vector<SceneObject*> copies;
    for (const SceneObject* r : roots) copies.push_back(&copyTree(*r, nullptr, true, remap));
    remap.seal();
    for (SceneObject* c : copies) remapReferences(*c, remap);
    goLive(copies, beforeCreation);
    return copies;
}

// New live trees join the scene: indices, engine services, then the creation and enable
// moments of the behaviours that are active.
void ObjectStore::goLive(const std::vector<SceneObject*>& roots, const std::function<void()>& beforeCreation) {
    std::vector<SceneObject*> tree;
    for (SceneObject* root : roots) collectSubtree(*root, tree);
    for (SceneObject* o : tree) {
        o->live_ = true;
        o->liveSlot_ = static_cast<std::uint32_t>(live_.size());
        live_.push_back(o);
        auto& bucket = byName_[o->name_];
        o->nameSlot_ = static_cast<std::uint32_t>(bucket.size());
        bucket.push_back(o);
        for (auto& c : o->components_) {
            c->live_ = true;
            if (c->type_->behaviour) {
                auto* b = static_cast<Behaviour*>(c.get());
                b->tickSlot_ = static_cast<std::uint32_t>(behaviours_.size());
                behaviours_.push_back(b);
            }
        }
    }
    for (SceneObject* o : tree)
        for (auto& c : o->components_) c->onAttach();
    if (beforeCreation) beforeCreation();
    std::vector<Behaviour*> created;
    for (SceneObject* root : roots)
        refreshActivity(*root, root->parent_ ? root->parent_->activeInHierarchy_ : true, created);
    for (Behaviour* b : created)
        if (!b->removed_) b->onCreate();
    for (Behaviour* b : created)
        if (!b->removed_ && b->isActiveAndEnabled()) b->onEnabled();
}

void ObjectStore::onComponentAdded(SceneObject& o, Component& c) {
    if (!o.live_) return;
    c.live_ = true;
    if (c.type_->behaviour) {
        auto* b = static_cast<Behaviour*>(&c);
        b->tickSlot_ = static_cast<std::uint32_t>(behaviours_.size());
        behaviours_.push_back(b);
    }
    c.onAttach();
    if (o.activeInHierarchy_) {
        enterTypeIndex(c);
        if (c.type_->behaviour) {
            auto* b = static_cast<Behaviour*>(&c);
            b->created_ = true;
            b->onCreate();
        }
        if (c.enabled_) setComponentActive(c, true);
    }
}

// ---- activity -----------------------------------------------------------------------------

void ObjectStore::refreshActivity(SceneObject& o, bool parentActive, std::vector<Behaviour*>& created) {
    const bool active = parentActive && o.activeSelf_;
    if (active != o.activeInHierarchy_) {
        o.activeInHierarchy_ = active;
        if (active) enterTagIndex(o);
        else leaveTagIndex(o);
        for (auto& c : o.components_) {
            if (active) enterTypeIndex(*c);
            else leaveTypeIndex(*c);
            if (!c->type_->behaviour) {
                setComponentActive(*c, active && c->enabled_);
                continue;
            }
            auto* b = static_cast<Behaviour*>(c.get());
            if (active && !b->created_) {
                b->created_ = true;
                created.push_back(b);  // created and enabled after the whole tree is in
                b->lastActive_ = b->enabled_;
                b->onActivationChanged(b->enabled_);
                if (b->enabled_) queueStart(*b);
            } else {
                setComponentActive(*b, active && b->enabled_);
            }
        }
    }
    for (SceneObject* child : o.children_) refreshActivity(*child, active, created);
}

void ObjectStore::setComponentActive(Component& c, bool active) {
    if (c.lastActive_ == active) return;
    c.lastActive_ = active;
    c.onActivationChanged(active);
    if (!c.type_->behaviour) return;
    auto& b = static_cast<Behaviour&>(c);
    if (active) {
        b.onEnabled();
        queueStart(b);
    } else {
        engine_.scheduler().stopOwnedBy(b);
        b.onDisabled();
    }
}

void ObjectStore::onActiveChanged(SceneObject& o) {
    if (!o.live_) return;
    std::vector<Behaviour*> created;
    refreshActivity(o, o.parent_ ? o.parent_->activeInHierarchy_ : true, created);
    for (Behaviour* b : created)
        if (!b->removed_) b->onCreate();
    for (Behaviour* b : created)
        if (!b->removed_ && b->isActiveAndEnabled()) b->onEnabled();
}

void ObjectStore::onParentChanged(SceneObject& o) { onActiveChanged(o); }

void ObjectStore::onEnabledChanged(Component& c) {
    if (!c.live_ || c.removed_) return;
    SceneObject& o = *c.owner_;
    if (!o.activeInHierarchy_) return;
    setComponentActive(c, c.enabled_);
}

void ObjectStore::queueStart(Behaviour& b) {
    if (b.started_ || b.queuedForStart_) return;
    b.queuedForStart_ = true;
    startQueue_.push_back(&b);
}

// ---- indices ------------------------------------------------------------------------------

void ObjectStore::enterTagIndex(SceneObject& o) {
    if (o.tag_.empty() || o.tagSlot_ != UINT32_MAX) return;
    auto& bucket = byTag_[o.tag_];
    o.tagSlot_ = static_cast<std::uint32_t>(bucket.size());
    bucket.push_back(&o);
}

void ObjectStore::leaveTagIndex(SceneObject& o) {
    if (o.tagSlot_ == UINT32_MAX) return;
    auto it = byTag_.find(o.tag_);
    swapRemove(it->second, o.tagSlot_, &SceneObject::tagSlot_);
}

void ObjectStore::enterTypeIndex(Component& c) {
    if (!c.indexSlots_.empty()) return;
    const auto& ids = c.type_->ancestors;
    c.indexSlots_.resize(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (byType_.size() <= ids[i]) byType_.resize(ids[i] + 1);
        c.indexSlots_[i] = static_cast<std::uint32_t>(byType_[ids[i]].size());
        byType_[ids[i]].push_back(&c);
    }
}

void ObjectStore::leaveTypeIndex(Component& c) {
    if (c.indexSlots_.empty()) return;
    const auto& ids = c.type_->ancestors;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        auto& bucket = byType_[ids[i]];
        const std::uint32_t slot = c.indexSlots_[i];
        Component* last = bucket.back();
        bucket[slot] = last;
        // The moved component sits in this bucket at the position of the same type id.
        const auto& lastIds = last->type_->ancestors;
        for (std::size_t k = 0; k < lastIds.size(); ++k)
            if (lastIds[k] == ids[i]) last->indexSlots_[k] = slot;
        bucket.pop_back();
    }
    c.indexSlots_.clear();
}

void ObjectStore::onRenamed(SceneObject& o, std::string newName) {
    if (o.live_) {
        auto it = byName_.find(o.name_);
        swapRemove(it->second, o.nameSlot_, &SceneObject::nameSlot_);
        auto& bucket = byName_[newName];
        o.nameSlot_ = static_cast<std::uint32_t>(bucket.size());
        bucket.push_back(&o);
    }
    o.name_ = std::move(newName);
}

void ObjectStore::onRetagged(SceneObject& o, std::string newTag) {
    const bool indexed = o.tagSlot_ != UINT32_MAX;
    if (indexed) leaveTagIndex(o);
    o.tag_ = std::move(newTag);
    if (indexed || (o.live_ && o.activeInHierarchy_)) enterTagIndex(o);
}

// ---- finding ------------------------------------------------------------------------------

SceneObject* ObjectStore::findPath(std::string_view path, bool includeInactive) const {
    // A whole name wins over a path, so objects named with a slash ("Show/hide units") are found.
    if (auto whole = byName_.find(path); whole != byName_.end())
        for (SceneObject* o : whole->second)
            if (includeInactive || o->activeInHierarchy_) return o;
    const auto slash = path.find('/');
    if (slash == std::string_view::npos) return nullptr;
    const std::string_view first = path.substr(0, slash);
    auto it = byName_.find(first);
    if (it == byName_.end()) return nullptr;
    for (SceneObject* o : it->second) {
        if (o->parent_) continue;  // a path starts at a root
        SceneObject* hit = o->findChild(path.substr(slash + 1));
        if (hit && (includeInactive || hit->activeInHierarchy_)) return hit;
    }
    return nullptr;
}

SceneObject* ObjectStore::find(std::string_view nameOrPath) const { return findPath(nameOrPath, false); }

SceneObject* ObjectStore::findIncludingInactive(std::string_view nameOrPath) const {
    return findPath(nameOrPath, true);
}

const std::vector<SceneObject*>& ObjectStore::findAllWithTag(std::string_view tag) const {
    auto it = byTag_.find(tag);
    return it == byTag_.end() ? noObjects : it->second;
}

SceneObject* ObjectStore::findWithTag(std::string_view tag) const {
    const auto& all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

const std::vector<Component*>& ObjectStore::findAllOfType(TypeId id) const {
    return id < byType_.size() ? byType_[id] : noComponents;
}

std::vector<SceneObject*> ObjectStore::roots() const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : live_)
        if (!o->parent_) out.push_back(o);
    return out;
}

// ---- the behaviours' moments --------------------------------------------------------------

void ObjectStore::runFirstActivations() {
    // New objects made by a first activation get theirs in the same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i];
        if (!b) continue;
        b->queuedForStart_ = false;
        if (b->removed_ || b->started_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        b->onFirstActive();
    }
    startQueue_.clear();
}

void ObjectStore::tickAll() {
    const std::size_t n = behaviours_.size();  // behaviours made during the ticks start next frame
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->tick();
    }
}

void ObjectStore::afterTickAll() {
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->afterTick();
    }
}

void ObjectStore::interfaceAll() {
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->onInterface();
    }
}

// ---- removing -----------------------------------------------------------------------------

void ObjectStore::remove(SceneObject& o) {
    if (!o.live_) return removeNow(o);
    if (o.pendingRemoval_) return;
    o.pendingRemoval_ = true;
    removeAtEnd_.push_back(o.ref());
}

void ObjectStore::removeAfter(SceneObject& o, float gameSeconds) {
    if (gameSeconds <= 0) return remove(o);
    removeLater_.emplace_back(engine_.time().time + gameSeconds, o.ref());
}

void ObjectStore::removeComponent(Component& c) {
    if (!c.live_) return removeComponentNow(c);
    removeComponentsAtEnd_.emplace_back(c.objectRef(), &c);
}

void ObjectStore::collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (std::size_t i = out.size() - 1; i < out.size(); ++i)
        for (SceneObject* child : out[i]->children_) out.push_back(child);
}

void ObjectStore::detachComponent(Component& c) {
    if (c.live_) {
        leaveTypeIndex(c);
        if (c.type_->behaviour) {
            auto& b = static_cast<Behaviour&>(c);
            engine_.scheduler().stopOwnedBy(b);
            if (b.queuedForStart_) {  // the queue may be running: leave a hole, not a shift
                std::replace(startQueue_.begin(), startQueue_.end(), &b, static_cast<Behaviour*>(nullptr));
                b.queuedForStart_ = false;
            }
            if (b.tickSlot_ != UINT32_MAX) {
                behaviours_[b.tickSlot_] = nullptr;
                b.tickSlot_ = UINT32_MAX;
                ++behaviourHoles_;
            }
        }
        c.onDetach();
    }
    c.removed_ = true;
    c.live_ = false;
}

void ObjectStore::removeComponentNow(Component& c) {
    if (c.removed_) return;
    SceneObject& o = *c.owner_;
    if (c.live_ && c.type_->behaviour) {
        auto& b = static_cast<Behaviour&>(c);
        if (b.lastActive_) {
            b.lastActive_ = false;
            b.onDisabled();
        }
        if (b.created_) b.onRemove();
    }
    detachComponent(c);
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) {
        o.removedComponents_.push_back(std::move(*it));
        o.components_.erase(it);
    }
}

void ObjectStore::removeNow(SceneObject& root) {
    if (!root.alive_) return;
    std::vector<SceneObject*> tree;
    collectSubtree(root, tree);
    // First every behaviour hears it is going (while the whole tree is still there) ...
    if (root.live_) {
        for (SceneObject* o : tree) o->pendingRemoval_ = true;
        for (SceneObject* o : tree) {
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (!c.type_->behaviour || c.removed_) continue;
                auto& b = static_cast<Behaviour&>(c);
                if (b.lastActive_) {
                    b.lastActive_ = false;
                    b.onDisabled();
                }
                if (b.created_) b.onRemove();
            }
        }
    }
    // ... a hook may have removed part of the tree already.
    if (!root.alive_) return;
    tree.clear();
    collectSubtree(root, tree);
    if (SceneObject* p = root.parent_) {
        std::erase(p->children_, &root);
        root.parent_ = nullptr;
    }
    for (SceneObject* o : tree) {
        if (o->live_) {
            for (auto& c : o->components_) detachComponent(*c);
            leaveTagIndex(*o);
            auto nameIt = byName_.find(o->name_);
            swapRemove(nameIt->second, o->nameSlot_, &SceneObject::nameSlot_);
            swapRemove(live_, o->liveSlot_, &SceneObject::liveSlot_);
        }
    }
    for (SceneObject* o : tree) release(*o);
}

void ObjectStore::release(SceneObject& o) {
    o.components_.clear();
    o.removedComponents_.clear();
    o.children_.clear();
    o.parent_ = nullptr;
    o.name_.clear();
    o.tag_.clear();
    o.alive_ = false;
    o.live_ = false;
    o.activeSelf_ = true;
    o.activeInHierarchy_ = false;
    o.keep_ = false;
    o.pendingRemoval_ = false;
    o.localPosition_ = Vec3(0);
    o.localRotation_ = Quat(1, 0, 0, 0);
    o.localScale_ = Vec3(1);
    o.worldDirty_ = true;
    ++o.generation_;  // every reference to it now reads as empty
    free_.push_back(&o);
}

void ObjectStore::flushRemovals(double gameTime) {
    for (std::size_t i = 0; i < removeComponentsAtEnd_.size(); ++i) {
        auto [owner, c] = removeComponentsAtEnd_[i];
        if (owner && !c->removed_) removeComponentNow(*c);
    }
    removeComponentsAtEnd_.clear();
    for (std::size_t i = 0; i < removeLater_.size();) {
        if (removeLater_[i].first <= gameTime) {
            if (SceneObject* o = removeLater_[i].second.get()) remove(*o);
            removeLater_[i] = removeLater_.back();
            removeLater_.pop_back();
        } else {
            ++i;
        }
    }
    // Removal hooks may ask for more removals; those happen in this same pass.
    for (std::size_t i = 0; i < removeAtEnd_.size(); ++i)
        if (SceneObject* o = removeAtEnd_[i].get()) removeNow(*o);
    removeAtEnd_.clear();
    if (behaviourHoles_ > 64 && behaviourHoles_ * 4 > behaviours_.size()) {
        std::erase(behaviours_, nullptr);
        for (std::size_t i = 0; i < behaviours_.size(); ++i)
            behaviours_[i]->tickSlot_ = static_cast<std::uint32_t>(i);
        behaviourHoles_ = 0;
    }
}

void ObjectStore::removeAllExceptKept() {
    for (SceneObject* root : roots())
        if (!root->keep_) removeNow(*root);
    removeAtEnd_.clear();
    removeLater_.clear();
    removeComponentsAtEnd_.clear();
}
}  // namespace engine
