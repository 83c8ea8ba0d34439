// Making objects: fresh ones, deep copies of trees (templates, scenes) and their joining the scene.
#include "engine/core/engine.hpp"
#include "engine/core/object_store.hpp"
#include "engine/core/registry.hpp"

namespace engine {
// Takes the most recently released object if there is one, else grows the pool. Each object sits
// behind its own unique_ptr, so growing pool_ moves no object. A reused object needs only these
// fields set, because release() has put the others back to their defaults. No index is touched
// here; that waits for goLive.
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
        parent->linkChild(*o);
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
    // Only the top of a copied tree can stay kept, and only when it gets no parent; the children
    // are copied with one and so lose the flag.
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
    for (const SceneObject* child = src.firstChild_; child; child = child->nextSibling_)
        copyTree(*child, &o, live, remap);
    return o;
}

// Needs the whole tree copied and the map sealed first, since a field may point to an object that
// copyTree reaches later.
void ObjectStore::remapReferences(SceneObject& root, const Remap& remap) {
    for (auto& c : root.components_) {
        if (!c->type_->hasReferences) continue;
        for (const FieldInfo& f : c->type_->fields)
            if (f.remap) f.remap(*c, remap);
    }
    for (SceneObject* child = root.firstChild_; child; child = child->nextSibling_)
        remapReferences(*child, remap);
}

// A live copy that has not joined the scene yet: no index, service or moment knows it.
SceneObject& ObjectStore::copyDetached(const SceneObject& source, SceneObject* parent) {
    // The shared map is free again before goLive runs any hook, so an onCreate that makes a copy
    // of its own can use it.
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
    // Placed before goLive, so onAttach and onCreate already see the final position.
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
    // One map serves all roots, so a field in the first tree that points into the third is
    // redirected too.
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
        enterLiveIndices(*o);
        for (auto& c : o->components_) {
            c->live_ = true;
            if (c->type_->behaviour) {
                listMoments(*static_cast<Behaviour*>(c.get()));
            }
        }
    }
    // A separate pass: by now all the new objects are in the live list and the name index, so an
    // onAttach can find one that comes later in the tree.
    for (SceneObject* o : tree)
        for (auto& c : o->components_) c->onAttach();
    if (beforeCreation) beforeCreation();
    std::vector<Behaviour*> created;
    for (SceneObject* root : roots)
        refreshActivity(*root, root->parent_ ? root->parent_->activeInHierarchy_ : true, created);
    for (Behaviour* b : created)
        if (!b->removed_) b->onCreate();
    // Runs after the last onCreate, and asks again here because any of those hooks may have
    // removed or disabled a behaviour in the list.
    for (Behaviour* b : created)
        if (!b->removed_ && b->isActiveAndEnabled()) b->onEnabled();
}

// Does for one component what goLive does for a tree. On a prototype it does nothing, as goLive
// will do it later; on a live but inactive object it stops after onAttach, with no type index
// entry and no onCreate.
void ObjectStore::onComponentAdded(SceneObject& o, Component& c) {
    if (!o.live_) return;
    c.live_ = true;
    if (c.type_->behaviour) listMoments(static_cast<Behaviour&>(c));
    c.onAttach();
    if (o.activeInHierarchy_) {
        enterTypeIndex(c);
        if (c.type_->behaviour) {
            auto* b = static_cast<Behaviour*>(&c);
            // Set before the hook, so that a removal asked for inside onCreate still leads to
            // onRemove.
            b->created_ = true;
            b->onCreate();
        }
        if (c.enabled_) setComponentActive(c, true);
    }
}

// Breadth first, with out as both result and queue. The walk starts at the root just added: if out
// already holds 3 objects of an earlier tree, i starts at 3 and those are not walked again.
// Parents come before their children.
void ObjectStore::collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (std::size_t i = out.size() - 1; i < out.size(); ++i)
        for (SceneObject* child = out[i]->firstChild_; child; child = child->nextSibling_) out.push_back(child);
}
}  // namespace engine
