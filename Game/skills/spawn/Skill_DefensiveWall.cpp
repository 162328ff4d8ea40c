/*
 * Raises rings of wall characters around the caster, or around a clicked point, and takes them
 * down again. ActivateNow runs on the controlling machine: it walks a cursor round each ring,
 * keeps each place the path finder can fill, gives it a random facing and a fresh spawn id, then
 * sends one spawn command. SkillSpawnObject handles that command: it pays, lets the previous walls
 * fall, and raises one wall per id through SpawnWall. Update counts the wall timer down on the
 * controlling machine and, when it runs out, sends a spawn command with no ids, which
 * SkillSpawnObject treats as a release. Between these calls, mWalls holds the ids of the standing
 * walls.
 */
#include "Game/skills/spawn/Skill_DefensiveWall.h"

#include <cmath>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Engine/world/nav/PathFinder.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEngine.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/manager/SkillSpawnIds.h"
#include "Game/skills/profile/SkillProfile.h"
#include "Game/skills/spawn/SpawnedCharacters.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_DefensiveWall, SkillActivated)
RTTI_IMPLEMENT(Skill_DefensiveGround, Skill_DefensiveWall)

namespace {

// The axis of every rotation here, so ring places and facings turn within the horizontal plane.
const Vec3 kUp(0.0f, 1.0f, 0.0f);

// The centre moved along the region's x axis, then turned about the centre.
WorldCoords RingStart(const WorldCoords& centre, float distance, float turn) {
    WorldCoords cursor = centre;
    // The offset is added before the turn, so the turn about the centre sets the angle round the
    // ring: distance 3 and turn 15 give a point 3 from the centre, 15 degrees past the x axis.
    cursor.coords.origin += Vec3(distance, 0.0f, 0.0f);
    cursor.RotateAroundPoint(centre.GetPosition(), kUp, turn);
    return cursor;
}

}  // namespace

Skill_DefensiveWall::Skill_DefensiveWall() {
    SetTypeText("^bDefensive Wall");
    // Type 1 keeps the rings on the caster; ActivateNow moves the centre to the clicked point only
    // for type 0, which the ground kind sets.
    SetSkillType(1);
    SetPrimary(false);
    SetSecondary(true);
    SetRepeatable(false);
}

std::uint32_t Skill_DefensiveWall::PlacesPerRing() const {
    const float spacing = GetSkillProfile().GetSpawnObjectsSpacingAngle();
    // A record without a usable spacing would ask for endless places on a ring.
    if (!(spacing > 0.0f) || !std::isfinite(spacing))
        return 0;
    // Truncated: a spacing of 25 gives 14 places covering 350 degrees, so the last gap is wider; a
    // spacing above 360 gives 0.
    return static_cast<std::uint32_t>(360.0f / spacing);
}

std::size_t Skill_DefensiveWall::GetClientSpawnLimit() const {
    // Rings times places, widened to size_t before the multiply: 3 rings at a spacing of 30 allow
    // 36 walls.
    return static_cast<std::size_t>(
               GetSkillProfile().GetSpawnObjectsNumberOfRings(GetCurrentLevel())) *
           PlacesPerRing();
}

void Skill_DefensiveWall::PreLoadResources() {
    SkillActivatedSpell::PreLoadResources();
    PreLoadPet();
}

void Skill_DefensiveWall::ActivateNow(Character& character, const Name&, std::uint32_t target,
                                      const WorldVec3& point) {
    SkillServicesBase* services = HasManager() ? GetManager()->GetSkillServices() : nullptr;
    // The engine supplies the random facings and the command seed, so without it nothing is
    // planned.
    if (!services || !gGameEngine)
        return;
    const SkillProfile& profile = GetSkillProfile();
    const std::uint32_t rings = profile.GetSpawnObjectsNumberOfRings(GetCurrentLevel());
    const std::uint32_t perRing = PlacesPerRing();
    const float spacing = profile.GetSpawnObjectsSpacingAngle();
    const float increment = profile.GetSpawnObjectsDistanceIncrement();
    float distance = profile.GetSpawnObjectsDistanceInnerCircle();
    float ringOffset = 0.0f;

    WorldCoords centre = character.GetCoords();
    // The ground kind keeps the caster's orientation but takes the clicked position.
    if (GetSkillType() == 0)
        centre.SetPosition(point);
    const WorldVec3 pivot = centre.GetPosition();
    static const std::vector<float> kWallRadius{1.0f};
    PathFinder& paths = World::Get().GetPathFinder();
    mPlaces.clear();
    mIds.clear();
    WorldCoords cursor = RingStart(centre, distance, ringOffset);
    for (std::uint32_t ring = 0; ring < rings; ++ring) {
        for (std::uint32_t i = 0; i < perRing; ++i) {
            // A place without room is skipped, but the cursor still turns below, so the other
            // walls keep their angles and the blocked spot stays a gap.
            if (paths.FillPointSet(cursor.GetPosition(), kWallRadius, mFill, true)) {
                WorldCoords place = cursor;
                // Each wall faces its own way.
                place.RotateAroundPoint(place.GetPosition(), kUp,
                                        gGameEngine->GetRandomGen().FGenerate(0.0f, 360.0f));
                WorldVec3 floor = place.GetPosition();
                floor.PutOnFloor();
                place.SetPosition(floor);
                const std::uint32_t id = CreateSkillSpawnId();
                // A place without an id is dropped with it, keeping mPlaces and mIds the same
                // length so SkillSpawnObject pairs them by index.
                if (id != 0) {
                    mPlaces.push_back(place);
                    mIds.push_back(id);
                }
            }
            cursor.RotateAroundPoint(pivot, kUp, spacing);
        }
        // The next ring lies farther out, staggered by half a spacing.
        ringOffset += spacing * 0.5f;
        distance += increment;
        cursor = RingStart(centre, distance, ringOffset);
    }
    // No room anywhere: nothing is sent and nothing is paid.
    if (mIds.empty())
        return;
    // Only the low 16 bits of the seed are sent.
    services->SendSpawnObject(GetObjectId(), centre, target, mPlaces, mIds,
                              gGameEngine->GetRandomSeed() & 0xFFFFu);
    mWallTimer = profile.GetSpawnObjectTimeToLive(GetCurrentLevel());
    // A time to live of 0 or less leaves mTimed false, so Update never sends a release and the
    // walls stand until the next use or stop.
    mTimed = mWallTimer > 0;
    PrimaryActivateSecondarySkills(character, {}, centre);
}

