// The monster's rules: speed caps and defense cap, game balance, stun, damage effects and death.
#include <algorithm>
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/GameEngine.h"
#include "Game/rules/AttributePak.h"
#include "Game/rules/combat/CombatAttributeType.h"

namespace GAME {

namespace {

// Gives the difficulty as an array index: a negative value becomes 0, and so does the result when
// there is no game engine.
std::size_t DifficultyIndex() {
    return gGameEngine ? static_cast<std::size_t>(std::max(gGameEngine->GetGameDifficulty(), 0))
                       : 0;
}

// (attached-item index, equip place) in the order they are dropped.
struct DropSlot {
    std::size_t item;
    std::uint32_t place;
};
// Each pair is (index into mLoot.attachedItemIds, equip place), and the entries are dropped in
// array order.
constexpr DropSlot kLooseDrops[] = {{3, 2}, {2, 1}, {0, 5}, {1, 6}, {7, 7}, {8, 7}};
constexpr DropSlot kFirmDrops[] = {{4, 3}, {5, 4}, {6, 8}};

}  // namespace

// Without a game engine the speed comes back uncapped. Otherwise the boss or normal row for this
// difficulty supplies the low and high bounds for the chosen speed kind, and CapSpeedToBase
// applies them against the base attribute.
float Monster::CapSpeed(float speed, MonsterCaps::Speed which,
                        CharAttributeType baseAttribute) const {
    GameEngine* game = gGameEngine;
    if (!game)
        return speed;
    const MonsterCaps::Row caps = game->GetMonsterCaps(mBossCaps, DifficultyIndex());
    return CapSpeedToBase(speed, caps.low[which], caps.high[which], baseAttribute);
}

float Monster::CapRunSpeed(float speed) const {
    return CapSpeed(speed, MonsterCaps::kRun, CharAttributeType::RunSpeed);
}

float Monster::CapSpellCastSpeed(float speed) const {
    return CapSpeed(speed, MonsterCaps::kCast, CharAttributeType::SpellCastSpeed);
}

float Monster::CapAttackSpeed(float speed) const {
    return CapSpeed(speed, MonsterCaps::kAttack, CharAttributeType::AttackSpeed);
}

// Returns 0 when there is no game engine.
float Monster::GetDefenseAttributeCap() const {
    GameEngine* game = gGameEngine;
    return game ? game->GetMonsterCaps(mBossCaps, DifficultyIndex()).defense : 0.0f;
}

// Each Contribute method adds the monster attribute pak's values for mGameBalanceLevel; without a
// game engine the accumulator is left untouched.
void Monster::ContributeGameBalanceCharAttributes(CharAttributeAccumulator& accumulator) {
    if (gGameEngine)
        gGameEngine->GetMonsterAttributePak().GetCharAttributes(accumulator, mGameBalanceLevel);
}

void Monster::ContributeGameBalanceSkillAttributes(SkillAttributeAccumulator& accumulator) {
    if (gGameEngine)
        gGameEngine->GetMonsterAttributePak().GetSkillAttributes(accumulator, mGameBalanceLevel);
}

void Monster::ContributeGameBalanceDefenseAttributes(CombatAttributeAccumulator& accumulator) {
    if (gGameEngine)
        gGameEngine->GetMonsterAttributePak().GetDefenseAttributes(accumulator, mGameBalanceLevel);
}

void Monster::ContributeGameBalanceOffensiveDamageAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (gGameEngine)
        gGameEngine->GetMonsterAttributePak().GetOffensiveDamageAttributes(accumulator,
                                                                           mGameBalanceLevel);
}

void Monster::ContributeGameBalanceOffensiveModifierAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (gGameEngine)
        gGameEngine->GetMonsterAttributePak().GetOffensiveModifierAttributes(accumulator,
                                                                             mGameBalanceLevel);
}

