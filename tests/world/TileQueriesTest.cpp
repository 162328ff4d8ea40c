// The path finder's own nearest-polygon and straight-path queries against Detour's, over every
// mesh of the sample level: the same polygons, points and corners to the bit.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "Engine/world/World.h"
#include "Engine/world/nav/DynamicObstacle.h"
#include "Engine/world/nav/NavMesh.h"
#include "Engine/world/nav/PathFinder.h"
#include "Engine/world/nav/TileAccess.h"
#include "Engine/world/nav/TileQueries.h"
#include "WorldTestSupport.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

bool SameBits(const float* a, const float* b, int floats) {
    return std::memcmp(a, b, static_cast<std::size_t>(floats) * sizeof(float)) == 0;
}

// Each test gets a fresh fixture. The fixture loads the sample level and builds two filters. Walk
// passes walkable polygons but not closed ones, and any also passes closed ones. All random draws
// come from one fixed-seed generator, so every run probes the same points.
class TileQueries : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT_TRUE in SetUp stops this test before its body when the level fails to load.
        ASSERT_TRUE(World::Get().LoadLevel(kSampleLevel));
        walk.setIncludeFlags(PathFinder::kFlagWalk);
        // Polygons carrying the closed flag are rejected by walk. The closed cases below attach
        // obstacles, and the existing comments call the polygons they cover closed.
        walk.setExcludeFlags(PathFinder::kFlagClosed);
        any.setIncludeFlags(PathFinder::kFlagWalk);
        // With no exclude flags, any still passes closed polygons. Comparing both filters shows
        // that filtering gives Detour's answer too.
        any.setExcludeFlags(0);
    }
    // A point anywhere over the region, from below its floor to above its roof.
    Vec3 Somewhere(const Region& region) {
        const Vec3& lo = region.GetBoundsMin();
        const Vec3& hi = region.GetBoundsMax();
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        // The box is widened by 2 on every side: bounds with x from 0 to 10 give x from -2 up to
        // 12. So some probes fall off the mesh, below its floor or above its roof.
        return Vec3(lo.x - 2 + (hi.x - lo.x + 4) * u(rng), lo.y - 2 + (hi.y - lo.y + 4) * u(rng),
                    lo.z - 2 + (hi.z - lo.z + 4) * u(rng));
    }
    // Points anywhere, and points round the mesh's corners: off the mesh beside a corner that
    // polygons share, several are equally near.
    std::vector<Vec3> Probes(const Region& region, const dtNavMesh& nav) {
        std::vector<Vec3> points;
        // Four hundred points spread over the whole widened box, before the points round corners
        // are added.
        for (int i = 0; i < 400; ++i)
            points.push_back(Somewhere(region));
        // The draws give up to 0.6 horizontally and, doubled below, up to 1.2 vertically, so the
        // points stay near a corner but can leave the mesh.
        std::uniform_real_distribution<float> offset(-0.6f, 0.6f);
        // The 2000 cap is checked only before each tile, and one tile adds up to 120 points. So
        // the list can end a little past 2000 points.
        for (int t = 0; t < nav.getMaxTiles() && points.size() < 2000; ++t) {
            const dtMeshTile* tile = nav.getTile(t);
            // Slots without a tile or header are unused and hold no vertices.
            if (!tile || !tile->header)
                continue;
            for (int v = 0; v < tile->header->vertCount && v < 60; ++v) {
                const float* corner = &tile->verts[v * 3];
                // Each corner gives the exact vertex, which lies on every polygon sharing it, and
                // a jittered point beside it.
                points.emplace_back(corner[0], corner[1], corner[2]);
                points.emplace_back(corner[0] + offset(rng), corner[1] + 2 * offset(rng),
                                    corner[2] + offset(rng));
            }
        }
        return points;
    }
    // Every loaded tile of every region's meshes, with the mesh that holds it.
    template <typename Visit>
    void ForEachTile(Visit&& visit) {
        // The lambda gets the tile's slot index t, and the kept portal-middle table is indexed by
        // that slot.
        for (const std::unique_ptr<Region>& region : World::Get().GetRegions())
            for (int size = 0; size < kPathingSizeCount; ++size) {
                const NavMesh* mesh = World::Get().GetPathFinder().GetNavMesh(region.get(), size);
                // A region may lack a mesh for some pathing sizes, and those are skipped.
                if (!mesh)
                    continue;
                const dtNavMesh& nav = *mesh->GetMesh();
                for (int t = 0; t < nav.getMaxTiles(); ++t)
                    if (const dtMeshTile& tile = *nav.getTile(t); tile.header)
                        visit(*region, *mesh, t, tile);
            }
    }
    // Members are built in declaration order, so the copy exists before tm is given its root path.
    SampleLevelCopy copy;
    TestMachine tm{copy.Root().string()};
    dtQueryFilter walk, any;
    // A fixed seed makes the probes repeat between runs, so a failure shows up again at the same
    // point and index.
    std::mt19937 rng{20261209};
};

