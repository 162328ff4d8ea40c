#pragma once
// On a server: the projectiles of each caster, by the skills whose entries they carry, while
// they are about and for a moment after they end. A client reports what its own copies of its
// projectiles hit; the server takes such a report only while its copy of one of them flies, or
// has just ended (its copy may end a step before the client's, as their starts differ by one).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Engine/world/Region.h"

namespace GAME {

class ProjectileLedger {
public:
    // Game time a projectile's hits may still come after the server's copy ended.
    static constexpr std::uint64_t kLandedMs = 1000;

    static ProjectileLedger& Get();

    void Launched(std::uint32_t caster, std::uint32_t projectile, std::uint32_t skill,
                  const WorldVec3& start);
    void Ended(std::uint32_t caster, std::uint32_t projectile, std::uint64_t now);
    // Whether a projectile of the caster carrying the skill's entry is about or ended lately.
    bool InFlight(std::uint32_t caster, std::uint32_t skill, std::uint64_t now);
    // Whether such a projectile left within `leeway` of the place.
    bool LeftFrom(std::uint32_t caster, std::uint32_t skill, const WorldVec3& place, float leeway,
                  std::uint64_t now);

private:
    struct Shot {
        std::uint32_t projectile = 0;
        std::uint32_t skill = 0;
        bool ended = false;
        std::uint64_t endedAt = 0;
        WorldVec3 start;
    };
    // Drops what ended longer ago than kLandedMs, and copies gone without an end.
    static void Prune(std::uint32_t caster, std::vector<Shot>& shots, std::uint64_t now);

    std::unordered_map<std::uint32_t, std::vector<Shot>> mByCaster;
    unsigned mEndsSinceSweep = 0;
};

}  // namespace GAME
