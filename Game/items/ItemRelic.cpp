/*
 * Implements relics and charms: shards loaded from a record are combined until their count reaches
 * the completion count, and then inserted into equipment. relicLevel is the shard count, and
 * SetRelicLevel copies it into replicaInfo. InitializeItem rebuilds the level, augments and bonus
 * from that replica state, so the rebuild should match what the live object held. Completion loads
 * the augments from the relic's own record, draws a bonus record name from a table and loads it
 * through LoadBonus. Attribute and tooltip methods count the relic's own attributes by the shard
 * count and the completion bonus once.
 */
#include "Game/items/ItemRelic.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/text/LocalizationManager.h"
#include "Engine/world/Math.h"
#include "Game/characters/Character.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/util/StringUtil.h"
#include "Game/items/ItemCharacterServices.h"
#include "Game/items/ItemSeed.h"
#include "Game/items/ItemText.h"
#include "Game/items/cursor/CursorHandlerRelicCombine.h"
#include "Game/items/kinds/Weapon.h"
#include "Game/items/loot/LootRandomizerTable.h"
#include "Game/rules/RacialBonus.h"

namespace GAME {

// Charms are registered under ItemRelic, so the IsA<ItemRelic> checks below also accept charms.
RTTI_IMPLEMENT(ItemRelic, Item)
RTTI_IMPLEMENT(ItemCharm, ItemRelic)

namespace {
// Field order follows TextTags; the two sets differ in every tag except the error tag, which
// charms share with relics.
constexpr ItemRelic::TextTags kRelicTags{"tagRelicShard", "tagRelicComplete",   "tagRelicRatio",
                                         "tagRelicBonus", "tagRelicDirections", "tagRelicError"};
constexpr ItemRelic::TextTags kCharmTags{"tagAnimalPart",           "tagAnimalPartComplete",
                                         "tagAnimalPartRatio",      "tagAnimalPartcompleteBonus",
                                         "tagAnimalPartDirections", "tagRelicError"};
// Indexed by Slot: Load reads slots[i] under kSlotKeys[i], so this order must stay in step with
// the enum.
constexpr const char* kSlotKeys[ItemRelic::kSlotCount] = {
    "amulet", "bracelet", "ring",  "armband", "helmet", "greaves", "bodyArmor",
    "shield", "bow",      "spear", "staff",   "axe",    "mace",    "sword"};

// The equipment class each slot word admits, in the order the filter tests them.
struct SlotClass {
    const RTTI_ClassInfo* info;
    ItemRelic::Slot slot;
};
// ItemUseFilter stops at the first class the target IsA, and that entry's slot flag decides; a
// target of none of these classes is refused.
const SlotClass kSlotClasses[] = {
    {&ArmorJewelry_Amulet::classInfo, ItemRelic::kAmulet},
    {&ArmorJewelry_Bracelet::classInfo, ItemRelic::kBracelet},
    {&ArmorJewelry_Ring::classInfo, ItemRelic::kRing},
    {&ArmorProtective_Forearm::classInfo, ItemRelic::kArmband},
    {&ArmorProtective_Head::classInfo, ItemRelic::kHelmet},
    {&ArmorProtective_LowerBody::classInfo, ItemRelic::kGreaves},
    {&ArmorProtective_UpperBody::classInfo, ItemRelic::kBodyArmor},
    {&WeaponArmor_Shield::classInfo, ItemRelic::kShield},
    {&WeaponHunting_Bow::classInfo, ItemRelic::kBow},
    {&WeaponHunting_Spear::classInfo, ItemRelic::kSpear},
    {&WeaponMagical_Staff::classInfo, ItemRelic::kStaff},
    {&WeaponMelee_Axe::classInfo, ItemRelic::kAxe},
    {&WeaponMelee_Mace::classInfo, ItemRelic::kMace},
    {&WeaponMelee_Sword::classInfo, ItemRelic::kSword},
};

// The table file is loaded before the lookup so that GetLoadTable can find the record; used for
// both the relic's own record and its bonus record.
LoadTable LoadRecord(const std::string& name) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    objects.LoadTableFile(name);
    return objects.GetLoadTable(name);
}
}  // namespace

// ItemCharm's constructor overwrites these tags after this constructor runs.
ItemRelic::ItemRelic() : tags(kRelicTags) {
    SetClassification(ItemClassification::Relic);
}

ItemRelic::~ItemRelic() = default;

ItemCharm::ItemCharm() {
    tags = kCharmTags;
}

