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
    stale_ = true;
    boundsKnown_ = false;
    // Filing at each step must not allocate: its lists grow here, with the shapes.
    if (filed_.capacity() < entries_.capacity()) {
        filed_.reserve(entries_.capacity());
        cellOfEntry_.reserve(entries_.capacity());
        bucketStart_.reserve(4 * entries_.capacity() + 65);
        nextInBucket_.reserve(4 * entries_.capacity() + 64);
    }
    return handle;
}

void ShapeGrid::remove(Proxy* proxy) {
    const std::uint32_t slot = proxy->slot;
    entries_[slot] = entries_.back();
    owned_[slot] = std::move(owned_.back());
    entries_[slot].proxy->slot = slot;
    entries_.pop_back();
    owned_.pop_back();  // the removed proxy, unless it was the last
    stale_ = true;
    boundsKnown_ = false;
}

void ShapeGrid::move(Proxy* proxy, const btVector3& min, const btVector3& max) {
    Box& box = entries_[proxy->slot].box;
    for (int a = 0; a < 3; ++a) {
        box.min[a] = min[a];
        box.max[a] = max[a];
    }
    proxy->bounds.volume = btDbvtVolume::FromMM(min, max);
    stale_ = true;
    boundsKnown_ = false;
}

bool ShapeGrid::bounds(btVector3& min, btVector3& max) const {
    if (entries_.empty()) return false;
    if (!boundsKnown_) {
        boundsMin_.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        boundsMax_ = -boundsMin_;
        for (const Entry& e : entries_) {
            boundsMin_.setMin(btVector3(e.box.min[0], e.box.min[1], e.box.min[2]));
            boundsMax_.setMax(btVector3(e.box.max[0], e.box.max[1], e.box.max[2]));
        }
        boundsKnown_ = true;
    }
    min = boundsMin_;
    max = boundsMax_;
    return true;
}

