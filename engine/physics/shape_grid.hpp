#pragma once
// The small stand-alone shapes (walking units above all) kept out of Bullet's trees and its world's
// list of objects: a flat list of their bounds, filed into the cells of a uniform grid once per step,
// where the bodies look up the shapes they overlap. A walking unit then costs its bounds written
// into the list, not a leaf taken out of a tree and put back, and a step visits none of the units
// at rest.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace engine {
class ShapeGrid {
  public:
    // A shape's handle in the pair cache, made like the trees' own: its leaf holds the shape's
    // bounds, so the cache's sweep tells whether a pair still overlaps as it does for tree leaves.
    // Its bounds are kept in the leaf alone (m_aabbMin and m_aabbMax keep those it was made with:
    // the broadphase's getAabb reads the leaf): on a cache line of its own, its slot beside them,
    // a walking unit's move writes one line of its handle.
    struct alignas(64) Proxy : btDbvtProxy {
        Proxy(const btVector3& min, const btVector3& max, void* object, int group, int mask);
        // Bullet's own allocator would align it to 16 bytes only.
        static void* operator new(std::size_t size) { return ::operator new(size, std::align_val_t(64)); }
        static void operator delete(void* at) { ::operator delete(at, std::align_val_t(64)); }
        // Asks the memory for the line a move reads and writes.
        void fetchAhead() const { __builtin_prefetch(&slot, 1); }
        std::uint32_t slot = 0;
        btDbvtNode bounds;
        bool paired = false;  // it ever was in a pair
    };

    // Shapes no wider than this along any axis, bounds included, go into the grid; larger ones
    // (the ground, castle parts) would widen every lookup.
    static constexpr float kLargestShape = 8.0f;
    // Cells a metre across and four high (y is up): a dense pack of units has two or three in a
    // cell, and a unit's height lies in one or two.
    static constexpr float kCellSize[3] = {1.0f, 4.0f, 1.0f};
    static bool fits(const btVector3& min, const btVector3& max);

    ShapeGrid();
    Proxy* add(const btVector3& min, const btVector3& max, void* object, int group, int mask, int id);
    void remove(Proxy* proxy);
    void move(Proxy* proxy, const btVector3& min, const btVector3& max);
    bool empty() const { return entries_.empty(); }
    // The bounds of every shape in the grid (false when it is empty), worked out again only after
    // a shape came, went or moved: every ray cast asks for them.
    bool bounds(btVector3& min, btVector3& max) const;

    // Files the shapes into their cells; the lookups below see the grid as it was filed.
    void file();
    // Calls found(proxy) once for each shape whose bounds overlap the box.
    template <class Found>
    void overlapping(const btVector3& min, const btVector3& max, Found&& found) const;
    // Calls callback.process for each shape whose bounds, widened by the box around the origin
    // given, the ray from `from` to `to` meets (as Bullet's trees test their leaves) nearer than
    // callback.m_lambda_max, walking the cells the ray crosses from its start; the grid is filed
    // again first if a shape came, went or moved since. A callback may shorten m_lambda_max as it
    // goes (to its nearest hit so far): the walk stops where no nearer shape can lie.
    void alongRay(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                  const btVector3& widenMin, const btVector3& widenMax);
    // Calls callback.process for each shape whose bounds overlap the box, at the grid as it is now.
    void inBox(const btVector3& min, const btVector3& max, btBroadphaseAabbCallback& callback) const;

  private:
    struct Box {
        float min[3], max[3];
        bool overlaps(const btVector3& lo, const btVector3& hi) const {
            return min[0] <= hi.x() && max[0] >= lo.x() && min[1] <= hi.y() && max[1] >= lo.y() &&
                   min[2] <= hi.z() && max[2] >= lo.z();
        }
    };
    struct Entry {
        Box box;
        Proxy* proxy;
    };
    struct Filed {
        Box box;
        std::int32_t cell[3];
        Proxy* proxy;
    };
    // Clamped, so that bounds far off or gone to NaN after a bad step still give a cell.
    static std::int32_t cellOf(float at, int axis) {
        constexpr float farthest = 1 << 30;
        const float cell = std::floor(at / kCellSize[axis]);
        if (!(cell > -farthest)) return -(1 << 30);  // NaN too
        return cell < farthest ? static_cast<std::int32_t>(cell) : (1 << 30);
    }
    std::uint32_t bucketOf(std::int32_t x, std::int32_t y, std::int32_t z) const {
        const auto h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                       static_cast<std::uint32_t>(z) * 83492791u;
        return h & mask_;
    }
    template <class Found>
    void scanAll(const btVector3& min, const btVector3& max, Found& found) const;
    // Calls visit(filed) for each shape filed in the cell.
    template <class Visit>
    void inCell(std::int32_t x, std::int32_t y, std::int32_t z, Visit& visit) const {
        const std::uint32_t b = bucketOf(x, y, z);
        for (std::uint32_t i = bucketStart_[b]; i < bucketStart_[b + 1]; ++i) {
            const Filed& f = filed_[i];
            // Other cells share the bucket: each shape is found from its own cell only.
            if (f.cell[0] == x && f.cell[1] == y && f.cell[2] == z) visit(f);
        }
    }

    std::vector<Entry> entries_;
    std::vector<std::unique_ptr<Proxy>> owned_;  // by slot, beside entries_
    std::vector<Filed> filed_;
    std::vector<std::uint32_t> bucketStart_;  // where each bucket's shapes begin in filed_, and the end
    struct Cell {
        std::int32_t at[3];
        std::uint32_t bucket;
    };
    std::vector<Cell> cellOfEntry_;
    std::vector<std::uint32_t> nextInBucket_;
    std::uint32_t mask_ = 0;                  // buckets - 1, a power of two less one
    float widest_[3] = {0, 0, 0};  // the largest half extent of any filed shape, per axis
    mutable btVector3 boundsMin_{0, 0, 0}, boundsMax_{0, 0, 0};  // of every shape, when known
    mutable bool boundsKnown_ = false;
    bool stale_ = true;            // a shape came, went or moved since the grid was filed
};

template <class Found>
void ShapeGrid::scanAll(const btVector3& min, const btVector3& max, Found& found) const {
    for (const Filed& f : filed_)
        if (f.box.overlaps(min, max)) found(f.proxy);
}

template <class Found>
void ShapeGrid::overlapping(const btVector3& min, const btVector3& max, Found&& found) const {
    if (filed_.empty()) return;
    std::int32_t lo[3], hi[3];
    std::int64_t cells = 1;
    const auto shapes = static_cast<std::int64_t>(filed_.size());
    // A box over more cells than there are shapes is cheaper to test against every shape (checked
    // axis by axis, so that the product of huge spans cannot overflow).
    for (int a = 0; a < 3; ++a) {
        lo[a] = cellOf(min[a] - widest_[a], a);
        hi[a] = cellOf(max[a] + widest_[a], a);
        cells *= std::int64_t(hi[a]) - lo[a] + 1;
        if (cells > shapes) return scanAll(min, max, found);
    }
    const auto visit = [&](const Filed& f) {
        if (f.box.overlaps(min, max)) found(f.proxy);
    };
    for (std::int32_t x = lo[0]; x <= hi[0]; ++x)
        for (std::int32_t y = lo[1]; y <= hi[1]; ++y)
            for (std::int32_t z = lo[2]; z <= hi[2]; ++z) inCell(x, y, z, visit);
}
}  // namespace engine
