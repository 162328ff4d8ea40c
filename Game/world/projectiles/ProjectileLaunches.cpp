// The launches the kinds share (straight and lobbed) and the flying update of the straight
// kinds (arrows, fireballs, terrain-following).
#include <numbers>

#include "Engine/object/ObjectManager.h"
#include "Game/characters/Character.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/world/projectiles/ProjectileBase.h"

namespace GAME {

// Runs the base launch and enters the world at the recorded start; if the world refuses, it
// returns false with no velocity, effects or animation set.
bool ProjectileBase::GoStraight(float aimThreshold) {
    ProjectileBase::ProjectileGo();
    if (!EnterWorld(mInfo.start))
        return false;
    const Character* target = FindCharacter(mInfo.targetId);
    WorldVec3 aim = mInfo.targetPosition;
    if (target)
        aim = GetHitPoint(*target);
    else
        aim.Translate(Vec3(0.0f, 1.0f, 0.0f));
    // A live target always gets an aimed flight; a bare point closer than the threshold keeps the
    // current heading (with 2.0, a point 1.5 away does).
    if (target || GetPosition().DistanceTo(aim) >= aimThreshold)
        MoveStraightLine(aim);
    else
        MoveStraightLine();
    StartFlightFx();
    StartLaunchAnimation();
    return true;
}

bool ProjectileBase::GoLobbed() {
    ProjectileBase::ProjectileGo();
    if (!EnterWorld(mInfo.start))
        return false;
    const Character* target = FindCharacter(mInfo.targetId);
    // A lobbed shot aims at the target's position rather than its hit point, converts the launch
    // angle from degrees to radians and always asks for spin.
    MoveTrajectory(target ? target->GetPosition() : mInfo.targetPosition,
                   GetLaunchAngle() * (std::numbers::pi_v<float> / 180.0f), true);
    StartFlightFx();
    StartLaunchAnimation();
    return true;
}

ProjectileBase::StraightFlight ProjectileBase::FlyStraight() {
    const float draw = mRandom.FGenerate(0.1f, 100.0f);
    // Pierces when a draw in [0.1, 100] falls below the summed piercing of the skill's entries
    // plus the shot's own chance, so 20 + 10 pierces about 30 % of the time; a shot that does not
    // pierce takes at most one new target for each entry.
    const bool pierces = draw < GetPiercingModifier(mInfo.skillId) + mInfo.piercingChance;
    ProcessPathTargets(!pierces, mHits);
    bool exploded = false;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t id : mHits) {
        const Actor* actor = objects.GetObject<Actor>(id);
        if (!actor)
            continue;
        const WorldCoords at = actor->GetCoords();
        if (ProcessExplosion(false, at)) {
            exploded = true;
            PlayExplodingHitSound(at.GetPosition());
        } else {
            PlayHitSound(at.GetPosition());
        }
        ProcessFragmentation(id, at);
    }
    if (!mHits.empty()) {
        if (exploded)
            CreateExploadingImpactFx();
        else
            CreateImpactFx();
        // Only a shot that hits something and does not pierce ends here; a piercing one goes on to
        // the range check.
        if (!pierces)
            return StraightFlight::Hit;
    }
    // A range that is not a number, or none, would never end a flight that meets nothing.
    if (mStandsStill || mInfo.start.GetPosition().DistanceTo(GetPosition()) >= GetDistance() ||
        LeftTheWorld())
        return StraightFlight::OutOfRange;
    return StraightFlight::Flying;
}

}  // namespace GAME
