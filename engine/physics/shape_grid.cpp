#include "engine/physics/shape_grid.hpp"

#include <algorithm>

namespace engine {
ShapeGrid::Proxy::Proxy(const btVector3& min, const btVector3& max, void* object, int group, int mask)
    : btDbvtProxy(min, max, object, group, mask) {
    bounds.volume = btDbvtVolume::FromMM(min, max);
    bounds.parent = nullptr;
    bounds.childs[0] = bounds.childs[1] = nullptr;
    bounds.data = this;  // a leaf: no second child
    leaf = &bounds;
    stage = 0;
}

bool ShapeGrid::fits(const btVector3& min, const btVector3& max) {
    const btVector3 size = max - min;
    return size.x() <= kLargestShape && size.y() <= kLargestShape && size.z() <= kLargestShape;
}

ShapeGrid::ShapeGrid() {
    entries_.reserve(1024);
    owned_.reserve(1024);
}

ShapeGrid::Proxy* ShapeGrid::add(const btVector3& min, const btVector3& max, void* object, int group, int mask,
                                 int id) {
    auto proxy = std::make_unique<Proxy>(min, max, object, group, mask);
    proxy->m_uniqueId = id;
    proxy->slot = static_cast<std::uint32_t>(entries_.size());
    Proxy* handle = proxy.get();
    entries_.push_back({{{min.x(), min.y(), min.z()}, {max.x(), max.y(), max.z()}}, handle});
    owned_.push_back(std::move(proxy));
    return handle;
}

void ShapeGrid::remove(Proxy* proxy) {
    const std::uint32_t slot = proxy->slot;
    entries_[slot] = entries_.back();
    owned_[slot] = std::move(owned_.back());
    entries_[slot].proxy->slot = slot;
    entries_.pop_back();
    owned_.pop_back();  // the removed proxy, unless it was the last
}

void ShapeGrid::move(Proxy* proxy, const btVector3& min, const btVector3& max) {
    Box& box = entries_[proxy->slot].box;
    for (int a = 0; a < 3; ++a) {
        box.min[a] = min[a];
        box.max[a] = max[a];
    }
    proxy->m_aabbMin = min;
    proxy->m_aabbMax = max;
    proxy->bounds.volume = btDbvtVolume::FromMM(min, max);
}

bool ShapeGrid::bounds(btVector3& min, btVector3& max) const {
    if (entries_.empty()) return false;
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (const Entry& e : entries_) {
        lo.setMin(btVector3(e.box.min[0], e.box.min[1], e.box.min[2]));
        hi.setMax(btVector3(e.box.max[0], e.box.max[1], e.box.max[2]));
    }
    min = lo;
    max = hi;
    return true;
}

// A counting sort of the shapes by the bucket of the cell their centre lies in.
void ShapeGrid::file() {
    std::uint32_t buckets = 64;
    while (buckets < 2 * entries_.size()) buckets *= 2;
    mask_ = buckets - 1;
    bucketStart_.assign(buckets + 1, 0);
    cellOfEntry_.resize(entries_.size());
    filed_.resize(entries_.size());
    std::fill(std::begin(widest_), std::end(widest_), 0.0f);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Box& box = entries_[i].box;
        Cell& cell = cellOfEntry_[i];
        for (int a = 0; a < 3; ++a) {
            cell.at[a] = cellOf(0.5f * (box.min[a] + box.max[a]), a);
            widest_[a] = std::max(widest_[a], 0.5f * (box.max[a] - box.min[a]));
        }
        cell.bucket = bucketOf(cell.at[0], cell.at[1], cell.at[2]);
        ++bucketStart_[cell.bucket + 1];
    }
    for (std::uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    nextInBucket_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Cell& cell = cellOfEntry_[i];
        Filed& f = filed_[nextInBucket_[cell.bucket]++];
        f.box = entries_[i].box;
        for (int a = 0; a < 3; ++a) f.cell[a] = cell.at[a];
        f.proxy = entries_[i].proxy;
    }
}

void ShapeGrid::alongRay(const btVector3& from, btBroadphaseRayCallback& callback, const btVector3& widenMin,
                         const btVector3& widenMax) const {
    for (const Entry& e : entries_) {
        btVector3 bounds[2] = {btVector3(e.box.min[0], e.box.min[1], e.box.min[2]) - widenMax,
                               btVector3(e.box.max[0], e.box.max[1], e.box.max[2]) - widenMin};
        btScalar enter = 0;
        if (btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, enter, 0,
                       callback.m_lambda_max))
            callback.process(e.proxy);
    }
}

void ShapeGrid::inBox(const btVector3& min, const btVector3& max, btBroadphaseAabbCallback& callback) const {
    for (const Entry& e : entries_)
        if (e.box.overlaps(min, max)) callback.process(e.proxy);
}
}  // namespace engine