// A record without a slot key leaves that slot closed; with completedRelicLevel left at 0,
// IsComplete holds at every level, since relicLevel >= 0 is always true.
void ItemRelic::Load(const LoadTable& record) {
    Item::Load(record);
    completedRelicLevel = record.GetUInt("completedRelicLevel", 0);
    shardBitmap = record.GetString("shardBitmap");
    relicBitmap = record.GetString("relicBitmap");
    itemOverlayBitmap = record.GetString("itemOverlayBitmap");
    attributes.LoadFromTable(record);
    bonusTableName = record.GetString("bonusTableName");
    racialBonus = RacialBonus::Create(record);
    relicToRelicSound.Reset(GetSoundPakFromRecord(record, "relicToRelicSound"));
    relicToItemSound.Reset(GetSoundPakFromRecord(record, "relicToItemSound"));
    relicCompleteSound.Reset(GetSoundPakFromRecord(record, "relicCompleteSound"));
    for (int i = 0; i < kSlotCount; ++i)
        slots[i] = record.GetBool(kSlotKeys[i], false);
    // Set again after the base load so the item ends up classed as a relic.
    SetClassification(ItemClassification::Relic);
}

// Each of the three sound packs is preloaded only when the record named one.
void ItemRelic::PreLoad(bool now) {
    Item::PreLoad(now);
    for (SoundPak* pack :
         {relicToRelicSound.Get(), relicToItemSound.Get(), relicCompleteSound.Get()})
        if (pack)
            pack->PreLoad(now);
}

// Only a character meeting the requirements gets the combine cursor; otherwise there is no
// secondary handler.
std::unique_ptr<CursorHandler> ItemRelic::CreateSecondaryCursorHandler(const Character* character) {
    if (!AreRequirementsMet(character))
        return nullptr;
    return std::make_unique<CursorHandlerRelicCombine>();
}

// Replaces any earlier bonus attributes and racial bonus; callers run it after the own record's
// augments are loaded and before CreateItemSkills.
void ItemRelic::LoadBonus(const std::string& bonusRecord) {
    bonusAttributes = std::make_unique<AttributePak>();
    bonusAttributes->LoadFromDatabase(bonusRecord);
    skillAugments.Load(LoadRecord(bonusRecord));
    bonusRacialBonus = RacialBonus::CreateFromFile(bonusRecord);
}

// Order matters: drop the derived state, restore the level from replicaInfo, clamp it, then load
// the augments and bonus that the final level calls for.
void ItemRelic::InitializeItem() {
    Item::InitializeItem();
    // Rebuilt from the record alone.
    skillAugments.Clear();
    bonusAttributes.reset();
    bonusRacialBonus.reset();
    // A stored 0 leaves the current count in place: the loaded value, or the default of 1.
    if (replicaInfo.relicLevel != 0)
        SetRelicLevel(replicaInfo.relicLevel);
    // No combining passes the completion, so a larger count is a file's or a peer's word (one
    // written negative reads as billions): every attribute would count that many times.
    const std::uint32_t most = std::max<std::uint32_t>(completedRelicLevel, 1);
    // Example: with completedRelicLevel 3 and a stored count of 7, the count is logged and set to
    // 3; with completedRelicLevel 0, the cap is 1.
    if (relicLevel > most) {
        gEngine->Log(1, "ItemRelic: %s (item %u) holds %u shards, past the %u that complete it",
                     GetObjectName().c_str(), GetObjectId(), relicLevel, most);
        SetRelicLevel(most);
    }
    // Only a complete relic carries its own record's augments.
    if (IsComplete())
        skillAugments.Load(LoadRecord(GetObjectName()));
    if (!replicaInfo.relicBonusName.empty())
        LoadBonus(replicaInfo.relicBonusName);
    skillAugments.CreateItemSkills();
}

std::string ItemRelic::GetBitmap() {
    return IsComplete() ? relicBitmap : shardBitmap;
}

std::string ItemRelic::GetRelicOverlayBitmap() {
    return itemOverlayBitmap;
}

// A complete relic shows no count on its icon.
void ItemRelic::GetUIBitmapText(std::wstring& text) const {
    if (!IsComplete())
        text += LocalizationManager::Instance().Format("IntFormat", relicLevel);
}

// Own attributes are given relicLevel as their count and the completion bonus a count of 1; the
// five methods below follow the same pattern.
void ItemRelic::GetCharAttributes(CharAttributeAccumulator& accumulator) {
    attributes.GetCharAttributes(accumulator, relicLevel);
    if (bonusAttributes)
        bonusAttributes->GetCharAttributes(accumulator, 1);
}

