/*
 * Runs a boss skill that draws three chain beams. Load makes up to three beam objects from one
 * record and keeps only their ids. ActivateNow runs only where controlling services exist: it
 * finds the first chained Typhon within kChainedReach and sends one target result per chain
 * attached to it. TargetResult places all three beams between caster and chain and restarts them.
 * Update grows each beam until ApplyBeamProgress reports it done, then explodes the sickle once.
 * StopSkill collapses the beams still running, and the destructor frees beams that were never
 * shown.
 */
#include "Game/skills/boss/Skill_OrmenosChainLaser.h"

#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/World.h"
#include "Engine/world/WorldShapes.h"
#include "Game/characters/Character.h"
#include "Game/characters/monster/Ormenos.h"
#include "Game/characters/monster/TyphonChained.h"
#include "Game/core/GameEngine.h"
#include "Game/skills/boss/BossBeams.h"
#include "Game/skills/manager/SkillServicesBase.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_OrmenosChainLaser, SkillActivated)

namespace {

const Name& CasterPoint() {
    static const Name point = Name::Create("Beam");
    return point;
}

// The index must be below kBeamCount, since the array access has no check; every caller passes a
// loop index below it.
const Name& ChainPoint(std::size_t beam) {
    static const Name points[] = {Name::Create("Beam1"), Name::Create("Beam2"),
                                  Name::Create("Beam3")};
    return points[beam];
}

}  // namespace

Skill_OrmenosChainLaser::Skill_OrmenosChainLaser() {
    SetTypeText("^bOrmenos Chain Laser");
    SetPrimary(true);
    SetSecondary(true);
}

// mShown is never cleared, so after the first TargetResult no beam is freed here.
Skill_OrmenosChainLaser::~Skill_OrmenosChainLaser() {
    // Once shown the beams belong to the world.
    if (mShown)
        return;
    for (std::size_t i = 0; i < kBeamCount; ++i)
        if (ChainLaserBeam* beam = GetBeam(i))
            beam->Liberate();
}

// Velocity is read even without a beam record. Slots that already hold an id are skipped, so
// loading again makes no new beams. A failed creation leaves the slot at 0, which GetBeam treats
// as no beam.
void Skill_OrmenosChainLaser::Load(const LoadTable& table) {
    SkillActivatedSpell::Load(table);
    const std::string record = table.GetString("chainLaserBeam");
    mBeamVelocity = table.GetFloat("beamVelocity", 1.0f);
    if (record.empty())
        return;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t& id : mBeams) {
        if (id != 0)
            continue;
        auto* beam = objects.CreateObjectFromFile<ChainLaserBeam>(record);
        id = beam ? beam->GetObjectId() : 0;
    }
}

// Out-of-range indices and empty slots give null, as does an id whose object is gone or is not a
// ChainLaserBeam.
ChainLaserBeam* Skill_OrmenosChainLaser::GetBeam(std::size_t index) const {
    const std::uint32_t id = index < kBeamCount ? mBeams[index] : 0;
    return id ? Singleton<ObjectManager>::Get().GetObject<ChainLaserBeam>(id) : nullptr;
}

void Skill_OrmenosChainLaser::PreLoad(bool now) {
    SkillActivatedSpell::PreLoad(now);
    for (std::size_t i = 0; i < kBeamCount; ++i)
        if (ChainLaserBeam* beam = GetBeam(i))
            beam->PreLoad(now);
}

void Skill_OrmenosChainLaser::ActivateNow(Character& caster, const Name&, std::uint32_t,
                                          const WorldVec3&) {
    mProgress.fill(0.0f);
    // Kept between calls, so it is cleared first; only the first chained Typhon found is used.
    thread_local std::vector<Entity*> found;
    found.clear();
    const WorldVec3 at = caster.GetPosition();
    World::Get().GetEntitiesInSphere(found, at.region, Sphere{at.local, kChainedReach});
    const TyphonChained* chained = nullptr;
    for (Entity* entity : found) {
        if (entity->IsA<TyphonChained>()) {
            chained = static_cast<const TyphonChained*>(entity);
            break;
        }
    }
    // Without controlling services the call ends here, having only reset progress. Each chain
    // child gets its own result carrying a single target.
    SkillServicesBase* services = ControllingServices();
    if (!chained || !services)
        return;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t child : chained->GetAttachedChildren()) {
        if (!objects.GetObject<TyphonChains>(child))
            continue;
        services->SendTargetResult(GetObjectId(), {child}, caster.GetCoords(),
                                   gGameEngine ? gGameEngine->GetRandomSeed() : 0u, 0, false);
    }
}

