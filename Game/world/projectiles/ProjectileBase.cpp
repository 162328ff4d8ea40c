/*
 * Shared projectile machinery. Load reads the record's values, sounds, effects and animations, and
 * PreLoad warms them. LoadInfo brings the launch data and seed; a kind's ProjectileGo then records
 * the path origin and enters the world through EnterWorld. The first UpdateSelf only builds the
 * weapon trails; later ones warn the caster's foes nearby every kNotificationInterval ms. A
 * collision turns gravity on, takes the body out of the simulation and tells the caster.
 * DeleteProjectile acts once: on the server it reports the end to the ledger, then stops the
 * trails, lets the flight effect go and destroys the object.
 */
#include "Game/world/projectiles/ProjectileBase.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/media/graphics/WeaponTrail.h"
#include "Engine/media/physics/CollisionData.h"
#include "Engine/media/physics/PhysicsEngine.h"
#include "Engine/object/EngineClasses.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/characters/actions/ActionSupport.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/players/Team.h"
#include "Game/world/projectiles/ProjectileLedger.h"
#include "Game/world/props/Decoration.h"

namespace GAME {

RTTI_IMPLEMENT(ProjectileBase, Actor)

namespace {

// Past its region's box by as much as the physics lets a body fall before it rests.
constexpr float kWorldMargin = 50.0f;

// The comparison is exact: only a difference of exactly zero counts, so an anchor offset by any
// amount counts as present.
bool AtOrigin(const Vec3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// The region's box in world space (offset plus bounds), grown by kWorldMargin each way, with
// inclusive edges. For example, bounds of 0 to 100 with an offset of 1000 accept x from 950 to
// 1150.
bool WithinMargin(const Region& region, const Vec3& world) {
    const Vec3 margin(kWorldMargin, kWorldMargin, kWorldMargin);
    const Vec3 lo = region.GetOffset() + region.GetBoundsMin() - margin;
    const Vec3 hi = region.GetOffset() + region.GetBoundsMax() + margin;
    return world.x >= lo.x && world.y >= lo.y && world.z >= lo.z && world.x <= hi.x &&
           world.y <= hi.y && world.z <= hi.z;
}

}  // namespace

ProjectileBase::ProjectileBase() = default;

ProjectileBase::~ProjectileBase() {
    // One never let go (a projectile gone unlaunched, as a weapon's preloaded one): a dying
    // actor here leaves its attached effect behind, kept for good.
    mFlightFx.DeleteFx();
}

void ProjectileBase::Load(const LoadTable& table) {
    Actor::Load(table);
    mProjectileVelocity = table.GetFloat("projectileVelocity", 0.0f);
    mProjectileDistance = table.GetFloat("projectileDistance", 0.0f);
    // The record gives seconds, stored here as milliseconds clamped into an int: 1.5 gives 1500.
    mHitTimeToLive = SaturatedInt(table.GetFloat("projectileHitTimeToLive", 0.0f) * 1000.0f);
    mMissTimeToLive = SaturatedInt(table.GetFloat("projectileMissTimeToLive", 0.0f) * 1000.0f);
    mHitSound.Reset(GetSoundPakFromRecord(table, "projectileHitSound"));
    mExplodingHitSound.Reset(GetSoundPakFromRecord(table, "projectileExplodingHitSound"));
    mSwipeSound.Reset(GetSoundPakFromRecord(table, "projectileSwipeSound"));
    mBounceSound.Reset(GetSoundPakFromRecord(table, "projectileBounceSound"));
    mDestructSound.Reset(GetSoundPakFromRecord(table, "projectileDestructSound"));
    mLaunchAngle = table.GetFloat("launchAngle", 0.0f);
    mNotificationRadius = table.GetFloat("notificationRadius", 5.0f);
    mWeaponTrailName = table.GetString("projectileWeaponTrail");
    const std::string flightFx = table.GetString("projectileFlightFX");
    if (!flightFx.empty())
        mFlightFx.LoadFX(flightFx, this);
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    mImpactFxName = table.GetString("projectileImpactFX");
    // The impact objects made here only serve PreLoad. Each impact later creates a fresh effect
    // from the same name through CreateEffectAt.
    if (!mImpactFxName.empty())
        mImpactFx.Reset(objects.CreateObjectFromFile(mImpactFxName));
    mExplodingImpactFxName = table.GetString("projectileExplodingImpactFX");
    if (!mExplodingImpactFxName.empty())
        mExplodingImpactFx.Reset(objects.CreateObjectFromFile(mExplodingImpactFxName));
    const std::string launch = table.GetString("projectileLaunchAnimation");
    if (!launch.empty())
        mLaunchAnimation.Load(launch, table.GetFloat("projectileLaunchAnimationSpeed", 0.0f));
    const std::string flight = table.GetString("projectileFlightAnimation");
    if (!flight.empty())
        mFlightAnimation.Load(flight, table.GetFloat("projectileFlightAnimationSpeed", 0.0f));
}

void ProjectileBase::PreLoad(bool now) {
    Actor::PreLoad(now);
    // Any of the five sound holders may be empty; only the paks that were loaded get preloaded.
    for (auto* sound :
         {&mHitSound, &mExplodingHitSound, &mSwipeSound, &mBounceSound, &mDestructSound})
        if (SoundPak* pak = sound->Get())
            pak->PreLoad(now);
    if (Object* fx = mImpactFx.Get())
        fx->PreLoad(now);
    if (Object* fx = mExplodingImpactFx.Get())
        fx->PreLoad(now);
    mFlightFx.PreLoad(now);
}

float ProjectileBase::GetLaunchAngle() const {
    // A record angle of 0, the default, launches at 10 degrees; an angle of 90 launches at 80.
    return std::clamp(mLaunchAngle, 10.0f, 80.0f);
}

void ProjectileBase::LoadInfo(const ProjectileInfo& info, std::uint32_t seed) {
    mInfo = info;
    // Every later roll drawn through Random() follows from this seed alone.
    mRandom.Seed(seed);
}

void ProjectileBase::ProjectileGo() {
    // Path tests measure from the launch point, not from where the projectile sits later.
    mPathOrigin = mInfo.start.GetPosition();
}

bool ProjectileBase::EnterWorld(const WorldCoords& coords) {
    // The world logs a place in none of its regions.
    if (World::Get().AddEntity(this, coords, true) || IsInWorld())
        return true;
    // On false the projectile is already destroyed, and callers must return at once.
    DeleteProjectile();
    return false;
}

Vec3 ProjectileBase::ToStartSpace(const WorldVec3& point) const {
    const Region* region = GetRegion();
    // Without a region, the local part is returned unchanged.
    return region ? point.GetWorldPosition() - region->GetOffset() : point.local;
}

bool ProjectileBase::LeftTheWorld() const {
    // A projectile not yet in the world never counts as having left it.
    if (!IsInWorld())
        return false;
    const Vec3 at = GetPosition().GetWorldPosition();
    // The projectile's own region is tested first, before walking every region of the world.
    if (const Region* own = GetRegion(); own && WithinMargin(*own, at))
        return false;
    // Any region within its margin keeps the projectile; it has left only when it lies outside all
    // of them.
    for (const auto& region : World::Get().GetRegions())
        if (WithinMargin(*region, at))
            return false;
    return true;
}

// --- Physics ---

void ProjectileBase::SetPhysicsType(int type) {
    PhysicsEngine::Get().SetPhysicsType(this, type);
}

void ProjectileBase::EnableGravity(bool on) {
    PhysicsEngine::Get().SetGravity(this, on);
}

void ProjectileBase::SetLinearVelocity(const Vec3& velocity) {
    PhysicsEngine::Get().SetEntityLinearVelocity(this, velocity);
}

void ProjectileBase::SetAngularVelocity(const Vec3& velocity) {
    PhysicsEngine::Get().SetEntityAngularVelocity(this, velocity);
}

bool ProjectileBase::CanCollide(const Entity& other) const {
    // Only decorations, tiles and objects of class FixedItemDoor collide with the body; everything
    // else passes through.
    return other.IsA<Decoration>() || other.IsA<Tile>() || IsOfClass(&other, "FixedItemDoor");
}

void ProjectileBase::CollisionCallback(const CollisionData& data) {
    // Resetting the state to 0 stops a late end event of the launch animation from starting the
    // flight loop.
    mAnimationState = 0;
    EnableGravity(true);
    SetPhysicsType(0);
    PhysicsEngine::Get().RemoveEntityFromSimulation(this);
    // The caster is found by id; if it is gone, it is not told.
    if (Character* caster = FindCharacter(mInfo.casterId))
        caster->ProjectileCollisionCallback(mInfo, data);
}

// --- Sounds and effects ---

void ProjectileBase::PlaySwipeSound(const WorldVec3& where) {
    if (SoundPak* sound = mSwipeSound.Get()) {
        sound->Play(where, false, true);
        // Only the swipe and bounce sounds are tied to this object's id through Track; the hit,
        // exploding and destruct sounds are only played.
        sound->Track(GetObjectId());
    }
}

void ProjectileBase::PlayHitSound(const WorldVec3& where) {
    if (SoundPak* sound = mHitSound.Get())
        sound->Play(where, false, true);
}

void ProjectileBase::PlayExplodingHitSound(const WorldVec3& where) {
    if (SoundPak* sound = mExplodingHitSound.Get())
        sound->Play(where, false, true);
}

void ProjectileBase::PlayBounceSound(const WorldVec3& where) {
    if (SoundPak* sound = mBounceSound.Get()) {
        sound->Play(where, false, true);
        sound->Track(GetObjectId());
    }
}

void ProjectileBase::PlayDestructSound(const WorldVec3& where) {
    if (SoundPak* sound = mDestructSound.Get())
        sound->Play(where, false, true);
}

void ProjectileBase::CreateEffectAt(const std::string& record) {
    // An empty record name, or a projectile without a region, creates nothing.
    if (record.empty() || !GetRegion())
        return;
    auto* effect = Singleton<ObjectManager>::Get().CreateObjectFromFile<EffectEntity>(record);
    if (!effect)
        return;
    effect->StartEmitting();
    // Only the origin is kept; the effect's orientation comes from Coords::FromOrigin.
    effect->AddToWorld(WorldCoords(GetRegion(), Coords::FromOrigin(GetCoords().coords.origin)),
                       true);
    // Nobody holds it: it goes once its particles are gone.
    effect->StopEmitting();
    effect->SetDeleteWhenDone(true);
}

void ProjectileBase::CreateImpactFx() {
    CreateEffectAt(mImpactFxName);
}

void ProjectileBase::CreateExploadingImpactFx() {
    CreateEffectAt(mExplodingImpactFxName);
}

// --- Animations and trails ---

void ProjectileBase::StartLaunchAnimation() {
    mAnimationState = 1;
    // When the launch animation does not play (PlayOnce returns false), the flight loop starts
    // straight away.
    if (!mLaunchAnimation.PlayOnce(*this))
        StartFlightAnimation();
}

void ProjectileBase::StartFlightAnimation() {
    mAnimationState = 2;
    mFlightAnimation.PlayLoop(*this);
}

void ProjectileBase::AnimationCallback(int channel, const Name& event) {
    Actor::AnimationCallback(channel, event);
    // Only the end event arriving while in the launch state hands over to the flight loop.
    if (mAnimationState == 1 && event == action_support::EndEvent())
        StartFlightAnimation();
}

void ProjectileBase::BuildWeaponTrails() {
    const Vec3 own = GetCoords().coords.origin;
    mWeaponTrailCount = 0;
    // No trail without an Anchor1 offset, one with Anchor1 alone, and two when Anchor3 is offset
    // too. The count is set even when the record names no trail.
    if (!AtOrigin(GetAttachedCoords("Anchor1").coords.origin - own))
        mWeaponTrailCount = AtOrigin(GetAttachedCoords("Anchor3").coords.origin - own) ? 1 : 2;
    // Old trails are detached and released first, so a rebuild never leaves one behind.
    for (auto& trail : mWeaponTrails) {
        if (Entity* old = Singleton<ObjectManager>::Get().GetObject<Entity>(trail.GetId()))
            Detach(old);
        trail.Reset();
    }
    if (mWeaponTrailName.empty())
        return;
    Vec3 min, max;
    GetPoseBounds(min, max);
    // A trail that fails to load leaves its slot empty, while the count stays as it was.
    for (int i = 0; i < mWeaponTrailCount; ++i) {
        auto* trail =
            Singleton<ObjectManager>::Get().CreateObjectFromFile<WeaponTrail>(mWeaponTrailName);
        if (!trail)
            continue;
        trail->SetPointSetIndex(i);
        trail->SetBoundingBox(min, max);
        Attach(trail, Coords::Identity(), "");
        trail->Start();
        mWeaponTrails[i].Reset(trail);
    }
}

// --- Frames ---

void ProjectileBase::UpdateSelf(int elapsedMs) {
    Actor::UpdateSelf(elapsedMs);
    // mRebuildTrails starts true, so the first update only builds the trails and skips the
    // warning.
    if (mRebuildTrails) {
        mRebuildTrails = false;
        BuildWeaponTrails();
        return;
    }
    if (mDeleted)
        return;
    // The countdown starts at 0, so the first update with elapsed time warns at once. At 16 ms a
    // frame, a countdown reset to 200 reaches -8 on the 13th frame, so warnings come every 13
    // frames.
    mNotificationCountdown -= elapsedMs;
    if (mNotificationCountdown < 0) {
        mNotificationCountdown = kNotificationInterval;
        NotifyMonsters();
    }
}

void ProjectileBase::NotifyMonsters() {
    Character* caster = FindCharacter(mInfo.casterId);
    if (!caster || !GetRegion() || !gGameEngine)
        return;
    const TeamManager* teams = gGameEngine->GetTeamManager();
    const Team casterTeam = caster->GetTeam();
    mNearby.clear();
    // The scratch vectors are cleared and reused, so no new storage is taken for the query.
    World::Get().GetEntitiesInSphere(mNearby, GetRegion(),
                                     Sphere{GetCoords().coords.origin, mNotificationRadius},
                                     EntityListType::Actors);
    mFound.clear();
    for (Entity* entity : mNearby)
        if (auto* character = dynamic_cast<Character*>(entity)) {
            const Team other = character->GetTeam();
            // The team manager decides who is a foe when there is one; otherwise the caster's team
            // decides.
            if (teams ? teams->IsFoe(casterTeam, other) : casterTeam.IsFoe(other))
                mFound.push_back(character->GetObjectId());
        }
    // By id: a warned monster may act on the world the query walked.
    const std::uint32_t self = GetObjectId();
    for (std::uint32_t id : mFound)
        if (Character* character = FindCharacter(id))
            character->ProjectileNotification(self);
}

void ProjectileBase::DeleteProjectile() {
    if (mDeleted)
        return;
    mDeleted = true;
    // Only the server records the end in the ledger.
    if (gEngine->IsServer())
        ProjectileLedger::Get().Ended(mInfo.casterId, GetObjectId(), gEngine->GetGameTime());
    for (auto& trail : mWeaponTrails)
        if (auto* weaponTrail =
                Singleton<ObjectManager>::Get().GetObject<WeaponTrail>(trail.GetId()))
            weaponTrail->Stop();
    // The flight effect is let go at the current coordinates while the projectile is still in the
    // world.
    mFlightFx.ReleaseFx(GetCoords());
    World::Get().RemoveEntity(this);
    // After this call the object is destroyed, so every caller must return without touching it.
    Singleton<ObjectManager>::Get().DestroyObjectEx(this, kSourceFile, __LINE__);
}

}  // namespace GAME