void ItemRelic::GetSkillAttributes(SkillAttributeAccumulator& accumulator) {
    attributes.GetSkillAttributes(accumulator, relicLevel);
    if (bonusAttributes)
        bonusAttributes->GetSkillAttributes(accumulator, 1);
}

void ItemRelic::GetOffensiveDamageAttributes(CombatAttributeAccumulator& accumulator) {
    attributes.GetOffensiveDamageAttributes(accumulator, relicLevel);
    if (bonusAttributes)
        bonusAttributes->GetOffensiveDamageAttributes(accumulator, 1);
}

void ItemRelic::GetOffensiveModifierAttributes(CombatAttributeAccumulator& accumulator) {
    attributes.GetOffensiveModifierAttributes(accumulator, relicLevel);
    if (bonusAttributes)
        bonusAttributes->GetOffensiveModifierAttributes(accumulator, 1);
}

void ItemRelic::GetRetaliationAttributes(CombatAttributeAccumulator& accumulator) {
    attributes.GetRetaliationAttributes(accumulator, relicLevel);
    if (bonusAttributes)
        bonusAttributes->GetRetaliationAttributes(accumulator, 1);
}

void ItemRelic::GetDefenseAttributes(CombatAttributeAccumulator& accumulator) {
    attributes.GetDefenseAttributes(accumulator, relicLevel);
    if (bonusAttributes)
        bonusAttributes->GetDefenseAttributes(accumulator, 1);
}

// Same weighting for racial bonuses: the own bonus at the shard count, the completion bonus once.
void ItemRelic::ContributeRacialBonusDamage(std::vector<RacialBonusContribution>& bonuses) {
    if (racialBonus)
        bonuses.push_back({racialBonus.get(), relicLevel});
    if (bonusRacialBonus)
        bonuses.push_back({bonusRacialBonus.get(), 1});
}

// Defense uses exactly the same contributions as damage.
void ItemRelic::ContributeRacialBonusDefense(std::vector<RacialBonusContribution>& bonuses) {
    ContributeRacialBonusDamage(bonuses);
}

// One global reduction applies to all three abilities; it is floored at 0, so a negative total
// never raises a requirement, and a null character gets no reduction.
std::array<float, 3> ItemRelic::GetRequirementReductions(const Character* character) const {
    float global = 0.0f;
    if (character)
        global = std::max(0.0f, ItemCharacterServices::Get().GetTotalCharAttribute(
                                    *character, CharAttributeType::GlobalReqReduction));
    return {global, global, global};
}

// The base item's requirements must pass first; then strength, dexterity and intelligence are each
// checked against their reduced requirement.
bool ItemRelic::AreRequirementsMet(const Character* character) {
    if (!Item::AreRequirementsMet(character))
        return false;
    const std::array<float, 3> values = GetAbilityValues(character);
    const std::array<float, 3> reductions = GetRequirementReductions(character);
    return MeetsRequirements(values[0], strengthRequirement, reductions[0]) &&
           MeetsRequirements(values[1], dexterityRequirement, reductions[1]) &&
           MeetsRequirements(values[2], intelligenceRequirement, reductions[2]);
}

// Adds one line for each ability after the base lines, using the same values and reductions as
// AreRequirementsMet.
void ItemRelic::GetUIRequirementText(const Character* character, std::vector<GameTextLine>& lines) {
    Item::GetUIRequirementText(character, lines);
    const std::array<float, 3> values = GetAbilityValues(character);
    const std::array<float, 3> reductions = GetRequirementReductions(character);
    GenerateRequirementText(values[0], strengthRequirement, reductions[0], "Strength", lines);
    GenerateRequirementText(values[1], dexterityRequirement, reductions[1], "Dexterity", lines);
    GenerateRequirementText(values[2], intelligenceRequirement, reductions[2], "Intelligence",
                            lines);
}

// Entry i serves shard count i+1, and counts of 0 or past the table use the last entry. Example:
// costs {100,200,300} at level 2 pick 200, and a 50 percent scale gives 200+100=300.
int ItemRelic::GetItemCost(bool) {
    if (itemCost.empty())
        return 0;
    const std::size_t index =
        relicLevel == 0 || relicLevel > itemCost.size() ? itemCost.size() - 1 : relicLevel - 1;
    const float entry = static_cast<float>(itemCost[index]);
    // Truncated without the half added, unlike the plain item cost.
    return SaturatedInt(entry + entry * itemCostScalePercent * 0.01f);
}