void Monster::ContributeGameBalanceRetaliationAttributes(CombatAttributeAccumulator& accumulator) {
    if (gGameEngine)
        gGameEngine->GetMonsterAttributePak().GetRetaliationAttributes(accumulator,
                                                                       mGameBalanceLevel);
}

// A negative level is stored as 0. The attribute inputs are marked as changed first, then the bio
// is told of the new balance and updated with 0 ms.
void Monster::OnGameBalanceLevel(const GameEvent_GameBalanceLevel& event) {
    mGameBalanceLevel = static_cast<unsigned int>(std::max(event.level, 0));
    CharAttributeInputsChanged();
    GetCharacterBio().BalanceHasChanged();
    GetCharacterBio().Update(*this, 0);
}

// Returns 0 unless the hit passes the threshold. For example, a=50, b=100, c=20 and d=10 give
// remaining 0.8 and ratio 0.5; the test 40 > 15 passes, so the result is (1.5 + 1000) × 0.8 =
// 801.2.
float Monster::CalculateStun(float a, float b, float c, float d) const {
    // Nothing to measure the hit against: no stun rather than a division by zero.
    if (b == 0.0f)
        return 0.0f;
    const float remaining = 1.0f - c * 0.01f;
    const float ratio = a / b;
    // The negated comparison also rejects NaN, and isfinite rejects an infinite ratio.
    if (!std::isfinite(ratio) || !(ratio * remaining * 100.0f > d + 5.0f))
        return 0.0f;
    return (ratio * 3.0f + 1000.0f) * remaining;
}

// The base effect starts first, and the monster's confusion effect switches on only for Confusion;
// StopDamageEffect switches it off in the same way.
void Monster::StartDamageEffect(CombatAttributeType type) {
    Character::StartDamageEffect(type);
    if (type == CombatAttributeType::Confusion)
        mConfusionFx.Enable(true);
}

void Monster::StopDamageEffect(CombatAttributeType type) {
    Character::StopDamageEffect(type);
    if (type == CombatAttributeType::Confusion)
        mConfusionFx.Enable(false);
}

// After the base dying logic, the monster stops being a local pet and drops its loose items before
// its firm ones. It then stops its alive sound, ends forced updates and removes its pet banners.
void Monster::CharacterIsDying() {
    Character::CharacterIsDying();
    if (gGameEngine)
        gGameEngine->UnregisterLocalPet(GetObjectId());
    DropLooselyAttachedItems();
    DropFirmlyAttachedItems();
    StopAliveSound();
    if (mForcedUpdatesRegistered)
        gEngine->UnregisterForForcedUpdates(GetObjectId());
    // The flag is cleared whether or not it was set, so a later SetLeader(0) does not unregister a
    // second time.
    mForcedUpdatesRegistered = false;
    RemoveAllPetBanners();
}

void Monster::DropLooselyAttachedItems() {
    for (const DropSlot& slot : kLooseDrops) {
        // Taken by reference, so DetachItemAction and DropItemFromEquipLocation work on the stored
        // slot itself.
        std::uint32_t& id = mLoot.attachedItemIds[slot.item];
        DetachItemAction(id);
        DropItemFromEquipLocation(id, slot.place, true);
    }
}

void Monster::DropFirmlyAttachedItems() {
    for (const DropSlot& slot : kFirmDrops) {
        std::uint32_t& id = mLoot.attachedItemIds[slot.item];
        DetachItemAction(id);
        DropItemFromEquipLocation(id, slot.place, true);
    }
}

// Only an attacker that is a Player is told of the kill through ContactWithObject; any other
// attacker is ignored.
void Monster::CharacterHasDied() {
    Character::CharacterHasDied();
    if (Player* killer = Singleton<ObjectManager>::Get().GetObject<Player>(GetAttackerId()))
        killer->ContactWithObject(GetObjectId());
}

bool Monster::ShouldLoadLoot() const {
    // Every machine makes a monster alike, loot and all: the level's from generators in the same
    // state, a later one from its id (LootSeedOf in Character.cpp).
    return !mRestored;
}

}  // namespace GAME
