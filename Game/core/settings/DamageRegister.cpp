/*
 * Records damage per victim and attacker in a pool of linked entries, and finds victims through a
 * linear-probing hash table whose slot count is a power of two. Add finds or inserts the victim's
 * slot, then sums into that attacker's entry or appends a new one at the chain's tail. Remove
 * returns the whole chain to the free list and shifts later slots back. Slots hold only entry
 * indices, so Rehash moves slots without touching the pool. Home needs a non-empty table, so it is
 * called only after Find's empty check, inside Rehash or after RoomForVictim.
 */
#include "Game/core/settings/DamageRegister.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace GAME {

namespace {

// A register nobody reserved for starts with this much room.
constexpr std::size_t kFirstRoom = 256;
// Entries reserved per victim: most victims are struck by a few attackers at once.
constexpr std::size_t kEntriesPerVictim = 4;

}  // namespace

// The table size is a power of two, so its trailing zero count is the number of index bits. With
// 256 slots, bits is 8 and the index is the product's top 8 bits.
std::size_t DamageRegister::Home(std::uint32_t victim) const {
    // Fibonacci hashing, the product's top bits: ids made in a row spread over the table.
    const int bits = std::countr_zero(mSlots.size());
    return static_cast<std::size_t>((victim * 0x9E3779B1u) >> (32 - bits));
}

const DamageRegister::Victim* DamageRegister::Find(std::uint32_t victim) const {
    if (mSlots.empty())
        return nullptr;
    // The mask wraps the probe around the end. The loop ends because the table is kept at most
    // half full, so an empty slot always lies ahead.
    for (std::size_t i = Home(victim);; i = (i + 1) & (mSlots.size() - 1)) {
        const Victim& slot = mSlots[i];
        if (slot.first == kNone)
            return nullptr;
        if (slot.id == victim)
            return &slot;
    }
}

// A fresh vector of the requested size replaces the table, and each held victim is reinserted by
// probing from its new home. Entry indices are kept, so the pool is untouched; callers pass a
// power of two.
void DamageRegister::Rehash(std::size_t slots) {
    std::vector<Victim> old(slots);
    old.swap(mSlots);
    for (const Victim& victim : old) {
        if (victim.first == kNone)
            continue;
        std::size_t i = Home(victim.id);
        while (mSlots[i].first != kNone)
            i = (i + 1) & (mSlots.size() - 1);
        mSlots[i] = victim;
    }
}

void DamageRegister::RoomForVictim() {
    // Grows before the insert that would pass half. With 256 slots, the 128th victim (count 127)
    // still fits; for the 129th, 2*129 > 256 and the table becomes 512 slots.
    if (2 * (mVictimCount + 1) > mSlots.size())
        Rehash(std::max(kFirstRoom, 2 * mSlots.size()));
}

void DamageRegister::Reserve(std::size_t victims) {
    // Two slots per victim, rounded up to a power of two and never below the first room.
    // Reserve(300) gives 1024 slots and 1200 entries. The table only ever grows here.
    const std::size_t slots = std::bit_ceil(std::max(kFirstRoom, 2 * victims));
    if (slots > mSlots.size())
        Rehash(slots);
    // Doubled, so that a crowd reserved for one by one reallocates rarely.
    const std::size_t entries = kEntriesPerVictim * victims;
    if (mEntries.capacity() < entries)
        mEntries.reserve(std::max(entries, 2 * mEntries.capacity()));
}

std::uint32_t DamageRegister::NewEntry(std::uint32_t attacker, float damage) {
    // Reuses the head of the free list when there is one. Otherwise it appends, giving an empty
    // pool its first room of 256 entries. The new entry always ends a chain.
    std::uint32_t index = mFree;
    if (index == kNone) {
        if (mEntries.empty() && mEntries.capacity() < kFirstRoom)
            mEntries.reserve(kFirstRoom);
        index = static_cast<std::uint32_t>(mEntries.size());
        mEntries.push_back(Entry{attacker, damage, kNone});
        return index;
    }
    // A reused entry is overwritten whole, which clears the free-list link left in next.
    mFree = mEntries[index].next;
    mEntries[index] = Entry{attacker, damage, kNone};
    return index;
}

