/*
 * Runs a beam spell through a state machine that moves Idle, Pending, Starting, HeadTravelling,
 * TailTravelling, Finished and back to Idle. ActivateNow sends a start command whose target list
 * is empty and whose weapon field carries the foe. TargetResult turns that start into Starting,
 * and Update then creates the beam and moves its head fraction and then its tail fraction each
 * frame. When the head arrives in reach, MoveHead sends a second command that names the foe, and
 * TargetResult applies the hit from that command's seed. AcceptClientResult and TakeClientResult
 * check a client's start and hit commands and pair each hit with the foe of the last start.
 */
#include "Game/skills/spell/Skill_AttackSpellChaos.h"

#include <algorithm>

#include "Engine/object/EngineClasses.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/sys/RandomUniform.h"
#include "Engine/world/Math.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Team.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/profile/SkillProfile.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_AttackSpellChaos, SkillActivated)

namespace {

// The attach point's name is built once, on the first call, and reused for every later lookup.
WorldVec3 HandOf(const Character& caster) {
    static const Name point = Name::Create("L Hand");
    return caster.GetAttachedCoords(point).GetPosition();
}

}  // namespace

Skill_AttackSpellChaos::Skill_AttackSpellChaos() {
    SetTypeText("^bChaos Spell Attack");
    SetPrimary(false);
    SetSecondary(true);
}

Skill_AttackSpellChaos::~Skill_AttackSpellChaos() {
    ReleaseBeam();
}

void Skill_AttackSpellChaos::Load(const LoadTable& table) {
    SkillActivated::Load(table);
    // With a velocity of 0 the head or tail never moves, so only kBeamTimeoutMs ends the beam.
    // With a maxDistance of 0, only a foe at distance 0 from the hand counts as in reach.
    mMaxDistance = table.GetFloat("maxDistance", 0.0f);
    mHeadVelocity = table.GetFloat("headVelocity", 0.0f);
    mTailVelocity = table.GetFloat("tailVelocity", 0.0f);
    mBeamRecord = table.GetString("chaosBeamName");
}

// The beam is looked up by id on each call instead of being held as a pointer, so a beam destroyed
// elsewhere gives null. An id of 0 means there is no beam.
ChaosBeam* Skill_AttackSpellChaos::GetBeam() const {
    return mBeamId ? Singleton<ObjectManager>::Get().GetObject<ChaosBeam>(mBeamId) : nullptr;
}

bool Skill_AttackSpellChaos::GetValidTarget(const Character& caster, std::uint32_t& target,
                                            const WorldVec3&, bool, float) {
    TeamManager* teams = gGameEngine ? gGameEngine->GetTeamManager() : nullptr;
    // The point, flag and radius are ignored. Target 0, or no engine or team manager, gives false.
    return target != 0 && teams && teams->IsFoe(caster.GetObjectId(), target);
}

bool Skill_AttackSpellChaos::SetAvailability(bool, bool) {
    // Any phase other than Idle, including Pending before the start command returns, reports
    // cooling down. The ignore flags are dropped in both cases.
    if (mState != Idle) {
        SetReason(SkillReason::CoolingDown);
        return false;
    }
    return SkillActivated::SetAvailability(false, false);
}

void Skill_AttackSpellChaos::ActivateNow(Character& caster, const Name&, std::uint32_t target,
                                         const WorldVec3&) {
    SkillServicesBase* services = ControllingServices();
    // Pending is set before the command goes out, so a second activation made while the start is
    // in flight fails the Idle test.
    if (!FindCharacter(target) || !services || mState != Idle ||
        !IsTargetInRange(caster, target, Skill_AttackSpell::kReach))
        return;
    mState = Pending;
    services->SendTargetResult(GetObjectId(), {}, caster.GetCoords(), NewCommandSeed(), target,
                               false);
}

