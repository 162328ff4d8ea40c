/*
 * Finds the polygon corridor from a start polygon to an end polygon with an A* search that must
 * give the same answer as Detour's findPath, reusing portal middles kept per link. Find calls
 * Search, which first tries EndNextDoor for an end that borders the start. Otherwise Search runs
 * Reset, GetNode, a binary heap (Push, Pop, BubbleUp, TrickleDown) and finally PathTo. Nodes live
 * in mNodes and are found through an open-addressed slot table stamped with a search number, so
 * Reset clears the whole table only when that number wraps. When Search leaves handled false, Find
 * asks dtNavMeshQuery::findPath instead, and debug builds compare every answer with findPath's.
 */
#include "Engine/world/nav/CorridorSearch.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/world/nav/TileAccess.h"

namespace GAME {

namespace {

// Detour's heuristic scale: a little under the true distance.
constexpr float kHeuristicScale = 0.999f;

// Fibonacci hashing: the product's top bits depend on every bit of the polygon's tile and index.
std::size_t SlotHash(std::uint32_t ref, std::uint8_t state, std::size_t slots) {
    // The state fills bits 32 to 39 and the reference fills the low 32 bits, so one polygon
    // reached from two tile sides gets two keys.
    const std::uint64_t key = (static_cast<std::uint64_t>(state) << 32) | ref;
    // The shift keeps the top 24 bits of the product, and the mask keeps the low bits of those. So
    // slots must be a power of two no larger than 2^24; with 8192 slots, 13 of the 24 bits pick
    // the slot.
    return static_cast<std::size_t>(((key * 0x9E3779B97F4A7C15ull) >> 40) & (slots - 1));
}

// A kept portal middle against one worked out again: the answer must not depend on the table.
bool KeptMidpointStale([[maybe_unused]] const float* kept,
                       [[maybe_unused]] const dtMeshTile& fromTile,
                       [[maybe_unused]] const dtPoly& fromPoly, [[maybe_unused]] dtPolyRef to,
                       [[maybe_unused]] const dtPoly& toPoly) {
#ifndef NDEBUG
    // In debug builds the middle is worked out again into four zeroed floats, and all 16 bytes are
    // compared with the kept ones; a difference, or a portal that cannot be found, logs and
    // aborts. Release builds compile none of this and return false, so the caller uses the kept
    // middle.
    float left[3], right[3], again[4] = {0, 0, 0, 0};
    if (!navtiles::PortalBetween(fromTile, fromPoly, to, toPoly, left, right) ||
        (navtiles::PortalMidpoint(left, right, again),
         std::memcmp(again, kept, sizeof again) != 0)) {
        gEngine->Log(0, "TileQueries: a kept portal middle is stale");
        std::abort();
    }
#endif
    return false;
}

// Whether A* from the start would pop the end second: the end borders the start and its total
// is below every other neighbour's. Ties, a neighbour met twice and a link back to the start are
// left to the search: its heap and its nodes decide those.
bool EndNextDoor(const navtiles::LinkRefs& links, const dtMeshTile* tiles, std::uint32_t startRef,
                 std::uint32_t endRef, const float* startPos, const float* endPos,
                 const dtQueryFilter& filter, const float* const* midpoints, int maxNodes) {
    // At most 16 distinct passing neighbours are weighed; a seventeenth hands the case back to the
    // search.
    constexpr int kMaxNeighbours = 16;
    std::uint32_t seen[kMaxNeighbours];
    int neighbours = 0;
    const dtMeshTile* startTile = nullptr;
    const dtPoly* startPoly = nullptr;
    links.Get(startRef, startTile, startPoly);
    // An end that does not border the start leaves its total at FLT_MAX: a third of a crowd's
    // corridors, which the weighing below would only measure to refuse.
    bool borders = false;
    // This first pass only asks whether any link of the start reaches endRef, and it stops at the
    // first hit.
    for (unsigned int i = startPoly->firstLink; i != DT_NULL_LINK && !borders;
         i = startTile->links[i].next)
        borders = startTile->links[i].ref == endRef;
    if (!borders)
        return false;
    // Every step out of the start is priced at the start polygon's area cost, just as the search
    // prices steps out of the node it pops.
    const float areaCost = filter.getAreaCost(startPoly->getArea());
    // midpoints holds one array per tile, indexed by the tile's offset from the first tile, with
    // four floats per link index.
    const float* const tileMidpoints = midpoints ? midpoints[startTile - tiles] : nullptr;
    const unsigned short include = filter.getIncludeFlags(), exclude = filter.getExcludeFlags();
    float endTotal = FLT_MAX, otherTotal = FLT_MAX;
    // The search's sums, term for term: the start's cost is 0 and its place the start.
    for (unsigned int i = startPoly->firstLink; i != DT_NULL_LINK; i = startTile->links[i].next) {
        const dtPolyRef ref = startTile->links[i].ref;
        if (!ref)
            continue;
        // A link back to the start would get a node that the search treats differently, so the
        // shortcut gives up.
        if (ref == startRef)
            return false;
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        links.Get(ref, tile, poly);
        // Only polygons with at least one include flag and no exclude flag count as neighbours,
        // the same test the search applies.
        if ((poly->flags & include) == 0 || (poly->flags & exclude) != 0)
            continue;
        // A neighbour met twice would share one node that keeps the lower of two totals, so that
        // case is left to the search.
        if (neighbours == kMaxNeighbours ||
            std::find(seen, seen + neighbours, ref) != seen + neighbours)
            return false;
        seen[neighbours++] = ref;
        const float* kept = tileMidpoints ? tileMidpoints + i * 4 : nullptr;
        float mid[4];
        // A kept middle whose fourth float is 0 counts as not kept; the portal is then found and
        // its middle worked out here, as the search would do.
        if (!kept || kept[3] == 0 || KeptMidpointStale(kept, *startTile, *startPoly, ref, *poly)) {
            float left[3], right[3];
            // Without a portal the shortcut cannot price this neighbour, so it declines and the
            // full search takes over.
            if (!navtiles::PortalBetween(*startTile, *startPoly, ref, *poly, left, right))
                return false;
            navtiles::PortalMidpoint(left, right, mid);
            kept = mid;
        }
        // Example: a middle 2 away from the start, at area cost 1.5, gives a step of 3.
        const float step = dtVdist(startPos, kept) * areaCost;
        if (ref == endRef) {
            // The end's total is exact: the step plus the distance to endPos at the end polygon's
            // area cost, with no heuristic, as the search treats endRef. The 0.0f + keeps the sum
            // order of best.cost + step with a zero start cost, so the floats match bit for bit.
            endTotal = 0.0f + step + dtVdist(kept, endPos) * filter.getAreaCost(poly->getArea());
        } else {
            // Other neighbours add the scaled straight distance instead; a step of 3 and a
            // distance of 10 to the end give 3 + 9.99 = 12.99.
            const float total = (0.0f + step) + dtVdist(kept, endPos) * kHeuristicScale;
            // An infinite or NaN total would not order the way the heap's comparisons do, so the
            // case goes back to the search.
            if (!(total < FLT_MAX))
                return false;
            otherTotal = std::min(otherTotal, total);
        }
    }
    // The end must beat every other neighbour strictly, because an equal total leaves the order to
    // the heap. The start plus all neighbours must also fit in the node pool, so the full search
    // would not have run out of nodes.
    return neighbours < maxNodes && endTotal < otherTotal;
}

}  // namespace

// Resizes the node store, heap and slot table only when the node limit changes. It then starts a
// new search number, so slots stamped by earlier searches read as free.
void CorridorSearch::Reset(int maxNodes) {
    if (mNodes.size() != static_cast<std::size_t>(maxNodes)) {
        mNodes.assign(static_cast<std::size_t>(maxNodes), Node{});
        mHeap.assign(static_cast<std::size_t>(maxNodes), HeapEntry{});
        std::size_t slots = 1;
        // The slot count is the least power of two at least twice the node limit: 4096 nodes give
        // 8192 slots. The table is therefore at most half full, and a probe always meets a slot
        // not stamped with the current search.
        while (slots < static_cast<std::size_t>(maxNodes) * 2)
            slots *= 2;
        mSlots.assign(slots, Slot{});
        // With mSearch at 0, the increment below makes this search number 1.
        mSearch = 0;
        mNodeLimit = maxNodes;
    }
    // When the counter wraps to 0, every stamp is cleared and counting restarts at 1, so a stamp
    // left from long ago cannot look current.
    if (++mSearch == 0) {
        for (Slot& slot : mSlots)
            slot.search = 0;
        mSearch = 1;
    }
    mNodeCount = 0;
    mHeapSize = 0;
}

// Finds the node for a reference and side state by linear probing from its hash, or makes a new
// one. It returns -1 only when the pair is new and the pool is full.
[[gnu::always_inline]] inline int CorridorSearch::GetNode(std::uint32_t ref, std::uint8_t state) {
    const std::size_t mask = mSlots.size() - 1;
    std::size_t slot = SlotHash(ref, state, mSlots.size());
    // Probing stops at the first slot not stamped with this search, and that is where a new pair
    // goes.
    for (; mSlots[slot].search == mSearch; slot = (slot + 1) & mask)
        if (mSlots[slot].ref == ref && mSlots[slot].state == state)
            return mSlots[slot].node;
    // The limit is checked only for new pairs, so pairs already met are still found after the pool
    // fills.
    if (mNodeCount >= mNodeLimit)
        return -1;
    const int index = mNodeCount++;
    // What a search reads of a node before it writes it: the start's cost and parent, and the
    // flags (the place and the way on are written while they are 0).
    Node& node = mNodes[static_cast<std::size_t>(index)];
    node.cost = 0;
    node.parent = 0;
    node.id = ref;
    node.state = state;
    node.flags = 0;
    // The slot is stamped with this search, so the probe above finds it until the next Reset.
    mSlots[slot] = Slot{ref, state, index, mSearch};
    return index;
}

// dtNodeQueue's binary heap, step for step: equal totals leave the nodes in its order.
[[gnu::always_inline]] inline void CorridorSearch::BubbleUp(int at, std::uint32_t node) {
    // Each parent with a strictly greater total moves down one level. Its heapAt is updated too,
    // so a later BubbleUp from that node starts at the right place.
    const float total = mNodes[node].total;
    // A shift, not a signed division: `at` is never negative.
    while (at > 0) {
        const int parent = (at - 1) >> 1;
        const HeapEntry moved = mHeap[static_cast<std::size_t>(parent)];
        if (!(moved.total > total))
            break;
        mHeap[static_cast<std::size_t>(at)] = moved;
        mNodes[moved.node].heapAt = static_cast<std::uint32_t>(at);
        at = parent;
    }
    // The node takes the hole left by the last parent moved down. Its total is copied into the
    // entry, so comparisons never reach into mNodes.
    mHeap[static_cast<std::size_t>(at)] = HeapEntry{total, node};
    mNodes[node].heapAt = static_cast<std::uint32_t>(at);
}

// Moves the smaller child up into the hole all the way to a leaf, without comparing it against the
// node, then lets BubbleUp lift the node back. On equal child totals the left child is taken.
void CorridorSearch::TrickleDown(int at, std::uint32_t node) {
    int child = at * 2 + 1;
    while (child < mHeapSize) {
        if (child + 1 < mHeapSize && mHeap[static_cast<std::size_t>(child)].total >
                                         mHeap[static_cast<std::size_t>(child + 1)].total)
            ++child;
        const HeapEntry moved = mHeap[static_cast<std::size_t>(child)];
        mHeap[static_cast<std::size_t>(at)] = moved;
        mNodes[moved.node].heapAt = static_cast<std::uint32_t>(at);
        at = child;
        child = at * 2 + 1;
    }
    BubbleUp(at, node);
}

// The heap has room for maxNodes entries, and each node sits in it at most once, so mHeapSize
// stays within that room.
[[gnu::always_inline]] inline void CorridorSearch::Push(std::uint32_t node) {
    ++mHeapSize;
    BubbleUp(mHeapSize - 1, node);
}

// The heap must not be empty. The last entry is taken out and trickled down from the root to fill
// the place of the returned top.
std::uint32_t CorridorSearch::Pop() {
    const std::uint32_t top = mHeap[0].node;
    --mHeapSize;
    TrickleDown(0, mHeap[static_cast<std::size_t>(mHeapSize)].node);
    return top;
}

// Parents are stored as index plus 1, so 0 ends the chain at the start node. The first pass counts
// the chain; if it is longer than maxCount, the nodes nearest the given node are dropped, so the
// corridor keeps its start end. Example: the chain s,a,b,c,e with maxCount 3 drops e and c, writes
// s,a,b and adds DT_BUFFER_TOO_SMALL.
std::uint32_t CorridorSearch::PathTo(std::uint32_t node, std::uint32_t* corridor, int* count,
                                     int maxCount) const {
    int length = 0;
    for (std::uint32_t n = node + 1; n != 0; n = mNodes[n - 1].parent)
        ++length;
    std::uint32_t at = node + 1;
    int written = length;
    for (; written > maxCount; --written)
        at = mNodes[at - 1].parent;
    // The corridor is written back to front, because the chain runs from the last polygon to the
    // start.
    for (int i = written - 1; i >= 0; --i) {
        corridor[i] = mNodes[at - 1].id;
        at = mNodes[at - 1].parent;
    }
    *count = length < maxCount ? length : maxCount;
    return length > maxCount ? DT_SUCCESS | DT_BUFFER_TOO_SMALL : DT_SUCCESS;
}

// Returns 0 with handled false when Find should ask Detour instead. That happens on a missing
// count, mesh or node pool, an invalid reference, a missing or non-finite position, no corridor, a
// maxCount below 1, or a portal that cannot be found mid-search.
std::uint32_t CorridorSearch::Search(const dtNavMeshQuery& query, std::uint32_t startRef,
                                     std::uint32_t endRef, const float* startPos,
                                     const float* endPos, const dtQueryFilter& filter,
                                     std::uint32_t* corridor, int* count, int maxCount,
                                     const float* const* midpoints,
                                     const navtiles::TileLayout* layout, bool& handled,
                                     bool nextDoor) {
    handled = false;
    const dtNavMesh* nav = query.getAttachedNavMesh();
    if (!count || !nav || !query.getNodePool())
        return 0;
    // References are checked through the layout when there is one, and through the mesh otherwise.
    const navtiles::TileRefs refs = layout ? navtiles::TileRefs(*layout) : navtiles::TileRefs(*nav);
    if (!refs.Valid(startRef) || !refs.Valid(endRef) || !startPos || !dtVisfinite(startPos) ||
        !endPos || !dtVisfinite(endPos) || !corridor || maxCount <= 0)
        return 0;
    handled = true;
    *count = 0;
    // When start and end are the same polygon, the corridor is that one polygon and no search
    // runs.
    if (startRef == endRef) {
        corridor[0] = startRef;
        *count = 1;
        return DT_SUCCESS;
    }
    const navtiles::LinkRefs links = layout ? layout->Links() : navtiles::LinkRefs(*nav);
    const dtMeshTile* const tiles = layout ? layout->Tiles() : nav->getTile(0);
    // Most searches a crowd makes step into a neighbouring polygon.
    if (nextDoor && maxCount >= 2 &&
        EndNextDoor(links, tiles, startRef, endRef, startPos, endPos, filter, midpoints,
                    query.getNodePool()->getMaxNodes())) {
        // The search would pop the end right after the start, so its corridor is exactly these two
        // polygons.
        corridor[0] = startRef;
        corridor[1] = endRef;
        *count = 2;
        return DT_SUCCESS;
    }
    // Sized from the query's node pool, the same limit EndNextDoor was given.
    Reset(query.getNodePool()->getMaxNodes());
    const std::uint32_t start = static_cast<std::uint32_t>(GetNode(startRef, 0));
    Node& first = mNodes[start];
    dtVcopy(first.pos, startPos);
    // The start's total is only its scaled distance to the end. That value also seeds
    // lastBestCost, so a partial result must come from a node whose heuristic beats the start's.
    first.total = dtVdist(startPos, endPos) * kHeuristicScale;
    first.onward = first.total;
    first.flags = DT_NODE_OPEN;
    Push(start);
    std::uint32_t lastBest = start;
    float lastBestCost = first.total;
    bool outOfNodes = false;
    const unsigned short include = filter.getIncludeFlags(), exclude = filter.getExcludeFlags();
    // The loop ends when the end is popped or the open list runs dry. In the second case lastBest
    // is the node with the least heuristic seen so far.
    while (mHeapSize > 0) {
        const std::uint32_t bestIndex = Pop();
        Node& best = mNodes[bestIndex];
        best.flags = static_cast<std::uint8_t>((best.flags & ~DT_NODE_OPEN) | DT_NODE_CLOSED);
        if (best.id == endRef) {
            lastBest = bestIndex;
            break;
        }
        const dtPolyRef bestRef = best.id;
        const dtMeshTile* bestTile = nullptr;
        const dtPoly* bestPoly = nullptr;
        links.Get(bestRef, bestTile, bestPoly);
        // Links back to the polygon this node was reached from are skipped.
        const dtPolyRef parentRef = best.parent ? mNodes[best.parent - 1].id : 0;
        const float areaCost = filter.getAreaCost(bestPoly->getArea());
        const float* const tileMidpoints = midpoints ? midpoints[bestTile - tiles] : nullptr;
        for (unsigned int i = bestPoly->firstLink; i != DT_NULL_LINK; i = bestTile->links[i].next) {
            const dtLink& link = bestTile->links[i];
            const dtPolyRef ref = link.ref;
            if (!ref || ref == parentRef)
                continue;
            const dtMeshTile* tile = nullptr;
            const dtPoly* poly = nullptr;
            links.Get(ref, tile, poly);
            if ((poly->flags & include) == 0 || (poly->flags & exclude) != 0)
                continue;
            // Links that leave the tile carry a side, and its upper bits become the node state, so
            // the same polygon entered from another side is a separate node. Links inside a tile
            // (side 0xff) use state 0.
            const std::uint8_t side =
                link.side != 0xff ? static_cast<std::uint8_t>(link.side >> 1) : 0;
            const int index = GetNode(ref, side);
            // A full pool flags DT_OUT_OF_NODES, but the remaining links are still tried, because
            // nodes already known need no new slot.
            if (index < 0) {
                outOfNodes = true;
                continue;
            }
            Node& next = mNodes[static_cast<std::size_t>(index)];
            // Flags of 0 mean the node was just made, so its place and way on are set here, once.
            if (next.flags == 0) {
                const float* kept = tileMidpoints ? tileMidpoints + i * 4 : nullptr;
                float mid[4];
                if (!kept || kept[3] == 0 ||
                    KeptMidpointStale(kept, *bestTile, *bestPoly, ref, *poly)) {
                    float left[3], right[3];
                    // A missing portal abandons the search with handled false, so Find falls back
                    // to findPath.
                    if (!navtiles::PortalBetween(*bestTile, *bestPoly, ref, *poly, left, right)) {
                        handled = false;
                        return 0;
                    }
                    navtiles::PortalMidpoint(left, right, mid);
                    kept = mid;
                }
                dtVcopy(next.pos, kept);
                // The node stays where it is for the rest of the search, so the way on does too.
                next.onward = ref == endRef
                                  ? dtVdist(next.pos, endPos) * filter.getAreaCost(poly->getArea())
                                  : dtVdist(next.pos, endPos) * kHeuristicScale;
            }
            // Example: best.cost 10, a step of 3 at area cost 1 and onward 19.98 give cost 13 and
            // total 32.98. For the end, onward is exact and folds into the cost, leaving the
            // heuristic 0.
            float cost = 0, heuristic = 0;
            const float step = dtVdist(best.pos, next.pos) * areaCost;
            if (ref == endRef) {
                cost = best.cost + step + next.onward;
            } else {
                cost = best.cost + step;
                heuristic = next.onward;
            }
            const float total = cost + heuristic;
            // An open or closed node changes only for a strictly lower total; a closed node
            // improved this way is reopened.
            if ((next.flags & (DT_NODE_OPEN | DT_NODE_CLOSED)) != 0 && total >= next.total)
                continue;
            next.parent = bestIndex + 1;
            next.flags = static_cast<std::uint8_t>(next.flags & ~DT_NODE_CLOSED);
            next.cost = cost;
            next.total = total;
            // A node still in the heap only had its total lowered, so it only needs to move up.
            if (next.flags & DT_NODE_OPEN) {
                BubbleUp(static_cast<int>(next.heapAt), static_cast<std::uint32_t>(index));
            } else {
                next.flags |= DT_NODE_OPEN;
                Push(static_cast<std::uint32_t>(index));
            }
            // The end's heuristic is 0, so reaching the end makes it lastBest unless lastBestCost
            // is already 0.
            if (heuristic < lastBestCost) {
                lastBestCost = heuristic;
                lastBest = static_cast<std::uint32_t>(index);
            }
        }
    }
    // If the end was never popped, the corridor leads to the node nearest the end by heuristic,
    // and the status is marked partial.
    std::uint32_t status = PathTo(lastBest, corridor, count, maxCount);
    if (mNodes[lastBest].id != endRef)
        status |= DT_PARTIAL_RESULT;
    if (outOfNodes)
        status |= DT_OUT_OF_NODES;
    return status;
}

// Public entry point: runs Search with the shortcut allowed and falls back to findPath whenever
// Search does not handle the request.
std::uint32_t CorridorSearch::Find(const dtNavMeshQuery& query, std::uint32_t startRef,
                                   std::uint32_t endRef, const float* startPos, const float* endPos,
                                   const dtQueryFilter& filter, std::uint32_t* corridor, int* count,
                                   int maxCount, const float* const* midpoints,
                                   const navtiles::TileLayout* layout) {
    bool handled = false;
    std::uint32_t status = Search(query, startRef, endRef, startPos, endPos, filter, corridor,
                                  count, maxCount, midpoints, layout, handled, true);
#ifndef NDEBUG
    // The neighbour's corridor against the whole search's.
    if (handled && *count == 2 && startRef != endRef) {
        // Rerunning without the shortcut must give the same status and the same two polygons;
        // otherwise debug builds abort.
        std::vector<std::uint32_t> whole(static_cast<std::size_t>(maxCount));
        int wholeCount = 0;
        bool wholeHandled = false;
        const std::uint32_t wholeStatus =
            Search(query, startRef, endRef, startPos, endPos, filter, whole.data(), &wholeCount,
                   maxCount, midpoints, layout, wholeHandled, false);
        if (!wholeHandled || wholeStatus != status || wholeCount != 2 ||
            !std::equal(corridor, corridor + 2, whole.data())) {
            gEngine->Log(0, "TileQueries: a neighbour's corridor differs from the search's");
            std::abort();
        }
    }
#endif
    // Requests Search did not handle, including invalid input, get Detour's own answer and status.
    if (!handled)
        status =
            query.findPath(startRef, endRef, startPos, endPos, &filter, corridor, count, maxCount);
#ifndef NDEBUG
    // In debug builds every answer is checked against findPath on the same inputs: the status, the
    // count and each polygon.
    if (count && corridor && maxCount > 0) {
        std::vector<dtPolyRef> expected(static_cast<std::size_t>(maxCount));
        int expectedCount = 0;
        const dtStatus expectedStatus = query.findPath(startRef, endRef, startPos, endPos, &filter,
                                                       expected.data(), &expectedCount, maxCount);
        if (expectedStatus != status || expectedCount != *count ||
            !std::equal(expected.begin(), expected.begin() + expectedCount, corridor)) {
            gEngine->Log(0, "TileQueries: the corridor differs from Detour's");
            std::abort();
        }
    }
#endif
    return status;
}

}  // namespace GAME
