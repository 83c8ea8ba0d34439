// Removing objects and components: at once, at the end of the frame or after a delay. A removed
// object leaves its parent, the indices and the queue of first activations through slots it
// keeps, so a removal costs the same however long the scene has run.
#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/object_store.hpp"
#include "engine/core/registry.hpp"

namespace engine {
namespace {
// The earliest due removal at the top; among equal times the one asked for first.
bool laterDue(const ObjectStore::DelayedRemoval& a, const ObjectStore::DelayedRemoval& b) {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}
}  // namespace

void ObjectStore::remove(SceneObject& o) {
    if (!o.live_) return removeNow(o);
    if (o.pendingRemoval_) return;
    o.pendingRemoval_ = true;
    removeAtEnd_.push_back(o.ref());
}

void ObjectStore::removeAfter(SceneObject& o, float gameSeconds) {
    if (gameSeconds <= 0) return remove(o);
    removeLater_.push_back({engine_.time().time + gameSeconds, removalOrder_++, o.ref()});
    std::push_heap(removeLater_.begin(), removeLater_.end(), laterDue);
}

void ObjectStore::removeComponent(Component& c) {
    if (!c.live_) return removeComponentNow(c);
    removeComponentsAtEnd_.emplace_back(c.objectRef(), &c);
}

void ObjectStore::detachComponent(Component& c) {
    if (c.live_) {
        leaveTypeIndex(c);
        if (c.type_->behaviour) {
            auto& b = static_cast<Behaviour&>(c);
            engine_.scheduler().stopOwnedBy(b);
            unqueueStart(b);
            unlistMoments(b);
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
        p->unlinkChild(root);
        root.parent_ = nullptr;
    }
    for (SceneObject* o : tree) {
        if (o->live_) {
            for (auto& c : o->components_) detachComponent(*c);
            leaveTagIndex(*o);
            leaveLiveIndices(*o);
        }
    }
    for (SceneObject* o : tree) release(*o);
}

void ObjectStore::release(SceneObject& o) {
    o.components_.clear();
    o.removedComponents_.clear();
    o.firstChild_ = o.lastChild_ = o.prevSibling_ = o.nextSibling_ = nullptr;
    o.childCount_ = 0;
    o.departures_ = 0;
    o.childArray_.clear();
    o.childArrayStale_ = false;
    o.parent_ = nullptr;
    o.name_.clear();
    o.tag_.clear();
    o.tagVersion_ = nullptr;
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
    o.inCleanList_ = false;
    o.firstClean_ = nullptr;
    o.nextClean_ = nullptr;
    o.prevClean_ = nullptr;
    ++o.generation_;  // every reference to it now reads as empty
    free_.push_back(&o);
}

void ObjectStore::flushRemovals(double gameTime) {
    for (std::size_t i = 0; i < removeComponentsAtEnd_.size(); ++i) {
        auto [owner, c] = removeComponentsAtEnd_[i];
        if (owner && !c->removed_) removeComponentNow(*c);
    }
    removeComponentsAtEnd_.clear();
    while (!removeLater_.empty() && removeLater_.front().due <= gameTime) {
        std::pop_heap(removeLater_.begin(), removeLater_.end(), laterDue);
        const ObjRef due = removeLater_.back().object;
        removeLater_.pop_back();
        if (SceneObject* o = due.get()) remove(*o);
    }
    // Removal hooks may ask for more removals; those happen in this same pass.
    for (std::size_t i = 0; i < removeAtEnd_.size(); ++i)
        if (SceneObject* o = removeAtEnd_[i].get()) removeNow(*o);
    removeAtEnd_.clear();
    for (MomentList& list : moments_) list.closeHoles();
}

void ObjectStore::removeAllExceptKept() {
    for (SceneObject* root : roots())
        if (!root->keep_) removeNow(*root);
    removeAtEnd_.clear();
    removeLater_.clear();
    removeComponentsAtEnd_.clear();
}
}  // namespace engine
