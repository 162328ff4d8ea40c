/*
 * Runs a boss skill that strikes one character and draws a single beam from it to the caster. Load
 * makes the beam object and stores its id plus two end-effect records. ActivateNow runs only where
 * controlling services exist and sends the event's target if it names a character. TargetResult
 * strikes each found target with an attacker-only attack and restarts the beam. Update advances
 * progress through three phases that start and stop the two end effects. StopSkill collapses the
 * beam and stops both effects.
 */
#include "Game/skills/boss/Skill_TyphonSkillTransfer.h"

#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/sys/RandomUniform.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "Game/skills/boss/BossBeams.h"
#include "Game/skills/manager/SkillServicesBase.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_TyphonSkillTransfer, SkillActivated)

namespace {

const Name& BeamPoint() {
    static const Name point = Name::Create("Beam");
    return point;
}

}  // namespace

Skill_TyphonSkillTransfer::Skill_TyphonSkillTransfer() {
    SetTypeText("^bTyphon Skill Transfer");
    SetPrimary(true);
    SetSecondary(true);
}

// Frees the beam only while it has never been added to the world; mShown is never cleared.
Skill_TyphonSkillTransfer::~Skill_TyphonSkillTransfer() {
    if (!mShown)
        if (SkillGodBeam* beam = GetBeam())
            beam->Liberate();
}

void Skill_TyphonSkillTransfer::Load(const LoadTable& table) {
    SkillActivatedSpell::Load(table);
    const std::string record = table.GetString("skillGodBeam");
    mBeamVelocity = table.GetFloat("beamVelocity", 1.0f);
    mSourceEndRecord = table.GetString("sourceEnd");
    mTargetEndRecord = table.GetString("targetEnd");
    // The zero test keeps a second Load from making another beam; velocity and the end records are
    // read either way.
    if (!record.empty() && mBeam == 0)
        if (auto* beam = Singleton<ObjectManager>::Get().CreateObjectFromFile<SkillGodBeam>(record))
            mBeam = beam->GetObjectId();
}

void Skill_TyphonSkillTransfer::PreLoad(bool now) {
    SkillActivatedSpell::PreLoad(now);
    if (SkillGodBeam* beam = GetBeam())
        beam->PreLoad(now);
}

// Each of these getters gives null for id 0, or for an object that is gone or of another type.
SkillGodBeam* Skill_TyphonSkillTransfer::GetBeam() const {
    return mBeam ? Singleton<ObjectManager>::Get().GetObject<SkillGodBeam>(mBeam) : nullptr;
}

EffectEntity* Skill_TyphonSkillTransfer::GetSourceEndEffect() const {
    return mSourceEnd ? Singleton<ObjectManager>::Get().GetObject<EffectEntity>(mSourceEnd)
                      : nullptr;
}

EffectEntity* Skill_TyphonSkillTransfer::GetTargetEndEffect() const {
    return mTargetEnd ? Singleton<ObjectManager>::Get().GetObject<EffectEntity>(mTargetEnd)
                      : nullptr;
}

void Skill_TyphonSkillTransfer::ActivateNow(Character& caster, const Name&, std::uint32_t target,
                                            const WorldVec3&) {
    // Progress restarts even when nothing is sent.
    mProgress = 0.0f;
    SkillServicesBase* services = ControllingServices();
    if (!FindCharacter(target) || !services)
        return;
    services->SendTargetResult(GetObjectId(), {target}, caster.GetCoords(), NewCommandSeed(), 0,
                               false);
}