// FindNearestPolygon and CollectPolygons are checked against Detour's findNearestPoly and
// queryPolygons at every probe. The check covers five box sizes, both filters, and both the plain
// and the layout-backed paths, and the found polygon, nearest point and over flag must all match.
TEST_F(TileQueries, NearestPolygonsAndPolygonsInABoxAreDetours) {
    struct Case {
        const char* name;
        // These are half-extents, used for x and z and for y as in extents below.
        float horizontal, vertical;
        bool obstacles;  // close polygons, which the walk filter then passes over
    };
    // The boxes run from 0.05 wide, which rarely reaches a neighbour, to 12, which reaches across
    // tile borders.
    const Case cases[] = {{"tight", 0.05f, 1.0f, false},
                          {"agent", 0.4f, 0.5f, false},
                          {"wide", 3.0f, 2.0f, false},
                          {"across tiles", 12.0f, 6.0f, false},
                          {"closed", 1.5f, 1.0f, true}};
    // The counts show the comparisons were exercised, not passed over empty results. Each count
    // has a lower bound after the loops.
    int found = 0, missed = 0, several = 0, atZero = 0;
    for (const Case& c : cases)
        for (const std::unique_ptr<Region>& region : World::Get().GetRegions()) {
            // The obstacles are held only for this region's meshes and are destroyed at the end of
            // the region's loop body.
            std::vector<std::unique_ptr<DynamicObstacle>> obstacles;
            // Only the closed case attaches obstacles: twelve spheres of radius 2 at random places
            // in the region.
            for (int i = 0; c.obstacles && i < 12; ++i) {
                obstacles.push_back(std::make_unique<DynamicObstacle>());
                ASSERT_TRUE(
                    obstacles.back()->Create(region.get(), Sphere{Somewhere(*region), 2.0f}));
                obstacles.back()->Attach();
            }
            for (int size = 0; size < kPathingSizeCount; ++size) {
                const NavMesh* mesh = World::Get().GetPathFinder().GetNavMesh(region.get(), size);
                if (!mesh)
                    continue;
                const float extents[3] = {c.horizontal, c.vertical, c.horizontal};
                // Probes are drawn afresh for each mesh, from that mesh's own tile corners.
                const std::vector<Vec3> points = Probes(*region, *mesh->GetMesh());
                for (std::size_t i = 0; i < points.size(); ++i) {
                    const Vec3& p = points[i];
                    for (const dtQueryFilter* filter : {&walk, &any}) {
                        // Both outputs start at the probe, so the byte comparison below also holds
                        // when a query leaves the point untouched.
                        float mine[3] = {p.x, p.y, p.z}, theirs[3] = {p.x, p.y, p.z};
                        dtPolyRef expected = 0;
                        bool over = false, expectedOver = false, onIt = false;
                        mesh->GetQuery()->findNearestPoly(&p.x, extents, filter, &expected, theirs,
                                                          &expectedOver);
                        // The path finder's query also reports onIt, set when the polygon lies at
                        // distance zero from the probe.
                        const std::uint32_t ref = FindNearestPolygon(
                            *mesh->GetQuery(), &p.x, extents, *filter, mine, &over, &onIt);
                        // Read through the mesh's kept layout, the same answer.
                        float kept[3] = {p.x, p.y, p.z};
                        bool keptOver = false, keptOnIt = false;
                        // With the mesh's tile layout passed, the result must equal the plain
                        // result exactly: the same reference, the same point bits and the same
                        // flags.
                        ASSERT_EQ(
                            FindNearestPolygon(*mesh->GetQuery(), &p.x, extents, *filter, kept,
                                               &keptOver, &keptOnIt, mesh->GetTileLayout()),
                            ref)
                            << c.name << " " << i;
                        ASSERT_TRUE(SameBits(kept, mine, 3) && keptOver == over && keptOnIt == onIt)
                            << c.name << " " << i;
                        // Over may be set only when a polygon was found and Detour also called the
                        // point over it.
                        ASSERT_EQ(over, ref != 0 && expectedOver) << c.name << " " << i;
                        // The message carries the region, size and coordinates, so a failing probe
                        // can be rebuilt.
                        ASSERT_EQ(ref, expected)
                            << c.name << " " << region->GetName() << " " << size << " at " << p.x
                            << "," << p.y << "," << p.z;
                        ASSERT_TRUE(SameBits(mine, theirs, 3)) << c.name << " " << i;
                        (ref ? found : missed)++;
                        // A polygon at distance 0 answers a wider box of the same height too.
                        if (onIt) {
                            // Widened by 3 horizontally only. For the agent case, 0.4 becomes 3.4,
                            // while the height stays 0.5.
                            const float wider[3] = {extents[0] + 3, extents[1], extents[2] + 3};
                            mesh->GetQuery()->findNearestPoly(&p.x, wider, filter, &expected,
                                                              theirs, &expectedOver);
                            // Detour must still give the same polygon, the same nearest point and
                            // the same over flag from the wider box.
                            ASSERT_TRUE(expected == ref && SameBits(mine, theirs, 3) &&
                                        expectedOver == over)
                                << c.name << " " << i;
                            ++atZero;
                        }
                        // Every polygon in the box, and a list too short for them all.
                        for (const int room : {64, 2}) {
                            dtPolyRef in[64], expectedIn[64];
                            int expectedCount = 0;
                            mesh->GetQuery()->queryPolygons(&p.x, extents, filter, expectedIn,
                                                            &expectedCount, room);
                            // A null layout takes the plain path and the mesh's layout takes the
                            // kept one, and both must equal Detour's list.
                            for (const navtiles::TileLayout* layout :
                                 {static_cast<const navtiles::TileLayout*>(nullptr),
                                  mesh->GetTileLayout()}) {
                                const int count = CollectPolygons(*mesh->GetQuery(), &p.x, extents,
                                                                  *filter, in, room, layout);
                                ASSERT_EQ(count, expectedCount)
                                    << c.name << " " << i << " " << room;
                                // std::equal checks order as well as membership.
                                ASSERT_TRUE(std::equal(in, in + count, expectedIn))
                                    << c.name << " " << i;
                            }
                            // This is counted for each room, so a point with several polygons in
                            // its box counts twice.
                            several += expectedCount > 1;
                        }
                    }
                }
            }
        }
    // Both answers came up often.
    EXPECT_GT(found, 2000);
    // Misses come from probes above, below or beside the mesh, or covered by closed polygons under
    // the walk filter.
    EXPECT_GT(missed, 200);
    EXPECT_GT(several, 1000);
    EXPECT_GT(atZero, 5000);

    // A point that is not a number finds nothing, as in Detour.
    const NavMesh* mesh =
        World::Get().GetPathFinder().GetNavMesh(World::Get().GetRegion("Meadow"), 0);
    ASSERT_NE(mesh, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Only the x coordinate is NaN, and that is enough for no polygon to be found.
    const float bad[3] = {nan, 0, 10};
    const float extents[3] = {1, 1, 1};
    float out[3] = {1, 2, 3};
    // The output point starts at 1,2,3, but only the zero reference is checked.
    EXPECT_EQ(FindNearestPolygon(*mesh->GetQuery(), bad, extents, any, out), 0u);
}

// A point well inside a polygon the layout keeps as an interior is over that polygon alone: at
// its surface, within the climb, Detour answers with it whatever box is asked. Points near the
// margin, inside and out, get Detour's answer too.
TEST_F(TileQueries, PointsInsideInteriorsAreTheirPolygons) {
    struct Case {
        const char* name;
        float horizontal, vertical;
    };
    // A zero horizontal extent in the tight case leaves a box with no width, only height.
    const Case cases[] = {{"tight", 0.0f, 0.5f}, {"agent", 0.4f, 0.5f}, {"wide", 12.0f, 3.0f}};
    // Heights off the surface; those past the climb leave the answer to the walk.
    const float rises[] = {0.0f, 0.3f, -0.45f, 0.7f, -2.0f};
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    // Interiors counts the kept interiors, theirs the samples where the interior rule applied, and
    // compared every sample checked against Detour.
    int interiors = 0, theirs = 0, compared = 0;
    for (const std::unique_ptr<Region>& region : World::Get().GetRegions())
        for (int size = 0; size < kPathingSizeCount; ++size) {
            const NavMesh* mesh = World::Get().GetPathFinder().GetNavMesh(region.get(), size);
            if (!mesh)
                continue;
            const navtiles::TileLayout& layout = *mesh->GetTileLayout();
            const dtNavMeshQuery& query = *mesh->GetQuery();
            // Polygon references are built from the layout's own table of tile bases.
            const navtiles::TileRefs refs(layout);
            // These are the largest tile grid places over the mesh's tiles, used to bound the scan
            // below.
            int hi[2] = {0, 0};
            const dtNavMesh& nav = *mesh->GetMesh();
            for (int t = 0; t < nav.getMaxTiles(); ++t)
                if (const dtMeshTile& tile = *nav.getTile(t); tile.header) {
                    hi[0] = std::max(hi[0], tile.header->x);
                    hi[1] = std::max(hi[1], tile.header->y);
                }
            const auto at = [](const float* v) { return Vec3(v[0], v[1], v[2]); };
            // The scan runs one place past each side, so a place holding no tiles is visited too.
            for (int x = -1; x <= hi[0] + 1; ++x)
                for (int z = -1; z <= hi[1] + 1; ++z)
                    for (const navtiles::TileLayout::Interior& in : layout.InteriorsAt(x, z)) {
                        ++interiors;
                        const dtMeshTile& tile = *in.tile;
                        const dtPoly& poly = tile.polys[in.poly];
                        // The reference is the tile's base reference with the polygon's index in
                        // its low bits.
                        const dtPolyRef ref = refs.Base(tile) | in.poly;
                        // With i modulo the corner count, the eight samples cycle over the
                        // polygon's corners, and a triangle's first corner comes up three times.
                        for (int i = 0; i < 8; ++i) {
                            // A corner pulled towards the middle: from on the outline to well in.
                            Vec3 middle(0, 0, 0);
                            for (int k = 0; k < poly.vertCount; ++k)
                                middle += at(&tile.verts[poly.verts[k] * 3]);
                            middle = middle / static_cast<float>(poly.vertCount);
                            // The corner is taken from the polygon's vertex list, which indexes
                            // the tile's vertices.
                            const Vec3 corner = at(&tile.verts[poly.verts[i % poly.vertCount] * 3]);
                            // The first four samples are pulled anywhere from the corner to the
                            // middle, where a pull of 0.5 lands halfway. The last four move at
                            // most 0.02 inward and stay by the outline, where the interior often
                            // does not hold the point.
                            const float pull = i < 4 ? u(rng) : 0.02f * u(rng);
                            Vec3 p = corner + (middle - corner) * pull;
                            float surface = 0;
                            // Points for which Detour gives no surface height are skipped, since
                            // there is no surface to rise from.
                            if (dtStatusFailed(query.getPolyHeight(ref, &p.x, &surface)))
                                continue;
                            for (const float rise : rises)
                                for (const Case& c : cases) {
                                    // Only the height changes between rises, while x and z stay on
                                    // the sampled spot.
                                    p.y = surface + rise;
                                    const float extents[3] = {c.horizontal, c.vertical,
                                                              c.horizontal};
                                    float mine[3] = {p.x, p.y, p.z}, expected[3] = {p.x, p.y, p.z};
                                    dtPolyRef want = 0;
                                    bool over = false, wantOver = false, onIt = false;
                                    // The any filter is used so no polygon is passed over, and the
                                    // answer rests on geometry alone.
                                    query.findNearestPoly(&p.x, extents, &any, &want, expected,
                                                          &wantOver);
                                    const std::uint32_t got = FindNearestPolygon(
                                        query, &p.x, extents, any, mine, &over, &onIt, &layout);
                                    ASSERT_EQ(got, want) << c.name << " " << rise << " " << i;
                                    ASSERT_TRUE(SameBits(mine, expected, 3) && over == wantOver)
                                        << c.name << " " << rise << " " << i;
                                    ++compared;
                                    // Every sample is compared with Detour, but only points the
                                    // interior holds, with a rise of at most 0.5, must answer with
                                    // the interior's own polygon. Rises 0, 0.3 and -0.45 qualify,
                                    // while 0.7 and -2.0 do not.
                                    if (!in.Holds(&p.x) || std::abs(rise) > 0.5f)
                                        continue;
                                    ASSERT_EQ(want, ref) << c.name << " " << rise << " " << i;
                                    // Detour must call the point over the polygon, and the path
                                    // finder must report it at distance zero.
                                    ASSERT_TRUE(wantOver && onIt);
                                    ++theirs;
                                }
                        }
                    }
        }
    // Most of the sample level's polygons stand alone.
    EXPECT_GT(interiors, 100);
    EXPECT_GT(theirs, 2000);
    // Integer arithmetic gives 10*theirs/4: with theirs at 2000, compared must pass 5000. So many
    // samples are checked with the interior rule not applying.
    EXPECT_GT(compared, 10 * theirs / 4);
}

// Every point an interior holds is inside its polygon and clear of every other polygon of the
// mesh (corners, outline and detail vertices) by more than the rounding of the test.
TEST_F(TileQueries, InteriorsStandClearOfEveryOtherPolygon) {
    // The draws pick how far along each chosen line a point lies.
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    int held = 0;
    ForEachTile([&](const Region& region, const NavMesh& mesh, int, const dtMeshTile& tile) {
        const navtiles::TileLayout& layout = *mesh.GetTileLayout();
        const dtNavMesh& nav = *mesh.GetMesh();
        for (const navtiles::TileLayout::Interior& in :
             layout.InteriorsAt(tile.header->x, tile.header->y)) {
            // A grid place can hold several tile layers. Each interior is checked only when its
            // own tile is visited, so it is checked once.
            if (in.tile != &tile)
                continue;
            const dtPoly& poly = tile.polys[in.poly];
            float verts[DT_VERTS_PER_POLYGON * 3];
            // The polygon's corners are copied into verts, and n is their count.
            const int n = navtiles::PolygonVerts(tile, poly, verts);
            for (int i = 0; i < 20; ++i) {
                // Somewhere in the polygon's box, kept when the interior holds it.
                const float* a = &verts[(i % n) * 3];
                const float* b = &verts[((i + 2) % n) * 3];
                const float t = u(rng);
                // The point keeps corner a's height, since the checks below measure only across x
                // and z.
                const float p[3] = {a[0] + (b[0] - a[0]) * t, a[1], a[2] + (b[2] - a[2]) * t};
                if (!in.Holds(p))
                    continue;
                ++held;
                // Detour's crossing test must put each held point inside its own polygon.
                ASSERT_TRUE(dtPointInPolygon(p, verts, n)) << region.GetName();
                // Every other polygon of every tile is tested, whatever its layer or height.
                for (int t2 = 0; t2 < nav.getMaxTiles(); ++t2) {
                    const dtMeshTile& other = *nav.getTile(t2);
                    for (int r = 0; other.header && r < other.header->polyCount; ++r) {
                        if (&other == &tile && r == static_cast<int>(in.poly))
                            continue;
                        const dtPoly& near = other.polys[r];
                        float rv[DT_VERTS_PER_POLYGON * 3], ed[DT_VERTS_PER_POLYGON],
                            et[DT_VERTS_PER_POLYGON];
                        const int m = navtiles::PolygonVerts(other, near, rv);
                        // dtDistancePtPolyEdgesSqr returns true when the point is inside the
                        // polygon. It also fills ed with the squared distance to each edge.
                        ASSERT_FALSE(dtDistancePtPolyEdgesSqr(p, rv, m, ed, et))
                            << region.GetName() << " polygon " << r;
                        for (int k = 0; k < m; ++k)
                            ASSERT_GT(ed[k], 0.03f * 0.03f) << region.GetName() << " " << r;
                        // Polygons at indices from detailMeshCount on have no detail mesh, so
                        // their detail vertices are not checked.
                        if (r >= other.header->detailMeshCount)
                            continue;
                        const dtPolyDetail& detail = other.detailMeshes[r];
                        for (unsigned k = 0; k < detail.vertCount; ++k) {
                            const float* v = &other.detailVerts[(detail.vertBase + k) * 3];
                            // The distance is measured across x and z only, as with the edges.
                            ASSERT_GT(dtSqr(v[0] - p[0]) + dtSqr(v[2] - p[2]), 0.03f * 0.03f);
                        }
                    }
                }
            }
        }
    });
    EXPECT_GT(held, 500);
}

// A kept detail triangle answers as dtClosestHeightPointTriangle, bit for bit: either winding,
// denominators either side of the library's epsilon, points on the corners and edges and just
// off them.
TEST(TileSurfaces, HeightsAreTheLibrarys) {
    using Surface = navtiles::TileLayout::Surface;
    struct Case {
        const char* name;
        float a[3], b[3], c[3];
    };
    const Case cases[] = {
        {"counter-clockwise", {0, 1, 0}, {0, 2, 4}, {4, 0.5f, 0}},
        {"clockwise", {0, 1, 0}, {4, 0.5f, 0}, {0, 2, 4}},
        {"far from the origin", {812.25f, 31, -517.5f}, {813.5f, 31.4f, -515}, {815, 30.2f, -517}},
        {"sliver", {0, 0, 0}, {10, 1, 0.01f}, {10, 2, 0.02f}},
        {"flat, just under epsilon", {0, 0, 0}, {0, 2, 0.9999e-3f}, {1e-3f, 1, 0}},
        {"flat, just over epsilon", {0, 0, 0}, {0, 2, 1.0001e-3f}, {1e-3f, 1, 0}},
        {"a line", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}},
    };
    // This generator is local and not the fixture's, since this test has no fixture.
    std::mt19937 rng{7};
    // Running from -0.25 to 1.25 places points past the triangle as well as inside it.
    std::uniform_real_distribution<float> u(-0.25f, 1.25f);
    int taken = 0;
    for (const Case& c : cases) {
        std::vector<std::array<float, 3>> points;
        // Corners are probed with y set to 0, since the height queries here read only x and z.
        for (const float* corner : {c.a, c.b, c.c})
            points.push_back({corner[0], 0, corner[2]});
        for (int i = 0; i < 2000; ++i) {
            // Over the triangle's box and a little past it, and on its edges.
            const float s = u(rng), t = i % 4 == 0 ? 1 - s : u(rng);
            points.push_back({c.a[0] + (c.b[0] - c.a[0]) * s + (c.c[0] - c.a[0]) * t, 0,
                              c.a[2] + (c.b[2] - c.a[2]) * s + (c.c[2] - c.a[2]) * t});
        }
        Surface surface{};
        // Make can decline a triangle. When it does, the surface must give no height wherever
        // Detour gives one.
        const bool kept = Surface::Make(c.a, c.b, c.c, surface);
        for (const auto& p : points) {
            // Both heights start at -7 and are compared only when Detour answered.
            float want = -7, got = -7;
            const bool expected = dtClosestHeightPointTriangle(p.data(), c.a, c.b, c.c, want);
            // When the triangle was not kept, && skips HeightAt, and answered is false.
            const bool answered = kept && surface.HeightAt(p.data(), got);
            ASSERT_EQ(answered, expected) << c.name << " " << p[0] << " " << p[2];
            if (expected) {
                ASSERT_TRUE(SameBits(&got, &want, 1)) << c.name << " " << p[0] << " " << p[2];
            }
            taken += expected;
        }
    }
    // Seven cases of 2003 points each give 14021 probes, so more than 3000 taken means many land
    // on the triangles.
    EXPECT_GT(taken, 3000);
}

