/*
 * An area projectile that does not fly but sits at its target. ProjectileGo places it at the
 * target character's position, or at the target position when there is no such character, and
 * keeps the start coordinates' facing. It then sets a life of the info's duration and a pulse
 * countdown, and spawns the record's area effect pack there. Each UpdateSelf measures time with
 * its own timer. At every pulse it runs the base's explosion and fragmentation at its place and
 * tells modifier skills of friends within their radius. When the life runs out it plays its impact
 * effect and hit sound and deletes itself.
 */
#include "Game/world/projectiles/ProjectileAreaEffect.h"

#include <cstdint>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/core/GameEngine.h"
#include "Game/skills/Skill.h"
#include "Game/world/effects/FxPak.h"

namespace GAME {

RTTI_IMPLEMENT(ProjectileAreaEffect, ProjectileBase)

void ProjectileAreaEffect::Load(const LoadTable& table) {
    ProjectileBase::Load(table);
    mAreaEffect = table.GetString("areaEffect");
}

// The position passed in is ignored: the swipe always plays at the target position.
void ProjectileAreaEffect::PlaySwipeSound(const WorldVec3&) {
    ProjectileBase::PlaySwipeSound(mInfo.targetPosition);
}

void ProjectileAreaEffect::ProjectileGo() {
    ProjectileBase::ProjectileGo();
    const Character* target = FindCharacter(mInfo.targetId);
    const WorldVec3 place = target ? target->GetPosition() : mInfo.targetPosition;
    // Only the region and the origin are replaced, so the axes stay those of the start
    // coordinates.
    WorldCoords coords = mInfo.start;
    coords.region = place.region;
    coords.coords.origin = place.local;
    // On failure EnterWorld has already deleted the projectile, so nothing of it may be touched
    // here.
    if (!EnterWorld(coords))
        return;
    // Seconds become milliseconds in 64 bits and are then clamped into an int: a duration of 3
    // gives 3000.
    mLifeCountdown = SaturatedInt(std::int64_t{mInfo.duration} * 1000);
    // A life no longer than one interval gets a pulse countdown of 0, so the first update pulses
    // at once and the projectile still pulses at least once.
    mPulseCountdown = mLifeCountdown > kPulseInterval ? kPulseInterval : 0;
    mTimer.Reset();
    StartFlightFx();
    StartLaunchAnimation();
    mState = Active;
    // This update comes with 0 ms, so it can never end the life; with a pulse countdown of 0 it
    // pulses right away.
    UpdateSelf(0);
    if (mAreaEffect.empty() || !coords.region)
        return;
    if (auto* pack = Singleton<ObjectManager>::Get().CreateObjectFromFile<FxPak>(mAreaEffect))
        World::Get().AddEntity(pack, coords, true);
}

void ProjectileAreaEffect::UpdateSelf(int elapsedMs) {
    ProjectileBase::UpdateSelf(elapsedMs);
    // Its own clock: a pulse comes on time whatever the frames were.
    mTimer.Update();
    const int elapsed = static_cast<int>(mTimer.GetElapsedTime());
    mLifeCountdown -= elapsed;
    mPulseCountdown -= elapsed;
    if (mState != Active)
        return;
    // Requiring elapsedMs of at least 1 means a 0 ms call, such as the one from ProjectileGo,
    // never stops the projectile.
    if (mLifeCountdown < 1 && elapsedMs >= 1) {
        ProjectileStop();
        return;
    }
    if (mPulseCountdown >= 1)
        return;
    // The countdown is reset to a whole interval, not added to, so time past the due point is
    // dropped.
    mPulseCountdown = kPulseInterval;
    const WorldCoords at = GetCoords();
    ProcessExplosion(true, at);
    // Every entry forgets the targets it knew. The fragments, and the next pulse, may therefore
    // hand the same characters to their skills again.
    SetFilteredTargets({});
    ProcessFragmentation(0, at);
    ProcessFriendsInArea(at);
}

void ProjectileAreaEffect::ProcessFriendsInArea(const WorldCoords& at) {
    if (!gGameEngine)
        return;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // Copies: a skill that hears of its friends may reach back into the projectile.
    const std::vector<ProjectileModifierStruct> modifiers = GetModifiers();
    for (const ProjectileModifierStruct& modifier : modifiers) {
        // Written as a negation so that a NaN radius is skipped as well.
        if (!(modifier.radius > 0.0f))
            continue;
        std::vector<std::uint32_t> friends;
        gGameEngine->GetTargetsInRadius(mInfo.team, at.GetPosition(), modifier.radius, friends, 0,
                                        true);
        if (friends.empty())
            continue;
        // The skill is looked up by id; one that no longer exists is skipped.
        if (Skill* skill = objects.GetObject<Skill>(modifier.skillId))
            skill->TargetFriendInformation(mInfo, at, friends);
    }
}

// Stopped is set before DeleteProjectile, because nothing of the projectile may be touched after
// that call.
void ProjectileAreaEffect::ProjectileStop() {
    StopFlightFx();
    CreateImpactFx();
    PlayHitSound(GetPosition());
    mState = Stopped;
    DeleteProjectile();
}

}  // namespace GAME
