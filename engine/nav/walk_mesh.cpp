/*
 * Bakes triangles and obstacle footprints into a one-tile Detour mesh and finds the nearest points
 * on it. The bake converts the settings to cells, voxelises the geometry, builds polygons and
 * packs them as tile data; a step that fails ends it without a mesh. Recast's intermediate objects
 * are freed at the end of their scope, whereas the tile data passes to the Detour mesh. The bounds
 * computed for the bake are kept, because the growing search uses them to know when to stop.
 */
#include "engine/nav/walk_mesh.hpp"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {
namespace {
// Set on walkable polygons by tileData and required by the filter that bake sets up; if the two
// differed, queries would find nothing.
constexpr unsigned short kWalkFlag = 1;
constexpr int kQueryNodes = 4096;

// Frees a Recast object with its matching free function on every way out of a scope; copying is
// barred because two owners would free it twice.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p;
    explicit Owned(T* ptr) : p(ptr) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T& operator*() const { return *p; }
};

rcConfig configFor(const WalkGeometry& g, const WalkMeshSettings& s) {
    rcConfig c{};
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so that rounding never lets an agent
    // through where it would not fit. With the defaults, a radius of 0.5 over cells of 0.3 becomes
    // 2 cells, or 0.6.
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.maxClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = static_cast<int>(12 / c.cs);
    c.maxSimplificationError = 1.3f;
    // Region areas count cells, so their world size follows cellSize: at 0.3, 64 cells make a
    // square 2.4 wide.
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    // Six is the most vertices Detour accepts in a polygon.
    c.maxVertsPerPoly = 6;
    c.detailSampleDist = c.cs * 6;
    c.detailSampleMaxError = c.ch;
    const int vertexCount = static_cast<int>(g.vertices.size() / 3);
    // Only walkable vertices set the bounds; obstacles beyond them do not enlarge the grid.
    rcCalcBounds(g.vertices.data(), vertexCount, c.bmin, c.bmax);
    c.bmax[1] += s.agentHeight;  // headroom above the highest surface
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
    return c;
}

// Voxelises the geometry into walkable spans, cuts out the obstacles and keeps agents clear of
// edges; returns the region-partitioned compact heightfield.
bool voxelise(rcContext& ctx, const WalkGeometry& g, const WalkMeshSettings& s, const rcConfig& c,
              rcCompactHeightfield& chf) {
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return false;
    const int vertexCount = static_cast<int>(g.vertices.size() / 3);
    const int triangleCount = static_cast<int>(g.triangles.size() / 3);
    // Triangles start out unwalkable, and Recast marks those whose normal points up within the
    // slope limit. This is why the winding from addWalkable matters: a top wound the wrong way
    // would stay unwalkable.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, c.walkableSlopeAngle, g.vertices.data(), vertexCount, g.triangles.data(),
                            triangleCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, g.vertices.data(), vertexCount, g.triangles.data(), areas.data(),
                              triangleCount, *solid, c.walkableClimb))
        return false;
    // This filter can make spans walkable again, so it has to run before the ledge filter, whose
    // verdicts it would otherwise undo.
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *solid);
    if (!rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *solid, chf)) return false;
    // Obstacles go before the erosion, so that agents keep their radius from them too.
    for (const WalkGeometry::Obstacle& o : g.obstacles)
        rcMarkConvexPolyArea(&ctx, o.footprint.data(), static_cast<int>(o.footprint.size() / 3),
                             o.low - s.maxClimb - c.ch, o.high, RC_NULL_AREA, chf);
    if (!rcErodeWalkableArea(&ctx, c.walkableRadius, chf)) return false;
    // The region step partitions by the distance field, so the field has to be built first, and
    // from the areas as they are after erosion.
    if (!rcBuildDistanceField(&ctx, chf)) return false;
    return rcBuildRegions(&ctx, chf, 0, c.minRegionArea, c.mergeRegionArea);
}

