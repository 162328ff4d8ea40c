/*
 * Builds the straight path over a corridor of polygons by reading Detour's tiles directly, and
 * falls back to Detour's findStraightPath for the cases the tile reader leaves to the library.
 * StraightFromTiles first moves the start and end onto the corridor's first and last polygons. It
 * then runs the funnel over the portals between consecutive polygons, keeping an apex and a left
 * and right edge, and appends a corner each time one edge crosses the other. Corners go into the
 * caller's array as x, y, z triples, at most maxCorners, with consecutive equal points dropped.
 * Debug builds recompute every answer with Detour and abort on any byte of difference.
 */
#include "Engine/world/nav/TileQueries.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/world/nav/TileAccess.h"

namespace GAME {

namespace {

using navtiles::LinkRefs;
using navtiles::PolygonVerts;
using navtiles::PortalBetween;
using navtiles::SamePoint;
using navtiles::TileRefs;

int DetourStraight(const dtNavMeshQuery& query, const float* start, const float* end,
                   const std::uint32_t* corridor, int count, float* corners, int maxCorners) {
    int n = 0;
    // Only a failed status gives 0 corners, the same answer as no path. A partial status still
    // returns the corners written. Flags and refs are not asked for.
    if (dtStatusFailed(query.findStraightPath(start, end, corridor, count, corners, nullptr,
                                              nullptr, &n, maxCorners)))
        return 0;
    return n;
}

// dtNavMeshQuery::closestPointOnPolyBoundary, which returns a point inside the polygon as it is.
bool OnOutlineOrInside(const dtNavMeshQuery& query, const TileRefs& refs, dtPolyRef ref,
                       const float* pos, float* out) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // A ref the tiles do not hold makes the caller return -1, which hands the whole path to
    // Detour.
    if (!refs.Get(ref, tile, poly))
        return false;
    float verts[DT_VERTS_PER_POLYGON * 3];
    // A point inside the polygon's outline is kept as it is; only a point outside is moved to the
    // nearest boundary point.
    if (dtPointInPolygon(pos, verts, PolygonVerts(*tile, *poly, verts))) {
        dtVcopy(out, pos);
        return true;
    }
    return dtStatusSucceed(query.closestPointOnPolyBoundary(ref, pos, out));
}

// The corridor's polygons are the mesh's own, found by its queries: looked up unchecked.
bool Portal(const LinkRefs& links, [[maybe_unused]] const TileRefs& refs, dtPolyRef from,
            dtPolyRef to, float* left, float* right) {
    const dtMeshTile* fromTile = nullptr;
    const dtPoly* fromPoly = nullptr;
    const dtMeshTile* toTile = nullptr;
    const dtPoly* toPoly = nullptr;
#ifndef NDEBUG
    // LinkRefs::Get checks nothing, so a stale ref would read the wrong tile; debug builds stop
    // here instead.
    if (!refs.Valid(from) || !refs.Valid(to)) {
        gEngine->Log(0, "TileQueries: a corridor holds a polygon the mesh does not");
        std::abort();
    }
#endif
    links.Get(from, fromTile, fromPoly);
    links.Get(to, toTile, toPoly);
    return PortalBetween(*fromTile, *fromPoly, to, *toPoly, left, right);
}

// dtDistancePtSegSqr2D's arithmetic, step for step, inline: the library's is a call through
// the PLT.
float DistancePtSegSqr2D(const float* pt, const float* p, const float* q) {
    const float pqx = q[0] - p[0], pqz = q[2] - p[2];
    const float d = pqx * pqx + pqz * pqz;
    float t = (pt[0] - p[0]) * pqx + (pt[2] - p[2]) * pqz;
    // A zero-length segment leaves t unscaled, and the clamp then picks one of its ends. Example:
    // point (1,_,1) against (0,_,0)-(2,_,0) gives pqx 2, d 4, t 0.5, nearest (1,0), so the result
    // is 1.
    if (d > 0)
        t /= d;
    if (t < 0)
        t = 0;
    else if (t > 1)
        t = 1;
    const float dx = p[0] + t * pqx - pt[0];
    const float dz = p[2] + t * pqz - pt[2];
    return dx * dx + dz * dz;
}

// The funnel over the corridor's portals. -1 where Detour's own answer is needed (an edge it
// handles apart or reports as a partial path).
int StraightFromTiles(const dtNavMeshQuery& query, const navtiles::TileLayout* layout,
                      const float* start, const float* end, const std::uint32_t* corridor,
                      int count, float* corners, int maxCorners, bool startInside, bool endInside) {
    const dtNavMesh* nav = query.getAttachedNavMesh();
    // Any unusable input returns -1, so Detour gives its own answer for it, failure included.
    if (!nav || !start || !end || !dtVisfinite(start) || !dtVisfinite(end) || !corridor ||
        count <= 0 || !corridor[0] || maxCorners <= 0)
        return -1;
    float from[3], to[3];
    const TileRefs refs = layout ? TileRefs(*layout) : TileRefs(*nav);
    const LinkRefs links = layout ? layout->Links() : LinkRefs(*nav);
    // A point over its polygon is its own nearest point on it.
    if (startInside)
        dtVcopy(from, start);
    else if (!OnOutlineOrInside(query, refs, corridor[0], start, from))
        return -1;
    if (endInside)
        dtVcopy(to, end);
    else if (!OnOutlineOrInside(query, refs, corridor[count - 1], end, to))
        return -1;
    int n = 0;
    // False when the corners are complete: no room left, or the end reached.
    const auto append = [&](const float* p, bool isEnd) {
        if (n > 0 && SamePoint(&corners[(n - 1) * 3], p))
            return true;
        dtVcopy(&corners[n * 3], p);
        ++n;
        return n < maxCorners && !isEnd;
    };
    if (!append(from, false))
        return n;
    // A one-polygon corridor has no portals, so the path runs straight from start to end.
    if (count > 1) {
        float apex[3], portalLeft[3], portalRight[3];
        dtVcopy(apex, from);
        dtVcopy(portalLeft, apex);
        dtVcopy(portalRight, apex);
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        dtPolyRef leftRef = corridor[0], rightRef = corridor[0];
        for (int i = 0; i < count; ++i) {
            float left[3], right[3];
            if (i + 1 < count) {
                if (!Portal(links, refs, corridor[i], corridor[i + 1], left, right))
                    return -1;
                // Starting right at the first portal: go through it.
                if (i == 0 && DistancePtSegSqr2D(apex, left, right) < dtSqr(0.001f))
                    continue;
            } else {
                // The last step is a zero-width portal at the end point, which closes the funnel
                // on it.
                dtVcopy(left, to);
                dtVcopy(right, to);
            }
            // Narrows the right edge when the new right point lies inside it or the edge is still
            // at the apex. If that point crosses the left edge, the left point becomes the next
            // corner and apex.
            if (dtTriArea2D(apex, portalRight, right) <= 0.0f) {
                if (SamePoint(apex, portalRight) || dtTriArea2D(apex, portalLeft, right) > 0.0f) {
                    dtVcopy(portalRight, right);
                    rightRef = i + 1 < count ? corridor[i + 1] : 0;
                    rightIndex = i;
                } else {
                    dtVcopy(apex, portalLeft);
                    apexIndex = leftIndex;
                    // A leftRef of 0 means the left point came from the end, so that corner
                    // finishes the path.
                    if (!append(apex, leftRef == 0))
                        return n;
                    dtVcopy(portalLeft, apex);
                    dtVcopy(portalRight, apex);
                    leftIndex = rightIndex = apexIndex;
                    // The loop's ++i resumes the scan at the portal after the new apex's own.
                    i = apexIndex;
                    continue;
                }
            }
            // Mirror of the right-edge step, with the sides swapped.
            if (dtTriArea2D(apex, portalLeft, left) >= 0.0f) {
                if (SamePoint(apex, portalLeft) || dtTriArea2D(apex, portalRight, left) < 0.0f) {
                    dtVcopy(portalLeft, left);
                    leftRef = i + 1 < count ? corridor[i + 1] : 0;
                    leftIndex = i;
                } else {
                    dtVcopy(apex, portalRight);
                    apexIndex = rightIndex;
                    if (!append(apex, rightRef == 0))
                        return n;
                    dtVcopy(portalLeft, apex);
                    dtVcopy(portalRight, apex);
                    leftIndex = rightIndex = apexIndex;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }
    // The result of append is not needed here; the end has already been checked against the last
    // corner.
    append(to, true);
    return n;
}

}  // namespace

int FindStraightCorners(const dtNavMeshQuery& query, const float* start, const float* end,
                        const std::uint32_t* corridor, int count, float* corners, int maxCorners,
                        bool startInside, bool endInside, const navtiles::TileLayout* layout) {
    int n = StraightFromTiles(query, layout, start, end, corridor, count, corners, maxCorners,
                              startInside, endInside);
    // -1 is reserved for the fallback; 0 from the tile reader is never returned, because the start
    // is always appended.
    if (n < 0)
        n = DetourStraight(query, start, end, corridor, count, corners, maxCorners);
#ifndef NDEBUG
    if (maxCorners > 0) {
        std::vector<float> expected(static_cast<std::size_t>(maxCorners) * 3);
        const int m =
            DetourStraight(query, start, end, corridor, count, expected.data(), maxCorners);
        // Compares exact bits, so any arithmetic that differs from Detour's is caught, not only a
        // different corner count.
        if (m != n || std::memcmp(corners, expected.data(),
                                  static_cast<std::size_t>(n) * 3 * sizeof(float)) != 0) {
            gEngine->Log(0, "TileQueries: the straight path differs from Detour's");
            std::abort();
        }
    }
#endif
    return n;
}

}  // namespace GAME