// Keeping replicaInfo in step is what lets InitializeItem restore the count.
void ItemRelic::SetRelicLevel(std::uint32_t level) {
    relicLevel = level;
    replicaInfo.relicLevel = level;
}

// Example: completion 5, level 3, adding 4 makes a sum of 7, so the level becomes 5 and 2 are left
// over. Only the step that reaches completion loads the augments and draws a bonus.
std::uint32_t ItemRelic::AddToRelicLevel(std::uint32_t count, bool playSound) {
    if (IsComplete())
        return 0;
    // Summed wide: a completion count near the top of the range would wrap the sum round.
    const std::uint64_t sum = std::uint64_t{relicLevel} + count;
    std::uint32_t leftover = 0;
    if (sum > completedRelicLevel)
        leftover = static_cast<std::uint32_t>(sum - completedRelicLevel);
    SetRelicLevel(static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, completedRelicLevel)));
    if (!IsComplete()) {
        if (SoundPak* pack = relicToRelicSound.Get(); pack && playSound)
            pack->Play(GetPosition());
        return leftover;
    }
    skillAugments.Load(LoadRecord(GetObjectName()));
    LootRandomizerTable table;
    table.ManualLoad(bonusTableName);
    // The draw is seeded from the item's stored seed, not a fresh one.
    RandomUniform random;
    SeedItemGenerator(random, replicaInfo.seed);
    // The table writes the chosen name into the replica state; if it leaves the name empty, no
    // bonus record is loaded.
    table.GetRandomizerName(replicaInfo.relicBonusName, random);
    if (!replicaInfo.relicBonusName.empty())
        LoadBonus(replicaInfo.relicBonusName);
    skillAugments.CreateItemSkills();
    if (SoundPak* pack = relicCompleteSound.Get(); pack && playSound)
        pack->Play(GetPosition());
    return leftover;
}

// Requires the same record name, compared without regard to case, and an incomplete receiver; this
// relic's own completeness is checked by CanRelicBeUsedOn.
bool ItemRelic::TestCompatibility(ItemRelic* other) {
    return other && PathEqualsNoCaseStr(GetObjectName(), other->GetObjectName()) &&
           !other->IsComplete();
}

bool ItemRelic::ItemUseFilter(Entity* target) {
    if (!target)
        return false;
    for (const SlotClass& entry : kSlotClasses)
        if (target->IsA(*entry.info))
            return slots[entry.slot];
    return false;
}

// An incomplete relic may go onto a matching relic. Equipment that already holds a relic only
// takes a compatible one, even if Epic or Legendary. Empty equipment sets onEquipment and must not
// be Epic or Legendary, and must pass the slot filter.
bool ItemRelic::CanRelicBeUsedOn(Entity* target, bool& onEquipment) {
    onEquipment = false;
    if (!target || target == this)
        return false;
    if (target->IsA<ItemRelic>() && !IsComplete())
        return TestCompatibility(static_cast<ItemRelic*>(target));
    if (!target->IsA<ItemEquipment>())
        return false;
    auto* equipment = static_cast<ItemEquipment*>(target);
    if (ItemRelic* inserted = equipment->GetRelic())
        return TestCompatibility(inserted);
    onEquipment = true;
    const ItemClassification itemClass = equipment->GetItemClassification();
    if (itemClass == ItemClassification::Epic || itemClass == ItemClassification::Legendary)
        return false;
    return ItemUseFilter(target);
}

// Assumes CanRelicBeUsedOn has sorted the target into a relic or an ItemEquipment before the casts
// below.
bool ItemRelic::UseRelicOn(Entity* target, bool playSound) {
    bool onEquipment = false;
    if (!CanRelicBeUsedOn(target, onEquipment))
        return false;
    if (target->IsA<ItemRelic>()) {
        // Example: giving 4 shards to a target holding 3 of 5 fills it, and this relic keeps the 2
        // left over.
        KeepLeftover(static_cast<ItemRelic*>(target)->AddToRelicLevel(relicLevel, playSound));
        return true;
    }
    auto* equipment = static_cast<ItemEquipment*>(target);
    if (ItemRelic* inserted = equipment->GetRelic()) {
        // Completion brings the relic augments of its own: the wearer gives back those it had
        // first, so the refresh takes off only what was put on.
        Character* wearer = equipment->GetCharacter();
        inserted->RemoveFromCharacter(wearer);
        const std::uint32_t leftover = inserted->AddToRelicLevel(relicLevel, playSound);
        inserted->InstallOnCharacter(wearer);
        // The equipment's replica state is refreshed to carry the inserted relic's new count.
        equipment->UpdateReplicaInfo();
        KeepLeftover(leftover);
    } else {
        // The equipment receives this relic's record name, rolled bonus name and shard count.
        equipment->AddRelic(GetObjectName(), replicaInfo.relicBonusName, relicLevel);
        // The shards went into the item: the stored count goes with the level, so a save or a
        // replication of this relic before it is removed does not bring them back.
        SetRelicLevel(0);
    }
    // Played for both relic-to-equipment paths; the relic-to-relic path returns earlier with the
    // target's own sounds.
    if (SoundPak* pack = relicToItemSound.Get(); pack && playSound)
        pack->Play(GetPosition());
    return true;
}

