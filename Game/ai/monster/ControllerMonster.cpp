/*
 * Runs a monster's AI. Load reads the behaviour record into tuning fields for fleeing, roaming,
 * buffs, answers to calls for help, leading, healing, anger, dodging and emotes. Each frame,
 * Update counts down the special-attack, dodge, flee, fear, lifetime and heal timers, may roll
 * random anger, checks death from an enemy in range, runs anger and enemy search, and then hands
 * on to ControllerAI::Update. ChooseBestSkill walks the special-attack table that SetSpecialAttack
 * fills, then falls back to the normal and default attacks. Stun, immobilize, trap and confusion
 * go to whichever state is executing, and that state decides.
 */
#include "Game/ai/monster/ControllerMonster.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <span>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/sys/Machine.h"
#include "Engine/world/Math.h"
#include "Engine/world/World.h"
#include "Game/ai/movement/MovementGoalManager.h"
#include "Game/characters/Character.h"
#include "Game/characters/DistressCall.h"
#include "Game/characters/monster/Monster.h"
#include "Game/skills/Skill.h"

namespace GAME {

RTTI_IMPLEMENT(ControllerMonster, ControllerAI)

namespace {

// Keyword lists of the behaviour record, indexed by the value they stand for.
constexpr const char* kFleeBehaviors[] = {"NeverFlee", "FleeOnLowHealth", "FleeOnDamage",
                                          "FleeWhenEnemyClose"};
// The list position is the stored value: a FleeTarget of "TowardsHome" sets mFleeTarget to 2.
constexpr const char* kFleeTargets[] = {"AwayFromEnemy", "TowardsAllies", "TowardsHome"};
constexpr const char* kRoamBehaviors[] = {"NeverRoam", "Roam"};
// Shared by the buff-self, buff-ally and debuff-enemy reads, so all three store the same indices.
constexpr const char* kSkillBehaviors[] = {"NeverUseSkill", "WhenIdle", "WhenEnemyIsSeen"};
// The stored index is what ChooseBestAllyToBuff's switch compares with BuffClosest, BuffStrongest
// and BuffWeakest.
constexpr const char* kBuffTargetings[] = {"BuffClosest", "BuffStrongest", "BuffWeakest"};
constexpr const char* kLeaderBehaviors[] = {"NeverLead", "LeadOnPatrol", "LeadWhenEnemyIsSeen",
                                            "LeadOnDamage"};

// A value matching none of the keywords leaves the field as it was.
void ReadKeyword(const LoadTable& table, const char* key, const char* fallback,
                 std::span<const char* const> keywords, int& field) {
    // The fallback goes through the same match as a read value, so a fallback outside the list
    // also leaves the field alone.
    const std::string value = table.GetString(key, fallback);
    // Matching is exact std::string equality and the first equal keyword wins.
    for (std::size_t i = 0; i < keywords.size(); ++i)
        if (value == keywords[i]) {
            field = static_cast<int>(i);
            return;
        }
}

// A plain lookup without a kept handle; its caller checks the result for null.
Skill* FindMonsterSkill(std::uint32_t id) {
    return Singleton<ObjectManager>::Get().GetObject<Skill>(id);
}

// Counts down by ms while above 0.
void CountDown(int& countdown, int ms) {
    // Only positive counts drop, so a count can end below zero (10 with ms 16 gives -6) and stays
    // there; readers test for > 0, so a negative count reads as run out.
    if (countdown > 0)
        countdown -= ms;
}

}  // namespace

// The body only checks field layout at compile time and does no work at run time.
ControllerMonster::ControllerMonster() {
    // Controllers take 64-byte aligned blocks: what an answer to a call for help reads stays one
    // line.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    constexpr std::size_t line = offsetof(ControllerMonster, mMaxPursuitDistance) / 64;
    static_assert(offsetof(ControllerMonster, mDistressResponseBehavior) / 64 == line &&
                      offsetof(ControllerMonster, mChanceToRespondToDistressCall) / 64 == line &&
                      offsetof(ControllerMonster, mHealSkill) / 64 == line,
                  "the fields a call for help's answer reads left their line");
#ifdef NDEBUG
    // Debug builds' controllers are larger: their lines are not measured.
    static_assert(offsetof(ControllerMonster, mEnemySeen) % 64 == 0 &&
                      offsetof(ControllerMonster, mPursuitTime) / 64 ==
                          offsetof(ControllerMonster, mEnemySeen) / 64,
                  "what every frame reads left its line");
#endif
#pragma GCC diagnostic pop
}

ControllerMonster::~ControllerMonster() {
    // A treasure proxy the "Dead" state placed stays in the world; one never placed (the monster
    // went while alive) has no other owner.
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // Nothing is done when the id no longer finds an Entity or the proxy is already in the world.
    if (Entity* proxy = objects.GetObject<Entity>(mTreasureProxyId); proxy && !proxy->IsInWorld())
        objects.DestroyObjectEx(proxy, "Game/ControllerMonster", __LINE__);
}

// The base record is read first, then this class's keys; each absent key takes the default shown
// beside it.
void ControllerMonster::Load(const LoadTable& table) {
    ControllerAI::Load(table);
    mFleeTime = table.GetInt("FleeTime", 3000);
    // The second maxFleeCount read further down overwrites this one, so the default of 2 never
    // survives.
    mMaxFleeCount = table.GetInt("maxFleeCount", 2);
    mFleeDistance = table.GetFloat("fleeDistance", 5.0f);
    mClearAngerWhenFleeing = table.GetBool("ClearAngerWhenFleeing", false);
    mResetOriginAfterFleeing = table.GetBool("ResetOriginAfterFleeing", false);
    // The default "NeverFlee" is index 0, so a missing key stores 0.
    ReadKeyword(table, "FleeBehavior", "NeverFlee", kFleeBehaviors, mFleeBehavior);
    ReadKeyword(table, "FleeTarget", "AwayFromEnemy", kFleeTargets, mFleeTarget);
    // Read a second time with another default; this read decides.
    mMaxFleeCount = table.GetInt("maxFleeCount", 3);
    mFleeDelay = table.GetInt("FleeDelay", 2000);
    mFleeChance = table.GetInt("FleeChance", 100);
    mInnerViewDistance = table.GetFloat("InnerViewDistance", 5.0f);
    mMaxYViewDistance = table.GetFloat("MaxYViewDistance", 0.0f);
    mPursuitTime = table.GetInt("PursuitTime", 10000);
    mMaxPursuitDistance = table.GetFloat("MaxPursuitDistance", 0.0f);
    mEmoteBeforePursuingChance = table.GetInt("EmoteBeforePursuingChance", 0);
    ReadKeyword(table, "RoamBehavior", "NeverRoam", kRoamBehaviors, mRoamBehavior);
    mMinRoamDistance = table.GetFloat("MinRoamDistance", 2.0f);
    mRoamDistance = table.GetFloat("RoamDistance", 10.0f);
    mMinTimeBeforeRoam = table.GetInt("MinTimeBeforeRoam", 3000);
    mMaxTimeBeforeRoam = table.GetInt("MaxTimeBeforeRoam", 10000);
    mMinWanderDistance = table.GetFloat("MinWanderDistance", 2.0f);
    mWanderDistance = table.GetFloat("WanderDistance", 5.0f);
    mTeleportToLeaderDistance = table.GetFloat("TeleportToLeaderDistance", 20.0f);
    ReadKeyword(table, "BuffSelfBehavior", "NeverUseSkill", kSkillBehaviors, mBuffSelfBehavior);
    ReadKeyword(table, "BuffAllyBehavior", "NeverUseSkill", kSkillBehaviors, mBuffAllyBehavior);
    ReadKeyword(table, "BuffAllyTargeting", "BuffClosest", kBuffTargetings, mBuffAllyTargeting);
    // Its default keyword is none of the list: an absent key keeps the constructor's 0.
    ReadKeyword(table, "DebuffEnemyBehavior", "NeverUseDebuff", kSkillBehaviors,
                mDebuffEnemyBehavior);
    mChanceToRespondToDistressCall = table.GetInt("ChanceToRespondToDistressCall", 100);
    mDistressResponseGroup = table.GetString("DistressResponseGroup", "");
    const std::string distress = table.GetString("DistressResponseBehavior", "RespondToAll");
    // Unlike ReadKeyword, text that matches neither name, the default included, sets RespondToAll
    // rather than keeping the old value.
    mDistressResponseBehavior = distress == "RespondToSameType"    ? RespondToSameType
                                : distress == "RespondToSameGroup" ? RespondToSameGroup
                                                                   : RespondToAll;
    ReadKeyword(table, "LeaderBehavior", "NeverLead", kLeaderBehaviors, mLeaderBehavior);
    mLeaderDistance = table.GetFloat("LeaderDistance", 5.0f);
    mMaxFollowers = table.GetInt("MaxFollowers", 4);
    mHealLeaderHealthPercentage = table.GetInt("healLeaderHealthPercentage", 0);
    mHealAllyHealthPercentage = table.GetInt("healAllyHealthPercentage", 0);
    mChanceToIdleOnPatrol = table.GetInt("ChanceToIdleOnPatrol", 20);
    mMinPatrolIdleTime = table.GetInt("MinPatrolIdleTime", 2000);
    mMaxPatrolIdleTime = table.GetInt("MaxPatrolIdleTime", 5000);
    mAngerTolerance = table.GetFloat("AngerTolerance", 10.0f);
    mAttackedAnger = table.GetFloat("AttackedAnger", 100.0f);
    mAllyAttackedAnger = table.GetFloat("AllyAttackedAnger", 40.0f);
    mSightAngerRate = table.GetFloat("SightAngerRate", 20.0f);
    mInnerSightAngerRate = table.GetFloat("InnerSightAngerRate", 20.0f);
    mProjectileAnger = table.GetFloat("ProjectileAnger", 20.0f);
    mForgiveRate = table.GetFloat("ForgiveRate", 50.0f);
    mEnemyTooClose = table.GetFloat("enemyTooClose", 5.0f);
    mRandomAngerChance = table.GetInt("RandomAngerChance", 0);
    mRandomAngerEvaluationTime = table.GetInt("RandomAngerEvaluationTime", 3000);
    mDodgeDelay = table.GetInt("DodgeDelay", 5000);
    mDodgeDistance = table.GetFloat("DodgeDistance", 4.0f);
    // A negative chance is none: wrapped round, the monster would dodge every blow.
    const int dodge = table.GetInt("DodgeChance", 0);
    mDodgeChance = dodge > 0 ? static_cast<unsigned>(dodge) : 0u;
    mMinDodgeDistance = table.GetFloat("MinDodgeDistance", 0.0f);
    mRepositionChance = table.GetInt("RepositionChance", 0);
    mEmoteWhenWaitingChance = table.GetInt("EmoteWhenWaitingChance", 50);
    mMinEmoteTime = table.GetInt("MinEmoteTime", 2000);
    mMaxEmoteTime = table.GetInt("MaxEmoteTime", 4000);
}

// The lookup goes through the kept mMonster handle; in debug builds, Update checks that the result
// agrees with casting the parent character.
Monster* ControllerMonster::GetMonster() const {
    return Singleton<ObjectManager>::Get().GetObject(GetParentId(), mMonster);
}

// Here, not beside the other target queries: inlined there, the kept lookup changed how the
// compiler treats the sight sweep.
const Character* ControllerMonster::ValidEnemy(std::uint32_t enemyId) {
    // An id of 0 means no enemy and returns before any lookup.
    if (enemyId == 0)
        return nullptr;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // An answer to a call for help starts where the call found its attacker: each of ~80
    // allies would look the same id up afresh.
    if (mAnsweredCall && enemyId == mAnsweredCall->attackerId &&
        !objects.StillKept(enemyId, mEnemy))
        mEnemy = mAnsweredCall->attackerKept;
    // This reuses the kept mEnemy handle, which the call-for-help branch above may have just
    // seeded with the caller's.
    const Character* enemy = objects.GetObject(enemyId, mEnemy);
    const Character* self = GetParentCharacter();
    // A missing enemy or self, a dead enemy or a hiding enemy is never a valid target.
    if (!enemy || !self || !enemy->IsAlive() || enemy->IsHiding())
        return nullptr;
    // The game's team rules are the teams' own: no root to ask.
    return self->GetTeam().IsFoe(enemy->GetTeam()) && InPursuitRange(*enemy, *self) ? enemy
                                                                                    : nullptr;
}

// Empty or unknown text maps to Any, which IsSkillInProperRange accepts without measuring.
SkillUseRange ControllerMonster::GetSkillRangeFromString(const std::string& text) {
    if (text == "ShortRange")
        return SkillUseRange::ShortRange;
    if (text == "MediumRange")
        return SkillUseRange::MediumRange;
    if (text == "LongRange")
        return SkillUseRange::LongRange;
    return SkillUseRange::Any;
}

// These bands are what IsSkillInProperRange compares against the edge-to-edge gap, with both ends
// excluded.
void ControllerMonster::SetSkillRanges(float shortMin, float shortMax, float mediumMin,
                                       float mediumMax, float longMin, float longMax) {
    mShortRangeMin = shortMin;
    mShortRangeMax = shortMax;
    mMediumRangeMin = mediumMin;
    mMediumRangeMax = mediumMax;
    mLongRangeMin = longMin;
    mLongRangeMax = longMax;
}

// An index past the table is ignored without any report.
void ControllerMonster::SetSpecialAttack(std::size_t index, std::uint32_t id, int timeoutMs,
                                         int delayMs, int chance, SkillUseRange range) {
    if (index >= kSpecialAttackCount)
        return;
    // Holds one past the highest index ever set: setting index 2 and then index 0 leaves it at 3,
    // and Update counts down only the entries below it.
    mSpecialAttacksSet = std::max(mSpecialAttacksSet, static_cast<std::uint8_t>(index + 1));
    SpecialAttack& block = mSpecialAttacks[index];
    block.skillId = id;
    block.timeout = timeoutMs;
    block.delay = delayMs;
    block.chance = chance;
    block.range = range;
    // Reuse is ready at once, but the first use must wait out the full timeout, and that wait
    // counts down only while an enemy is seen.
    block.reuseCountdown = 0;
    block.firstUseCountdown = timeoutMs;
}

// An index out of range reports the fields of a static default-constructed block.
void ControllerMonster::GetSpecialAttackInfo(std::size_t index, std::uint32_t& id, int& timeout,
                                             int& delay, int& chance, SkillUseRange& range) const {
    const SpecialAttack& block = GetSpecialAttack(index);
    id = block.skillId;
    timeout = block.timeout;
    delay = block.delay;
    chance = block.chance;
    range = block.range;
}

const ControllerMonster::SpecialAttack& ControllerMonster::GetSpecialAttack(
    std::size_t index) const {
    static const SpecialAttack kNone;
    return index < kSpecialAttackCount ? mSpecialAttacks[index] : kNone;
}

// ChooseBestSkill skips the attack until this countdown, started at delay, passes zero; a bad
// index is ignored.
void ControllerMonster::StartSpecialAttackReuse(std::size_t index) {
    if (index < kSpecialAttackCount)
        mSpecialAttacks[index].reuseCountdown = mSpecialAttacks[index].delay;
}

// A one-shot flag: reading it clears it, so a second call in a row returns false.
bool ControllerMonster::ShouldPlayRallyOrAlert() {
    const bool pending = mRallyOrAlertPending;
    mRallyOrAlertPending = false;
    return pending;
}

void ControllerMonster::InitializeStates() {
    const Character* character = GetParentCharacter();
    // A living parent starts in Startup; a missing or dead one goes straight to Dead.
    SetState(character && character->IsAlive() ? AIStateId::Startup : AIStateId::Dead,
             ControllerAIStateData());
}

void ControllerMonster::RegisterStates() {
    // The same list serves both registrations; the flag marks this call as the regular one and
    // RegisterTemporaryStates as the temporary one.
    AddMonsterStates(false);
}

void ControllerMonster::RegisterTemporaryStates() {
    AddMonsterStates(true);
}

void ControllerMonster::Update(int ms) {
#ifndef NDEBUG
    // In debug builds, any counter left running past the set entries stops the program, because
    // the loops below never reach those entries.
    for (std::size_t i = mSpecialAttacksSet; i < kSpecialAttackCount; ++i)
        if (mSpecialAttacks[i].reuseCountdown != 0 || mSpecialAttacks[i].firstUseCountdown != 0) {
            gEngine->Log(0, "ControllerMonster: a special attack never set counts down");
            std::abort();
        }
#endif
    // Only the entries below mSpecialAttacksSet are counted down.
    const std::span<SpecialAttack> set(mSpecialAttacks.data(), mSpecialAttacksSet);
    for (SpecialAttack& block : set)
        CountDown(block.reuseCountdown, ms);
    CountDown(mDodgeCountdown, ms);
    // The first uses wait for the first enemy.
    if (mEnemySeen)
        for (SpecialAttack& block : set)
            CountDown(block.firstUseCountdown, ms);
    CountDown(mFleeTimer, ms);
    CountDown(mScaredTime, ms);
    // A lifetime of 0 or less means unlimited and is never touched.
    if (mLifetime > 0) {
        mLifetime -= ms;
        // Exactly used up counts: 0 would otherwise read as unlimited and the summons stay.
        if (mLifetime <= 0)
            KillMe();
    }
    if (mHealCountdown > 0) {
        mHealCountdown -= ms;
        // Exactly used up counts: a countdown left at 0 would never look again.
        if (mHealCountdown <= 0)
            TryToHealAlly();
    }
    // Random anger succeeds at most once: after an enemy is picked, mRandomAngerDone ends every
    // further roll.
    if (!mRandomAngerDone) {
        // Held: a record's evaluation time may start it at the bottom of the range.
        mRandomAngerCountdown = SaturatedInt(std::int64_t{mRandomAngerCountdown} - ms);
        // The countdown reloads to the evaluation time on each pass below zero, so the chance is
        // rolled once per period rather than once per frame.
        if (mRandomAngerCountdown < 0) {
            mRandomAngerCountdown = mRandomAngerEvaluationTime;
            // A chance of 25 passes when the draw falls between 0 and 24, and only while the
            // monster has no current enemy; finding no enemy in view leaves it free to roll again
            // next period.
            if (crt_rand() % 100 < mRandomAngerChance && GetCurrentEnemy() == 0) {
                if (Character* enemy = PickRandomEnemyInView()) {
                    // The picked enemy gets the maximum anger at once.
                    mAngerManager.AddAnger(enemy->GetObjectId(), AngerManager::GetMaxAnger());
                    mRandomAngerDone = true;
                }
            }
        }
    }
    // Looked up once: nothing a frame of the brain does replaces the character it drives.
    const Character* const self = GetParentCharacter();
    const Monster* monster =
        self && self->IsA<Monster>() ? static_cast<const Monster*>(self) : nullptr;
#ifndef NDEBUG
    if (monster != GetMonster()) {
        gEngine->Log(0, "ControllerMonster: the monster kept for the frame is stale");
        std::abort();
    }
#endif
    // A range of 0 turns the check off; otherwise the check runs once each kTickMs rather than
    // every frame.
    if (monster && monster->GetDeathFromEnemyRange() != 0.0f) {
        mDeathFromEnemyCountdown -= ms;
        if (mDeathFromEnemyCountdown < 0) {
            mDeathFromEnemyCountdown = kTickMs;
            DieIfEnemyInRange();
        }
    }
    AngerUpdate(ms);
    FindEnemyUpdate(ms);
#ifndef NDEBUG
    if (self != GetParentCharacter()) {
        gEngine->Log(0, "ControllerMonster: the character kept for the frame is stale");
        std::abort();
    }
#endif
    if (self && self->GetShowAngerLevels())
        ShowAngerLevels();
    // The base update runs last, after this frame's timers, anger and enemy search.
    ControllerAI::Update(ms);
}

bool ControllerMonster::WeighedSkillEnabled(std::uint32_t skillId) {
    // Uses the kept mWeighedSkill handle; a missing or disabled skill gives false.
    const Skill* skill = Singleton<ObjectManager>::Get().GetObject(skillId, mWeighedSkill);
    return skill && skill->IsSkillEnabled();
}

// The order of precedence is the override, then the special attacks by index, then the normal
// attack, then the default attack, and otherwise 0.
std::uint32_t ControllerMonster::ChooseBestSkill(std::uint32_t enemyId, bool checkDistance) {
    if (const std::uint32_t chosen = ChooseBestSkillOverride(enemyId, checkDistance))
        return chosen;
    ControllerAIState* state = GetExecutingState();
    // All kSpecialAttackCount entries are walked in index order and the first that passes is
    // taken, so a lower index has priority.
    for (const SpecialAttack& block : mSpecialAttacks) {
        // An empty slot, a running reuse countdown or a first use still waiting skips the entry
        // without a draw.
        if (block.skillId == 0 || block.reuseCountdown > 0 || block.firstUseCountdown > 0)
            continue;
        // Every candidate draws, whether or not its later tests pass.
        if (crt_rand() % 100 >= block.chance)
            continue;
        if (!WeighedSkillEnabled(block.skillId) || !IsSkillInProperRange(enemyId, block.range))
            continue;
        // The executing state judges distance only when the caller asks for the check.
        if (checkDistance && !state->CloseEnoughToUseSkill(enemyId, block.skillId))
            continue;
        return block.skillId;
    }
    if (mNormalAttackSkill != 0) {
        const bool tooFar =
            checkDistance && !state->CloseEnoughToUseSkill(enemyId, mNormalAttackSkill);
        // The normal attack must be both close enough and enabled.
        if (!tooFar && WeighedSkillEnabled(mNormalAttackSkill))
            return mNormalAttackSkill;
    }
    // The default attack is not checked for being enabled, only for distance when asked.
    if (mDefaultAttackSkill != 0 &&
        (!checkDistance || state->CloseEnoughToUseSkill(enemyId, mDefaultAttackSkill)))
        return mDefaultAttackSkill;
    // Logged only without the distance check, where a result of 0 means no usable skill at all
    // rather than a target out of reach.
    if (!checkDistance) {
        const Character* character = GetParentCharacter();
        gEngine->Log(2, "ControllerMonster::ChooseBestSkill picked an invalid skill for %s",
                     character ? character->GetObjectName().c_str() : "");
    }
    return 0;
}

bool ControllerMonster::IsSkillInProperRange(std::uint32_t enemyId, SkillUseRange range) const {
    if (range == SkillUseRange::Any)
        return true;
    const Character* enemy = Singleton<ObjectManager>::Get().GetObject<Character>(enemyId);
    const Character* self = GetParentCharacter();
    if (!enemy || !self)
        return false;
    // These defaults apply only to a range outside the three bands.
    float low = 0.0f, high = 20.0f;
    switch (range) {
        case SkillUseRange::ShortRange:
            low = mShortRangeMin, high = mShortRangeMax;
            break;
        case SkillUseRange::MediumRange:
            low = mMediumRangeMin, high = mMediumRangeMax;
            break;
        case SkillUseRange::LongRange:
            low = mLongRangeMin, high = mLongRangeMax;
            break;
        default:
            break;
    }
    const float distance =
        std::sqrt(World::Get().GetDistanceSquared(self->GetCoords(), enemy->GetCoords()));
    // The gap runs from edge to edge: a distance of 10 with extents 1 and 1.5 gives 7.5, which a
    // medium band of 5 to 10 accepts, while a gap of exactly 5 or 10 fails.
    const float gap = distance - (self->GetExtents() + enemy->GetExtents());
    return low < gap && gap < high;
}

std::uint32_t ControllerMonster::ChooseBestBuffSelfSkill() const {
    // List order is priority: the first id that is nonzero, enabled and not trackable on this
    // monster is taken.
    for (std::uint32_t id : mBuffSelfSkills) {
        const Skill* skill = id ? FindMonsterSkill(id) : nullptr;
        if (skill && skill->IsSkillEnabled() && !skill->IsTrackable(GetParentId()))
            return id;
    }
    return 0;
}

std::uint32_t ControllerMonster::ChooseBestAllyToBuff() const {
    const Character* self = GetParentCharacter();
    if (!self)
        return 0;
    const WorldVec3 position = self->GetPathPosition();
    std::vector<Character*> friends;
    // Friends are gathered within view distance of the path position; the result is 0 when there
    // is no self or friend, or when the targeting value is none of the three.
    GetFriendsInSphere(friends, position.GetRegion(),
                       Sphere{position.GetRegionPosition(), GetViewDistance()});
    const Character* chosen = nullptr;
    switch (mBuffAllyTargeting) {
        case BuffClosest:
            chosen = FindClosest(friends);
            break;
        case BuffStrongest:
            chosen = FindStrongest(friends);
            break;
        case BuffWeakest:
            chosen = FindWeakest(friends);
            break;
        default:
            break;
    }
    return chosen ? chosen->GetObjectId() : 0;
}

void ControllerMonster::TryToHealAlly() {
    // Held or dying, it casts nothing: the heal would run as a state on top of the hold, which
    // then misses the hold's end and keeps the monster held for good, or, dying, begins the
    // death again once the heal is over.
    Character* self = GetParentCharacter();
    if (!self || !self->IsAlive() || self->GetDurationDamageManager().HoldsInvoluntaryEffect())
        return;
    // Current life over total Life, times 100: 30 of 120 gives 25.
    auto lifePercent = [](const Character& c) {
        return c.GetCurrentLife() / c.GetTotalCharAttribute(CharAttributeType::Life) * 100.0f;
    };
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const Monster* monster = GetMonster();
    // The leader comes first; a leader below its threshold takes the heal and no ally is looked
    // at.
    if (monster && monster->GetLeaderId() != 0) {
        const Character* leader = objects.GetObject<Character>(monster->GetLeaderId());
        if (leader && lifePercent(*leader) < static_cast<float>(mHealLeaderHealthPercentage)) {
            AddTemporaryState(
                "UseSkillOnAlly",
                ControllerAIStateData({.ally = leader->GetObjectId(), .skill = mHealSkill}));
            return;
        }
    }
    std::vector<Character*> friends;
    // This search centres on the coords origin, not on the path position that ChooseBestAllyToBuff
    // uses.
    GetFriendsInSphere(friends, self->GetRegion(),
                       Sphere{self->GetCoords().coords.origin, GetViewDistance()});
    const Character* weakest = nullptr;
    float weakestPercent = 0.0f;
    // Takes the ally with the lowest life percent strictly under the threshold; on a tie, the one
    // found first is kept.
    for (const Character* other : friends) {
        const float percent = lifePercent(*other);
        if (percent >= static_cast<float>(mHealAllyHealthPercentage))
            continue;
        if (!weakest || percent < weakestPercent) {
            weakest = other;
            weakestPercent = percent;
        }
    }
    // When no ally is under the threshold, no state is added.
    if (weakest)
        AddTemporaryState("UseSkillOnAlly", ControllerAIStateData({.ally = weakest->GetObjectId(),
                                                                   .skill = mHealSkill}));
}

bool ControllerMonster::CanFlee() {
    // Fleeing is refused once the count reaches the maximum or while the flee timer still runs.
    if (mFleeCount >= static_cast<unsigned>(mMaxFleeCount) || mFleeTimer > 0)
        return false;
    // A FleeChance of 100 always passes, since the draw never exceeds 99.
    return static_cast<unsigned>(crt_rand() % 100) < static_cast<unsigned>(mFleeChance);
}

bool ControllerMonster::ShouldEmoteBeforePursuing() {
    // Once mEmoted is set this always refuses; this method never sets it.
    if (mEmoted)
        return false;
    return crt_rand() % 100 < mEmoteBeforePursuingChance;
}

// With 2000 ms of fear left, a duration of 1500 is ignored, while 3000 resets the fear to 3000 and
// re-enters Scared with the source as its enemy.
void ControllerMonster::ScareMe(std::uint32_t sourceId, float duration) {
    if (!GetExecutingState()->RespondsToFear())
        return;
    if (static_cast<float>(mScaredTime) >= duration)
        return;
    // The longest fear (the int range's top, which a float rounds past) is held, not wrapped.
    mScaredTime = SaturatedInt(duration);
    SetState("Scared", ControllerAIStateData({.enemy = sourceId}));
}

void ControllerMonster::Confuse(int amount) {
    // Each of these forwards goes to the executing state, which decides what the effect does.
    GetExecutingState()->Confused(amount);
}
void ControllerMonster::BeginStun() {
    GetExecutingState()->BeginStun();
}
void ControllerMonster::EndStun() {
    GetExecutingState()->EndStun();
}
void ControllerMonster::BeginImmobilize() {
    GetExecutingState()->BeginImmobilize();
}
void ControllerMonster::EndImmobilize() {
    GetExecutingState()->EndImmobilize();
}
void ControllerMonster::BeginTrap() {
    GetExecutingState()->BeginTrap();
}
void ControllerMonster::EndTrap() {
    GetExecutingState()->EndTrap();
}

void ControllerMonster::TeamChanged() {
    // A team change empties the anger table, so anger at old foes does not carry over.
    ClearAnger();
}

void ControllerMonster::NewLeader(std::uint32_t) {
    ClearAnger();
}

bool ControllerMonster::CanMove() {
    // A monster can move only if its animation set has Walk or Run; with no character or no set,
    // it cannot.
    const Character* character = GetParentCharacter();
    AnimationSet* set = character ? character->GetAnimationSet() : nullptr;
    return set && (set->DoesAnimationExist(AnimationSet_Type::Walk) ||
                   set->DoesAnimationExist(AnimationSet_Type::Run));
}

void ControllerMonster::TeleportToLeader(Character* leader) {
    if (!leader)
        return;
    // A look: the other machines see the teleport, not a slot; the next move holds one.
    WorldVec3 point;
    leader->RequestDefenseSlot(point, GetParentId(), false, false);
    // Without a valid defense slot, the monster stays where it is and keeps its state.
    if (!point.IsValid())
        return;
    WorldCoords coords = leader->GetCoords();
    coords.SetPosition(point);
    // Only the position is taken from the slot; the rest of the coords are the leader's, and the
    // monster then drops to Idle.
    Teleport(coords);
    SetState("Idle", ControllerAIStateData());
}

WorldVec3 ControllerMonster::GetClosestMovePoint(const WorldVec3& point) const {
    const Character* character = GetParentCharacter();
    // With no character, the point comes back unchanged; otherwise MovementGoalManager picks a
    // point that fits the character's extents.
    if (!character)
        return point;
    return MovementGoalManager::Get().GetClosestMovePoint(GetParentId(), character->GetExtents(),
                                                          point);
}

void ControllerMonster::ReleaseMoveGoal() const {
    // Frees the movement goal that MovementGoalManager holds under the parent's id.
    MovementGoalManager::Get().ReleaseMoveGoal(GetParentId());
}

}  // namespace GAME
