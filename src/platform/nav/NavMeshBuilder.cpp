/*
 * Turns world-space triangles into the bytes of a Detour nav mesh by running Recast's stages in a
 * fixed order: voxel height field, walkability filters, compact field, erosion, regions, contours,
 * polygons, detail mesh. Each stage reads what earlier ones produced, and a failed one ends the
 * bake with empty data and a logged reason. Agent sizes become whole cell counts for Recast, while
 * Detour receives them in world units again at the end. The box helper produces triangles in the
 * winding the bake expects.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/Log.h"

namespace ib {
namespace {

// Recast's intermediate products, freed on every exit path.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Detour's default query filter skips polygons whose flags are 0, so a walkable polygon needs at
// least one bit set.
constexpr unsigned short kWalkableFlag = 1;
// Equals Detour's own limit, DT_VERTS_PER_POLYGON; dtCreateNavMeshData refuses a larger value.
constexpr int kMaxVertsPerPoly = 6;
// Grids up to this many cells (100 × 100 m at 0.2) get watershed regions.
constexpr long kWatershedMaxCells = 500L * 500L;

std::atomic<int> g_bakes{0};

NavMeshData Fail(const std::string& why) {
    Log::Warn("nav mesh bake: " + why);
    return {};
}

}  // namespace

NavMeshData NavMeshBuilder::Bake(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                 const NavBakeSettings& s) {
    // Counted before the input checks, so a bake that fails still counts.
    ++g_bakes;
    const int nv = static_cast<int>(vertices.size());
    // One or two leftover indices form no triangle and are dropped, though the range check below
    // still covers them.
    const int nt = static_cast<int>(indices.size() / 3);
    if (nt == 0 || nv == 0) return Fail("no triangles to bake");
    for (int i : indices)
        if (i < 0 || i >= nv) {
            Log::Error("nav mesh bake: triangle index " + std::to_string(i) + " out of range [0, " +
                       std::to_string(nv) + ")");
            return {};
        }
    // Negated comparisons make NaN fail too. A radius of 0 is allowed and erodes nothing.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || !(s.agentRadius >= 0))
        return Fail("cell size, cell height and agent height must be > 0");

    const float* verts = &vertices[0].x;  // glm::vec3 is three packed floats
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = Math::Clamp(s.maxSlope, 0.0f, 90.0f);
    // Height and radius round up and climb rounds down, so the voxel agent is not smaller or more
    // able than the real one. With cells 0.3 high and 0.2 wide, height 2.0 gives 7 cells, climb
    // 0.4 gives 1 and radius 0.5 gives 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(std::max(0.0f, s.maxClimb) / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas are in cells, so their real size follows the cell size: at 0.2, the 64 cells are
    // 2.56 square metres.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    // Extents round to the nearest cell, so geometry 0.05 deep at cell size 0.2 gets 0 cells and
    // stops at the next check.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0)
        return Fail("no walkable ground: the geometry has no horizontal extent");

    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("out of memory for the height field");
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    // Triangles that are too steep keep area 0 but are still rasterised, so walls block the space
    // they fill.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, indices.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, indices.data(), areas.data(), nt, *solid, cfg.walkableClimb))
        return Fail("rasterising failed");
    // Runs before the ledge filter: it makes low obstacles such as kerbs walkable, then the next
    // two remove spans beside too deep a drop and spans without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail("compacting the height field failed");
    // Later stages read only the compact field, so the voxel memory is released before they
    // allocate theirs.
    solid.reset();
    // Pulls the walkable edge in by the agent's radius, so path queries can treat the agent as a
    // point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("eroding failed");
    // Watershed regions give the best polygons, but their cost grows with the size of open areas:
    // on a 200 × 200 level they take half the bake. Large grids use monotone regions (longer, thinner
    // polygons, about a quarter of watershed's time there). Layer regions were slower still.
    const bool watershed = static_cast<long>(cfg.width) * cfg.height <= kWatershedMaxCells;
    // A grid of 500 × 500 cells still takes watershed; 1000 × 1000 takes monotone. Watershed needs
    // the distance field built first, monotone does not.
    const bool regions = watershed
                             ? rcBuildDistanceField(&ctx, *chf) &&
                                   rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)
                             : rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    if (!regions) return Fail("building regions failed");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Fail("building contours failed");
    RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly))
        return Fail("building polygons failed");
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // Samples ground heights from the compact field, so chf has to live until here.
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return Fail("building the detail mesh failed");
    if (poly->npolys == 0) return Fail("no walkable ground for the agent size");
    // Polygons store 16-bit vertex indices, with 0xffff reserved for an unused slot.
    if (poly->nverts >= 0xffff) return Fail("the level has too many vertices for one nav mesh");

    for (int i = 0; i < poly->npolys; ++i)
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams p{};
    p.verts = poly->verts;
    p.vertCount = poly->nverts;
    p.polys = poly->polys;
    p.polyAreas = poly->areas;
    p.polyFlags = poly->flags;
    p.polyCount = poly->npolys;
    p.nvp = poly->nvp;
    p.detailMeshes = detail->meshes;
    p.detailVerts = detail->verts;
    p.detailVertsCount = detail->nverts;
    p.detailTris = detail->tris;
    p.detailTriCount = detail->ntris;
    // World units here, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    // The polygon vertices are cell counts from this origin, so Detour needs it together with cs
    // and ch to restore positions.
    std::memcpy(p.bmin, poly->bmin, sizeof(p.bmin));
    std::memcpy(p.bmax, poly->bmax, sizeof(p.bmax));
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;

    unsigned char* raw = nullptr;
    int rawSize = 0;
    if (!dtCreateNavMeshData(&p, &raw, &rawSize)) return Fail("creating the runtime mesh failed");
    NavMeshData out;
    // Detour allocated raw, so the bytes are copied out and the block goes back through dtFree.
    out.bytes.assign(raw, raw + rawSize);
    dtFree(raw);
    out.settings = s;
    out.boundsMin = Vec3(cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]);
    out.boundsMax = Vec3(cfg.bmax[0], cfg.bmax[1], cfg.bmax[2]);
    out.polygonCount = poly->npolys;
    return out;
}

int NavMeshBuilder::bakeCount() {
    return g_bakes.load();
}

void NavMeshBuilder::AppendBox(std::vector<Vec3>& vertices, std::vector<int>& indices, const Vec3& center,
                               const Vec3& size) {
    const Vec3 h = size * 0.5f;
    // Offsets the corner numbers so boxes can be appended to filled arrays: after 8 existing
    // vertices, the first triangle is 8, 12, 14.
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i)
        vertices.push_back(center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    // Corner i has x from bit 0, y from bit 1, z from bit 2; each face as two triangles wound so
    // that cross(b - a, c - a) points out of the box.
    static const int kFaces[6][4] = {
        {0, 4, 6, 2},  // -x
        {1, 3, 7, 5},  // +x
        {0, 1, 5, 4},  // -y
        {2, 6, 7, 3},  // +y
        {0, 2, 3, 1},  // -z
        {4, 5, 7, 6},  // +z
    };
    for (const auto& f : kFaces) {
        for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) indices.push_back(base + k);
    }
}

}  // namespace ib
