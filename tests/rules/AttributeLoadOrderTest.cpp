// The load order of every attribute store is its display order and the order of its jitter
// draws, so it is pinned here key by key from records that name every kind.
#include <gtest/gtest.h>

#include <typeindex>

#include "Engine/records/RecordDatabase.h"
#include "Engine/sys/Machine.h"
#include "Engine/sys/RandomUniform.h"
#include "Game/rules/CharAttributeStore.h"
#include "Game/rules/DefenseAttributeStore.h"
#include "Game/rules/SkillAttribute.h"
#include "Game/rules/damage/RetaliationAttribute.h"
#include "Game/rules/damage/RetaliationAttributeStore.h"
#include "support/TestMachine.h"
#include "support/TypeOf.h"

namespace GAME::test {
namespace {

using Keys = std::vector<std::string>;

// A record that gives every key the single value 100.
LoadTable RecordWith(const Keys& keys, const std::string& extra = {}) {
    // The counter puts a new number in each record name, so every call registers its own record
    // and no test reads back keys left by an earlier one.
    static int counter = 0;
    std::string json = "{";
    for (const auto& key : keys)
        json += "\"" + key + "\": [100], ";
    // Every key entry ends with a comma, so a closing entry must follow: the caller's extra text
    // if given, otherwise the Class entry. For example, keys {"a"} with no extra give {"a": [100],
    // "Class": "Test"}.
    json += extra.empty() ? std::string("\"Class\": \"Test\"") : extra;
    json += "}";
    // On the third call in a run this gives "Records/Attributes/Order3.dbr".
    const std::string name = "Records/Attributes/Order" + std::to_string(++counter) + ".dbr";
    Singleton<RecordDatabase>::Get().AddRecordText(name, json);
    // The record is read back by the name it was just added under, so the table returned is the
    // one built from the JSON text above.
    return Singleton<RecordDatabase>::Get().Get(name);
}

// Joins the parts in the order given and keeps any duplicates, so the result is exactly the
// expected load order.
Keys Concat(std::initializer_list<Keys> parts) {
    Keys all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// ---- character attributes ----

struct CharKey {
    // Record key, which is also what GetRecordKey must report for the loaded attribute.
    const char* key;
    // 20 means the loaded value is expected to be 100 plus one draw for the range -20..20. 0 means
    // the value stays 100 and no draw is taken, which the final state comparison in the equipment
    // test relies on.
    int jitter;
};

// The character keys are split into segments so that each store's order can be built from the same
// pieces: the skill store swaps run speed ahead of cast speeds and leaves out the reserve pair.
const std::vector<CharKey> kCharHead = {
    {"characterStrength", 20},     {"characterStrengthModifier", 20},
    {"characterIntelligence", 20}, {"characterIntelligenceModifier", 20},
    {"characterDexterity", 20},    {"characterDexterityModifier", 20},
    {"characterLife", 0},          {"characterLifeModifier", 20},
    {"characterLifeRegen", 0},     {"characterLifeRegenModifier", 20},
    {"characterMana", 20},         {"characterManaModifier", 20},
    {"characterManaRegen", 0},     {"characterManaRegenModifier", 20},
};
// Only the skill-penalty store loads these two keys; the skill store omits them.
const std::vector<CharKey> kCharReserve = {
    {"characterManaLimitReserve", 20},
    {"characterManaLimitReserveModifier", 20},
};
const std::vector<CharKey> kCharAbilities = {
    {"characterManaLimitReserveReduction", 20}, {"characterManaLimitReserveReductionModifier", 20},
    {"characterOffensiveAbility", 20},          {"characterOffensiveAbilityModifier", 20},
    {"characterDefensiveAbility", 20},          {"characterDefensiveAbilityModifier", 20},
    {"characterTotalSpeedModifier", 20},
};
const std::vector<CharKey> kCharCastSpeeds = {
    {"characterAttackSpeed", 0},
    {"characterAttackSpeedModifier", 20},
    {"characterSpellCastSpeed", 0},
    {"characterSpellCastSpeedModifier", 20},
};
const std::vector<CharKey> kCharRunSpeed = {
    {"characterRunSpeed", 0},
    {"characterRunSpeedModifier", 20},
};
const std::vector<CharKey> kCharTail = {
    {"characterDefensiveBlockRecoveryReduction", 20},
    {"characterEnergyAbsorptionPercent", 20},
    {"characterDodgePercent", 20},
    {"characterDeflectProjectile", 20},
    {"characterGlobalReqReduction", 0},
    {"characterWeaponStrengthReqReduction", 0},
    {"characterWeaponDexterityReqReduction", 0},
    {"characterWeaponIntelligenceReqReduction", 0},
    {"characterMeleeStrengthReqReduction", 0},
    {"characterMeleeDexterityReqReduction", 0},
    {"characterMeleeIntelligenceReqReduction", 0},
    {"characterArmorStrengthReqReduction", 0},
    {"characterArmorDexterityReqReduction", 0},
    {"characterArmorIntelligenceReqReduction", 0},
    {"characterJewelryStrengthReqReduction", 0},
    {"characterJewelryDexterityReqReduction", 0},
    {"characterJewelryIntelligenceReqReduction", 0},
    {"characterShieldStrengthReqReduction", 0},
    {"characterShieldDexterityReqReduction", 0},
    {"characterShieldIntelligenceReqReduction", 0},
    {"characterHuntingStrengthReqReduction", 0},
    {"characterHuntingDexterityReqReduction", 0},
    {"characterHuntingIntelligenceReqReduction", 0},
    {"characterStaffStrengthReqReduction", 0},
    {"characterStaffDexterityReqReduction", 0},
    {"characterStaffIntelligenceReqReduction", 0},
    {"characterLevelReqReduction", 0},
    {"characterIncreasedExperience", 0},
};

// Joins segments in order; used both to build the full record and to build each store's expected
// order.
std::vector<CharKey> CharOrder(std::initializer_list<std::vector<CharKey>> parts) {
    std::vector<CharKey> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Keys KeysOf(const std::vector<CharKey>& order) {
    Keys keys;
    for (const auto& entry : order)
        keys.push_back(entry.key);
    return keys;
}

// Reads keys in the store's own attribute order, so comparing this with an expected list checks
// order as well as membership.
Keys KeysOf(const CharAttributeStore& store) {
    Keys keys;
    for (const auto& attribute : store.GetAttributes())
        keys.push_back(attribute->GetRecordKey());
    return keys;
}

TEST(AttributeLoadOrder, CharacterEquipmentOrderAndJitterPerKind) {
    TestMachine tm;
    // 14 head + 2 reserve + 7 abilities + 4 cast speeds + 2 run speed + 28 tail = 57.
    const auto order = CharOrder(
        {kCharHead, kCharReserve, kCharAbilities, kCharCastSpeeds, kCharRunSpeed, kCharTail});
    ASSERT_EQ(order.size(), 57u);
    const LoadTable record = RecordWith(KeysOf(order));
    // Both generators get the same seed, so replay can reproduce the store's draws one by one in
    // key order. A store that loaded kinds in another order would pair draws with the wrong keys
    // and fail the value checks.
    RandomUniform random, replay;
    random.Seed(606);
    replay.Seed(606);
    CharAttributeStore_Equipment store;
    store.SetRandomGen(&random);
    // With the last argument false, a characterBaseAttackSpeed entry leads the store even though
    // the record has no such key.
    store.Load(record, nullptr, nullptr, false);

    Keys expected = {"characterBaseAttackSpeed"};
    for (const auto& entry : order)
        expected.push_back(entry.key);
    ASSERT_EQ(KeysOf(store), expected);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Jittered kinds consume the next replay draw: a draw of 7 expects 107.0 and a draw of -20
        // expects 80.0. Zero-jitter kinds expect exactly 100 and take no draw, keeping replay in
        // step.
        const float want = order[i].jitter > 0 ? 100.0f + replay.IGenerate(-20, 20) : 100.0f;
        // The index is shifted by one to skip the base attack speed in slot 0.
        EXPECT_EQ(store.GetAttributes()[i + 1]->GetValue(1), want) << order[i].key;
    }
    // Equal states show the store drew exactly once per jittered kind: none for zero-jitter kinds
    // or for the base attack speed.
    EXPECT_EQ(random.GetState(), replay.GetState());

    // With true, the same record loads only the 57 record keys, with no leading base attack speed.
    store.Load(record, nullptr, nullptr, true);  // no base attack speed
    EXPECT_EQ(KeysOf(store), KeysOf(order));
}

// One record holding all 57 character keys shows that each store picks its own subset and order
// from it.
TEST(AttributeLoadOrder, CharacterSkillPenaltyAndBioOrders) {
    TestMachine tm;
    const auto all = CharOrder(
        {kCharHead, kCharReserve, kCharAbilities, kCharCastSpeeds, kCharRunSpeed, kCharTail});
    const LoadTable record = RecordWith(KeysOf(all));

    CharAttributeStore_Skill skill;
    skill.Load(record);
    EXPECT_EQ(
        KeysOf(skill),
        KeysOf(CharOrder({kCharHead, kCharAbilities, kCharRunSpeed, kCharCastSpeeds, kCharTail})));

    CharAttributeStore_SkillPenalty penalty;
    penalty.Load(record);
    EXPECT_EQ(KeysOf(penalty), KeysOf(kCharReserve));

    CharAttributeStore_Bio bio;
    // Bio keeps only the twelve base values and none of the modifiers, in an order of its own.
    bio.Load(record);
    EXPECT_EQ(KeysOf(bio),
              (Keys{"characterStrength", "characterIntelligence", "characterDexterity",
                    "characterLife", "characterLifeRegen", "characterMana", "characterManaRegen",
                    "characterAttackSpeed", "characterSpellCastSpeed", "characterRunSpeed",
                    "characterOffensiveAbility", "characterDefensiveAbility"}));
}

// ---- defense attributes ----

Keys DefenseGroup(const std::string& stem, bool dur, bool absMod, bool durMod) {
    // Suffixes are appended in a fixed order: Duration, then Modifier, then DurationModifier. For
    // example, ("Fire", true, true, true) gives defensiveFire, defensiveFireDuration,
    // defensiveFireModifier, defensiveFireDurationModifier.
    const std::string field = "defensive" + stem;
    Keys keys = {field};
    if (dur)
        keys.push_back(field + "Duration");
    if (absMod)
        keys.push_back(field + "Modifier");
    if (durMod)
        keys.push_back(field + "DurationModifier");
    return keys;
}

Keys DefenseElements() {
    // 5 bleeding and elemental keys, 7 groups of 4, and 9 trailing keys give 42 keys, shared by
    // the equipment and skill orders.
    return Concat({{"defensiveBleeding", "defensiveBleedingDuration", "defensiveBleedingModifier",
                    "defensiveBleedingDurationModifier", "defensiveElementalResistance"},
                   DefenseGroup("Fire", true, true, true),
                   DefenseGroup("Cold", true, true, true),
                   DefenseGroup("Lightning", true, true, true),
                   DefenseGroup("Poison", true, true, true),
                   DefenseGroup("Life", true, true, true),
                   DefenseGroup("SlowLifeLeach", true, true, true),
                   DefenseGroup("SlowManaLeach", true, true, true),
                   {"defensiveStun", "defensiveStunModifier", "defensiveTrap", "defensiveFreeze",
                    "defensivePetrify", "defensiveDisruption", "defensiveTaunt", "defensiveFear",
                    "defensiveConfusion"}});
}

// 8 leading + 42 + 2 = 52. Here physical Modifier comes before physical Duration.
const Keys kDefenseEquipment =
    Concat({{"defensiveProtectionModifier", "defensiveAbsorptionModifier", "defensivePhysical",
             "defensivePhysicalModifier", "defensivePhysicalDuration",
             "defensivePhysicalDurationModifier", "defensivePierce", "defensivePierceModifier"},
            DefenseElements(),
            {"defensiveBlockModifier", "defensiveReflect"}});

// 8 leading + 42 + 5 = 55. Unlike equipment, physical Duration precedes Modifier, and convert,
// mana burn ratio and percent current life are added.
const Keys kDefenseSkill =
    Concat({{"defensiveProtectionModifier", "defensiveAbsorptionModifier", "defensivePhysical",
             "defensivePhysicalDuration", "defensivePhysicalModifier",
             "defensivePhysicalDurationModifier", "defensivePierce", "defensivePierceModifier"},
            DefenseElements(),
            {"defensiveConvert", "defensiveBlockModifier", "defensiveReflect",
             "defensiveManaBurnRatio", "defensivePercentCurrentLife"}});

// The value field of every typical attribute; the protection kinds show as "protection".
Keys KeysOf(const DefenseAttributeStore& store) {
    Keys keys;
    for (const auto& attribute : store.GetAttributes()) {
        // Any attribute that is not typical, such as slot 0 built from defensiveProtection, is
        // reported as "protection", so the expected lists need only one placeholder for it.
        if (auto* typical = dynamic_cast<const DefenseAttribute_Typical*>(attribute.get()))
            keys.push_back(typical->GetValueField());
        else
            keys.push_back("protection");
    }
    return keys;
}

TEST(AttributeLoadOrder, DefenseEquipmentOrderJittersEveryKindByTwenty) {
    TestMachine tm;
    ASSERT_EQ(kDefenseEquipment.size(), 52u);
    // The record holds the skill keys, a superset of the equipment keys, plus defensiveProtection.
    // The equipment store must still produce only its own 52 keys and the protection slot.
    const LoadTable record = RecordWith(Concat({{"defensiveProtection"}, kDefenseSkill}));
    RandomUniform random, replay;
    random.Seed(31);
    replay.Seed(31);
    DefenseAttributeStore_Equipment store;
    store.SetRandomGen(&random);
    store.Load(record, nullptr, nullptr, true, CombatAttributeRegion::Torso);
    ASSERT_EQ(KeysOf(store), Concat({{"protection"}, kDefenseEquipment}));
    // Starts at 1 because slot 0 is the protection attribute, which has no value field and is not
    // checked against a draw.
    for (std::size_t i = 1; i < store.GetAttributes().size(); ++i) {
        const auto& typical =
            dynamic_cast<const DefenseAttribute_Typical&>(*store.GetAttributes()[i]);
        // Every equipment kind jitters, so each value is 100 plus the next replay draw, taken in
        // store order.
        EXPECT_EQ(typical.GetValueAt(1), 100.0f + replay.IGenerate(-20, 20))
            << typical.GetValueField();
    }
    // Equal states show exactly one draw per typical attribute and none for the protection slot.
    EXPECT_EQ(random.GetState(), replay.GetState());
}

TEST(AttributeLoadOrder, DefenseSkillAndCharacterOrders) {
    TestMachine tm;
    ASSERT_EQ(kDefenseSkill.size(), 55u);
    const LoadTable record = RecordWith(Concat({{"defensiveProtection"}, kDefenseSkill}));
    DefenseAttributeStore_Skill skill;
    skill.Load(record);
    EXPECT_EQ(KeysOf(skill), Concat({{"protection"}, kDefenseSkill}));
    // For skills, the protection slot must be the skill-specific protection-absorption type, not
    // only some non-typical attribute.
    EXPECT_NE(dynamic_cast<const DefenseAttribute_SkillProtectionAbsorption*>(
                  skill.GetAttributes()[0].get()),
              nullptr);

    // From the same record, the character store loads just twelve base resistances, with no
    // protection slot, modifiers or durations.
    DefenseAttributeStore_Character character;
    character.Load(record);
    EXPECT_EQ(KeysOf(character),
              (Keys{"defensivePhysical", "defensivePierce", "defensiveBleeding", "defensiveFire",
                    "defensiveCold", "defensiveLightning", "defensivePoison", "defensiveLife",
                    "defensiveStun", "defensiveTrap", "defensiveFreeze", "defensivePetrify"}));
}

// ---- retaliation attributes ----

std::vector<std::type_index> Types(const DamageAttributeStore& store) {
    // Retaliation attributes are checked by their runtime type rather than a key, since each kind
    // and element is its own class.
    std::vector<std::type_index> types;
    for (const auto& attribute : store.GetAttributes())
        types.emplace_back(TypeOf(attribute));
    return types;
}

// For example, GAME_TYPE(Abs_Fire) is the type_index of RetaliationAttributeAbs_Fire. GAME_ELEMENT
// expands one element into its four kinds in Abs, Dur, AbsMod, DurMod order.
#define GAME_TYPE(Kind) std::type_index(typeid(RetaliationAttribute##Kind))
#define GAME_ELEMENT(S) \
    GAME_TYPE(Abs_##S), GAME_TYPE(Dur_##S), GAME_TYPE(AbsMod_##S), GAME_TYPE(DurMod_##S)

// The 10 head and 23 tail types are shared by both stores; only the four-element block between
// them differs.
const std::vector<std::type_index> kRetaliationHead = {
    GAME_TYPE(Abs_Physical),       GAME_TYPE(Dur_Physical),       GAME_TYPE(AbsMod_Physical),
    GAME_TYPE(DurMod_Physical),    GAME_TYPE(AbsMod_PierceRatio), GAME_TYPE(Abs_Pierce),
    GAME_TYPE(AbsMod_Pierce),      GAME_TYPE(Dur_Bleeding),       GAME_TYPE(DurMod_Bleeding),
    GAME_TYPE(Abs_ElementalDamage)};
const std::vector<std::type_index> kRetaliationTail = {GAME_TYPE(Abs_PercentCurrentLife),
                                                       GAME_TYPE(Abs_Life),
                                                       GAME_TYPE(Dur_Life),
                                                       GAME_TYPE(AbsMod_Life),
                                                       GAME_TYPE(DurMod_Life),
                                                       GAME_TYPE(Dur_LifeLeach),
                                                       GAME_TYPE(DurMod_LifeLeach),
                                                       GAME_TYPE(Dur_ManaLeach),
                                                       GAME_TYPE(DurMod_ManaLeach),
                                                       GAME_TYPE(Dur_OffensiveAbility),
                                                       GAME_TYPE(DurMod_OffensiveAbility),
                                                       GAME_TYPE(Dur_DefensiveAbility),
                                                       GAME_TYPE(DurMod_DefensiveAbility),
                                                       GAME_TYPE(Dur_OffensiveReduction),
                                                       GAME_TYPE(DurMod_OffensiveReduction),
                                                       GAME_TYPE(Reflex_Stun),
                                                       GAME_TYPE(AbsMod_Stun),
                                                       GAME_TYPE(Dur_AttackSpeed),
                                                       GAME_TYPE(DurMod_AttackSpeed),
                                                       GAME_TYPE(Dur_SpellCastSpeed),
                                                       GAME_TYPE(DurMod_SpellCastSpeed),
                                                       GAME_TYPE(Dur_RunSpeed),
                                                       GAME_TYPE(DurMod_RunSpeed)};

// Places the element block between head and tail, giving 10 + 16 + 23 = 49 types for four
// elements.
std::vector<std::type_index> RetaliationOrder(std::vector<std::type_index> elements) {
    std::vector<std::type_index> all = kRetaliationHead;
    all.insert(all.end(), elements.begin(), elements.end());
    all.insert(all.end(), kRetaliationTail.begin(), kRetaliationTail.end());
    return all;
}

// Builds 10 Min keys, 9 Modifier keys and 4 keys for each of the 15 Slow stems, all set to [100],
// so every retaliation kind either store knows has data to load.
Keys RetaliationKeys() {
    Keys keys;
    for (const char* stem : {"Physical", "Pierce", "Cold", "Fire", "Poison", "Lightning", "Life",
                             "PercentCurrentLife", "Elemental", "Stun"})
        keys.push_back(std::string("retaliation") + stem + "Min");
    for (const char* stem : {"Physical", "PierceRatio", "Pierce", "Cold", "Fire", "Poison",
                             "Lightning", "Life", "Stun"})
        keys.push_back(std::string("retaliation") + stem + "Modifier");
    for (const char* stem : {"Physical", "Bleeding", "Cold", "Fire", "Poison", "Lightning", "Life",
                             "AttackSpeed", "SpellCastSpeed", "RunSpeed", "LifeLeach", "ManaLeach",
                             "OffensiveAbility", "DefensiveAbility", "OffensiveReduction"}) {
        const std::string field = std::string("retaliationSlow") + stem;
        keys.push_back(field + "Min");
        keys.push_back(field + "DurationMin");
        keys.push_back(field + "Modifier");
        keys.push_back(field + "DurationModifier");
    }
    return keys;
}

TEST(AttributeLoadOrder, RetaliationEquipmentAndSkillOrders) {
    TestMachine tm;
    const LoadTable record = RecordWith(RetaliationKeys());
    RetaliationAttributeStore_Equipment equipment;
    equipment.Load(record, nullptr, nullptr, false);
    // The equipment store orders its elements Cold, Poison, Lightning, Fire.
    const auto equipmentOrder = RetaliationOrder(
        {GAME_ELEMENT(Cold), GAME_ELEMENT(Poison), GAME_ELEMENT(Lightning), GAME_ELEMENT(Fire)});
    ASSERT_EQ(equipmentOrder.size(), 49u);
    EXPECT_TRUE(Types(equipment) == equipmentOrder);

    RetaliationAttributeStore_Skill skill;
    skill.Load(record);
    // The skill store loads the same types with elements in the order Fire, Cold, Lightning,
    // Poison.
    EXPECT_TRUE(Types(skill) == RetaliationOrder({GAME_ELEMENT(Fire), GAME_ELEMENT(Cold),
                                                  GAME_ELEMENT(Lightning), GAME_ELEMENT(Poison)}));
}

#undef GAME_ELEMENT
#undef GAME_TYPE

// ---- skill attributes ----

TEST(AttributeLoadOrder, SkillAttributeOrder) {
    TestMachine tm;
    // The record lists the keys in a different order from the expected result, so the check shows
    // that the order comes from the store and not from the record.
    const LoadTable record = RecordWith(
        {"skillManaCostReductionModifier", "skillCooldownReductionModifier",
         "skillProjectileSpeedModifier", "skillManaCostReduction", "skillCooldownReduction"});
    SkillAttributeStore_Skill store;
    store.Load(record);
    std::vector<std::type_index> types;
    for (const auto& attribute : store.GetAttributes())
        types.emplace_back(TypeOf(attribute));
    // Value kinds come before modifier kinds, and cooldown comes before mana cost within each
    // group.
    EXPECT_TRUE(types ==
                (std::vector<std::type_index>{typeid(SkillAttributeVal_CooldownReduction),
                                              typeid(SkillAttributeVal_ManaCostReduction),
                                              typeid(SkillAttributeVal_ProjectileSpeedModifier),
                                              typeid(SkillAttributeMod_CooldownReduction),
                                              typeid(SkillAttributeMod_ManaCostReduction)}));
}

}  // namespace
}  // namespace GAME::test
