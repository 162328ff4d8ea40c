/*
 * Keeps a world's regions and the entities placed in them, and answers spatial queries over them.
 * Each placed entity has a slot (its Placed record and digest, reused through a free list) and a
 * rank, handed out in order of arrival, which maps back to the slot through mRankSlots and to its
 * grid entry through mRankEntries. File and Unfile keep both maps true as entries move inside a
 * region's EntityGrid. Most queries collect (rank, slot) pairs in mScratch cell by cell, and
 * SortScratch puts them in rank order, which is the order of arrival. Every arrival and departure
 * takes a fresh membership value and is logged, so that a holder of an older value can catch up
 * through GetMembershipChanges.
 */
#include "Engine/world/World.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "Engine/Engine.h"
#include "Engine/environment/GrassWind.h"
#include "Engine/net/fields/NetPacketBuffer.h"
#include "Engine/object/Object.h"
#include "Engine/sys/Machine.h"
#include "Engine/world/EntityGrid.h"
#include "Engine/world/GroundMesh.h"
#include "Engine/world/QueryScratch.h"
#include "Engine/world/WorldSweep.h"
#include "Engine/world/nav/PathFinder.h"

namespace GAME {

using WorldCells::BoxesOverlap;
using WorldCells::Passes;

namespace {

// Shared by every machine's world, so that a list kept from a world that has since been replaced
// never matches its successor's value.
std::atomic<std::uint64_t> gNextMembership{1};

// Enough for a busy frame's arrivals and departures; a list further behind is gathered afresh.
constexpr std::size_t kMembershipChangesKept = 1024;

// Whether the bounding sphere at `at` meets the box: the distance from its centre to the box.
[[maybe_unused]] bool MeetsBox(const Vec3& at, float radius, const ABBox& box) {
    // The centre is clamped into the box per axis to find the box's nearest point. For example, a
    // centre (5,0,0) against a box from (0,0,0) to (2,2,2) gives (2,0,0) and a squared distance of
    // 9, so a radius of 3 just meets the box.
    const Vec3 nearest = at.Max(box.min).Min(box.max);
    return (at - nearest).LengthSquared() <= radius * radius;
}

// MeetsBox of four lanes of a pack from `lane`, taken into the query's space by `toQuery`, as
// bit k for lane k: the same float operations in the same order (max and min keep the second
// operand on a tie or NaN, as Max and Min do), so the same answers.
unsigned BoxBits(const EntityGrid::Pack& p, std::size_t lane, const Vec3& toQuery,
                 const ABBox& box) {
#if defined(__SSE2__)
    // Per axis, for all four lanes at once: the coordinates are shifted into query space, clamped
    // to the box's slab, and the squared gap is returned.
    const auto axis = [&](const float* column, float offset, float lo, float hi) {
        const __m128 at = _mm_add_ps(_mm_loadu_ps(column + lane), _mm_set1_ps(offset));
        const __m128 nearest = _mm_min_ps(_mm_max_ps(at, _mm_set1_ps(lo)), _mm_set1_ps(hi));
        const __m128 d = _mm_sub_ps(at, nearest);
        return _mm_mul_ps(d, d);
    };
    // The gaps are summed x plus y first, then z, which is the order of LengthSquared's dot
    // product, so the rounding matches MeetsBox.
    const __m128 squared = _mm_add_ps(_mm_add_ps(axis(p.x, toQuery.x, box.min.x, box.max.x),
                                                 axis(p.y, toQuery.y, box.min.y, box.max.y)),
                                      axis(p.z, toQuery.z, box.min.z, box.max.z));
    const __m128 radius = _mm_loadu_ps(p.radius + lane);
    // The movemask takes each lane's compare result as bit k for lane k.
    return static_cast<unsigned>(
        _mm_movemask_ps(_mm_cmple_ps(squared, _mm_mul_ps(radius, radius))));
#else
    // Without SSE2, each lane goes through MeetsBox itself.
    unsigned bits = 0;
    for (std::size_t k = 0; k < WorldCells::kQuad; ++k) {
        const Vec3 at(p.x[lane + k] + toQuery.x, p.y[lane + k] + toQuery.y,
                      p.z[lane + k] + toQuery.z);
        bits |= static_cast<unsigned>(MeetsBox(at, p.radius[lane + k], box)) << k;
    }
    return bits;
#endif
}

}  // namespace

// The change list is reserved at its full length. NoteMembership trims it before a push could pass
// that length, so pushes never reallocate it.
World::World() : mPathFinder(std::make_unique<PathFinder>()) {
    mMembershipChanges.reserve(kMembershipChangesKept);
    RestartMembership();
}

void World::RestartMembership() {
    // A fresh value and an empty list. A holder of any earlier value finds it neither equal to
    // mMembershipChangesFrom nor in the list, so GetMembershipChanges refuses it.
    mMembership = gNextMembership.fetch_add(1, std::memory_order_relaxed);
    mMembershipChanges.clear();
    mMembershipChangesFrom = mMembership;
}

void World::NoteMembership(std::uint32_t id, bool entered) {
    // Each arrival or departure takes its own value from the rising shared counter, so values rise
    // along the list.
    mMembership = gNextMembership.fetch_add(1, std::memory_order_relaxed);
    // When the list is full, the older half goes. With 1024 kept, the first 512 are dropped and
    // the start becomes the value of change 511, the last one dropped, so a holder of exactly that
    // value still receives all that remains.
    if (mMembershipChanges.size() >= kMembershipChangesKept) {
        const std::size_t drop = kMembershipChangesKept / 2;
        mMembershipChangesFrom = mMembershipChanges[drop - 1].membership;
        mMembershipChanges.erase(mMembershipChanges.begin(),
                                 mMembershipChanges.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    mMembershipChanges.push_back(MembershipChange{id, entered, mMembership});
}

bool World::GetMembershipChanges(std::uint64_t since,
                                 std::span<const MembershipChange>& out) const {
    // A holder at the list's start value gets the whole list.
    if (since == mMembershipChangesFrom) {
        out = mMembershipChanges;
        return true;
    }
    // Values only grow along the list.
    const auto after = std::lower_bound(mMembershipChanges.begin(), mMembershipChanges.end(), since,
                                        [](const MembershipChange& change, std::uint64_t value) {
                                            return change.membership < value;
                                        });
    // A value that is not in the list has no known position, whether it was dropped or belongs to
    // another world, so the call answers false.
    if (after == mMembershipChanges.end() || after->membership != since)
        return false;
    // The changes after the held value's own. A holder of the latest value gets an empty span and
    // true.
    out = std::span<const MembershipChange>(std::next(after), mMembershipChanges.end());
    return true;
}

World::~World() {
    // Entities outlive the world in a machine's teardown: they must not find it again.
    for (Placed& p : mPlaced)
        if (p.entity)
            p.entity->mWorldSlot = Entity::kNotInWorld;
    mPathFinder->Clear();
    // Regions leave the current machine's NetRegionTable only if that machine has one; AddRegion
    // registered each of them.
    if (NetRegionTable* table = Machine::Current().Find<NetRegionTable>())
        for (const auto& region : mRegions)
            table->Remove(region.get());
}

Region* World::AddRegion(std::unique_ptr<Region> region) {
    // A null region adds nothing.
    if (!region)
        return nullptr;
    // Names are unique per world. A duplicate is logged, and the refused region is destroyed with
    // the by-value parameter when the function returns.
    if (GetRegion(region->GetName())) {
        gEngine->Log(1, "World: a second region named \"%s\" is refused",
                     region->GetName().c_str());
        return nullptr;
    }
    // Each region gets its own grid spanning its bounds before it is listed.
    region->SetEntityGrid(
        std::make_unique<EntityGrid>(region->GetBoundsMin(), region->GetBoundsMax()));
    mRegions.push_back(std::move(region));
    // A new region restarts membership, so every list already held must be gathered afresh.
    RestartMembership();
    Singleton<NetRegionTable>::Get().Add(mRegions.back().get());
    return mRegions.back().get();
}

Region* World::GetRegion(const std::string& name) const {
    // This is a linear search by name; AddRegion keeps the names unique.
    for (const auto& region : mRegions)
        if (region->GetName() == name)
            return region.get();
    return nullptr;
}

Entity* World::FindPlacedEntity(const UniqueId& id) const {
    // A null id never matches. Otherwise the slots are scanned linearly and the first match is
    // returned.
    if (id.IsNull())
        return nullptr;
    for (const Placed& placed : mPlaced)
        if (placed.entity && placed.entity->GetUniqueId() == id)
            return placed.entity;
    return nullptr;
}

bool World::HoldsRegion(const Region* region) const {
    // Regions are compared by pointer identity, and a null region is never held.
    return region && std::any_of(mRegions.begin(), mRegions.end(),
                                 [&](const auto& r) { return r.get() == region; });
}

Region* World::GetRegionContainingPoint(const Vec3& worldPoint) const {
    // Regions are tried in the order they were added, each with the point made local by
    // subtracting that region's offset; the first region containing it wins.
    for (const auto& region : mRegions)
        if (region->ContainsLocal(worldPoint - region->GetOffset()))
            return region.get();
    return nullptr;
}

bool World::AddEntity(Entity* entity, const WorldCoords& coords, bool makeVisible) {
    if (!entity)
        return false;
    // The coordinates' region must belong to this world, since File reads the grid of the entity's
    // region.
    if (!HoldsRegion(coords.region)) {
        gEngine->Log(1, "World: %s (id %u) not added: its coordinates name no region of the world",
                     entity->GetObjectName().c_str(), entity->GetObjectId());
        return false;
    }
    // Visibility is set even when the entity is already placed and only its coordinates change.
    if (makeVisible)
        entity->SetVisibility(true);
    // An entity already placed keeps its slot and rank.
    if (entity->IsInWorld()) {
        entity->SetCoords(coords);
        return true;
    }
    std::uint32_t slot = 0;
    // Freed slots are reused, the last freed first. Otherwise mPlaced and mDigests grow together,
    // and once the count passes mRoomFor, room is made for half as many again: the 101st entity
    // with room for 100 makes room for 151.
    if (!mFreeSlots.empty()) {
        slot = mFreeSlots.back();
        mFreeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(mPlaced.size());
        mPlaced.emplace_back();
        mDigests.emplace_back();
        if (mPlaced.size() > mRoomFor)
            MakeRoomFor(mPlaced.size() + mPlaced.size() / 2);
    }
    // The rank is always a new one at the end, so ranks follow order of arrival. A cell of -1
    // marks the slot as not yet filed.
    mPlaced[slot] = Placed{entity, static_cast<std::uint32_t>(mRankSlots.size()), nullptr, -1, 0};
    mRankSlots.push_back(slot);
    mRankEntries.push_back(nullptr);
    mDigests[slot] = EntityDigest();
    // Coordinates first, while the entity is not yet filed: the refiling hook stays quiet.
    entity->SetCoords(coords);
    // Only from this point can OnEntityMoved find the entity by its slot.
    entity->mWorldSlot = slot;
    ++mPlacedCount;
    // File builds the grid entry from the digest, reading its object id and game part.
    EntityDigest& digest = mDigests[slot];
    digest.region = entity->GetRegion();
    digest.position = entity->GetCoords().coords.origin;
    digest.objectId = entity->GetObjectId();
    File(slot);
    // The arrival is noted after filing, so the entity can already be found by queries.
    NoteMembership(digest.objectId, true);
    return true;
}

namespace {
std::vector<World::GrowthHook>& GrowthHooks() {
    // This is a function-local static: the hooks are shared by every world and outlive each of
    // them.
    static std::vector<World::GrowthHook> hooks;
    return hooks;
}
}  // namespace

void World::AddGrowthHook(GrowthHook hook) {
    GrowthHooks().push_back(hook);
}

void World::MakeRoomFor(std::size_t entities) {
    // A gathering of the whole world (the frame's list of who updates) holds every entity, and a
    // crowd's first frame makes it: room made as the crowd is placed spares that frame the pages.
    mRoomFor = entities;
    // The whole world's ranks lie densely: its sort marks them, needing no spare list.
    ReserveWritten(mScratch, entities);
    // Marks stay clear between queries: the added words are zero, as they must be.
    if (const std::size_t words = (entities >> 6) + 1; mRankMarks.size() < words)
        mRankMarks.resize(words, 0);
    // Each hook is told the new entity count.
    for (GrowthHook hook : GrowthHooks())
        hook(entities);
}

bool World::RemoveEntity(Entity* entity) {
    // Only an entity whose slot really holds it can be removed; any other entity gives false.
    if (!entity || !entity->IsInWorld() || entity->mWorldSlot >= mPlaced.size() ||
        mPlaced[entity->mWorldSlot].entity != entity)
        return false;
    const std::uint32_t slot = entity->mWorldSlot;
    // The entity is unfiled and its departure noted while the digest still holds its object id.
    Unfile(slot);
    NoteMembership(mDigests[slot].objectId, false);
    // The rank is left as a hole rather than closed up, so every other entity keeps its rank.
    mRankSlots[mPlaced[slot].rank] = kNoSlot;
    ++mFreeRanks;
    mPlaced[slot] = Placed();
    mDigests[slot] = EntityDigest();
    mFreeSlots.push_back(slot);
    entity->mWorldSlot = Entity::kNotInWorld;
    --mPlacedCount;
    // Holes are closed once there are more than 64 of them and they make up over half the ranks.
    // For example, 101 free ranks of 200 are compacted; 100 of 200 are not.
    if (mFreeRanks > 64 && mFreeRanks * 2 > mRankSlots.size())
        CompactRanks();
    // The entity is told last, once the world's records no longer hold it.
    entity->OnLeftWorld();
    return true;
}

void World::SetCoords(Entity* entity, const WorldCoords& coords) {
    if (entity)
        entity->SetCoords(coords);
}

void World::OnEntityMoved(Entity* entity) {
    // An entity not placed in this world fails the slot check and is ignored.
    const std::uint32_t slot = entity->mWorldSlot;
    if (slot >= mPlaced.size() || mPlaced[slot].entity != entity)
        return;
    Placed& p = mPlaced[slot];
    Region* region = entity->GetRegion();
    const Vec3& local = entity->GetCoords().coords.origin;
    EntityDigest& digest = mDigests[slot];
    // Turned where it stands: its digest and its grid entry already hold the place.
    if (region == p.region && region && p.cell >= 0 && digest.region == region &&
        std::memcmp(&digest.position, &local, sizeof local) == 0 &&
        std::memcmp(&region->GetEntityGrid()->At(p.cell, p.indexInCell).position, &local,
                    sizeof local) == 0) {
#ifndef NDEBUG
        // Debug builds check that the unchanged position really lies in the filed cell.
        if (region->GetEntityGrid()->CellIndexOf(local) != p.cell) {
            gEngine->Log(0, "World: an entity that stayed in place is filed in another cell");
            std::abort();
        }
#endif
        return;
    }
    // The digest takes the new place. Positions were compared as bytes, so any change of bits,
    // even 0 to -0, reaches this point.
    digest.region = region;
    digest.position = local;
    // With the same region and the same cell, the entry's position is updated in place and nothing
    // is refiled.
    if (region == p.region && region) {
        EntityGrid* grid = region->GetEntityGrid();
        if (grid->CellIndexOf(local) == p.cell) {
            grid->SetPosition(p.cell, p.indexInCell, local);
            return;
        }
    }
    if (!HoldsRegion(region)) {
        // Moved to no region of the world: it leaves the world rather than stand nowhere.
        gEngine->Log(1, "World: %s (id %u) moved out of every region and leaves the world",
                     entity->GetObjectName().c_str(), entity->GetObjectId());
        RemoveEntity(entity);
        return;
    }
    // Any other move takes the entry out of its old cell and files it again, keeping slot and
    // rank.
    Unfile(slot);
    File(slot);
}

std::uint32_t World::GetSlotOf(const Entity* entity) const {
    if (!entity || entity->mWorldSlot >= mPlaced.size() ||
        mPlaced[entity->mWorldSlot].entity != entity)
        return kNoSlot;
    return entity->mWorldSlot;
}

void World::CommitGamePart(std::uint32_t slot) {
    // The digest's game part is copied into the grid entry; an unfiled slot has no entry to
    // update.
    const Placed& p = mPlaced[slot];
    if (p.region && p.cell >= 0)
        p.region->GetEntityGrid()->SetGamePart(p.cell, p.indexInCell,
                                               static_cast<const EntityGamePart&>(mDigests[slot]));
}

// The pointer into mDigests lasts until a new slot grows the vector.
EntityDigest* World::FindDigest(const Entity* entity) {
    const std::uint32_t slot = GetSlotOf(entity);
    return slot == kNoSlot ? nullptr : &mDigests[slot];
}

void World::OnEntityResized(Entity* entity) {
    const std::uint32_t slot = entity->mWorldSlot;
    if (slot >= mPlaced.size() || mPlaced[slot].entity != entity)
        return;
    // Only a filed entity has an entry whose radius and ray lift the queries test.
    const Placed& p = mPlaced[slot];
    if (!p.region || p.cell < 0)
        return;
    EntityGrid* grid = p.region->GetEntityGrid();
    grid->SetRadius(p.cell, p.indexInCell, entity->GetBoundingRadius());
    grid->At(p.cell, p.indexInCell).rayLift = entity->GetRayLift();
}

void World::File(std::uint32_t slot) {
    Placed& p = mPlaced[slot];
    // The entity's region is taken as it stands. Every caller has checked that this world holds
    // the region.
    p.region = p.entity->GetRegion();
    EntityGrid* grid = p.region->GetEntityGrid();
    EntityGrid::Entry entry;
    entry.position = p.entity->GetCoords().coords.origin;
    entry.radius = p.entity->GetBoundingRadius();
    entry.rayLift = p.entity->GetRayLift();
    entry.rank = p.rank;
    entry.entity = p.entity;
    entry.slot = slot;
    entry.objectId = mDigests[slot].objectId;
    entry.region = p.region;
    entry.actor = p.entity->IsA<Actor>();
    entry.game = static_cast<const EntityGamePart&>(mDigests[slot]);
    p.cell = grid->CellIndexOf(entry.position);
    // The cell's storage address before the insert tells whether Insert moved the cell's entries.
    const EntityGrid::Entry* const was = grid->CellEntries(p.cell).data();
    p.indexInCell = grid->Insert(p.cell, entry);
    const EntityGrid::EntryList& filed = grid->CellEntries(p.cell);
    // If the storage did not move, only the new entry needs its rank's pointer.
    if (filed.data() == was) {
        mRankEntries[p.rank] = &filed[p.indexInCell];
    } else {
        // The cell took more room: all of its entries moved.
        for (const EntityGrid::Entry& moved : filed)
            mRankEntries[moved.rank] = &moved;
    }
    grid->NoteRadius(entry.radius);
}

void World::Unfile(std::uint32_t slot) {
    Placed& p = mPlaced[slot];
    // An unfiled slot has nothing to erase.
    if (!p.region || p.cell < 0)
        return;
    EntityGrid* grid = p.region->GetEntityGrid();
    // Erase fills the hole with another entry of the cell and returns that entry's slot, or kNone
    // when nothing moved. The moved entry's Placed index and rank pointer follow it.
    const std::uint32_t moved = grid->Erase(p.cell, p.indexInCell);
    mRankEntries[p.rank] = nullptr;
    if (moved != EntityGrid::kNone) {
        mPlaced[moved].indexInCell = p.indexInCell;
        mRankEntries[mPlaced[moved].rank] = &grid->At(p.cell, p.indexInCell);
    }
    // The slot is marked unfiled, so a second Unfile does nothing.
    p.region = nullptr;
    p.cell = -1;
}

template <class Test>
void World::Gather(Region* region, const Vec3& lo, const Vec3& hi, EntityListType type,
                   Test&& test) {
    // The scratch is cleared first, so a region this world does not hold yields nothing.
    mScratch.clear();
    if (!HoldsRegion(region))
        return;
    // Rays meet the lifted sphere; the other shapes the one at the position.
    ForEachInBox(region, lo, hi, type, test, [&](const EntityGrid::Entry& entry) {
        // Each pair holds the rank to sort by and the slot that finds the entity.
        mScratch.emplace_back(entry.rank, entry.slot);
    });
    SortScratch();
}

template <class Test>
void World::Gather(std::vector<Entity*>& out, Region* region, const Vec3& lo, const Vec3& hi,
                   EntityListType type, Test&& test) {
    Gather(region, lo, hi, type, test);
    for (const auto& entry : mScratch)
        out.push_back(mPlaced[entry.second].entity);
    // The scratch is cleared so the next query starts empty; out is appended to, never cleared.
    mScratch.clear();
}

void World::GetAllEntities(std::vector<Entity*>& out, EntityListType type) const {
    // Ranks are walked in order, so entities come in arrival order, with holes skipped.
    for (const std::uint32_t slot : mRankSlots)
        if (slot != kNoSlot)
            if (Entity* entity = mPlaced[slot].entity; Passes(entity->IsA<Actor>(), type))
                out.push_back(entity);
}

void World::CompactRanks() {
    // Survivors get ranks 0, 1, 2 and so on in their old order. The write position never passes
    // the read position, so both lists are compacted in place.
    std::size_t next = 0;
    for (const std::uint32_t slot : mRankSlots) {
        if (slot == kNoSlot)
            continue;
        Placed& p = mPlaced[slot];
        p.rank = static_cast<std::uint32_t>(next);
        mRankEntries[next] = nullptr;
        // Grid entries carry their rank too and are renumbered with it.
        if (p.region && p.cell >= 0) {
            EntityGrid::Entry& entry = p.region->GetEntityGrid()->At(p.cell, p.indexInCell);
            entry.rank = p.rank;
            mRankEntries[next] = &entry;
        }
        mRankSlots[next++] = slot;
    }
    mRankSlots.resize(next);
    mRankEntries.resize(next);
    mFreeRanks = 0;
    // The marks are emptied outright; SortScratchByMarks grows them again, zero-filled, as it
    // needs.
    mRankMarks.clear();
}

void World::SortScratchByMarks(std::uint32_t lo, std::uint32_t hi) {
    // There are enough words to hold the highest rank: hi 130 needs words 0 to 2.
    const std::size_t words = (std::size_t{hi} >> 6) + 1;
    if (mRankMarks.size() < words)
        mRankMarks.resize(words, 0);
    // Each rank sets its own bit. Ranks are unique, so the bits read back number exactly the
    // entries, and the pairs are rewritten over the scratch.
    for (const auto& entry : mScratch)
        mRankMarks[entry.first >> 6] |= std::uint64_t{1} << (entry.first & 63);
    // Every rank in the scratch names its slot in mRankSlots: the pairs are rebuilt from there,
    // and each word is cleared as it is read.
    auto out = mScratch.begin();
    // Words below lo's word hold no marks. Each word is zeroed as it is read, which leaves the
    // marks clear for the next query.
    for (std::size_t w = lo >> 6; w < words; ++w) {
        std::uint64_t bits = std::exchange(mRankMarks[w], 0);
        while (bits) {
            // For example, word 2 with lowest bit 5 gives rank 133.
            const auto rank = static_cast<std::uint32_t>((w << 6) + std::countr_zero(bits));
            *out++ = {rank, mRankSlots[rank]};
            bits &= bits - 1;
        }
    }
}

void World::SortScratch() {
    // Ranks are unique, so any sort gives the one ascending order. A crowd's sight query
    // gathers hundreds: marked in a bit set and read back in order when the ranks they span are
    // few enough words, else sorted by digits of the key (a few linear passes) rather than
    // compared, the keys taken from the smallest and split into as few and as narrow digits as
    // pays.
    constexpr std::size_t kRadixFrom = 64;
    const std::size_t count = mScratch.size();
    // Fewer than 64 entries use a comparison sort.
    if (count < kRadixFrom) {
        std::sort(mScratch.begin(), mScratch.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        return;
    }
    std::uint32_t lo = mScratch.front().first, hi = lo;
    for (const auto& entry : mScratch) {
        lo = std::min(lo, entry.first);
        hi = std::max(hi, entry.first);
    }
    constexpr std::size_t kWordsPerEntry = 4;
    // Marks are used when the span covers at most four words per entry: 100 entries spanning up to
    // 400 words (25,600 ranks) are marked.
    if (((hi >> 6) - (lo >> 6)) <= kWordsPerEntry * count) {
        SortScratchByMarks(lo, hi);
        return;
    }
    // The keys are rank minus lo, so only the span's bits need sorting.
    const int bits = static_cast<int>(std::bit_width(hi - lo));
    constexpr int kMaxDigitBits = 12;
    // Each pass clears and sums its counts and reads and writes every entry.
    int passes = (bits + kMaxDigitBits - 1) / kMaxDigitBits;
    auto cost = [&](int p) {
        const int digit = (bits + p - 1) / p;
        return static_cast<std::size_t>(p) * ((std::size_t{2} << digit) + 2 * count);
    };
    // One pass more is taken when it costs less. For 100 entries over 13 bits, 2 passes of 7-bit
    // digits cost 2·(256+200)=912, while 3 passes of 5-bit digits cost 3·(64+200)=792, so 3 passes
    // are made.
    if (passes > 0 && cost(passes + 1) < cost(passes))
        ++passes;
    // A zero span leaves no bits to sort.
    if (passes == 0)
        return;
    // The bits are split evenly: 13 bits over 3 passes give 5-bit digits at shifts 0, 5 and 10.
    const int digitBits = (bits + passes - 1) / passes;
    const std::uint32_t mask = (std::uint32_t{1} << digitBits) - 1;
    mSortSpare.resize(count);
    mSortCounts.resize(std::size_t{1} << digitBits);
    // The least significant digit goes first. Each pass scatters entries in input order, so it is
    // stable and keeps the order the lower digits set.
    for (int shift = 0; shift < bits; shift += digitBits) {
        std::fill(mSortCounts.begin(), mSortCounts.end(), 0u);
        for (const auto& entry : mScratch)
            ++mSortCounts[((entry.first - lo) >> shift) & mask];
        std::uint32_t sum = 0;
        // Counts become start offsets: counts 3, 1, 2 turn into 0, 3, 4.
        for (std::uint32_t& c : mSortCounts)
            sum += std::exchange(c, sum);
        for (const auto& entry : mScratch)
            mSortSpare[mSortCounts[((entry.first - lo) >> shift) & mask]++] = entry;
        // The swap leaves each pass's output in mScratch whatever the number of passes.
        mScratch.swap(mSortSpare);
    }
}

void World::GetEntitiesInSphere(std::vector<Entity*>& out, Region* region, const Sphere& sphere,
                                EntityListType type) {
    // The sphere's bounding box picks the cells. The test keeps entities whose spheres touch it:
    // centres 3 apart with radii 2 and 1 pass, since 9 <= 9.
    const Vec3 r(sphere.radius, sphere.radius, sphere.radius);
    Gather(out, region, sphere.center - r, sphere.center + r, type,
           [&](const Vec3& at, float radius) {
               const float reach = sphere.radius + radius;
               return (at - sphere.center).LengthSquared() <= reach * reach;
           });
}

void World::GetSlotsInSphere(std::vector<std::uint32_t>& out, Region* region, const Sphere& sphere,
                             EntityListType type) {
    const Vec3 r(sphere.radius, sphere.radius, sphere.radius);
    Gather(region, sphere.center - r, sphere.center + r, type, [&](const Vec3& at, float radius) {
        const float reach = sphere.radius + radius;
        return (at - sphere.center).LengthSquared() <= reach * reach;
    });
    // Slots come in rank order.
    for (const auto& entry : mScratch)
        out.push_back(entry.second);
    mScratch.clear();
}

void World::GetEntitiesInBox(std::vector<Entity*>& out, Region* region, const ABBox& box,
                             EntityListType type) {
    ScratchInBox(region, box, type);
    // Box entries arrive cell by cell; the sort puts them in rank order.
    SortScratch();
    for (const auto& entry : mScratch)
        out.push_back(mPlaced[entry.second].entity);
    mScratch.clear();
}

void World::GetEntitiesInBoxAnyOrder(std::vector<Entity*>& out, Region* region, const ABBox& box,
                                     EntityListType type) {
    ScratchInBox(region, box, type);
    // Entries stay in cell order, unsorted.
    for (const auto& entry : mScratch)
        out.push_back(mPlaced[entry.second].entity);
    mScratch.clear();
}

void World::ScratchInBox(Region* region, const ABBox& box, EntityListType type) {
    mScratch.clear();
    if (!HoldsRegion(region))
        return;
    constexpr std::size_t kWidth = EntityGrid::Pack::kWidth;
    ForEachCellInBox(
        region, box.min, box.max, [&](const EntityGrid& grid, int x, int z, const Vec3& toQuery) {
            const EntityGrid::EntryList& entries = grid.Entries(x, z);
            const EntityGrid::Pack* packs = grid.Packs(x, z).data();
            const std::size_t count = entries.size();
            // Entries are taken four at a time. Their lanes start at lane first % kWidth of pack
            // first / kWidth.
            for (std::size_t first = 0; first < count; first += WorldCells::kQuad) {
                const EntityGrid::Pack& pack = packs[first / kWidth];
                const std::size_t lane = first % kWidth;
                const std::size_t lanes = std::min(WorldCells::kQuad, count - first);
                // Lanes past the cell's end are masked off. With 6 entries, the group at 4 keeps 2
                // lanes, mask 0b11.
                unsigned meets = BoxBits(pack, lane, toQuery, box) & ((1u << lanes) - 1);
#ifndef NDEBUG
                // Debug builds recheck every lane against MeetsBox.
                for (std::size_t k = 0; k < lanes; ++k) {
                    const Vec3 at(pack.x[lane + k] + toQuery.x, pack.y[lane + k] + toQuery.y,
                                  pack.z[lane + k] + toQuery.z);
                    if (MeetsBox(at, pack.radius[lane + k], box) != ((meets >> k & 1) != 0))
                        std::abort();
                }
#endif
                // Set bits are taken lowest first, so cell order is kept; the actor filter applies
                // only to entries that meet the box.
                for (; meets != 0; meets &= meets - 1) {
                    const EntityGrid::Entry& entry =
                        entries[first + static_cast<unsigned>(std::countr_zero(meets))];
                    if (Passes(entry.actor, type))
                        mScratch.emplace_back(entry.rank, entry.slot);
                }
            }
        });
}

void World::GetEntitiesInFrustum(std::vector<Entity*>& out, const WorldFrustum& frustum,
                                 EntityListType type) {
    Region* region = frustum.region;
    if (!HoldsRegion(region))
        return;
    // Every cell of every region: a frustum is not boxed cheaply, and views are few per frame.
    const Vec3 far(1e30f, 1e30f, 1e30f);
    Gather(out, region, -far, far, type,
           [&](const Vec3& at, float radius) { return frustum.IntersectsSphere(at, radius); });
}

void World::GetEntitiesInCone(std::vector<Entity*>& out, const WorldVec3& apex,
                              const Vec3& direction, float angle, float length,
                              EntityListType type) {
    // A zero direction, or a length that is not positive (NaN included), gives nothing.
    const Vec3 axis = direction.Unit();
    if (axis.LengthSquared() == 0 || !(length > 0))
        return;
    const Vec3 r(length, length, length);
    // The angle, measured from the axis, is clamped to 0..pi.
    const float cosAngle = Cos(Clamp(angle, 0.0f, 3.1415927f));
    const float sinAngle = Sin(Clamp(angle, 0.0f, 3.1415927f));
    Gather(out, apex.region, apex.local - r, apex.local + r, type,
           [&](const Vec3& at, float radius) {
               const Vec3 d = at - apex.local;
               const float distance = d.Length();
               // Centres beyond length plus radius from the apex are out, which rounds the cone's
               // far end.
               if (distance > length + radius)
                   return false;
               if (distance <= radius)
                   return true;  // the apex is inside the entity
               // Distance of the centre from the cone's surface, measured across the axis.
               const float along = d.Dot(axis);
               const float across = Sqrt(Max(distance * distance - along * along, 0.0f));
               // This is the signed gap from the cone's surface. At 45 degrees, a centre 1 along
               // and 1 across lies on the surface: 0.707 - 0.707 = 0, so it passes for any radius.
               return across * cosAngle - along * sinAngle <= radius;
           });
}

void World::GetAllIntersections(const WorldRay& ray, std::vector<Entity*>& out, float length,
                                std::uint32_t skipFlags) {
    // A negative or NaN length gives nothing.
    if (!HoldsRegion(ray.region) || !(length >= 0))
        return;
    const Vec3 end = ray.PointAt(length);
    mCandidates.clear();
    // Candidates come from the box spanned by the ray's two ends. They are filtered by skipFlags
    // and by the ray meeting the lifted sphere within length.
    Gather(mCandidates, ray.region, ray.origin.Min(end), ray.origin.Max(end), EntityListType::All,
           [&](const Vec3& at, float radius, float lift, std::uint32_t flags) {
               return (flags & skipFlags) == 0 &&
                      RaySphere(ray.origin, ray.direction, at + Vec3(0.0f, lift, 0.0f), radius,
                                length) != kInfinity;
           });
    // Nearest first; the index keeps world order among equal distances.
    mRayScratch.clear();
    // World positions are brought into the ray's region by subtracting its offset, then lifted as
    // in the test.
    const Vec3 toRay = -ray.region->GetOffset();
    for (std::size_t i = 0; i < mCandidates.size(); ++i) {
        const Vec3 at = mCandidates[i]->GetPosition().GetWorldPosition() + toRay +
                        Vec3(0.0f, mCandidates[i]->GetRayLift(), 0.0f);
        mRayScratch.emplace_back(
            RaySphere(ray.origin, ray.direction, at, mCandidates[i]->GetBoundingRadius(), length),
            i);
    }
    // Pairs sort by distance first, then by index.
    std::sort(mRayScratch.begin(), mRayScratch.end());
    for (const auto& entry : mRayScratch)
        out.push_back(mCandidates[entry.second]);
}

bool World::GetIntersection(const WorldRay& ray, WorldIntersection& hit, int surfaceFilter,
                            bool groundOnly, float maxDistance) {
    // The hit is reset, so a false answer leaves no stale hit.
    hit = WorldIntersection();
    if (!HoldsRegion(ray.region))
        return false;
    // The ground is cast first, so entities need only be searched up to its hit.
    if (const GroundMesh* ground = ray.region->GetGround())
        ground->Raycast(ray.origin, ray.direction, maxDistance, surfaceFilter, hit);
    if (!groundOnly) {
        // Without a ground hit, the entity search reaches at most 1e6.
        const float length = hit.IsHit() ? hit.distance : Min(1e6f, maxDistance);
        const Vec3 end = ray.PointAt(length);
        mCandidates.clear();
        const Vec3 lo = ray.origin.Min(end), hi = ray.origin.Max(end);
        Gather(mCandidates, ray.region, lo, hi, EntityListType::All,
               [&](const Vec3& at, float radius, float lift) {
                   return RaySphere(ray.origin, ray.direction, at + Vec3(0.0f, lift, 0.0f), radius,
                                    length) != kInfinity;
               });
        // Each candidate, in rank order, may shorten the hit.
        for (Entity* entity : mCandidates)
            entity->GetIntersection(ray, hit, surfaceFilter);
        // An entity takes a hit only nearer than the one it is given, so a nearest one past
        // the bound means none within it.
        if (!(hit.distance <= maxDistance))
            hit = WorldIntersection();
    }
    return hit.IsHit();
}

float World::GetNearestFloorHeight(const WorldVec3& point) const {
    // The answer is kInfinity when there is no region, no ground, or no floor found.
    float height = 0;
    if (!point.region || !point.region->GetGround() ||
        !point.region->GetGround()->NearestFloor(point.local, height))
        return kInfinity;
    return height;
}

void World::CreateDisturbance(const WorldVec3& where, float radius, float strength, bool byPlayer) {
    // Only the latest disturbance is kept, along with a running count.
    mLastDisturbance = Disturbance{where, radius, strength, byPlayer};
    ++mDisturbanceCount;
}

void World::AddFOWVisibility(const WorldVec3& where, int ms) {
    mLastFOWVisibility = where;
    ++mFOWVisibilityCount;
    // Negative durations add nothing, and the total is kept in 64 bits.
    mFOWVisibleMs += static_cast<std::uint64_t>(std::max(ms, 0));
}

void World::CreateGrassWind(std::uint32_t sourceId, float strength, float radius,
                            const WorldVec3& position, const Vec2& direction, Region* region) {
    GrassWind wind;
    wind.sourceId = sourceId;
    wind.strength = strength;
    wind.radius = radius;
    // A given region overrides the position's own, and the local point is kept.
    wind.position = WorldVec3(region ? region : position.region, position.local);
    wind.direction = direction;
    wind.gameTime = gEngine->GetGameTime();
    GrassWindField::Get().Blow(wind);
}

std::unique_ptr<Path> World::FindPath(int pathingSize, const WorldVec3& from, const WorldVec3& to,
                                      const PathGenerationParams& params, int maxCorners) {
    // The search is left wholly to the path finder.
    return mPathFinder->FindPath(pathingSize, from, to, params, maxCorners);
}

}  // namespace GAME
