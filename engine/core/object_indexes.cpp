// The indices: live objects, objects by name, by tag (with the tag's version) and components by
// type; each entry knows its slot, so joining and leaving cost the same however full a bucket is.
#include "engine/core/object_store.hpp"
#include "engine/core/registry.hpp"

namespace engine {
namespace {
// Shared empty results, so a lookup that finds nothing can still return a reference. It stays
// empty even if the tag gets objects later; watchTag is for holders that must see those.
const std::vector<SceneObject*> noObjects;
const std::vector<Component*> noComponents;

// Fills the hole with the last entry, so the order is not kept. With [A, B, C, D] and B leaving, D
// moves to place 1, its slot becomes 1 and the list ends as [A, D, C]. The leaving slot is cleared
// last, because the leaving entry may itself be the last one and would otherwise get its old slot
// back.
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

void ObjectStore::enterLiveIndices(SceneObject& o) {
    o.liveSlot_ = static_cast<std::uint32_t>(live_.size());
    live_.push_back(&o);
    auto& bucket = byName_[o.name_];
    o.nameSlot_ = static_cast<std::uint32_t>(bucket.size());
    bucket.push_back(&o);
}

// Must run while name_ is still the name the object was indexed under, since that picks the
// bucket; release() clears it only afterwards.
void ObjectStore::leaveLiveIndices(SceneObject& o) {
    auto nameIt = byName_.find(o.name_);
    swapRemove(nameIt->second, o.nameSlot_, &SceneObject::nameSlot_);
    swapRemove(live_, o.liveSlot_, &SceneObject::liveSlot_);
}

// Does nothing for an untagged object or one already in, so it may be called again without a
// second entry.
void ObjectStore::enterTagIndex(SceneObject& o) {
    if (o.tag_.empty() || o.tagSlot_ != UINT32_MAX) return;
    TagBucket& bucket = byTag_[o.tag_];
    o.tagSlot_ = static_cast<std::uint32_t>(bucket.objects.size());
    bucket.objects.push_back(&o);
    ++bucket.version;
    // The map keeps its elements in place when it rehashes, so this pointer holds as the map
    // grows.
    o.tagVersion_ = &bucket.version;
    o.tagJoin_ = ++tagJoins_;
}

void ObjectStore::leaveTagIndex(SceneObject& o) {
    if (o.tagSlot_ == UINT32_MAX) return;
    TagBucket& bucket = byTag_.find(o.tag_)->second;
    swapRemove(bucket.objects, o.tagSlot_, &SceneObject::tagSlot_);
    ++bucket.version;
    o.tagVersion_ = nullptr;
}

// Joins the bucket of each id in the type's ancestors, so a search for a base type finds it too.
// With ancestors {2, 5} it enters buckets 2 and 5, and byType_ grows to at least 6. indexSlots_
// runs parallel to ancestors; empty means not indexed.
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
        // The moved component may be of another type, so the id can sit elsewhere in its list. If
        // slot 0 of bucket 5 is freed and the last component has ancestors {3, 5}, its
        // indexSlots_[1] becomes 0.
        for (std::size_t k = 0; k < lastIds.size(); ++k)
            if (lastIds[k] == ids[i]) last->indexSlots_[k] = slot;
        bucket.pop_back();
    }
    c.indexSlots_.clear();
}

// The old bucket is looked up by name_, so the name changes last. The object joins the end of its
// new bucket, behind those that already have the name.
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
    // An active object without a tag is in no bucket, so being indexed before is not enough to go
    // by: going from no tag to a first one enters through the second condition.
    if (indexed || (o.live_ && o.activeInHierarchy_)) enterTagIndex(o);
}

// ---- finding ------------------------------------------------------------------------------

SceneObject* ObjectStore::findPath(std::string_view path, bool includeInactive) const {
    // A whole name wins over a path, so objects named with a slash ("Show/hide units") are found.
    if (auto whole = byName_.find(path); whole != byName_.end())
        for (SceneObject* o : whole->second)
            if (includeInactive || o->activeInHierarchy_) return o;
    // Also reached when objects with the whole name exist but are all inactive and only active
    // ones are wanted.
    const auto slash = path.find('/');
    if (slash == std::string_view::npos) return nullptr;
    const std::string_view first = path.substr(0, slash);
    auto it = byName_.find(first);
    if (it == byName_.end()) return nullptr;
    // Several roots may share the first name, so a miss or an inactive hit under one goes on to
    // the next.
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

// Returns the bucket itself, not a copy: it changes as objects join or leave, so a loop over it
// must not retag or remove them on the way.
const std::vector<SceneObject*>& ObjectStore::findAllWithTag(std::string_view tag) const {
    auto it = byTag_.find(tag);
    return it == byTag_.end() ? noObjects : it->second.objects;
}

// Not always the longest tagged: when the first of [A, B, C] leaves, C takes its place.
SceneObject* ObjectStore::findWithTag(std::string_view tag) const {
    const auto& all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::uint64_t ObjectStore::tagVersion(std::string_view tag) const {
    auto it = byTag_.find(tag);
    return it == byTag_.end() ? 0 : it->second.version;
}

// Makes an empty bucket for an unknown tag, so the counter exists before the first object joins.
// It starts at 0, which is also what tagVersion gives for a missing bucket.
const std::uint64_t& ObjectStore::tagVersionCounter(std::string_view tag) {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) it = byTag_.emplace(std::string(tag), TagBucket{}).first;  // buckets stay
    return it->second.version;
}

ObjectStore::TagWatch ObjectStore::watchTag(std::string_view tag) {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) it = byTag_.emplace(std::string(tag), TagBucket{}).first;  // buckets stay
    return {&it->second.objects, &it->second.version};
}

const std::vector<Component*>& ObjectStore::findAllOfType(TypeId id) const {
    return id < byType_.size() ? byType_[id] : noComponents;
}

// A list of its own, so callers can remove roots while walking it although live_ shrinks and
// reorders.
std::vector<SceneObject*> ObjectStore::roots() const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : live_)
        if (!o->parent_) out.push_back(o);
    return out;
}
}  // namespace engine
