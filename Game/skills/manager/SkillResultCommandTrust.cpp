// What a server takes from a client about the result of its own character's skill: a kind whose
// result moves characters or names a place (a teleport, a debuff around a point) must name
// targets and a place within the skill's reach of the caster as the server has it, so a hostile
// client can neither swap places with anything anywhere nor curse the far side of the map. Every
// result names each target once (each entry is a hit of its own) and strikes with no weapon but
// one the caster holds; a weapon skill's or weapon pool's strike reaches no further than an arm,
// unless its weapon shoots; an aura pulses only while on (an attacking aura no more often than
// its interval, give or take a few) and a pulse of buffs never turns into its bonus, which a
// blessing around gives once per switch-on; a weapon pool's finale strikes only at its full
// charge. A projectile from a client is one of a skill of its character, under an id of the
// client's own, from a weapon it holds, launched near it, and, when the skill costs mana or cools
// down, paid for: the first projectile of a use pays, the rest of its hit and its later hits ride
// on that payment, no more of them than the hit launches. What a projectile hit comes while the
// server's copy of one of that skill's projectiles from the character flies, or has just ended;
// what a wave struck (one cast or one a hit set off) while the wave the server saw start runs,
// within its front; what a beam struck once, the foe its last start named; a chain or fork once
// for each landing of its base the server took.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/anim/GraphicsAnim.h"
#include "Engine/net/NetFaultLog.h"
#include "Engine/object/ObjectManager.h"
#include "Game/characters/Character.h"
#include "Game/characters/anim/AnimationSet.h"
#include "Game/items/kinds/Weapon.h"
#include "Game/skills/Skill.h"
#include "Game/skills/SkillActivated.h"
#include "Game/skills/buffs/Skill_BuffRadius.h"
#include "Game/skills/manager/SkillCommands.h"
#include "Game/skills/manager/SkillManager.h"
#include "Game/skills/manager/SkillSpawnIds.h"
#include "Game/skills/pool/Skill_WeaponPool.h"
#include "Game/skills/profile/SkillProfileModifiers.h"
#include "Game/skills/projectile/Skill_AttackProjectileAreaEffect.h"
#include "Game/skills/projectile/Skill_AttackProjectileBurst.h"
#include "Game/skills/radius/Skill_AttackRadius.h"
#include "Game/skills/secondary/SkillSecondary_BuffRadius.h"
#include "Game/skills/secondary/SkillSecondary_Chain.h"
#include "Game/skills/spell/Skill_AttackSpellChaos.h"
#include "Game/skills/triggered/Skill_OnHit.h"
#include "Game/world/projectiles/ProjectileLedger.h"