// An interior's kept triangles give the height of the first of its polygon's detail triangles
// that takes the point, as the library finds it walking them all in order.
TEST_F(TileQueries, InteriorHeightsAreTheDetailMeshes) {
    // Running from -0.1 to 1.1 reaches a tenth past each side of the polygon's box, so some points
    // fall outside every triangle.
    std::uniform_real_distribution<float> u(-0.1f, 1.1f);
    int heights = 0, misses = 0;
    ForEachTile([&](const Region& region, const NavMesh& mesh, int, const dtMeshTile& tile) {
        const navtiles::TileLayout& layout = *mesh.GetTileLayout();
        for (const navtiles::TileLayout::Interior& in :
             layout.InteriorsAt(tile.header->x, tile.header->y)) {
            if (in.tile != &tile)
                continue;
            const dtPoly& poly = tile.polys[in.poly];
            const dtPolyDetail& detail = tile.detailMeshes[in.poly];
            // This is the x and z box of the polygon's corners. Its bounds start at the float
            // extremes, so the first corner sets them.
            float lo[2] = {FLT_MAX, FLT_MAX}, hi[2] = {-FLT_MAX, -FLT_MAX};
            for (int k = 0; k < poly.vertCount; ++k) {
                const float* v = &tile.verts[poly.verts[k] * 3];
                lo[0] = std::min(lo[0], v[0]), hi[0] = std::max(hi[0], v[0]);
                lo[1] = std::min(lo[1], v[2]), hi[1] = std::max(hi[1], v[2]);
            }
            for (int i = 0; i < 40; ++i) {
                const float p[3] = {lo[0] + (hi[0] - lo[0]) * u(rng), 0,
                                    lo[1] + (hi[1] - lo[1]) * u(rng)};
                float want = -7, got = -7;
                bool expected = false;
                // The loop ends at the first triangle that takes the point, and want keeps that
                // triangle's height.
                for (int j = 0; j < detail.triCount && !expected; ++j) {
                    // Detail triangles take four bytes each: three vertex indices and a flags
                    // byte.
                    const unsigned char* t = &tile.detailTris[(detail.triBase + j) * 4];
                    // Each index is turned into a position by DetailVertex, for the polygon and
                    // its detail mesh.
                    expected = dtClosestHeightPointTriangle(
                        p, navtiles::DetailVertex(tile, poly, detail, t[0]),
                        navtiles::DetailVertex(tile, poly, detail, t[1]),
                        navtiles::DetailVertex(tile, poly, detail, t[2]), want);
                }
                // HeightOver must agree on whether any triangle took the point and, when one did,
                // give the same height bits.
                ASSERT_EQ(layout.HeightOver(in, p, got), expected) << region.GetName();
                if (expected) {
                    ASSERT_TRUE(SameBits(&got, &want, 1)) << region.GetName();
                }
                ++(expected ? heights : misses);
            }
        }
    });
    EXPECT_GT(heights, 2000);
    EXPECT_GT(misses, 100);
}

