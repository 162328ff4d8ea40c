/*
 * Checks a Detour tile's bytes before the mesh takes them: first the header's format, grid place
 * and counts, then the byte length those counts need, then each index stored in the arrays against
 * the array it points into. Each failing test writes a short reason to `why` and returns false at
 * once, so only the first broken rule is reported. Arrays are copied out with memcpy before they
 * are read, so the buffer needs no particular alignment.
 */
#include "Engine/world/nav/NavTileCheck.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Engine/world/nav/TileAccess.h"

namespace GAME {

namespace {

// Detour lays a tile out as its header, then each array, every part rounded up to 4 bytes.
constexpr std::size_t Align4(std::size_t n) {
    // Adds 3 and clears the low two bits: 13 becomes 16, 16 stays 16, 0 stays 0.
    return (n + 3) & ~std::size_t{3};
}

// No tile Recast makes here comes near these (a tile is 64 cells square).
constexpr int kMaxCount = 1 << 20;

// Records the reason and yields false, so each check below returns in one statement.
bool Fail(std::string& why, const char* what) {
    why = what;
    return false;
}

// Copies `count` items out with memcpy, so the source need not be aligned for T. A count of 0
// gives an empty vector and skips the copy; callers pass only offsets that the size check has
// covered.
template <typename T>
std::vector<T> ReadArray(const unsigned char* at, int count) {
    std::vector<T> items(static_cast<std::size_t>(count));
    if (count > 0)
        std::memcpy(items.data(), at, sizeof(T) * items.size());
    return items;
}

}  // namespace

bool NavTileChecksOut(const unsigned char* data, std::size_t size, int expectX, int expectZ,
                      std::string& why) {
    if (!data || size < sizeof(dtMeshHeader))
        return Fail(why, "shorter than its header");
    dtMeshHeader header;
    std::memcpy(&header, data, sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION)
        return Fail(why, "not a tile of this format");
    // The tile must sit at the grid place its entry names (Detour's y is the grid z) and in layer
    // 0.
    if (header.x != expectX || header.y != expectZ || header.layer != 0)
        return Fail(why, "placed elsewhere than its entry says");
    const int counts[] = {header.polyCount,       header.vertCount,       header.maxLinkCount,
                          header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                          header.bvNodeCount,     header.offMeshConCount};
    // Bounding every count, and ruling out negatives, keeps the byte sizes computed below from
    // wrapping std::size_t.
    for (int count : counts)
        if (count < 0 || count > kMaxCount)
            return Fail(why, "a count out of range");
    // Off-mesh polygons fill [offMeshBase, offMeshBase + offMeshConCount) inside the polygons, and
    // the detail meshes cover at least the ground polygons before that range. With polyCount 10
    // and offMeshBase 8, two connections pass and three fail.
    if (header.offMeshBase < 0 || header.offMeshBase > header.polyCount ||
        header.offMeshConCount > header.polyCount - header.offMeshBase ||
        header.detailMeshCount > header.polyCount ||
        (header.polyCount > 0 && header.detailMeshCount < header.offMeshBase))
        return Fail(why, "counts that do not agree");
    // Detour chains a tile's free links starting at the last one, and hands out the first
    // whatever their count: with none it writes over the arrays around them.
    if (header.maxLinkCount < 1)
        return Fail(why, "no room for its links");
    for (float v : {header.bmin[0], header.bmin[1], header.bmin[2], header.bmax[0], header.bmax[1],
                    header.bmax[2], header.bvQuantFactor})
        if (!std::isfinite(v))
            return Fail(why, "bounds not finite");
    // Every query converts its box into the tile's unsigned shorts, unchecked.
    if (!navtiles::RoundsIntoShorts(header))
        return Fail(why, "bounds that do not round into its tree");

    // The tile's parts in Detour's order: header, vertices, polygons, links, detail meshes, detail
    // vertices, detail triangles of 4 bytes each, tree nodes and off-mesh connections. offsets[2],
    // [4], [6], [7] and [8] below pick out polygons, detail meshes, detail triangles, nodes and
    // connections.
    const std::size_t parts[] = {
        Align4(sizeof(dtMeshHeader)),
        Align4(sizeof(float) * 3 * static_cast<std::size_t>(header.vertCount)),
        Align4(sizeof(dtPoly) * static_cast<std::size_t>(header.polyCount)),
        Align4(sizeof(dtLink) * static_cast<std::size_t>(header.maxLinkCount)),
        Align4(sizeof(dtPolyDetail) * static_cast<std::size_t>(header.detailMeshCount)),
        Align4(sizeof(float) * 3 * static_cast<std::size_t>(header.detailVertCount)),
        Align4(4 * static_cast<std::size_t>(header.detailTriCount)),
        Align4(sizeof(dtBVNode) * static_cast<std::size_t>(header.bvNodeCount)),
        Align4(sizeof(dtOffMeshConnection) * static_cast<std::size_t>(header.offMeshConCount))};
    std::size_t offsets[std::size(parts)];
    std::size_t total = 0;
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        offsets[i] = total;
        total += parts[i];
    }
    // Bytes past the last part are allowed; only too few fail.
    if (total > size)
        return Fail(why, "its counts need more bytes than it has");

