/*
 * Judges the hits another machine reports for a wave it set off: Hear records the start and
 * empties the struck list, and Take refuses a report after the wave has ended, one naming a foe
 * already struck, or one beyond the front, then records the foes it accepts.
 */
#include "Game/skills/radius/HeardWave.h"

#include <algorithm>

#include "Game/skills/Skill.h"

namespace GAME {

void HeardWave::Hear(std::uint64_t now, float radius, int msPerUnit) {
    mRunning = true;
    mAt = now;
    mRadius = radius;
    mMsPerUnit = msPerUnit;
    mStruck.clear();
}

const char* HeardWave::Take(const Character& caster, const std::vector<std::uint32_t>& targets,
                            const WorldCoords& origin, std::uint64_t now) {
    const double elapsed = now > mAt ? static_cast<double>(now - mAt) : 0.0;
    const double late = static_cast<double>(kLateMs);
    const double msPerUnit = std::max(mMsPerUnit, 0);
    // A wave ends kLateMs after its front reaches the full radius: radius 10 at 200 ms per unit
    // ends 3000 ms after its start.
    if (mRunning && elapsed > std::max(mRadius, 0.0f) * msPerUnit + late)
        mRunning = false;
    if (!mRunning)
        return "no wave of the skill running";
    // The front is granted kLateMs ahead: at 200 ms per unit, 400 ms in it stands at 7 units,
    // never past the radius.
    const double front =
        msPerUnit > 0 ? std::min<double>(mRadius, (elapsed + late) / msPerUnit) : mRadius;
    if (std::any_of(targets.begin(), targets.end(), [&](std::uint32_t id) {
            return std::find(mStruck.begin(), mStruck.end(), id) != mStruck.end();
        }))
        return "a foe its wave struck already";
    if (!Skill::AroundPlaceWithinReach(caster, targets, origin, Skill::kWaveReach,
                                       static_cast<float>(front)))
        return "a foe its wave's front has not reached";
    mStruck.insert(mStruck.end(), targets.begin(), targets.end());
    return nullptr;
}

}  // namespace GAME