TEST_F(TileQueries, CorridorsAndStraightPathsAreDetours) {
    // Corridors are at most 512 polygons, and straight paths at most 256 corners of three floats
    // each.
    constexpr int kCorridor = 512;
    std::vector<dtPolyRef> corridor(kCorridor), theirCorridor(kCorridor);
    std::vector<float> mine(256 * 3), theirs(256 * 3);
    // One search object is reused for every query, so whatever it keeps between calls must not
    // change the answers.
    CorridorSearch search;
    int paths = 0, partial = 0, longest = 0;
    struct Case {
        const char* name;
        float areaCost;
        bool obstacles;
    };
    // The cheap case lowers area 0's cost on walk, which changes the corridors chosen. The closed
    // case adds radius-3 obstacles.
    for (const Case& c :
         {Case{"plain", 1.0f, false}, Case{"cheap", 0.001f, false}, Case{"closed", 1.0f, true}})
        for (const std::unique_ptr<Region>& region : World::Get().GetRegions()) {
            std::vector<std::unique_ptr<DynamicObstacle>> obstacles;
            for (int i = 0; c.obstacles && i < 12; ++i) {
                obstacles.push_back(std::make_unique<DynamicObstacle>());
                ASSERT_TRUE(
                    obstacles.back()->Create(region.get(), Sphere{Somewhere(*region), 3.0f}));
                obstacles.back()->Attach();
            }
            // Walk is a member, so the cost stays set for the rest of this test.
            walk.setAreaCost(0, c.areaCost);
            for (int size = 0; size < kPathingSizeCount; ++size) {
                const NavMesh* mesh = World::Get().GetPathFinder().GetNavMesh(region.get(), size);
                if (!mesh)
                    continue;
                const dtNavMeshQuery& query = *mesh->GetQuery();
                // The ends are snapped with a box of 2 by 4 by 2.
                const float extents[3] = {2.0f, 4.0f, 2.0f};
                for (int i = 0; i < 200; ++i) {
                    const Vec3 a = Somewhere(*region), b = Somewhere(*region);
                    float start[3], end[3];
                    dtPolyRef from = 0, to = 0;
                    bool startOver = false, endOver = false;
                    // The ends are snapped with the any filter, so they can sit on closed polygons
                    // that walk then rejects.
                    query.findNearestPoly(&a.x, extents, &any, &from, start, &startOver);
                    query.findNearestPoly(&b.x, extents, &any, &to, end, &endOver);
                    if (!from || !to)
                        continue;
                    // Whole corridors, and corridors cut short.
                    int count = 0;
                    // Portal middles worked out, and taken from the mesh's table.
                    for (const int room : {kCorridor, 4, 1, -kCorridor}) {
                        const float* const* midpoints =
                            room < 0 ? mesh->GetPortalMidpoints() : nullptr;
                        int expected = 0;
                        // Room is passed as its absolute value: -512 becomes 512.
                        const dtStatus status =
                            query.findPath(from, to, start, end, &walk, theirCorridor.data(),
                                           &expected, std::abs(room));
                        // The status must equal Detour's exactly, including detail bits such as
                        // partial result or buffer too small.
                        ASSERT_EQ(search.Find(query, from, to, start, end, walk, corridor.data(),
                                              &count, std::abs(room), midpoints,
                                              room < 0 ? mesh->GetTileLayout() : nullptr),
                                  status)
                            << c.name << " " << region->GetName() << " " << size << " " << i;
                        ASSERT_EQ(count, expected) << c.name << " " << i << " room " << room;
                        ASSERT_TRUE(std::equal(corridor.begin(), corridor.begin() + count,
                                               theirCorridor.begin()))
                            << c.name << " " << i << " room " << room;
                        // Only the full-room search is counted, so each pair adds at most one
                        // partial result.
                        if (room == kCorridor && dtStatusDetail(status, DT_PARTIAL_RESULT))
                            ++partial;
                    }
                    // Corridor and count are refilled at full room with neither table, and the
                    // straight paths below are built on that corridor.
                    search.Find(query, from, to, start, end, walk, corridor.data(), &count,
                                kCorridor);
                    // The goal as found, and off the corridor's end.
                    for (const float* goal : {static_cast<const float*>(end), &b.x})
                        // Room for every corner, and so little that the corners are cut short.
                        for (const int room : {256, 30, 3, 2, 1}) {
                            int expected = 0;
                            // Detour's flags and references outputs are not asked for, and only
                            // corners are compared.
                            query.findStraightPath(start, goal, corridor.data(), count,
                                                   theirs.data(), nullptr, nullptr, &expected,
                                                   room);
                            // What the nearest-polygon query told of the ends, as the path
                            // finder passes it on.
                            const bool goalOver =
                                goal == end && corridor[count - 1] == to && endOver;
                            const int got = FindStraightCorners(
                                query, start, goal, corridor.data(), count, mine.data(), room,
                                startOver, goalOver, i % 2 ? mesh->GetTileLayout() : nullptr);
                            ASSERT_EQ(got, expected) << c.name << " " << region->GetName() << " "
                                                     << size << " " << i << " room " << room;
                            // Exactly three floats for each corner returned are compared.
                            ASSERT_TRUE(SameBits(mine.data(), theirs.data(), 3 * got))
                                << c.name << " " << i << " room " << room;
                            longest = std::max(longest, got);
                        }
                    ++paths;
                }
            }
        }
    EXPECT_GT(paths, 500);
    EXPECT_GT(partial, 20);  // goals cut off by walls, water and obstacles
    EXPECT_GT(longest, 5);   // paths round walls, not only straight lines
}