void Skill_TyphonSkillTransfer::TargetResult(Character& caster,
                                             const std::vector<std::uint32_t>& targets,
                                             const WorldCoords&, std::uint32_t seed, std::uint32_t,
                                             bool) {
    // One generator seeded from the result serves every target, so later targets see later draws.
    RandomUniform random;
    random.Seed(seed);
    for (std::uint32_t id : targets) {
        Character* target = FindCharacter(id);
        if (!target)
            continue;
        CreateTargetFx(target->GetPosition());
        // No payload: the statue only learns who struck it.
        ParametersCombat parameters(random);
        parameters.attackerId = caster.GetObjectId();
        target->TakeAttack(parameters);
        PlayHitSound(target->GetPosition());
        // With several targets, the beam restarts at each one and the last becomes mTargetId.
        // Without a beam, the target is still struck.
        SkillGodBeam* beam = GetBeam();
        if (!beam)
            continue;
        beam->SetEndPoints(BodyCentreOf(*target), BodyCentreOf(caster));
        beam->SetTopBottomPercent(0.0f, 0.0f);
        if (beam->IsInWorld())
            World::Get().RemoveEntity(beam);
        World::Get().AddEntity(beam, caster.GetCoords(), true);
        mShown = true;
        mTargetId = id;
    }
}

// Returns 0 when the record is empty or makes no effect, which leaves Update's zero test free to
// try again next frame.
std::uint32_t Skill_TyphonSkillTransfer::StartEndEffect(const std::string& record,
                                                        const WorldCoords& at) {
    auto* effect = record.empty()
                       ? nullptr
                       : Singleton<ObjectManager>::Get().CreateObjectFromFile<EffectEntity>(record);
    if (!effect)
        return 0;
    // Forgotten once stopped: it goes when its particles have died.
    effect->SetDeleteWhenDone(true);
    effect->StartEmitting();
    World::Get().AddEntity(effect, UnrotatedAt(at), true);
    return effect->GetObjectId();
}

// The id is zeroed whatever the lookup finds, so Update's zero test can start a fresh effect after
// ActivateNow resets progress.
void Skill_TyphonSkillTransfer::StopEndEffect(std::uint32_t& id) {
    if (auto* effect = id ? Singleton<ObjectManager>::Get().GetObject<EffectEntity>(id) : nullptr)
        effect->StopEmitting();
    id = 0;
}

void Skill_TyphonSkillTransfer::Update(Character& caster, int ms) {
    SkillActivatedSpell::Update(caster, ms);
    SkillGodBeam* beam = GetBeam();
    const Character* target = FindCharacter(mTargetId);
    if (!beam || !target)
        return;
    // Progress grows by ms × velocity / 1000. At velocity 1, reaching 0.6 starts the source effect
    // at the target once; 1.3 stops it and starts the target effect at the caster; 2.4 stops both.
    mProgress += static_cast<float>(ms) * mBeamVelocity * 0.001f;
    const WorldCoords source = target->GetAttachedCoords(BeamPoint());
    const WorldCoords sink = caster.GetAttachedCoords(BeamPoint());
    if (mProgress <= 1.0f) {
        if (mSourceEnd == 0)
            mSourceEnd = StartEndEffect(mSourceEndRecord, source);
    } else if (mProgress <= 2.0f) {
        StopEndEffect(mSourceEnd);
        if (mTargetEnd == 0)
            mTargetEnd = StartEndEffect(mTargetEndRecord, sink);
    } else {
        // A long frame may leap from the growth past the retreat.
        StopEndEffect(mSourceEnd);
        StopEndEffect(mTargetEnd);
    }
    // The ends track the bodies only up to 2. ApplyBeamProgress still runs every frame afterwards,
    // since mTargetId stays set.
    if (mProgress <= 2.0f)
        beam->SetEndPoints(source.GetPosition(), sink.GetPosition());
    ApplyBeamProgress(*beam, mProgress);
}

// The beam is collapsed only once a target was set; both effects are stopped regardless, and
// mProgress is left for ActivateNow to reset.
void Skill_TyphonSkillTransfer::StopSkill(Character&) {
    // A dead caster updates no skill: the beam would stand half drawn and the end effects
    // emit for good.
    if (SkillGodBeam* beam = GetBeam(); beam && mTargetId != 0)
        beam->SetTopBottomPercent(0.0f, 0.0f);
    StopEndEffect(mSourceEnd);
    StopEndEffect(mTargetEnd);
    mTargetId = 0;
}

}  // namespace GAME