void Skill_AttackSpellChaos::TargetResult(Character& caster,
                                          const std::vector<std::uint32_t>& targets,
                                          const WorldCoords& origin, std::uint32_t seed,
                                          std::uint32_t weaponId, bool) {
    if (targets.empty()) {
        // An empty list is the start command, and the foe arrives in weaponId. The start is taken
        // only from Idle or Pending with no live beam, so a repeated start during a beam is
        // ignored. The next Update acts on Starting.
        if (weaponId != 0 && (mState == Idle || mState == Pending) && !GetBeam()) {
            mTargetId = weaponId;
            mState = Starting;
        }
        return;
    }
    RandomUniform random;
    // The command's seed makes every machine roll the same combat numbers. One generator serves
    // all the targets in turn, so their order changes the rolls.
    random.Seed(seed);
    const SkillProfile& profile = GetSkillProfile();
    for (std::uint32_t id : targets) {
        Character* target = FindCharacter(id);
        if (!target)
            continue;
        ParametersCombat parameters(random);
        CollectCombatParameters(caster, target, ParametersCombatStyle::Direct, false, 0, parameters,
                                0.0f);
        InitRagDollData(parameters.ragDollData, origin.GetPosition(), target->GetPosition());
        CreateTargetFx(Skill_AttackSpell::TargetPointOf(*target));
        target->TakeAttack(parameters);
        PlayHitSound(target->GetPosition());
        if (!profile.GetSpellAuraName().empty())
            target->AddAura(profile.GetSpellAuraName(), false,
                            SaturatedInt(profile.GetSpellAuraDuration(GetCurrentLevel())));
    }
    // Here, with the hit, and not when the controlling machine's head arrives: a bonus or a pet's
    // rise must land on every machine, and at the same place among the commands.
    const Character* struck = FindCharacter(targets.front());
    // If the first target is gone, the secondary skills aim at the command's origin instead.
    const WorldVec3 aim = struck ? Skill_AttackSpell::TargetPointOf(*struck) : origin.GetPosition();
    ActivateSecondarySkills(caster, targets.front(), targets,
                            WorldCoords(aim.region, Coords::FromOrigin(aim.local)));
}

void Skill_AttackSpellChaos::Update(Character& caster, int ms) {
    SkillActivated::Update(caster, ms);
    // StartBeam sets HeadTravelling or Finished, and the checks below run in the same call. So the
    // head takes its first step, or the beam is released, in the frame the beam starts. The clock
    // counts only the two travelling phases.
    if (mState == Starting)
        StartBeam(caster);
    if (mState == HeadTravelling || mState == TailTravelling) {
        mBeamClock += ms;
        if (mBeamClock >= kBeamTimeoutMs)
            mState = Finished;
    }
    if (mState == HeadTravelling)
        MoveHead(caster, ms);
    if (mState == TailTravelling)
        MoveTail(caster, ms);
    if (mState == Finished) {
        ReleaseBeam();
        mState = Idle;
    }
}

void Skill_AttackSpellChaos::StartBeam(Character& caster) {
    mHead = 0.0f;
    mTail = 0.0f;
    mBeamClock = 0;
    mState = HeadTravelling;
    // With no target, a created beam is destroyed before it enters the world, and the state
    // becomes Finished. With no record but a live target, the state stays HeadTravelling with no
    // beam, and MoveHead then goes straight to the tail phase without a hit.
    ChaosBeam* beam =
        mBeamRecord.empty()
            ? nullptr
            : Singleton<ObjectManager>::Get().CreateObjectFromFile<ChaosBeam>(mBeamRecord);
    Character* target = FindCharacter(mTargetId);
    if (beam && target) {
        mEndPoint = Skill_AttackSpell::TargetPointOf(*target);
        beam->SetEndPoints(caster.GetPosition(), mEndPoint);
        beam->SetTopBottomPercent(0.0f, 0.0f);
        mBeamId = beam->GetObjectId();
        World::Get().AddEntity(beam, caster.GetCoords(), true);
    } else if (beam) {
        Singleton<ObjectManager>::Get().DestroyObject(beam);
    }
    if (!target)
        mState = Finished;
}