// Searches between neighbouring polygons, which mostly pop the goal second, and sometimes weigh
// a third polygon first (a goal in the neighbour's far corner, a dear area): the corridor is
// Detour's in every case.
TEST_F(TileQueries, CorridorsToANeighbourAreDetours) {
    // A corridor between neighbours is short, so a room of 64 is enough.
    constexpr int kCorridor = 64;
    std::vector<dtPolyRef> corridor(kCorridor), theirCorridor(kCorridor);
    CorridorSearch search;
    // Across counts searches that closed just the start and the goal. Round counts searches that
    // closed more.
    int across = 0, round = 0;
    // Costs of 0.001 and 50 make area 0 cheap or dear compared with the default.
    for (const float areaCost : {1.0f, 0.001f, 50.0f})
        ForEachTile([&](const Region&, const NavMesh& mesh, int, const dtMeshTile& tile) {
            // The cost is set on each tile visit, to the same value throughout one ForEachTile
            // pass.
            walk.setAreaCost(0, areaCost);
            const dtNavMeshQuery& query = *mesh.GetQuery();
            // Here the references come from the mesh itself and not from a layout.
            const navtiles::TileRefs refs(*mesh.GetMesh());
            // Only ground polygons are used, at most 120 per tile.
            for (int p = 0; p < tile.header->polyCount && p < 120; ++p) {
                const dtPoly& poly = tile.polys[p];
                // Polygons of any other type, such as off-mesh connections, are skipped.
                if (poly.getType() != DT_POLYTYPE_GROUND)
                    continue;
                float middle[3] = {0, 0, 0};
                for (int v = 0; v < poly.vertCount; ++v)
                    dtVadd(middle, middle, &tile.verts[poly.verts[v] * 3]);
                dtVscale(middle, middle, 1.0f / poly.vertCount);
                const dtPolyRef from = refs.Base(tile) | static_cast<dtPolyRef>(p);
                // From the middle, and from near each corner: beside a third polygon that also
                // borders the goal's.
                for (int s = -1; s < poly.vertCount; ++s)
                    for (unsigned i = poly.firstLink; i != DT_NULL_LINK; i = tile.links[i].next) {
                        float start[3];
                        dtVlerp(start, s < 0 ? middle : &tile.verts[poly.verts[s] * 3], middle,
                                0.1f);
                        const dtPolyRef to = tile.links[i].ref;
                        const dtMeshTile* toTile = nullptr;
                        const dtPoly* toPoly = nullptr;
                        // Each link's reference must resolve to a tile and polygon.
                        ASSERT_TRUE(refs.Get(to, toTile, toPoly));
                        // Each of the neighbour's corners, drawn a little towards its middle.
                        for (int v = 0; v < toPoly->vertCount; ++v) {
                            float end[3];
                            // The end lies a tenth of the way along the neighbour's edge, from
                            // corner v towards the next corner.
                            dtVlerp(end, &toTile->verts[toPoly->verts[v] * 3],
                                    &toTile->verts[toPoly->verts[(v + 1) % toPoly->vertCount] * 3],
                                    0.1f);
                            int count = 0, expected = 0;
                            const dtStatus status =
                                query.findPath(from, to, start, end, &walk, theirCorridor.data(),
                                               &expected, kCorridor);
                            // The portal-middle table and layout are always passed here.
                            ASSERT_EQ(search.Find(query, from, to, start, end, walk,
                                                  corridor.data(), &count, kCorridor,
                                                  mesh.GetPortalMidpoints(), mesh.GetTileLayout()),
                                      status);
                            ASSERT_EQ(count, expected)
                                << p << " to " << to << " corners " << s << " " << v;
                            ASSERT_TRUE(std::equal(corridor.begin(), corridor.begin() + count,
                                                   theirCorridor.begin()));
                            // Detour's closed nodes: the polygons its search popped.
                            const dtNodePool& pool = *query.getNodePool();
                            int popped = 0;
                            for (int n = 1; n <= pool.getNodeCount(); ++n)
                                popped += (pool.getNodeAtIdx(static_cast<unsigned>(n))->flags &
                                           DT_NODE_CLOSED) != 0;
                            // Exactly two closed nodes means only the start and the goal were
                            // popped. Any more means a third polygon was weighed first.
                            ++(popped == 2 ? across : round);
                        }
                    }
            }
        });
    EXPECT_GT(across, 1000);
    EXPECT_GT(round, 10) << across;
}

