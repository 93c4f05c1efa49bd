/*
 * Bakes triangles into a single Detour tile with Recast and answers nearest-point and path queries
 * on it. Build looks for the same input in a cache shared by all meshes, calls Bake on a miss, and
 * hands the tile bytes to Load, which makes this object's own mesh and query. A null query_ marks
 * the mesh as empty, and both query methods then return false. Cache and bake counter have no
 * lock, so builds must not overlap on several threads.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <list>
#include <string>

#include "platform/core/Log.h"

namespace engine {

namespace {

// Limits both the polygons and the corners of one path.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxNodes = 4096;
constexpr unsigned short kWalkableFlag = 1;

// Owns the intermediate Recast products of one bake.
struct RecastProducts {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* poly = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  // The Recast free functions accept null, so Bake can return at any stage and whatever was
  // allocated by then is released.
  ~RecastProducts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(contours);
    rcFreePolyMesh(poly);
    rcFreePolyMeshDetail(detail);
  }
};

// Reads the vector as a float array, and for the first of a vertex list the whole list; this needs
// x, y and z packed in that order.
const float* Raw(const Vector3& v) { return &v.x; }

// A bake's input, compared byte for byte: the hash only picks the candidates.
struct BakeInput {
  std::uint64_t hash = 0;
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  NavMeshBuildSettings settings;

  // The sizes come first, so the byte comparisons stay in bounds. 0.0 and -0.0 count as different,
  // which only costs another bake.
  bool Holds(const std::vector<Vector3>& v, const std::vector<int>& t, const NavMeshBuildSettings& s) const {
    return vertices.size() == v.size() && triangles.size() == t.size() &&
           SameBytes(vertices.data(), v.data(), v.size() * sizeof(Vector3)) &&
           SameBytes(triangles.data(), t.data(), t.size() * sizeof(int)) && SameBytes(&settings, &s, sizeof(s));
  }
  // An empty vector's data may be null, which memcmp must not be given.
  static bool SameBytes(const void* a, const void* b, std::size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }
};

// FNV-1a over the bytes of the input.
std::uint64_t HashBytes(std::uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  // Starts from the h passed in, so calls can be chained over several buffers.
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

std::uint64_t HashOf(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                     const NavMeshBuildSettings& s) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  h = HashBytes(h, vertices.data(), vertices.size() * sizeof(Vector3));
  h = HashBytes(h, triangles.data(), triangles.size() * sizeof(int));
  return HashBytes(h, &s, sizeof(s));
}

// Detour's tile data of a finished bake. A level loaded again (the headquarters entered again) gets
// its mesh from here instead of baking the same boxes once more.
struct Baked {
  BakeInput input;
  std::vector<unsigned char> data;
};

// A ninth distinct bake drops the least recently used one.
constexpr std::size_t kBakesKept = 8;

std::list<Baked>& BakeCache() {
  static std::list<Baked> cache;  // most recently used first
  return cache;
}

int bakeCount = 0;

}  // namespace

// Padding bytes would have no defined value and could make equal settings differ, so the struct
// must stay plain floats; a new field needs this count raised.
static_assert(sizeof(NavMeshBuildSettings) == 7 * sizeof(float), "settings are compared as bytes");

int NavMesh::BakeCount() { return bakeCount; }
// Meshes already built hold their own copy of the tile and are not affected.
void NavMesh::ForgetBakes() { BakeCache().clear(); }

void NavMesh::Deleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavMesh::Deleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

void NavMesh::Clear() {
  // The query points into the mesh, so it goes first.
  query_.reset();
  mesh_.reset();
}

bool NavMesh::Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                    const NavMeshBuildSettings& s) {
  static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 must pack as three floats");
  // Cleared up front, so every failure below leaves an empty mesh, not the previous one.
  Clear();
  if (vertices.empty() || triangles.size() < 3) return false;
  const std::uint64_t hash = HashOf(vertices, triangles, s);
  std::list<Baked>& cache = BakeCache();
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (it->input.hash != hash || !it->input.Holds(vertices, triangles, s)) continue;
    // Moves the entry to the front without copying its data; the loop returns right after, so the
    // changed order does not matter to it.
    cache.splice(cache.begin(), cache, it);
    return Load(cache.front().data, s);
  }
  std::vector<unsigned char> data;
  // A failed bake is not stored, so the same input bakes again next time.
  if (!Bake(vertices, triangles, s, data)) return false;
  cache.push_front(Baked{BakeInput{hash, vertices, triangles, s}, std::move(data)});
  if (cache.size() > kBakesKept) cache.pop_back();
  return Load(cache.front().data, s);
}

bool NavMesh::Load(const std::vector<unsigned char>& tile, const NavMeshBuildSettings& s) {
  // The mesh frees its tile data, so it gets its own copy.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
  if (!data) return false;
  std::memcpy(data, tile.data(), tile.size());
  mesh_.reset(dtAllocNavMesh());
  if (!mesh_ || dtStatusFailed(mesh_->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
    dtFree(data);  // the mesh owns the data only once a tile was added
    Clear();
    return false;
  }
  query_.reset(dtAllocNavMeshQuery());
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kMaxNodes))) {
    Clear();
    return false;
  }
  // Half sizes of the box in which queries look for the mesh. Radius 0.5 and height 2 give 2, 4,
  // 2; radius 1 and height 3 give 4, 6, 4.
  searchExtents_ = {std::max(2.0f, s.agentRadius * 4), std::max(4.0f, s.agentHeight * 2), std::max(2.0f, s.agentRadius * 4)};
  return true;
}

bool NavMesh::Bake(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                   const NavMeshBuildSettings& s, std::vector<unsigned char>& tile) {
  // Counted on entry, so failed bakes count and cache hits do not.
  ++bakeCount;
  const int nv = static_cast<int>(vertices.size());
  // One or two indices left over after the last full triangle are ignored.
  const int nt = static_cast<int>(triangles.size() / 3);
  const float* verts = Raw(vertices[0]);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  // Recast wants whole cells, rounded here to the cautious side: height and radius up, climb down.
  // The defaults give 2.0 / 0.1 = 20, 0.4 / 0.1 = 4 and 0.5 / 0.1667 = 2.9994, which becomes 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // Negative lengths become 0, which turns splitting off. The default 12 / 0.1667 is cut to 71
  // cells.
  cfg.maxEdgeLen = static_cast<int>(std::max(0.0f, s.maxEdgeLength) / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas count cells, so they shrink with cellSize: at 0.1667, 64 cells are about 1.8 square
  // units and 400 about 11.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Detour accepts at most six vertices per polygon.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  RecastProducts p;
  // Zero is Recast's unwalkable area. Triangles that are too steep keep it but are still
  // rasterized, so they block as obstacles.
  std::vector<unsigned char> areas(nt, 0);
  p.solid = rcAllocHeightfield();
  if (!p.solid || !rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, triangles.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nv, triangles.data(), areas.data(), nt, *p.solid, cfg.walkableClimb))
    return false;
  // These filters must run before the compact heightfield is built, because it takes over only the
  // spans still marked walkable.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);

  p.chf = rcAllocCompactHeightfield();
  if (!p.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.chf))
    return false;
  // Shrinks the walkable area by the agent's radius, so paths can treat the agent as a point. The
  // distance field and regions are built from the result, so it comes first.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.chf)) return false;
  if (!rcBuildDistanceField(&ctx, *p.chf)) return false;
  if (!rcBuildRegions(&ctx, *p.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
  p.contours = rcAllocContourSet();
  if (!p.contours || !rcBuildContours(&ctx, *p.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.contours))
    return false;
  p.poly = rcAllocPolyMesh();
  if (!p.poly || !rcBuildPolyMesh(&ctx, *p.contours, cfg.maxVertsPerPoly, *p.poly)) return false;
  p.detail = rcAllocPolyMeshDetail();
  if (!p.detail ||
      !rcBuildPolyMeshDetail(&ctx, *p.poly, *p.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *p.detail))
    return false;
  if (p.poly->npolys == 0) return false;
  // Detour's vertex indices are 16 bits wide and it would refuse this mesh; checking here gives
  // the failure a log line.
  if (p.poly->nverts >= 0xffff) {
    Log::Error("NavMesh: too many vertices for one tile (" + std::to_string(p.poly->nverts) + ")");
    return false;
  }
  // Detour's default filter only admits polygons with a flag set.
  for (int i = 0; i < p.poly->npolys; ++i) p.poly->flags[i] = p.poly->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = p.poly->verts;
  params.vertCount = p.poly->nverts;
  params.polys = p.poly->polys;
  params.polyAreas = p.poly->areas;
  params.polyFlags = p.poly->flags;
  params.polyCount = p.poly->npolys;
  params.nvp = p.poly->nvp;
  params.detailMeshes = p.detail->meshes;
  params.detailVerts = p.detail->verts;
  params.detailVertsCount = p.detail->nverts;
  params.detailTris = p.detail->tris;
  params.detailTriCount = p.detail->ntris;
  // These three are in world units, not the rounded cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  std::memcpy(params.bmin, p.poly->bmin, sizeof(params.bmin));
  std::memcpy(params.bmax, p.poly->bmax, sizeof(params.bmax));
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return false;
  // Detour allocated the buffer, so it is copied for the cache and released with dtFree.
  tile.assign(data, data + size);
  dtFree(data);
  return true;
}

bool NavMesh::SamplePosition(Vector3 position, Vector3& onMesh) const {
  if (!query_) return false;
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  Vector3 nearest;
  // Finding nothing in the box is still a success for Detour, with a zero reference, so both are
  // tested.
  if (dtStatusFailed(query_->findNearestPoly(Raw(position), Raw(searchExtents_), &filter, &ref, &nearest.x)) || !ref)
    return false;
  // Written only on success, so a caller may pass the same variable as input and output, as
  // NavMeshAgent::Warp does.
  onMesh = nearest;
  return true;
}

bool NavMesh::FindPath(Vector3 start, Vector3 end, std::vector<Vector3>& corners) const {
  corners.clear();
  if (!query_) return false;
  dtQueryFilter filter;
  dtPolyRef startRef = 0, endRef = 0;
  Vector3 from, to;
  if (dtStatusFailed(query_->findNearestPoly(Raw(start), Raw(searchExtents_), &filter, &startRef, &from.x)) ||
      !startRef)
    return false;
  if (dtStatusFailed(query_->findNearestPoly(Raw(end), Raw(searchExtents_), &filter, &endRef, &to.x)) || !endRef)
    return false;
  dtPolyRef polys[kMaxPathPolys];
  int polyCount = 0;
  // A route of more than kMaxPathPolys polygons is cut short, so its last polygon is not the
  // goal's and the check below rejects it.
  dtStatus status = query_->findPath(startRef, endRef, Raw(from), Raw(to), &filter, polys, &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return false;
  // A partial path ends on the polygon closest to the goal; it only counts when that is the goal's own.
  if (polys[polyCount - 1] != endRef) return false;
  float points[kMaxPathPolys * 3];
  int count = 0;
  // Pulls the polygon corridor into straight legs. The first point is the snapped start itself, so
  // a path normally has at least two corners.
  status = query_->findStraightPath(Raw(from), Raw(to), polys, polyCount, points, nullptr, nullptr, &count,
                                    kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return false;
  corners.reserve(count);
  for (int i = 0; i < count; ++i) corners.push_back({points[i * 3], points[i * 3 + 1], points[i * 3 + 2]});
  return true;
}

}  // namespace engine