    const auto polys = ReadArray<dtPoly>(data + offsets[2], header.polyCount);
    for (const dtPoly& poly : polys) {
        if (poly.vertCount > DT_VERTS_PER_POLYGON)
            return Fail(why, "a polygon with too many corners");
        for (int j = 0; j < poly.vertCount; ++j)
            if (poly.verts[j] >= header.vertCount)
                return Fail(why, "a polygon corner past the vertices");
        for (int j = 0; j < poly.vertCount; ++j) {
            const unsigned short nei = poly.neis[j];
            // 0 means no neighbour and DT_EXT_LINK marks a tile border. Any other value is a
            // polygon index plus one, so polyCount itself still passes.
            if (nei != 0 && !(nei & DT_EXT_LINK) && nei > header.polyCount)
                return Fail(why, "a polygon neighbour past the polygons");
        }
    }
    const auto details = ReadArray<dtPolyDetail>(data + offsets[4], header.detailMeshCount);
    // details[i] belongs to polys[i], which exists because detailMeshCount was held to polyCount.
    for (std::size_t i = 0; i < details.size(); ++i) {
        const dtPolyDetail& detail = details[i];
        const int corners = polys[i].vertCount;
        if (std::uint64_t{detail.vertBase} + detail.vertCount >
                static_cast<std::uint64_t>(header.detailVertCount) ||
            std::uint64_t{detail.triBase} + detail.triCount >
                static_cast<std::uint64_t>(header.detailTriCount))
            return Fail(why, "a detail mesh past the detail arrays");
        // Indices below the polygon's corner count pick a corner and the rest pick this mesh's
        // detail vertices, so 4 corners with 2 detail vertices allow 0 to 5.
        const unsigned char* tris = data + offsets[6] + 4 * std::size_t{detail.triBase};
        for (int t = 0; t < detail.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (tris[4 * t + k] >= corners + detail.vertCount)
                    return Fail(why, "a detail triangle past its vertices");
    }
    // i is a polygon index in a leaf and minus the escape distance in an inner node; that escape
    // may not exceed the node count.
    for (const dtBVNode& node : ReadArray<dtBVNode>(data + offsets[7], header.bvNodeCount))
        if (node.i >= header.polyCount || node.i < -header.bvNodeCount)
            return Fail(why, "a bounding node past the polygons");
    for (const dtOffMeshConnection& link :
         ReadArray<dtOffMeshConnection>(data + offsets[8], header.offMeshConCount))
        if (link.poly >= header.polyCount)
            return Fail(why, "an off-mesh link past the polygons");
    return true;
}

}  // namespace GAME
