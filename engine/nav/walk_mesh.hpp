#pragma once
// A baked walk mesh (one Detour tile) and the queries agents need from it.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>

#include "engine/core/math.hpp"
#include "engine/nav/walk_geometry.hpp"
#include "engine/nav/walk_mesh_settings.hpp"

namespace engine {
class WalkMesh {
  public:
    // Bakes the geometry; nullptr (and a log line) when nothing walkable comes out of it.
    static std::unique_ptr<WalkMesh> bake(const WalkGeometry& geometry, const WalkMeshSettings& settings);
    ~WalkMesh();
    WalkMesh(const WalkMesh&) = delete;
    WalkMesh& operator=(const WalkMesh&) = delete;

    // The point of the mesh nearest to `point` within `reach` along each axis (or anywhere on the
    // mesh when reach is unlimited); false when there is none.
    bool nearestPoint(const Vec3& point, const Vec3& reach, Vec3& onMesh, dtPolyRef& poly) const;
    bool nearestPoint(const Vec3& point, Vec3& onMesh, dtPolyRef& poly) const;

    dtNavMesh& navMesh() { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return filter_; }
    int polygonCount() const;
    const Vec3& low() const { return low_; }
    const Vec3& high() const { return high_; }

  private:
    WalkMesh() = default;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    Vec3 low_{0}, high_{0};
};
}  // namespace engine