void Skill_OrmenosChainLaser::TargetResult(Character& caster,
                                           const std::vector<std::uint32_t>& targets,
                                           const WorldCoords&, std::uint32_t, std::uint32_t, bool) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t id : targets) {
        Actor* target = objects.GetObject<Actor>(id);
        if (!target)
            continue;
        CreateTargetFx(target->GetPosition());
        PlayHitSound(target->GetPosition());
        // Every beam is taken out of the world and added back at zero percent, so a later result
        // restarts all three undrawn and clears their finished flags. With several targets, the
        // last one becomes mTargetId.
        for (std::size_t i = 0; i < kBeamCount; ++i) {
            ChainLaserBeam* beam = GetBeam(i);
            if (!beam)
                continue;
            beam->SetEndPoints(target->GetAttachedCoords(ChainPoint(i)).GetPosition(),
                               caster.GetAttachedCoords(CasterPoint()).GetPosition());
            beam->SetTopBottomPercent(0.0f, 0.0f);
            if (beam->IsInWorld())
                World::Get().RemoveEntity(beam);
            World::Get().AddEntity(beam, caster.GetCoords(), true);
            mShown = true;
            mFinished[i] = false;
        }
        mTargetId = id;
        mSicklePending = true;
    }
}

void Skill_OrmenosChainLaser::Update(Character& caster, int ms) {
    SkillActivatedSpell::Update(caster, ms);
    if (mTargetId == 0)
        return;
    const Actor* target = Singleton<ObjectManager>::Get().GetObject<Actor>(mTargetId);
    for (std::size_t i = 0; i < kBeamCount; ++i) {
        if (mFinished[i])
            continue;
        ChainLaserBeam* beam = GetBeam(i);
        // A vanished target or beam ends that beam at once, so the sickle step is not held up by
        // it.
        if (!target || !beam) {
            if (beam)
                beam->SetTopBottomPercent(0.0f, 0.0f);
            mFinished[i] = true;
            continue;
        }
        // Progress grows by ms × velocity / 1000, so 500 ms at velocity 1 adds 0.5. The beam ends
        // follow the moving bodies only until progress passes 2.
        mProgress[i] += static_cast<float>(ms) * mBeamVelocity * 0.001f;
        if (mProgress[i] <= 2.0f)
            beam->SetEndPoints(caster.GetAttachedCoords(CasterPoint()).GetPosition(),
                               target->GetAttachedCoords(ChainPoint(i)).GetPosition());
        if (!ApplyBeamProgress(*beam, mProgress[i]))
            mFinished[i] = true;
    }
    // Tests the three flags by hand, matching kBeamCount. Clearing the pending flag first makes
    // the sickle go once per target result, and only an Ormenos caster loses it.
    if (!mSicklePending || !mFinished[0] || !mFinished[1] || !mFinished[2])
        return;
    mSicklePending = false;
    if (auto* ormenos = dynamic_cast<Ormenos*>(&caster))
        ormenos->UnequipAndExplodeSickle(true);
}

void Skill_OrmenosChainLaser::StopSkill(Character&) {
    // A dead caster updates no skill, and once shown the beams are the world's: left so, they
    // would stand half drawn for good.
    for (std::size_t i = 0; i < kBeamCount; ++i) {
        if (mFinished[i])
            continue;
        if (ChainLaserBeam* beam = GetBeam(i))
            beam->SetTopBottomPercent(0.0f, 0.0f);
        mFinished[i] = true;
    }
    // With no target, Update returns before the sickle check, so a pending sickle is kept, not
    // exploded, after a stop.
    mTargetId = 0;
}

}  // namespace GAME