void DamageRegister::Add(std::uint32_t victim, std::uint32_t attacker, float damage) {
    // Find is const but the slot it returns lives in the non-const mSlots, so casting back lets
    // Add edit it in place.
    if (auto* held = const_cast<Victim*>(Find(victim))) {
        // Each attacker has one entry per victim: a repeat blow is summed into it, which keeps the
        // chain in order of first strike.
        for (std::uint32_t i = held->first; i != kNone; i = mEntries[i].next)
            if (mEntries[i].attacker == attacker) {
                mEntries[i].damage += damage;
                return;
            }
        const std::uint32_t entry = NewEntry(attacker, damage);
        // Appending at last keeps first-strike order without walking the chain again.
        mEntries[held->last].next = entry;
        held->last = entry;
        return;
    }
    // Grows first, since a rehash moves slots and changes what Home returns.
    RoomForVictim();
    std::size_t i = Home(victim);
    while (mSlots[i].first != kNone)
        i = (i + 1) & (mSlots.size() - 1);
    const std::uint32_t entry = NewEntry(attacker, damage);
    mSlots[i] = Victim{victim, entry, entry};
    ++mVictimCount;
}

bool DamageRegister::Has(std::uint32_t victim) const {
    return Find(victim) != nullptr;
}

float DamageRegister::Total(std::uint32_t victim) const {
    float total = 0.0f;
    if (const Victim* v = Find(victim))
        for (std::uint32_t i = v->first; i != kNone; i = mEntries[i].next)
            total += mEntries[i].damage;
    return total;
}

// Sums every match rather than stopping at the first, because ForgetAttacker can leave several
// entries named 0 on one victim.
float DamageRegister::ByAttacker(std::uint32_t victim, std::uint32_t attacker) const {
    float total = 0.0f;
    if (const Victim* v = Find(victim))
        for (std::uint32_t i = v->first; i != kNone; i = mEntries[i].next)
            if (mEntries[i].attacker == attacker)
                total += mEntries[i].damage;
    return total;
}

void DamageRegister::ForgetAttacker(std::uint32_t attacker) {
    // Visits every slot, held or free. A free slot's first is kNone, so its inner loop is skipped;
    // the cost follows table size plus entries.
    for (const Victim& victim : mSlots)
        for (std::uint32_t i = victim.first; i != kNone; i = mEntries[i].next)
            if (mEntries[i].attacker == attacker)
                mEntries[i].attacker = 0;
}

void DamageRegister::Remove(std::uint32_t victim) {
    const Victim* found = Find(victim);
    if (!found)
        return;
    // The pointer difference gives the slot index, which becomes the hole.
    auto hole = static_cast<std::size_t>(found - mSlots.data());
    // The whole chain is spliced onto the head of the free list in one step: its last entry links
    // to the old head and its first becomes the new head.
    mEntries[found->last].next = mFree;
    mFree = found->first;
    mSlots[hole] = Victim{};
    --mVictimCount;
    // Later members of the run move back into the hole when their home allows it, so that no
    // search stops short at the emptied slot.
    const std::size_t mask = mSlots.size() - 1;
    // Scans the run after the hole up to its first empty slot. Each move makes the moved-from slot
    // the new hole.
    for (std::size_t i = (hole + 1) & mask; mSlots[i].first != kNone; i = (i + 1) & mask) {
        const std::size_t home = Home(mSlots[i].id);
        // Movable when its home does not lie cyclically in (hole, i].
        if (((i - home) & mask) >= ((i - hole) & mask)) {
            mSlots[hole] = mSlots[i];
            mSlots[i] = Victim{};
            hole = i;
        }
    }
}

}  // namespace GAME