// Every link of every mesh keeps the middle of the first portal to its polygon, as the search
// works it out; links across tile borders are narrowed to the shared part.
TEST_F(TileQueries, PortalMiddlesAreKeptForEveryLink) {
    int links = 0, borders = 0;
    ForEachTile([&](const Region& region, const NavMesh& mesh, int t, const dtMeshTile& tile) {
        const navtiles::TileRefs refs(*mesh.GetMesh());
        // The kept table has one entry per tile slot, with four floats for each of the tile's
        // links.
        const float* kept = mesh.GetPortalMidpoints()[t];
        ASSERT_NE(kept, nullptr) << region.GetName() << " tile " << t;
        for (int p = 0; p < tile.header->polyCount; ++p)
            for (unsigned i = tile.polys[p].firstLink; i != DT_NULL_LINK; i = tile.links[i].next) {
                const dtLink& link = tile.links[i];
                const dtMeshTile* toTile = nullptr;
                const dtPoly* toPoly = nullptr;
                ASSERT_TRUE(refs.Get(link.ref, toTile, toPoly));
                // The fourth float of mid starts at 0 and is compared too, so the kept entry must
                // match in all four.
                float left[3], right[3], mid[4] = {0, 0, 0, 0};
                ASSERT_TRUE(
                    navtiles::PortalBetween(tile, tile.polys[p], link.ref, *toPoly, left, right));
                navtiles::PortalMidpoint(left, right, mid);
                // Entry i of the tile's table belongs to link i of the tile, and it must equal the
                // middle worked out here, bit for bit.
                ASSERT_TRUE(SameBits(&kept[i * 4], mid, 4))
                    << region.GetName() << " tile " << t << " link " << i;
                ++links;
                // A link counts as a border when its polygon lies in another tile.
                borders += toTile != &tile;
            }
    });
    EXPECT_GT(links, 500);
    EXPECT_GT(borders, 50) << links;
}