// Example: a complete 5/5 relic added to an inserted 2/5 relic keeps 2 shards, so it becomes
// incomplete and loses its rolled bonus.
void ItemRelic::KeepLeftover(std::uint32_t leftover) {
    const bool wasComplete = IsComplete();
    SetRelicLevel(leftover);
    // Nothing is cleared if this relic was incomplete to begin with or is still complete.
    if (!wasComplete || IsComplete())
        return;
    // Its shards completed another relic: the bonus it rolled would otherwise go on into a
    // second item beside the one the other relic rolls.
    replicaInfo.relicBonusName.clear();
    bonusAttributes.reset();
    bonusRacialBonus.reset();
    skillAugments.Clear();
}

// Augments are installed and removed under this relic's object id; a null character is skipped.
void ItemRelic::InstallOnCharacter(Character* character) {
    if (character)
        skillAugments.InstallOnCharacter(*character, GetObjectId());
}

void ItemRelic::RemoveFromCharacter(Character* character) {
    if (character)
        skillAugments.RemoveFromCharacter(*character, GetObjectId());
}

// The ratio format receives the localized shard word, the current count and the completion count.
void ItemRelic::AppendRelicNumberLine(std::vector<GameTextLine>& lines) const {
    const LocalizationManager& texts = LocalizationManager::Instance();
    if (IsComplete())
        lines.emplace_back(GameTextClass_ItemRelicNumber, LocalizeSimple(tags.complete));
    else
        lines.emplace_back(
            GameTextClass_ItemRelicNumber,
            texts.Format(tags.ratio, texts.GetText(tags.shard), relicLevel, completedRelicLevel));
}

void ItemRelic::AppendOwnBonusText(std::vector<GameTextLine>& lines) const {
    attributes.GetUIDisplayText(relicLevel, GameTextClass_ItemRelicBonus, lines);
    if (racialBonus)
        racialBonus->GetUIDisplayText(relicLevel, GameTextClass_ItemRelicBonus, lines);
}

void ItemRelic::AppendCompletionText(std::vector<GameTextLine>& lines) const {
    lines.emplace_back(GameTextClass_ItemRelicCompleteTitle, LocalizeSimple(tags.bonusTitle));
    if (bonusAttributes)
        bonusAttributes->GetUIDisplayText(1, GameTextClass_ItemRelicBonus, lines);
    skillAugments.GetUIDisplayText(GameTextClass_ItemRelicBonus, lines);
    if (bonusRacialBonus)
        bonusRacialBonus->GetUIDisplayText(1, GameTextClass_ItemRelicBonus, lines);
}

// A shorter block with no item text, spacers, requirements or directions.
void ItemRelic::GetBoundUIDisplayText(std::vector<GameTextLine>& lines) {
    GetUIGameDescription(lines);
    AppendRelicNumberLine(lines);
    AppendOwnBonusText(lines);
    if (IsComplete())
        AppendCompletionText(lines);
}

// The full tooltip: name, count, item text, own bonuses, completion block, requirements, then
// directions or an error line depending on whether the character meets the requirements.
void ItemRelic::GetUIDisplayText(const Character* character, std::vector<GameTextLine>& lines) {
    GetUIGameDescription(lines);
    AppendRelicNumberLine(lines);
    lines.emplace_back(GameTextClass_ItemRelicDescription, LocalizeSimple(itemText));
    AppendSpacerLine(lines);
    AppendOwnBonusText(lines);
    if (IsComplete()) {
        AppendSpacerLine(lines);
        AppendCompletionText(lines);
    }
    AppendSpacerLine(lines);
    GetUIRequirementText(character, lines);
    const char* direction = AreRequirementsMet(character) ? tags.directions : tags.error;
    lines.emplace_back(GameTextClass_ItemDirections, LocalizeSimple(direction));
}

}  // namespace GAME