// A counting sort of the shapes by the bucket of the cell their centre lies in.
void ShapeGrid::file() {
    stale_ = false;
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

namespace {
// Narrows [enter, leave] (0 at `from`, 1 at its end) to the part of the ray inside the box; false
// when none is left.
bool clipToBox(const btVector3& from, const btVector3& ray, const btVector3& low, const btVector3& high,
               float& enter, float& leave) {
    for (int a = 0; a < 3; ++a) {
        if (ray[a] == 0) {
            if (from[a] < low[a] || from[a] > high[a]) return false;
            continue;
        }
        float t0 = (low[a] - from[a]) / ray[a], t1 = (high[a] - from[a]) / ray[a];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter <= leave;
}
}  // namespace

// A shape the ray meets has its centre within its half extent (and the widening) of a point of
// the ray. Only the part of the ray within the filed shapes' bounds is walked, a slice of cells at
// a time along the axis the ray runs most along, from the ray's start: in each slice, the cells
// across that the part of the ray near it could reach. Each cell lies in one slice, so each shape
// is tested once. A slice whose near part begins beyond the callback's nearest hit so far holds no
// nearer shape, nor do the slices after it: the walk stops there. The test itself is Bullet's, so
// the shapes found are those a look at every shape would find.
void ShapeGrid::alongRay(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                         const btVector3& widenMin, const btVector3& widenMax) {
    if (entries_.empty()) return;
    if (stale_) file();
    constexpr float kSlack = 1e-3f;  // against rounding in the slices' and bounds' ends
    const btVector3 slack(kSlack, kSlack, kSlack);
    const btVector3 ray = to - from;
    const float length = ray.length();
    // The farthest point of the ray a shape nearer than the callback's nearest hit could begin at.
    const auto reachable = [&] { return length > 0 ? (callback.m_lambda_max + kSlack) / length : 1.0f; };
    float enter = 0, leave = std::min(1.0f, reachable());
    btVector3 shapesMin, shapesMax;
    bounds(shapesMin, shapesMax);
    if (!clipToBox(from, ray, shapesMin - widenMax - slack, shapesMax - widenMin + slack, enter, leave)) return;
    const btVector3 start = from + ray * enter, end = from + ray * leave;
    btVector3 reach;
    for (int a = 0; a < 3; ++a)
        reach[a] = widest_[a] + std::max(std::abs(widenMin[a]), std::abs(widenMax[a])) + kSlack;
    // Shapes clear of the box around the walked part (widened, and a little more against
    // rounding) cannot be met: most of them, when the ray is short or the field wide.
    btVector3 nearLow = start, nearHigh = start;
    nearLow.setMin(end);
    nearHigh.setMax(end);
    nearLow += widenMin - slack;
    nearHigh += widenMax + slack;
    const auto test = [&](const Filed& f) {
        if (!f.box.overlaps(nearLow, nearHigh)) return;
        btVector3 bounds[2] = {btVector3(f.box.min[0], f.box.min[1], f.box.min[2]) - widenMax,
                               btVector3(f.box.max[0], f.box.max[1], f.box.max[2]) - widenMin};
        btScalar entry = 0;
        if (btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, entry, 0,
                       callback.m_lambda_max))
            callback.process(f.proxy);
    };
    const btVector3 walked = end - start;
    const int along = ray.absolute().maxAxis();
    const int across[2] = {(along + 1) % 3, (along + 2) % 3};
    const float low = std::min(start[along], end[along]), high = std::max(start[along], end[along]);
    const std::int32_t first = cellOf(low - reach[along], along), last = cellOf(high + reach[along], along);
    // A long ray over a sparse grid visits more cells than there are shapes: test them all.
    float perSlice = 1;
    for (const int a : across) {
        const float drift =
            std::abs(walked[a]) * (kCellSize[along] + 2 * reach[along]) / std::max(std::abs(walked[along]), 1e-6f);
        perSlice *= (std::min(drift, std::abs(walked[a])) + 2 * reach[a]) / kCellSize[a] + 1;
    }
    if (perSlice * static_cast<float>(last - first + 1) > static_cast<float>(filed_.size())) {
        for (const Filed& f : filed_) test(f);
        return;
    }
    const bool forward = ray[along] >= 0;
    std::int32_t cell[3];
    for (std::int32_t n = 0; n <= last - first; ++n) {
        cell[along] = forward ? first + n : last - n;
        // The part of the ray whose points lie within reach of the slice's centres.
        const float until = std::min(leave, reachable());
        float t0 = enter, t1 = until;
        if (ray[along] != 0) {
            float a0 = (cell[along] * kCellSize[along] - reach[along] - from[along]) / ray[along];
            float a1 = ((cell[along] + 1) * kCellSize[along] + reach[along] - from[along]) / ray[along];
            if (a0 > a1) std::swap(a0, a1);
            t0 = std::max(t0, a0);
            t1 = std::min(t1, a1);
        }
        if (t0 > until) break;  // this slice and the ones after begin beyond the nearest hit
        if (t0 > t1) continue;
        std::int32_t lo[2], hi[2];
        for (int i = 0; i < 2; ++i) {
            const int a = across[i];
            const float p0 = from[a] + ray[a] * t0, p1 = from[a] + ray[a] * t1;
            lo[i] = cellOf(std::min(p0, p1) - reach[a], a);
            hi[i] = cellOf(std::max(p0, p1) + reach[a], a);
        }
        for (cell[across[0]] = lo[0]; cell[across[0]] <= hi[0]; ++cell[across[0]])
            for (cell[across[1]] = lo[1]; cell[across[1]] <= hi[1]; ++cell[across[1]])
                inCell(cell[0], cell[1], cell[2], test);
    }
}

void ShapeGrid::inBox(const btVector3& min, const btVector3& max, btBroadphaseAabbCallback& callback) const {
    for (const Entry& e : entries_)
        if (e.box.overlaps(min, max)) callback.process(e.proxy);
}
}  // namespace engine