void Skill_AttackSpellChaos::MoveHead(Character& caster, int ms) {
    // Head is a fraction from 0 to 1. For example, with headVelocity 2 and 16 ms frames it gains
    // 0.032 a frame and reaches 1 on the 32nd frame, about 512 ms.
    mHead = std::clamp(mHead + static_cast<float>(ms) * 0.001f * mHeadVelocity, 0.0f, 1.0f);
    Character* target = FindCharacter(mTargetId);
    ChaosBeam* beam = GetBeam();
    // mTargetId is kept here, so MoveTail does not retract the head. The tail simply catches up
    // with it.
    if (!target || !beam) {
        mState = TailTravelling;
        return;
    }
    const WorldVec3 hand = HandOf(caster);
    const WorldVec3 aim = Skill_AttackSpell::TargetPointOf(*target);
    // Both ends are recomputed every frame, so the beam follows the moving hand and the moving
    // foe.
    beam->SetEndPoints(hand, aim);
    beam->SetTopBottomPercent(mHead, 0.0f);
    // Where the foe was last: a foe gone before the head arrived leaves the tail going there,
    // not to the last beam's end.
    mEndPoint = aim;
    if (mHead < 1.0f)
        return;
    mState = TailTravelling;
    // Reach is checked once, on arrival. Only a machine with controlling services sends the hit.
    // Clearing mTargetId out of reach makes MoveTail shrink the head.
    if (hand.DistanceTo(aim) <= mMaxDistance) {
        if (SkillServicesBase* services = ControllingServices()) {
            const std::vector<std::uint32_t> struck{mTargetId};
            services->SendTargetResult(GetObjectId(), struck, caster.GetCoords(), NewCommandSeed(),
                                       0, false);
        }
    } else {
        mTargetId = 0;
    }
}

void Skill_AttackSpellChaos::MoveTail(Character& caster, int ms) {
    // For a missed foe, the head loses the same step the tail gains, so the two meet halfway. For
    // example, from head 1 and tail 0 with a step of 0.05, both reach 0.5 after 10 frames.
    const float step = static_cast<float>(ms) * 0.001f * mTailVelocity;
    mTail = std::clamp(mTail + step, 0.0f, 1.0f);
    if (mTargetId == 0)
        mHead = std::clamp(mHead - step, 0.0f, 1.0f);
    if (mTail >= mHead) {
        // Setting tail to head keeps the drawn beam from having a negative length. Update releases
        // the beam in this same call.
        mTail = mHead;
        mState = Finished;
    }
    // The fractions keep advancing even if the beam object is gone.
    if (ChaosBeam* beam = GetBeam()) {
        beam->SetEndPoints(HandOf(caster), mEndPoint);
        beam->SetTopBottomPercent(mHead, mTail);
    }
}

void Skill_AttackSpellChaos::ReleaseBeam() {
    if (ChaosBeam* beam = GetBeam())
        beam->Liberate();
    // Clearing the id makes a later GetBeam return null, so the destructor, StopSkill and Update
    // can each call this without handing back the beam twice.
    mBeamId = 0;
}

void Skill_AttackSpellChaos::StopSkill(Character&) {
    // Stopping returns to Idle from any phase. mTargetId and mClientFoe are left as they were.
    ReleaseBeam();
    mState = Idle;
}

bool Skill_AttackSpellChaos::AcceptClientResult(const Character& caster,
                                                const std::vector<std::uint32_t>& targets,
                                                const WorldCoords&) const {
    // The start names no one in the list (its target rides in the weapon field and only draws
    // the beam); a hit names the one foe the beam reached, within the beam's reach.
    const float reach = std::max(mMaxDistance, Skill_AttackSpell::kReach) + kClientLeeway;
    // An empty list passes, because all_of over no elements is true. Two or more targets are
    // refused.
    return targets.size() <= 1 &&
           std::all_of(targets.begin(), targets.end(),
                       [&](std::uint32_t id) { return IsTargetInRange(caster, id, reach); });
}

const char* Skill_AttackSpellChaos::TakeClientResult(const std::vector<std::uint32_t>& targets,
                                                     std::uint32_t foe) {
    // A start records its foe, overwriting any foe not yet used. A hit must name that foe, and
    // taking it clears the foe. For example, after start 7 the hit [7] is taken, and a second [7]
    // is refused because mClientFoe is now 0.
    if (targets.empty()) {
        mClientFoe = foe;
        return nullptr;
    }
    if (mClientFoe == 0 || targets.front() != mClientFoe)
        return "a hit of no beam it started";
    mClientFoe = 0;
    return nullptr;
}

}  // namespace GAME
