/*
 * Tracks damage over time per attacker and type, and fixed values held per type. AddDamage and
 * AddFixedDamage feed the entries' pending ticks and EndAttack merges them. Each Update advances
 * every entry's clock, works out the slows, applies the due damage through the owner, refreshes
 * the shown effects and then drops exhausted entries. A manager holding nothing takes a short path
 * that only settles the slows, resets the hit reaction and asks for a speed update. The replica
 * methods export and import active ticks as runs, replacing what the receiver holds rather than
 * adding to it.
 */
#include "Game/rules/duration/DurationDamageManager.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "Game/core/players/Bonus.h"
#include "Game/rules/duration/DurationDamageOwner.h"
#include "Game/skills/buffs/SkillBuff.h"

namespace GAME {

namespace {

// BasePhysical stands for no involuntary effect in mInvoluntaryEffect, as HoldsInvoluntaryEffect
// also assumes.
constexpr auto kNoEffect = CombatAttributeType::BasePhysical;
// The involuntary effect shown is the first of these that is held.
constexpr std::array kInvoluntaryOrder = {kImmobilize, CombatAttributeType::Petrify,
                                          CombatAttributeType::Freeze, CombatAttributeType::Trap,
                                          CombatAttributeType::Stun};

// ConsumeDueTicks returns true once an entry has no ticks left, so the entry is erased in the same
// pass that drops its due ticks.
template <class Entry>
void RemoveFinished(std::vector<Entry>& entries) {
    // Most characters hold nothing: no pass at all then.
    if (!entries.empty())
        std::erase_if(entries, [](Entry& entry) { return entry.ConsumeDueTicks(); });
}

}  // namespace

// Adds and replicas append a fixed entry only when none of the type exists, so the first match is
// the only one. Returns 0 when none is held, which ProcessDamage reads as no slow.
float DurationDamageManager::GetFixedDamage(CombatAttributeType type) const {
    for (const FixedDurationDamageEntry& entry : mFixedEntries)
        if (entry.GetType() == type)
            return entry.GetDamage();
    return 0.0f;
}

void DurationDamageManager::AddDamage(CombatAttributeType type, float damage, float duration) {
    // An invincible owner takes no new entries, but those it already holds keep running.
    if (!mOwner || mOwner->IsInvincible())
        return;
    // The negated comparisons reject NaN as well as zero and negative values.
    if (!(damage > 0.0f) || !(duration > 0.0f))
        return;
    // The effect starts now rather than waiting for the next Update's UpdateEffects.
    AddDamageEffect(type);
    const DurationDamageInfo info{damage, duration};
    bool found = false;
    for (DurationDamageEntry& entry : mEntries) {
        // Keyed by type and the attacker set with SetAttacker, so two attackers poisoning one
        // target run separately and each is credited with its own damage.
        if (entry.GetType() == type && entry.GetAttacker() == mAttacker) {
            entry.Add(info);
            found = true;
        }
    }
    if (found)
        return;
    mEntries.emplace_back(mAttacker, type).Add(info);
}

void DurationDamageManager::AddFixedDamage(CombatAttributeType type, float value, float duration) {
    if (!mOwner || mOwner->IsInvincible())
        return;
    if (!(value > 0.0f) || !(duration > 0.0f))
        return;
    const DurationDamageInfo info{value, duration};
    bool found = false;
    for (FixedDurationDamageEntry& entry : mFixedEntries) {
        if (entry.GetType() == type) {
            entry.Add(info);
            found = true;
        }
    }
    if (found)
        return;
    mFixedEntries.emplace_back(type).Add(info);
}

// Pending ticks deal nothing until they are merged here; the per-tick maximum means a repeated
// attack refreshes an effect instead of stacking it.
void DurationDamageManager::EndAttack() {
    for (DurationDamageEntry& entry : mEntries)
        entry.MergePending();
    for (FixedDurationDamageEntry& entry : mFixedEntries)
        entry.MergePending();
}

void DurationDamageManager::Clear() {
    mEntries.clear();
    mFixedEntries.clear();
}

bool DurationDamageManager::IsPoisoned() const {
    return std::any_of(mEntries.begin(), mEntries.end(), [](const DurationDamageEntry& entry) {
        return entry.GetType() == CombatAttributeType::Poison;
    });
}

void DurationDamageManager::Update(int ms) {
    // Most characters hold nothing: the full pass would then only settle the slows and tell the
    // owner of the frame, which is all this does.
    if (!HoldsAnything() && mDelayedClearCountdown <= 0) {
        SettleIdleSlows(ms);
        if (mOwner) {
            ResetHitReaction();
            ApplySpeedUpdate();
        }
        return;
    }
    UpdateHeld(ms);
}

// Clocks advance first so GetDamage sees this frame's due ticks, the damage is applied, and only
// then does ConsumeDueTicks drop those ticks. Removing entries earlier would lose the frame's
// damage.
void DurationDamageManager::UpdateHeld(int ms) {
    for (DurationDamageEntry& entry : mEntries)
        entry.AdvanceClock(ms);
    for (FixedDurationDamageEntry& entry : mFixedEntries)
        entry.AdvanceClock(ms);
    ProcessDamage(ms);
    ExecuteDamage();
    // The countdown set by DelayedClearHack: 250 ms under 100 ms frames goes 150, 50, then -50 and
    // clears on the third update, after that frame's damage.
    if (mDelayedClearCountdown > 0) {
        mDelayedClearCountdown -= ms;
        if (mDelayedClearCountdown < 1)
            Clear();
    }
    RemoveFinished(mEntries);
    RemoveFinished(mFixedEntries);
}

void DurationDamageManager::SettleIdleSlows(int ms) {
    // With no fixed entry both slows are none: once the last ones are none too, the pass would
    // only clear the change marks.
    const bool settled = mLastAttackSpeedSlow == 0.0f && mLastRunSpeedSlow == 0.0f &&
                         mLastSpellCastSpeedSlow == 0.0f;
#ifdef NDEBUG
    if (settled) {
        mAttackSpeedChanged = false;
        mRunSpeedChanged = false;
        mSpellCastSpeedChanged = false;
        return;
    }
    ProcessDamage(ms);
#else
    // Debug builds always run the full pass and abort if the settled shortcut would have given a
    // different result.
    ProcessDamage(ms);
    if (settled && (GetSpeedUpdate() || mLastAttackSpeedSlow != 0.0f || mLastRunSpeedSlow != 0.0f ||
                    mLastSpellCastSpeedSlow != 0.0f))
        std::abort();  // a settled manager's pass changed its slows
#endif
}

// The change flags are reset on each call, so GetSpeedUpdate reports only changes made by this
// pass. Only fixed entries carry slows.
void DurationDamageManager::ProcessDamage(int) {
    mAttackSpeedChanged = false;
    mRunSpeedChanged = false;
    mSpellCastSpeedChanged = false;
    const bool held = !mFixedEntries.empty();
    const float attackSlow = held ? GetFixedDamage(CombatAttributeType::AttackSpeed) : 0.0f;
    const float runSlow = held ? GetFixedDamage(CombatAttributeType::RunSpeed) : 0.0f;
    const float castSlow = held ? GetFixedDamage(CombatAttributeType::SpellCastSpeed) : 0.0f;
    if (attackSlow != mLastAttackSpeedSlow) {
        mLastAttackSpeedSlow = attackSlow;
        mAttackSpeedChanged = true;
    }
    if (runSlow != mLastRunSpeedSlow) {
        mLastRunSpeedSlow = runSlow;
        mRunSpeedChanged = true;
    }
    // Only leaving a full slow asks: a cast that started under it stands still, while any other
    // cast keeps the speed it started at.
    if (castSlow != mLastSpellCastSpeedSlow) {
        // A change from 100 to 40 sets the flag, while a change from 40 to 100 or from 60 to 40
        // does not.
        mSpellCastSpeedChanged = mLastSpellCastSpeedSlow >= 100.0f && castSlow < 100.0f;
        mLastSpellCastSpeedSlow = castSlow;
    }
}

void DurationDamageManager::ResetHitReaction() {
#ifdef NDEBUG
    // Release builds skip the work while the owner still holds the crumple from an earlier frame.
    if (mHitReactionKept)
        return;
#endif
    CharacterRagDoll::EffectData ragdoll;
    ragdoll.effect = CharacterRagDoll::Crumple;
    ragdoll.amplification = 0.0f;
#ifndef NDEBUG
    // Debug builds set the data anyway and check that a kept reaction really was unchanged.
    if (mHitReactionKept) {
        const CharacterRagDoll::EffectData kept = mOwner->GetRagdollData();
        mOwner->SetRagdollData(ragdoll, false);
        if (std::memcmp(&kept, &mOwner->GetRagdollData(), sizeof kept) != 0)
            std::abort();  // the owner's data changed without telling
        mHitReactionKept = true;
        return;
    }
#endif
    // SetRagdollData reports whether it took the data; only then may idle frames skip this step.
    mHitReactionKept = mOwner->SetRagdollData(ragdoll, false);
}

void DurationDamageManager::ApplySpeedUpdate() {
    // IsSkillSpeedUpdateNeeded is evaluated first on every frame, since reading it clears the ask;
    // the || would skip it if it came second.
    if (mOwner->IsSkillSpeedUpdateNeeded() || GetSpeedUpdate())
        mOwner->ForceSpeedUpdate();
}

void DurationDamageManager::ExecuteDamage() {
    if (!mOwner)
        return;
    ResetHitReaction();
    UpdateEffects();
    for (const DurationDamageEntry& entry : mEntries) {
        const float damage = entry.GetDamage();
        if (!(damage > 0.0f))
            continue;
        const CombatAttributeType type = entry.GetType();
        const PlayStatsDamageType kind{PlayStatsDamageType::Attack, type};
        if (type == CombatAttributeType::LifeLeech) {
            // Life is read before the damage so the leecher gets at most what the owner had: 30
            // life and 50 damage give a bonus of 30.
            const float life = mOwner->GetCurrentLife();
            mOwner->SetCombatAttacker(entry.GetAttacker());
            // The leecher gains only when the damage was not wholly filtered.
            if (mOwner->ApplyCombatDamage(damage, kind, type)) {
                Bonus bonus;
                // An owner already at or below 0 (dying, its entries not yet cleared) has no
                // life to give: a negative share would take life from the leecher.
                bonus.lifePoints = std::max(std::min(damage, life), 0.0f);
                mOwner->GiveCombatBonus(bonus, entry.GetAttacker());
            }
        } else if (type == CombatAttributeType::ManaLeech) {
            // Mana is drained directly, without the combat manager's damage path, and the leecher
            // gets at most the mana the owner had.
            const float mana = mOwner->GetCurrentMana();
            mOwner->SubtractMana(damage);
            Bonus bonus;
            bonus.manaPoints = std::min(damage, mana);
            mOwner->GiveCombatBonus(bonus, entry.GetAttacker());
        } else {
            mOwner->SetCombatAttacker(entry.GetAttacker());
            mOwner->ApplyCombatDamage(damage, kind, type);
        }
    }
    ApplySpeedUpdate();
}

bool DurationDamageManager::HoldsAnything() const {
    return !mEntries.empty() || !mFixedEntries.empty() || !mRunningEffects.empty() ||
           mInvoluntaryEffect != kNoEffect;
}

void DurationDamageManager::AddDamageEffect(CombatAttributeType type) {
    // A type already shown is not started again.
    if (mRunningEffects.contains(type))
        return;
    mOwner->StartDamageEffect(type);
    mRunningEffects.emplace(type, false);
}

void DurationDamageManager::UpdateEffects() {
    // Nothing held and nothing shown: the pass below would start and stop nothing.
    if (!HoldsAnything())
        return;
    CombatAttributeType wanted = kNoEffect;
    // The list is in priority order, so holding both Freeze and Stun shows Freeze.
    for (CombatAttributeType type : kInvoluntaryOrder) {
        if (GetFixedDamage(type) > 0.0f) {
            wanted = type;
            break;
        }
    }
    // On a change, Stop is called with the old value even when that is BasePhysical, and Start is
    // called with BasePhysical when the last effect ends.
    if (wanted != mInvoluntaryEffect) {
        mOwner->StopInvoluntaryEffect(mInvoluntaryEffect);
        mOwner->StartInvoluntaryEffect(wanted);
        mInvoluntaryEffect = wanted;
    }
    // Mark and sweep: every running effect is marked stale, each type still held clears its mark,
    // and any type left marked is stopped and erased.
    for (auto& [type, stale] : mRunningEffects)
        stale = true;
    const auto keep = [this](CombatAttributeType type) {
        auto it = mRunningEffects.find(type);
        if (it == mRunningEffects.end()) {
            mOwner->StartDamageEffect(type);
            mRunningEffects.emplace(type, false);
        } else {
            it->second = false;
        }
    };
    for (const FixedDurationDamageEntry& entry : mFixedEntries)
        keep(entry.GetType());
    for (const DurationDamageEntry& entry : mEntries)
        keep(entry.GetType());
    for (auto it = mRunningEffects.begin(); it != mRunningEffects.end();) {
        if (it->second) {
            mOwner->StopDamageEffect(it->first);
            it = mRunningEffects.erase(it);
        } else {
            ++it;
        }
    }
}

void DurationDamageManager::GetDamageReplica(std::vector<DurationDamageReplication>& out) const {
    for (const DurationDamageEntry& entry : mEntries) {
        DurationDamageReplication record{entry.GetType(), entry.GetAttacker(), {}};
        entry.EncodeRuns(record.runs);
        // Entries whose runs are all zero are not sent, and a receiver keeps whatever it already
        // held for them, since Set only replaces entries named in the records.
        if (std::any_of(record.runs.begin(), record.runs.end(),
                        [](const DurationDamageInfo& run) { return run.damage > 0.0f; }))
            out.push_back(std::move(record));
    }
}

void DurationDamageManager::GetFixedDamageReplica(
    std::vector<FixedDurationDamageReplication>& out) const {
    for (const FixedDurationDamageEntry& entry : mFixedEntries) {
        FixedDurationDamageReplication record{entry.GetType(), {}};
        entry.EncodeRuns(record.runs);
        if (std::any_of(record.runs.begin(), record.runs.end(),
                        [](const DurationDamageInfo& run) { return run.damage > 0.0f; }))
            out.push_back(std::move(record));
    }
}

void DurationDamageManager::SetDamageReplica(
    const std::vector<DurationDamageReplication>& records) {
    for (const DurationDamageReplication& record : records)
        AddDamageReplication(record.type, record.attacker, record.runs);
}

void DurationDamageManager::SetFixedDamageReplica(
    const std::vector<FixedDurationDamageReplication>& records) {
    for (const FixedDurationDamageReplication& record : records)
        AddFixedDamageReplication(record.type, record.runs);
}

// A replica is the server's whole state of the entry: it replaces what the client holds, so a
// second copy of it does not double the effect.
void DurationDamageManager::AddDamageReplication(CombatAttributeType type, std::uint32_t attacker,
                                                 const std::vector<DurationDamageInfo>& runs) {
    bool found = false;
    for (DurationDamageEntry& entry : mEntries) {
        if (entry.GetType() == type && entry.GetAttacker() == attacker) {
            // Every entry with this type and attacker is replaced by the same runs, and a new
            // entry is appended only when none matches.
            entry.ReplaceRuns(runs);
            found = true;
        }
    }
    if (!found)
        mEntries.emplace_back(attacker, type).ReplaceRuns(runs);
}

void DurationDamageManager::AddFixedDamageReplication(CombatAttributeType type,
                                                      const std::vector<DurationDamageInfo>& runs) {
    bool found = false;
    for (FixedDurationDamageEntry& entry : mFixedEntries) {
        if (entry.GetType() == type) {
            entry.ReplaceRuns(runs);
            found = true;
        }
    }
    if (!found)
        mFixedEntries.emplace_back(type).ReplaceRuns(runs);
}

}  // namespace GAME