void Skill_DefensiveWall::SkillSpawnObject(Character& character, const WorldCoords& coords,
                                           std::uint32_t, const std::vector<WorldCoords>& points,
                                           const std::vector<std::uint32_t>& ids,
                                           std::uint32_t seed) {
    // A command with no ids is the release sent by Update: it pays nothing and plays nothing, and
    // only ReleaseWalls below acts.
    if (!ids.empty()) {
        SubtractManaCost();
        StartCooldown();
        PlayHitSound(coords.GetPosition());
        CreateTargetFx(coords.GetPosition());
    }
    // The walls of an earlier use fall first.
    ReleaseWalls(character);
    for (std::size_t i = 0; i < ids.size(); ++i)
        SpawnWall(character, i < points.size() ? points[i] : coords, ids[i], seed);
    ActivateSecondarySkills(character, 0, ids, coords);
}

void Skill_DefensiveWall::SpawnWall(Character& character, const WorldCoords& coords,
                                    std::uint32_t objectId, std::uint32_t) {
    const std::string& record = GetSkillProfile().GetSpawnObject(GetCurrentLevel());
    Character* wall =
        MayTakeSpawnId(objectId)
            ? Singleton<ObjectManager>::Get().CreateObjectFromFile<Character>(record, objectId)
            : nullptr;
    // An id refused by MayTakeSpawnId, or a record that fails to load, makes no wall; the failure
    // is logged and mWalls is left unchanged.
    if (!wall) {
        gEngine->Log(1, "Failed to spawn wall object (%s)", record.c_str());
        return;
    }
    wall->SetTeam(character.GetTeam());
    wall->JoinMe(character.GetObjectId(), -1, false);
    wall->SetOwnedByClient(true);
    World::Get().AddEntity(wall, coords, false);
    // Only walls that entered the world are recorded for release.
    mWalls.push_back(objectId);
}

void Skill_DefensiveWall::ReleaseWalls(Character&) {
    // Cleared so the next timed batch can send its own release.
    mReleased = false;
    // Taken first: a wall's death may reach this skill again.
    const std::vector<std::uint32_t> walls = std::move(mWalls);
    // The moved-from vector is cleared so it is surely empty before any wall dies.
    mWalls.clear();
    bool heard = false;
    for (std::uint32_t id : walls) {
        const auto* wall = Singleton<ObjectManager>::Get().GetObject<Character>(id);
        if (!wall)
            continue;
        // One deactivate sound for the whole batch, at the first wall still standing.
        if (!heard) {
            PlayDeactivateSound(wall->GetPosition());
            heard = true;
        }
        KillSpawnedCharacter(id);
    }
}

void Skill_DefensiveWall::Update(Character& character, int ms) {
    SkillActivatedSpell::Update(character, ms);
    // Only the controlling machine counts down; the others wait for its release command.
    if (!IsControllingSkill() || mWalls.empty())
        return;
    mWallTimer -= ms;
    // Timer 5000 with 16 ms updates: the release goes out on the update that drops it below 1, and
    // mReleased stops it being sent again while the walls still stand.
    if (mWallTimer >= 1 || !mTimed || mReleased)
        return;
    mReleased = true;
    if (SkillServicesBase* services = HasManager() ? GetManager()->GetSkillServices() : nullptr)
        services->SendSpawnObject(GetObjectId(), character.GetCoords(), 0, {}, {}, 0);
    PrimaryStopSecondarySkills(character);
}

void Skill_DefensiveWall::StopSkill(Character& character) {
    // Releases locally, without sending a command.
    ReleaseWalls(character);
    PrimaryStopSecondarySkills(character);
}

// Off the active list the timer no longer runs and a death no longer stops the skill: kept,
// timed walls would stand for good.
void Skill_DefensiveWall::UnInstall(Character* character) {
    SkillActivatedSpell::UnInstall(character);
    // Without a character, the base uninstall still runs but no walls are released.
    if (character)
        StopSkill(*character);
}

}  // namespace GAME