// The crossing test read straight from the tile agrees with Detour's on every polygon, for
// points on its corners, on its edges, and round it.
TEST_F(TileQueries, PointInPolygonIsDetours) {
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    int inside = 0, outside = 0;
    ForEachTile([&](const Region& region, const NavMesh&, int t, const dtMeshTile& tile) {
        // At most 200 polygons per tile are checked.
        for (int p = 0; p < tile.header->polyCount && p < 200; ++p) {
            const dtPoly& poly = tile.polys[p];
            float verts[DT_VERTS_PER_POLYGON * 3];
            const int n = navtiles::PolygonVerts(tile, poly, verts);
            for (int i = 0; i < n; ++i) {
                const float* a = &verts[i * 3];
                const float* b = &verts[((i + 1) % n) * 3];
                // The probes are the corner, the edge's middle, a corner moved by up to 0.3, and a
                // point 30 percent along the edge in x only. With a at 0,0,0 and b at 10,0,4, that
                // last probe is 3,0,0, while the edge passes 3,0,1.2.
                const float probes[][3] = {{a[0], a[1], a[2]},
                                           {(a[0] + b[0]) * 0.5f, a[1], (a[2] + b[2]) * 0.5f},
                                           {a[0] + jitter(rng), a[1], a[2] + jitter(rng)},
                                           {a[0] + (b[0] - a[0]) * 0.3f, a[1], a[2]}};
                for (const float* probe : probes) {
                    const bool expected = dtPointInPolygon(probe, verts, n);
                    // The crossing test reads the polygon straight from the tile, and must agree
                    // with Detour's test on the copied corners.
                    ASSERT_EQ(navtiles::PointInPolygon(tile, poly, probe), expected)
                        << region.GetName() << " tile " << t << " polygon " << p;
                    (expected ? inside : outside)++;
                }
            }
        }
    });
    EXPECT_GT(inside, 1000);
    EXPECT_GT(outside, 1000);
}

