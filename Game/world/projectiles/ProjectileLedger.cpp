/*
 * Keeps, for each caster, a list of shots, one for each modifier entry added on the server, each
 * holding the entry's skill and the projectile's start position. Launched appends a shot and Ended
 * marks the matching shots with their end time. InFlight and LeftFrom prune that caster's list
 * first, then ask whether any remaining shot carries the skill. Pruning drops ended shots older
 * than kLandedMs, and unended shots whose projectile has been deleted or now belongs to another
 * caster. Casters who are never queried are pruned only by the sweep that runs once every 256
 * ends.
 */
#include "Game/world/projectiles/ProjectileLedger.h"

#include <algorithm>

#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Game/world/projectiles/ProjectileBase.h"

namespace GAME {

namespace {

// Casters whose projectiles all ended stay listed until a sweep, once in so many ends.
constexpr unsigned kEndsPerSweep = 256;

// True only while the id names an undeleted projectile of the same caster, so an id that now
// belongs to another caster's projectile counts as gone.
bool StillAbout(std::uint32_t caster, std::uint32_t projectile) {
    const auto* shot = Singleton<ObjectManager>::Get().GetObject<ProjectileBase>(projectile);
    return shot && !shot->IsDeleted() && shot->GetInfo().casterId == caster;
}

}  // namespace

ProjectileLedger& ProjectileLedger::Get() {
    return Singleton<ProjectileLedger>::Get();
}

void ProjectileLedger::Launched(std::uint32_t caster, std::uint32_t projectile, std::uint32_t skill,
                                const WorldVec3& start) {
    // No duplicate check: a projectile with two entries of the same skill gets two shots, and both
    // count until pruned.
    mByCaster[caster].push_back(Shot{projectile, skill, false, 0, start});
}

void ProjectileLedger::Ended(std::uint32_t caster, std::uint32_t projectile, std::uint64_t now) {
    // Every unended shot of that projectile is marked, one for each of its entries; an unknown
    // caster or projectile changes nothing but still counts toward the sweep.
    if (auto it = mByCaster.find(caster); it != mByCaster.end())
        for (Shot& shot : it->second)
            if (shot.projectile == projectile && !shot.ended) {
                shot.ended = true;
                shot.endedAt = now;
            }
    // The 256th end prunes every caster and erases lists left empty, so callers that are never
    // queried do not pile up.
    if (++mEndsSinceSweep < kEndsPerSweep)
        return;
    mEndsSinceSweep = 0;
    for (auto it = mByCaster.begin(); it != mByCaster.end();) {
        Prune(it->first, it->second, now);
        // erase returns the next iterator, so the loop never steps through an erased one.
        it = it->second.empty() ? mByCaster.erase(it) : std::next(it);
    }
}

bool ProjectileLedger::InFlight(std::uint32_t caster, std::uint32_t skill, std::uint64_t now) {
    auto it = mByCaster.find(caster);
    if (it == mByCaster.end())
        return false;
    Prune(caster, it->second, now);
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const Shot& shot) { return shot.skill == skill; });
}

bool ProjectileLedger::LeftFrom(std::uint32_t caster, std::uint32_t skill, const WorldVec3& place,
                                float leeway, std::uint64_t now) {
    auto it = mByCaster.find(caster);
    if (it == mByCaster.end())
        return false;
    Prune(caster, it->second, now);
    return std::any_of(it->second.begin(), it->second.end(), [&](const Shot& shot) {
        return shot.skill == skill && shot.start.DistanceTo(place) <= leeway;
    });
}

void ProjectileLedger::Prune(std::uint32_t caster, std::vector<Shot>& shots, std::uint64_t now) {
    std::erase_if(shots, [&](const Shot& shot) {
        // An ended shot survives while now - endedAt is at most 1000: one ended at 5000 still
        // counts at 6000 and is dropped at 6001.
        return shot.ended ? now - shot.endedAt > kLandedMs : !StillAbout(caster, shot.projectile);
    });
}

}  // namespace GAME