namespace GAME {

namespace {

bool NamesATargetTwice(const std::vector<std::uint32_t>& targets) {
    // Sorted in a kept copy: a hostile list may be long, an honest one is short.
    thread_local std::vector<std::uint32_t> sorted;
    sorted.assign(targets.begin(), targets.end());
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

bool HoldsAnyWeaponNamed(const Character& caster, std::uint32_t weaponId) {
    return !Singleton<ObjectManager>::Get().GetObject<Weapon>(weaponId) || caster.HasItem(weaponId);
}

// A projectile's hits may lie far away: a bow's or a staff's, or an empty hand's while the
// character shoots.
bool StrikesFromAfar(const SkillManager& manager, std::uint32_t weaponId) {
    constexpr auto kShoots = static_cast<std::int32_t>(EquipmentHandTypes::Bow) |
                             static_cast<std::int32_t>(EquipmentHandTypes::Staff);
    if (const auto* weapon = Singleton<ObjectManager>::Get().GetObject<Weapon>(weaponId))
        return ((static_cast<std::int32_t>(weapon->GetRightHandType()) |
                 static_cast<std::int32_t>(weapon->GetLeftHandType())) &
                kShoots) != 0;
    return manager.IsRangedWeapon();
}

// The paid use the server last saw of each skill of a client's character: the hit it is at and
// how many more projectiles that hit may launch free.
struct PaidLaunches {
    struct Use {
        int hit = 0;
        std::size_t freeLeft = 0;
    };
    std::unordered_map<std::uint32_t, Use> bySkill;
};

// The projectiles one hit of the skill launches.
std::size_t ShotsPerHit(const Skill& skill, const SkillProfile_Modifiers& data) {
    std::size_t shots = skill.GetSkillProfile().GetNumberOfProjectiles();
    if (skill.IsA<Skill_AttackProjectileBurst>())
        shots = data.projectileLaunchNumber;
    else if (const auto* area = dynamic_cast<const Skill_AttackProjectileAreaEffect*>(&skill))
        shots = static_cast<std::size_t>(std::max(area->GetNumProjectiles(), 0));
    return std::max<std::size_t>(shots, 1);
}

// A dropping skill lets its objects fall from high above the caster or a drop zone near it.
bool DropsFrom(const Skill& skill, const Character& caster, const WorldCoords& origin) {
    const auto* drop = dynamic_cast<const Skill_DropProjectileTelekinesis*>(&skill);
    return drop && drop->MayLaunchFrom(caster, origin);
}

int HitsOf(const GraphicsAnim* clip) {
    if (!clip)
        return 0;
    const auto& events = clip->GetEvents();
    return static_cast<int>(std::count_if(events.begin(), events.end(), [](const auto& event) {
        return SkillManager::IsHitEvent(event.name);
    }));
}

// The hits of the animation the server's copy of the character plays: a later hit of a use comes
// while it plays it, a step behind the client. Each machine picks a pool's clip itself, so the
// client may play any clip of the pool: the one with the most hits counts.
int HitsOfCurrentAnimation(const Character& caster) {
    const AnimationSet* set = caster.GetAnimationSet();
    const std::size_t type = set ? AnimationSetServingIndex(set->GetCurrentType()) : 0;
    if (!set || AnimationSetClips::KindOf(type) != AnimationHolderKind::Pool)
        return HitsOf(caster.GetCurrentAnimation());
    int most = 0;
    for (const AnimationClip& clip : set->GetClips().Get(type).clips)
        most = std::max(most, HitsOf(clip.animation));
    return most;
}

// Why a client's launch of the skill is not paid for, null when it is. Nothing here draws from
// the root's generator: the cost is read from the record's values, not worked out.
const char* UnpaidLaunch(const Skill& skill, const Character& caster, int hitIteration) {
    SkillProfile_Modifiers data;
    skill.GetSkillModifierData(data);
    if (!(data.manaCost > 0.0f) && !(data.cooldownTime > 0.0f))
        return nullptr;
    PaidLaunches::Use& use = Singleton<PaidLaunches>::Get().bySkill[skill.GetObjectId()];
    // The first hit pays even in a cooldown or short of mana: an attack queued behind the last
    // starts as that one ends, whatever its cooldown then.
    if (hitIteration == 1) {
        use = {1, ShotsPerHit(skill, data) - 1};
        return nullptr;
    }
    if (hitIteration > 1) {
        if (use.hit < 1 || hitIteration <= use.hit || hitIteration > HitsOfCurrentAnimation(caster))
            return "a later hit of no paid use";
        use = {hitIteration, ShotsPerHit(skill, data) - 1};
        return nullptr;
    }
    if (use.freeLeft == 0)
        return "more projectiles than its paid hit launches";
    --use.freeLeft;
    return nullptr;
}

}  // namespace

bool SkillTargetResultConfigCmd::AcceptFromClient(int sourceHost) const {
    SkillManager* manager = FindManager();
    const Skill* skill = FindSkill(reference);
    const Character* caster = manager ? manager->GetParent() : nullptr;
    if (!skill || !caster)
        return true;
    const char* refusal = nullptr;
    if (NamesATargetTwice(targets))
        refusal = "a target named twice";
    else if (!HoldsAnyWeaponNamed(*caster, weaponId))
        refusal = "a weapon the character does not hold";
    // No class record of its own: the language's cast tells the weapon skills. A weapon
    // pool's finale is a weapon hit too.
    else if ((dynamic_cast<const SkillActivatedWeapon*>(skill) ||
              skill->IsA<SkillActivatedWeaponPool>()) &&
             // A swing, with the weapon, never shoots, whatever the weapon named.
             (useWeapon || !StrikesFromAfar(*manager, weaponId)) &&
             !std::all_of(targets.begin(), targets.end(), [&](std::uint32_t id) {
                 return skill->IsTargetInRange(*caster, id, kArmsReach + Skill::kClientLeeway);
             }))
        refusal = "a target beyond arm's reach";
    // A pool's own swing is the finale its full charge brings on: short of it, it would strike
    // the finale's blow with any swing.
    else if (useWeapon && skill->IsA<Skill_WeaponPool_ChargedFinale>() &&
             !static_cast<const Skill_WeaponPool_ChargedFinale*>(skill)->IsFullyCharged())
        refusal = "a finale short of its full charge";
    // An aura pulses only while it is on, as it paid to switch on: off, its pulses would
    // bless, curse or strike for nothing.
    else if ((skill->IsA<Skill_BuffRadius>() || skill->IsA<Skill_BuffAttackRadiusToggled>() ||
              skill->IsA<SkillSecondary_BuffRadius>()) &&
             !skill->GetActiveState().active)
        refusal = "a pulse while it is off";
    // Its flag would give every target the bonus; its own pulses never raise it.
    else if (useWeapon && skill->IsA<SkillSecondary_BuffRadius>())
        refusal = "a bonus its pulse never gives";
    // The bolt lands on the entity the weapon's place names: the aimed foe, first in the list.
    else if (skill->IsA<Skill_AttackRadiusLightning>() &&
             (targets.empty() || weaponId != targets.front()))
        refusal = "a strike on other than its aimed foe";
    // Only a hit's result pays its mana and cooldown: one of no hit would bless for free.
    else if (skill->IsA<Skill_BuffOther>() && hitIteration < 1)
        refusal = "a blessing of no hit";
    else if (!skill->AcceptClientResult(*caster, targets, origin))
        refusal = "targets or place beyond its reach";
    // Each pulse strikes in full: no more of them than its interval gives since it went on.
    else if (skill->IsA<Skill_BuffAttackRadiusToggled>() &&
             !Singleton<ObjectManager>::Get()
                  .GetObject<Skill_BuffAttackRadiusToggled>(skill->GetObjectId())
                  ->TakePulse(gEngine->GetGameTime()))
        refusal = "more pulses than its interval gives";
    // The bonus heals everyone it names: once per switch-on, which paid for it.
    else if (useWeapon && skill->IsA<Skill_BuffRadius>() &&
             !Singleton<ObjectManager>::Get()
                  .GetObject<Skill_BuffRadius>(skill->GetObjectId())
                  ->TakeBonusPulse())
        refusal = "a second bonus of one switch-on";
    else if (skill->ResultOfProjectile(useWeapon) &&
             !ProjectileLedger::Get().InFlight(caster->GetObjectId(), skill->GetObjectId(),
                                               gEngine->GetGameTime()))
        refusal = "no projectile of the skill in flight";
    // Only a wave the server saw start, and charged, strikes; as far as its front has come.
    if (!refusal && skill->IsA<Skill_AttackRadius>())
        refusal = Singleton<ObjectManager>::Get()
                      .GetObject<Skill_AttackRadius>(skill->GetObjectId())
                      ->TakeClientHits(*caster, targets, origin, gEngine->GetGameTime());
    // Likewise a wave a hit on the character set off: only one whose trigger the server took.
    if (!refusal && skill->IsA<Skill_OnHitAttackRadius>())
        refusal = Singleton<ObjectManager>::Get()
                      .GetObject<Skill_OnHitAttackRadius>(skill->GetObjectId())
                      ->TakeClientHits(*caster, targets, origin, gEngine->GetGameTime());
    // A beam strikes once, the foe its start named.
    if (!refusal && skill->IsA<Skill_AttackSpellChaos>())
        refusal = Singleton<ObjectManager>::Get()
                      .GetObject<Skill_AttackSpellChaos>(skill->GetObjectId())
                      ->TakeClientResult(targets, weaponId);
    // A chain or fork leaps from where its base landed: once for each landing the server took.
    const bool leaps = dynamic_cast<const SkillSecondaryChain*>(skill) ||
                       skill->IsA<SkillSecondary_ForkLightning>();
    if (!refusal && leaps && !manager->TakeClientLanding(*skill, gEngine->GetGameTime()))
        refusal = "a leap from no landing of its base";
    if (!refusal) {
        // A chain's hops each land again, for what hangs from it.
        const std::size_t landings =
            dynamic_cast<const SkillSecondaryChain*>(skill) ? targets.size() : 1;
        manager->NoteClientLanding(skill->GetObjectId(), gEngine->GetGameTime(), landings);
        return true;
    }
    NetFaultLog::Get().Report(1, sourceHost, NetFault::Refused,
                              PacketType::SkillTargetResultConfigCmdPacket,
                              "Net: refused SkillTargetResultConfigCmdPacket from host %d: skill "
                              "%u on %u: %s",
                              sourceHost, reference, GetObjectId(), refusal);
    return false;
}

bool CreateProjectileConfigCmd::AcceptFromClient(int sourceHost) const {
    SkillManager* manager = FindManager();
    const Skill* skill = FindSkill(reference);
    const Character* caster = manager ? manager->GetParent() : nullptr;
    const char* refusal = nullptr;
    if (!skill || !caster)
        refusal = "no such skill of the character";
    // Another host's id would take the place of the projectile that host launches under it.
    else if (!IsSkillSpawnIdOfHost(projectileId, sourceHost))
        refusal = "a projectile id not of the client's own";
    else if (!HoldsAnyWeaponNamed(*caster, weaponId))
        refusal = "a weapon the character does not hold";
    // Generous: a burst's later shots leave from where the caster stood at its first.
    else if (!(caster->GetPosition().DistanceTo(origin.GetPosition()) <= Skill::kShotPlaceReach) &&
             !DropsFrom(*skill, *caster, origin))
        refusal = "a launch away from the character";
    else
        refusal = UnpaidLaunch(*skill, *caster, hitIteration);
    if (!refusal)
        return true;
    NetFaultLog::Get().Report(1, sourceHost, NetFault::Refused,
                              PacketType::CreateProjectileConfigCmdPacket,
                              "Net: refused CreateProjectileConfigCmdPacket from host %d: skill "
                              "%u on %u: %s",
                              sourceHost, reference, GetObjectId(), refusal);
    return false;
}

}  // namespace GAME