// Polygons and their detail meshes as Detour tile data; nullptr when there is nothing walkable.
unsigned char* tileData(rcContext& ctx, rcCompactHeightfield& chf, const WalkMeshSettings& s,
                        const rcConfig& c, int& size) {
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!rcBuildContours(&ctx, chf, c.maxSimplificationError, c.maxEdgeLen, *contours)) return nullptr;
    Owned<rcPolyMesh, rcFreePolyMesh> polys(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&ctx, *contours, c.maxVertsPerPoly, *polys)) return nullptr;
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&ctx, *polys, chf, c.detailSampleDist, c.detailSampleMaxError, *detail))
        return nullptr;
    // Recast can succeed and still produce no polygons, for example when erosion has eaten a
    // narrow surface away.
    if (polys.p->npolys == 0) return nullptr;
    for (int i = 0; i < polys.p->npolys; ++i)
        polys.p->flags[i] = polys.p->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams p{};
    // The parameters only borrow these arrays, so polys and detail must stay alive until
    // dtCreateNavMeshData has packed them.
    p.verts = polys.p->verts;
    p.vertCount = polys.p->nverts;
    p.polys = polys.p->polys;
    p.polyAreas = polys.p->areas;
    p.polyFlags = polys.p->flags;
    p.polyCount = polys.p->npolys;
    p.nvp = polys.p->nvp;
    p.detailMeshes = detail.p->meshes;
    p.detailVerts = detail.p->verts;
    p.detailVertsCount = detail.p->nverts;
    p.detailTris = detail.p->tris;
    p.detailTriCount = detail.p->ntris;
    // A span's top lies one cell above the surface it was voxelised from; lower the whole mesh by
    // that cell, so that flat ground is met exactly and raised floors at most a cell too low.
    for (int i = 0; i < detail.p->nverts; ++i) detail.p->verts[i * 3 + 1] -= c.ch;
    // Detour takes these in world units, unlike the cell counts in rcConfig.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    rcVcopy(p.bmin, polys.p->bmin);
    rcVcopy(p.bmax, polys.p->bmax);
    // Polygon vertices are stored as cell offsets from bmin, so moving the bounds lowers them; the
    // detail vertices hold world heights and had to be lowered one by one.
    p.bmin[1] -= c.ch;
    p.bmax[1] -= c.ch;
    p.cs = c.cs;
    p.ch = c.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&p, &data, &size)) return nullptr;
    return data;
}
}  // namespace

std::unique_ptr<WalkMesh> WalkMesh::bake(const WalkGeometry& geometry, const WalkMeshSettings& settings) {
    if (geometry.empty()) return nullptr;
    rcContext ctx(false);
    const rcConfig config = configFor(geometry, settings);
    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    int size = 0;
    unsigned char* data = voxelise(ctx, geometry, settings, config, *chf)
                              ? tileData(ctx, *chf, settings, config, size)
                              : nullptr;
    if (!data) {
        logWarn(
            "walk mesh: nothing walkable came out of the bake (or it is too large for one tile: raise "
            "cellSize)");
        return nullptr;
    }
    std::unique_ptr<WalkMesh> mesh(new WalkMesh());
    mesh->mesh_ = dtAllocNavMesh();
    // With this flag the mesh frees the data itself, but only once it has taken the tile; after a
    // failure the data is still ours to free.
    if (dtStatusFailed(mesh->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        logWarn("walk mesh: Detour refused the baked tile");
        return nullptr;
    }
    mesh->query_ = dtAllocNavMeshQuery();
    if (dtStatusFailed(mesh->query_->init(mesh->mesh_, kQueryNodes))) return nullptr;
    mesh->filter_.setIncludeFlags(kWalkFlag);
    mesh->low_ = Vec3(config.bmin[0], config.bmin[1], config.bmin[2]);
    mesh->high_ = Vec3(config.bmax[0], config.bmax[1], config.bmax[2]);
    return mesh;
}

WalkMesh::~WalkMesh() {
    // The query points at the mesh, so it goes first. Either may be null when bake gave up
    // halfway, which Detour's free functions accept.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

int WalkMesh::polygonCount() const {
    // The const reference selects Detour's public getTile; the non-const overload is private.
    const dtNavMesh& mesh = *mesh_;
    const dtMeshTile* tile = mesh.getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

bool WalkMesh::nearestPoint(const Vec3& point, const Vec3& reach, Vec3& onMesh, dtPolyRef& poly) const {
    poly = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon, so the reference has to be
    // checked as well. On failure onMesh is left untouched and poly is 0.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &reach.x, &filter_, &poly, nearest)) || !poly)
        return false;
    onMesh = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

// Searches a growing box, so that near points are cheap and far ones are still found.
bool WalkMesh::nearestPoint(const Vec3& point, Vec3& onMesh, dtPolyRef& poly) const {
    // A reach that surely covers the mesh from the point: with x bounds of 0 to 30 and a point at
    // 100, it is 30 + 85 = 115, more than the 100 to the far side.
    const Vec3 whole = (high_ - low_) + glm::abs(point - (low_ + high_) * 0.5f);
    // Along x the reach goes 2, 8, 32, 128, each clamped to the whole; once the unclamped reach
    // covers it on all axes, a miss is final.
    for (Vec3 reach(2, 4, 2);; reach *= 4.0f) {
        if (nearestPoint(point, glm::min(reach, whole), onMesh, poly)) return true;
        if (glm::all(glm::greaterThanEqual(reach, whole))) return false;
    }
}
}  // namespace engine