// The layout a mesh keeps holds, at every grid place with tiles and round them, the tiles Detour
// finds there, and reads tile places and refs as Detour does. Boxes reaching far past the tiles
// find what Detour finds.
TEST_F(TileQueries, KeptLayoutIsDetours) {
    int meshes = 0, places = 0, withTiles = 0, links = 0, far = 0;
    for (const std::unique_ptr<Region>& region : World::Get().GetRegions())
        for (int size = 0; size < kPathingSizeCount; ++size) {
            const NavMesh* mesh = World::Get().GetPathFinder().GetNavMesh(region.get(), size);
            if (!mesh)
                continue;
            const navtiles::TileLayout* layout = mesh->GetTileLayout();
            ASSERT_NE(layout, nullptr) << region->GetName() << " " << size;
            const dtNavMesh& nav = *mesh->GetMesh();
            ++meshes;
            // These are the smallest and largest tile places over all tiles, which the scan below
            // extends.
            int lo[2] = {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
            int hi[2] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
            for (int t = 0; t < nav.getMaxTiles(); ++t)
                if (const dtMeshTile& tile = *nav.getTile(t); tile.header) {
                    lo[0] = std::min(lo[0], tile.header->x);
                    hi[0] = std::max(hi[0], tile.header->x);
                    lo[1] = std::min(lo[1], tile.header->y);
                    hi[1] = std::max(hi[1], tile.header->y);
                }
            // The scan reaches three places past the tiles on every side, so places with no tiles
            // are checked too.
            for (int z = lo[1] - 3; z <= hi[1] + 3; ++z)
                for (int x = lo[0] - 3; x <= hi[0] + 3; ++x) {
                    const dtMeshTile* theirs[navtiles::TileLayout::kMaxTilesAt];
                    // Detour's list is capped at the layout's largest count per place.
                    const int n = nav.getTilesAt(x, z, theirs, navtiles::TileLayout::kMaxTilesAt);
                    const auto mine = layout->TilesAt(x, z);
                    ASSERT_EQ(mine.size(), static_cast<std::size_t>(n)) << x << "," << z;
                    // The tiles must come in the same order as well as number.
                    ASSERT_TRUE(std::equal(mine.begin(), mine.end(), theirs)) << x << "," << z;
                    // A place with tiles is never narrowed away.
                    int x0 = x, z0 = z, x1 = x, z1 = z;
                    // Clamp narrows a range of places. A single place holding tiles, such as 5 to
                    // 5 in both directions, must come back unchanged.
                    layout->Clamp(x0, z0, x1, z1);
                    ASSERT_TRUE(n == 0 || (x0 == x && x1 == x && z0 == z && z1 == z))
                        << x << "," << z;
                    ++places;
                    withTiles += n > 0;
                }
            // Tile references are built from the mesh and from the layout, and link references
            // from the mesh.
            const navtiles::TileRefs fromNav(nav), fromLayout(*layout);
            const navtiles::LinkRefs linksFromNav(nav);
            for (int i = 0; i < 200; ++i) {
                const Vec3 p = Somewhere(*region);
                int x = 0, z = 0, x2 = 0, z2 = 0;
                // Both must place random points, including points outside the region, at the same
                // grid place.
                fromNav.TileAt(&p.x, x, z);
                fromLayout.TileAt(&p.x, x2, z2);
                ASSERT_TRUE(x == x2 && z == z2) << i;
            }
            for (int t = 0; t < nav.getMaxTiles(); ++t) {
                const dtMeshTile& tile = *nav.getTile(t);
                // Link slots run up to maxLinkCount, and slots with a zero reference are skipped.
                for (int l = 0; tile.header && l < tile.header->maxLinkCount; ++l) {
                    const dtPolyRef ref = tile.links[l].ref;
                    if (!ref)
                        continue;
                    const dtMeshTile *a = nullptr, *b = nullptr, *c = nullptr;
                    const dtPoly *pa = nullptr, *pb = nullptr, *pc = nullptr;
                    ASSERT_TRUE(fromNav.Get(ref, a, pa) && fromLayout.Get(ref, b, pb));
                    layout->Links().Get(ref, c, pc);
                    linksFromNav.Get(ref, b, pb);
                    // Every lookup must find the same tile and polygon objects, compared by
                    // address.
                    ASSERT_TRUE(a == b && a == c && pa == pb && pa == pc) << t << " " << l;
                    ++links;
                }
            }
            // Boxes from well past the region, wider than it.
            const float extents[3] = {80.0f, 40.0f, 80.0f};
            // The point is moved 30 or 200 beyond the region's largest corner in x and z. With a
            // half-extent of 80, the box at a reach of 30 still reaches 50 back into the region.
            for (const float reach : {30.0f, 200.0f}) {
                const Vec3 p = region->GetBoundsMax() + Vec3(reach, 0.0f, reach);
                float mine[3] = {p.x, p.y, p.z}, theirs[3] = {p.x, p.y, p.z};
                dtPolyRef expected = 0;
                mesh->GetQuery()->findNearestPoly(&p.x, extents, &any, &expected, theirs, nullptr);
                // The output point and both flags are null here, and the reference and point bits
                // must still match Detour's.
                ASSERT_EQ(FindNearestPolygon(*mesh->GetQuery(), &p.x, extents, any, mine, nullptr,
                                             nullptr, layout),
                          expected);
                ASSERT_TRUE(SameBits(mine, theirs, 3));
                dtPolyRef in[64], expectedIn[64];
                int expectedCount = 0;
                mesh->GetQuery()->queryPolygons(&p.x, extents, &any, expectedIn, &expectedCount,
                                                64);
                const int count =
                    CollectPolygons(*mesh->GetQuery(), &p.x, extents, any, in, 64, layout);
                ASSERT_EQ(count, expectedCount);
                ASSERT_TRUE(std::equal(in, in + count, expectedIn));
                // At least one far box must find polygons, or the comparisons above would only
                // check empty lists.
                far += count > 0;
            }
        }
    EXPECT_GT(meshes, 3);
    EXPECT_GT(withTiles, 10);
    EXPECT_GT(places, withTiles);
    EXPECT_GT(links, 500);
    EXPECT_GT(far, 0);  // a box from past the tiles still reaches some
}

// A finite point can lie past int's reach of grid places (a far target a packet named): nothing
// is near it, with the mesh's kept layout or without.
TEST_F(TileQueries, PointsPastTheGridFindNoPolygon) {
    const float extents[3] = {3.0f, 2.0f, 3.0f};
    // The points include both signs, a far z, and the largest finite float in both x and z.
    const Vec3 points[] = {{1e30f, 0, 5}, {-1e30f, 0, 5}, {5, 0, 3e10f}, {FLT_MAX, 0, -FLT_MAX}};
    for (const std::unique_ptr<Region>& region : World::Get().GetRegions())
        for (const Vec3& p : points) {
            // Only the first pathing size of each region is checked.
            const NavMesh* mesh = World::Get().GetPathFinder().GetNavMesh(region.get(), 0);
            const dtNavMeshQuery& query = *mesh->GetQuery();
            const navtiles::TileLayout* const layouts[] = {mesh->GetTileLayout(), nullptr};
            std::uint32_t refs[4];
            for (const navtiles::TileLayout* layout : layouts) {
                // Passing null for the point and both flags asks for the reference alone.
                const std::uint32_t nearest = FindNearestPolygon(query, &p.x, extents, any, nullptr,
                                                                 nullptr, nullptr, layout);
                // A room of 4 is enough, since no polygon may be found.
                const int inBox = CollectPolygons(query, &p.x, extents, any, refs, 4, layout);
                EXPECT_EQ(nearest, 0u) << p.x << " " << p.z;
                EXPECT_EQ(inBox, 0) << p.x << " " << p.z;
            }
        }
}

// Grid places are found with an integer floor of their own: it must be the library's for every
// quotient, negative ones and whole numbers included, up to where floats hold no fractions.
TEST(TileGrid, FloorToIntIsTheLibrarysFloor) {
    // The cases include negative zero, halves, values just off whole numbers on both sides, and
    // values near the largest float integers that still hold fractions. With -0.5, floor gives -1
    // where truncation would give 0.
    const float cases[] = {0.0f,        -0.0f,        0.5f,         -0.5f,       1.0f,
                           -1.0f,       0.99999994f,  -0.99999994f, 1e-30f,      -1e-30f,
                           3.0000002f,  -3.0000002f,  -2.9999998f,  16777215.0f, -16777215.0f,
                           16777218.0f, -16777218.0f, 8388607.5f,   -8388607.5f, -2147483520.0f};
    for (const float v : cases)
        EXPECT_EQ(navtiles::FloorToInt(v), static_cast<int>(std::floor(v))) << v;
}

}  // namespace
}  // namespace GAME::test
