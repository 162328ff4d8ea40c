// What a skill shows and plays: effect handles, buff effect packs, rag-doll data, pet templates,
// attach points of animation events and the interface texts with their tags.
#include <algorithm>
#include <utility>

#include "Engine/anim/AnimationLibrary.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/text/LocalizationManager.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/characters/anim/AnimationSetType.h"
#include "Game/skills/profile/SkillProfile.h"
#include "Game/world/props/Prop.h"
#include "SkillTestSupport.h"

namespace GAME::test {
namespace {

// The fixture's manager records the calls it gets in manager.calls; giving it the owner as parent
// lets skills reach it through the character.
class SkillPresentation : public SkillFixture {
protected:
    SkillPresentation() : owner(*Singleton<ObjectManager>::Get().CreateObject<Character>()) {
        manager.SetParent(&owner);
    }
    // Keeps only the text of each line, so expected lists can be compared as strings.
    static std::vector<std::wstring> Texts(const std::vector<GameTextLine>& lines) {
        std::vector<std::wstring> out;
        for (const auto& line : lines)
            out.push_back(line.text);
        return out;
    }
    // The character is created through the object manager and is held here by reference.
    Character& owner;
};

// The first effect goes to the record's "R Hand" attach point; stopping it only ends emission and
// keeps the handle, and the next start reuses that slot.
TEST_F(SkillPresentation, AParticleEffectIsAttachedOnceAndRestartedAfterwards) {
    Skill& skill = Make(kFireBolt);
    // A missing second effect leaves its handle at 0.
    skill.ParticleEffect2(owner, true);  // the record names no second effect
    EXPECT_EQ(skill.GetEffectHandle(1), 0u);
    skill.ParticleEffect1(owner, true);
    const std::uint32_t handle = skill.GetEffectHandle(0);
    ASSERT_NE(handle, 0u);
    // A live reference, so the later checks see the changes each call makes.
    const auto& slots = owner.GetFxManager().GetParticleSlots();
    EXPECT_EQ(slots.at(handle).attachPoint, "R Hand");
    EXPECT_TRUE(slots.at(handle).emitting);
    skill.ParticleEffect1(owner, false);
    EXPECT_FALSE(slots.at(handle).emitting);
    EXPECT_EQ(skill.GetEffectHandle(0), handle);  // kept for reuse
    skill.ParticleEffect1(owner, true);
    EXPECT_EQ(skill.GetEffectHandle(0), handle);
    // Restarting made no second slot.
    EXPECT_EQ(slots.size(), 1u);
    EXPECT_TRUE(slots.at(handle).emitting);
}

// Level 2 picks the level-suffixed self effect and enchantment; every enchant is preceded by an
// unenchant, and ending the self buff sends "unenchant" before "unfx".
TEST_F(SkillPresentation, BuffEffectsGoToTheManagerInOrder) {
    Skill& skill = Make("Records/Skills/Buff.dbr");
    skill.IncrementSkillLevel(2);
    // Cleared so only the calls below are compared.
    manager.calls.clear();
    skill.ApplyBuffSelfEffects(owner, true);
    skill.ApplyBuffSelfEffects(owner, false);
    skill.ApplyBuffOtherEffects(owner, true);
    // Starting the buff on another keeps the level's end effect until it ends.
    EXPECT_EQ(skill.GetEndBuffOtherFxPakName(), "Records/Skills/Fx/EndOther2.dbr");
    EXPECT_EQ(manager.calls,
              (std::vector<std::string>{"fx Records/Skills/Fx/Self2.dbr", "unenchant",
                                        "enchant Records/Skills/Enchant2.dbr", "unenchant", "unfx",
                                        "fx Records/Skills/Fx/Other.dbr", "unenchant",
                                        "enchant Records/Skills/Enchant2.dbr"}));
    // Ending the buff on another consumes the held end effect.
    skill.ApplyBuffOtherEffects(owner, false);
    EXPECT_EQ(skill.GetEndBuffOtherFxPakName(), "");

    // The cast aura is attached once and removed when the cast ends.
    skill.ApplyCastVisualEffects(owner, true);
    skill.ApplyCastVisualEffects(owner, true);
    const auto& slots = owner.GetFxManager().GetParticleSlots();
    ASSERT_EQ(slots.size(), 1u);
    skill.ApplyCastVisualEffects(owner, false);
    EXPECT_TRUE(slots.begin()->second.removed);
}

// The fire bolt's buff effect is fire, so cast and activated effects each start and stop only the
// caster's fire pack, and a bare-handed caster plays its record's swipe sound.
TEST_F(SkillPresentation, CastsSwitchTheCastersBuffPackAndBareHandsSwipeWithItsOwnSound) {
    // The swipe sound is given in the record so the caster has its own sound pack to count.
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Skills/Caster.dbr",
        R"({"Class": "Character", "swipeSound": "Records/Test/Sound/Pak.dbr"})"));
    auto* caster = Singleton<ObjectManager>::Get().CreateObjectFromFile<Character>(
        "Records/Skills/Caster.dbr");
    ASSERT_NE(caster, nullptr);
    // Run before the packs and sounds are read, so the caster has them.
    caster->InitialUpdate();
    manager.SetParent(caster);
    // The buff packs come after the damage packs: fire at kDamageFxCount, poison right after.
    const CharFxPak& fire = caster->GetEffectPack(Character::kDamageFxCount);  // the fire buff
    const CharFxPak& poison = caster->GetEffectPack(Character::kDamageFxCount + 1);
    ASSERT_EQ(fire.GetParent(), caster->GetObjectId());

    Skill& bolt = Make(kFireBolt);  // a fire buff effect
    bolt.ApplyCastVisualEffects(*caster, true);
    EXPECT_TRUE(fire.IsStarted());
    EXPECT_FALSE(poison.IsStarted());
    bolt.ApplyCastVisualEffects(*caster, false);
    EXPECT_FALSE(fire.IsStarted());
    bolt.ApplyActivatedVisualEffects(*caster, true);
    EXPECT_TRUE(fire.IsStarted());
    bolt.ApplyActivatedVisualEffects(*caster, false);
    EXPECT_FALSE(fire.IsStarted());

    // No weapon in either hand: the caster's own swipe, for swipe events only.
    SoundPak* swipe = caster->GetSoundPak(Character::SwipeSound);
    ASSERT_NE(swipe, nullptr);
    // "Hit" is not a swipe event, so nothing plays.
    bolt.PlayWeaponSwipeSound(*caster, Name::Create("Hit"));
    EXPECT_TRUE(swipe->GetPlayCount() == 0);
    bolt.PlayWeaponSwipeSound(*caster, Name::Create("SwipeLeft"));
    bolt.PlayWeaponSwipeSound(*caster, Name::Create("SwipeRight"));
    // One play for each of the two swipe events.
    EXPECT_EQ(swipe->GetPlayCount(), 2u);
}

// At level 3 the amplification is 1.5, up from the profile's 1.25 at level 1; the effect is the
// profile's TakeHit.
TEST_F(SkillPresentation, RagDollDataTakesTheProfileEffectAndLevelAmplification) {
    Skill& skill = Make(kFireBolt);
    skill.IncrementSkillLevel(3);
    CharacterRagDoll::EffectData data;
    skill.InitRagDollData(data, WorldVec3(), WorldVec3());
    EXPECT_EQ(data.effect, CharacterRagDoll::TakeHit);
    EXPECT_FLOAT_EQ(data.amplification, 1.5f);
    EXPECT_FLOAT_EQ(data.direction.Length(), 0.0f);  // no direction words: no push
}

TEST_F(SkillPresentation, AnAnimationsTakeHitRagDollTextsJoinTheSkillsAfterItPlays) {
    // Each attack clip says how a body it strikes falls; only a "TakeHit" clip adds its
    // direction, push and elevation to the skill's own (none for the fire bolt), and a clip that
    // says nothing clears what the last one said.
    ASSERT_TRUE(Singleton<AnimationLibrary>::Get().AddTableText("rag clips", R"({"clips": {
        "Test/Uppercut.anm": {"length": 500, "ragDoll": {"effect": "TakeHit",
                                                         "elevation": "Upward"}},
        "Test/Slump.anm": {"length": 500, "ragDoll": {"effect": "Crumple",
                                                      "elevation": "Upward"}},
        "Test/Plain.anm": {"length": 500},
        "Test/Broken.anm": {"length": 500, "ragDoll": ["TakeHit"]}}})"));
    // The malformed clip is reported once as the table loads; the clip itself still loads with its
    // length.
    EXPECT_EQ(tm.CountLog("clip Test/Broken.anm: \"ragDoll\" must be an object"), 1);
    Skill& skill = Make(kFireBolt);
    // Expected upward direction after each clip: Uppercut adds 1; Plain clears it to 0; Uppercut
    // adds 1 again; Slump is a Crumple, so its elevation is ignored; Broken has no readable
    // rag-doll data.
    const std::pair<const char*, float> steps[] = {{"Test/Uppercut.anm", 1.0f},
                                                   {"Test/Plain.anm", 0.0f},
                                                   {"Test/Uppercut.anm", 1.0f},
                                                   {"Test/Slump.anm", 0.0f},
                                                   {"Test/Broken.anm", 0.0f}};
    for (const auto& [clip, up] : steps) {
        // One record per clip, naming it as the character's first unarmed attack, so the attack
        // set plays that clip.
        const std::string record = std::string("Records/") + clip + ".dbr";
        Singleton<RecordDatabase>::Get().AddRecordText(
            record,
            std::string(R"({"Class": "Character", "unarmedAttackAnim1": ")") + clip + "\"}");
        // A new striker for each step; the skill keeps only what the last clip said.
        auto* striker = Singleton<ObjectManager>::Get().CreateObjectFromFile<Character>(record);
        ASSERT_NE(striker, nullptr);
        ASSERT_TRUE(skill.StartNormalAnimation(
            *striker, static_cast<int>(AnimationSet_Type::Attack), Name(), 1.0f, 0, 0));
        CharacterRagDoll::EffectData data;
        skill.InitRagDollData(data, WorldVec3(), WorldVec3());
        // The effect stays the skill's own TakeHit whatever the clip says.
        EXPECT_EQ(data.effect, CharacterRagDoll::TakeHit) << clip;
        EXPECT_FLOAT_EQ(data.direction.y, up) << clip;
    }
}

TEST_F(SkillPresentation, PetTemplatesFollowTheLevelAndSkipARepeatedRecord) {
    Skill& skill = Make(kFireBolt);
    // Before any level the extents are 2.0; at level 1 they read 2.5.
    EXPECT_FLOAT_EQ(skill.GetPetExtents(), 2.0f);
    skill.IncrementSkillLevel(1);
    manager.calls.clear();
    skill.PreLoadPet();  // levels 1 and 2 name the same record: one template
    ASSERT_NE(skill.GetPetTemplate(), nullptr);
    // No next template when the next level names the same record.
    EXPECT_EQ(skill.GetNextPetTemplate(), nullptr);
    EXPECT_FLOAT_EQ(skill.GetPetExtents(), 2.5f);
    skill.IncrementSkillLevel(1);
    skill.PreLoadPet();
    // At level 2 the next template is the record of the level after it.
    ASSERT_NE(skill.GetNextPetTemplate(), nullptr);
    EXPECT_EQ(skill.GetNextPetTemplate()->GetObjectName(), "Records/Skills/GreaterImp.dbr");
    // The calls of both preloads together, since the list was cleared only before the first.
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"push pet", "active+ 2", "pop pet",
                                                       "push pet", "push pet"}));
}

TEST_F(SkillPresentation, HitEventsMapToAttachPointsAndOthersToTheCharacter) {
    Skill& skill = Make(kFireBolt);
    // The owner is placed in the world at default coordinates before either lookup.
    World::Get().AddEntity(&owner, WorldCoords(), true);
    // A hand hit event resolves to its attach point; other events resolve to the character's own
    // position.
    const WorldCoords hand = skill.GetCoordsFromCallback(owner, Name::Create("RightHandHit"));
    EXPECT_EQ(hand.GetPosition(), owner.GetAttachedCoords("R Hand").GetPosition());
    const WorldCoords other = skill.GetCoordsFromCallback(owner, Name::Create("Hit"));
    EXPECT_EQ(other.GetPosition(), owner.GetPosition());
}

class SkillTexts : public SkillPresentation {
protected:
    // Sets format strings so the produced lines can be predicted; a tag with no text set shows as
    // the tag itself, as with "tagCurrentLevel" and "SkillChargeMax" below.
    SkillTexts() {
        auto& texts = LocalizationManager::Instance();
        texts.SetText("SimpleStringFormat", L"%s");
        texts.SetText("tagFireBolt", L"Fire Bolt");
        texts.SetText("tagItemSkillShort", L" (item)");
        texts.SetText("tagItemSkill", L" [item skill]");
        texts.SetText("SkillIntFormat", L"%d %s");
        texts.SetText("SkillChanceWeight", L"weight %d");
        texts.SetText("SkillEnhancement", L"all skills +%.0f");
        texts.SetText("SkillNumProjectilesFormat", L"%d projectiles");
        texts.SetText("SkillPetLimit", L"%d pets");
        texts.SetText("SkillDamageAbsorption", L"absorbs %.0f");
        texts.SetText("formatQualifyingDamage", L"- %s");
    }
};

TEST_F(SkillTexts, NameHeadingAndParameterTitle) {
    Skill& skill = Make(kFireBolt);
    std::wstring name;
    skill.CreateUISkillName(name);
    EXPECT_EQ(name, L"Fire Bolt");
    // As an item skill the short suffix joins the name, and the heading takes the long one.
    skill.SetAsItemSkill(true);
    skill.CreateUISkillName(name);
    EXPECT_EQ(name, L"Fire Bolt (item)");

    std::vector<GameTextLine> lines;
    skill.CreateUIParameterText(lines);
    // No parameter lines while the skill has no level.
    EXPECT_TRUE(lines.empty());  // nothing at level 0
    skill.CreateUISkillHeading(lines);
    EXPECT_EQ(Texts(lines),
              (std::vector<std::wstring>{L"Fire Bolt [item skill]", L"tagFireBoltDescription"}));
    lines.clear();
    skill.IncrementSkillLevel(1);
    skill.CreateUIParameterText(lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text, L"tagCurrentLevel");
    // The first line is the level title, marked with its own text class.
    EXPECT_EQ(lines[0].textClass, GameTextClass_SkillLevelTitles);
}

TEST_F(SkillTexts, SpecializedLinesInOrderAndUnderTheirConditions) {
    Skill& skill = Make(kFireBolt);
    std::vector<GameTextLine> lines;
    skill.CreateUISpecializedText(lines);
    EXPECT_TRUE(lines.empty());
    skill.IncrementSkillLevel(2);
    // Level 2 gives weight 5 and an enhancement of 2, printed as "+2" through %.0f.
    skill.CreateUISpecializedText(lines);
    // One projectile and one pet allowed: neither line shows.
    EXPECT_EQ(Texts(lines), (std::vector<std::wstring>{L"weight 5", L"all skills +2"}));

    Skill& buff = Make("Records/Skills/Buff.dbr");
    buff.IncrementSkillLevel(1);
    lines.clear();
    // Buff at level 1: the charge count through "%d %s" with its tag, two projectiles, absorption
    // 30 with the qualifying damage kinds under their title, and a pet limit of 3.
    buff.CreateUISpecializedText(lines);
    EXPECT_EQ(Texts(lines),
              (std::vector<std::wstring>{L"3 SkillChargeMax", L"2 projectiles", L"absorbs 30",
                                         L"tagDamageAbsorptionTitle", L"- tagQualifyingDamageCold",
                                         L"- tagQualifyingDamagePoison", L"3 pets"}));
    lines.clear();
    // The next level shows charges 4 under a different tag, absorption 35 and no projectile line,
    // all marked as next-level stats.
    buff.CreateUINextSpecializedText(lines);
    EXPECT_EQ(Texts(lines),
              (std::vector<std::wstring>{L"4 SkillChargeMaxMod", L"absorbs 35",
                                         L"tagDamageAbsorptionTitle", L"- tagQualifyingDamageCold",
                                         L"- tagQualifyingDamagePoison", L"3 pets"}));
    EXPECT_EQ(lines[0].textClass, GameTextClass_SkillStatsNext);
}

TEST_F(SkillTexts, ThePetHeadingNamesThePet) {
    LocalizationManager::Instance().SetText("SkillPetDescriptionHeading", L"Summons %s:");
    LocalizationManager::Instance().SetText("tagImp", L"Imp");
    Skill& skill = Make(kFireBolt);
    skill.IncrementSkillLevel(1);
    // Preloading at level 1 gives the template whose name tag fills the heading.
    skill.PreLoadPet();
    std::vector<GameTextLine> lines;
    skill.CreateUISpecializedText(lines);
    const std::vector<std::wstring> texts = Texts(lines);
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Summons Imp:"), texts.end());
}

using SkillLinks = SkillFixture;

TEST_F(SkillLinks, MasteryBaseSkillsAndModifiersAreFoundByIdAndMissingOnesSkipped) {
    Skill& skill = Make("Records/Skills/FireBolt.dbr");
    Skill& mastery = Make("Records/Skills/Buff.dbr");
    Skill& base = Make("Records/Skills/Elemental.dbr");
    // With only id 0 added, the skill counts as its own mastery.
    skill.AddMastery(0);
    EXPECT_TRUE(skill.IsSkillTheMasterySkill());
    // Once the mastery is added, its level of 2 is the skill's mastery level.
    skill.AddMastery(mastery.GetObjectId());
    mastery.IncrementSkillLevel(2);
    EXPECT_EQ(skill.GetMasteryLevel(), 2u);

    // No base skills: enabled.
    EXPECT_TRUE(skill.IsBaseSkillEnabled());
    // The gone id is skipped; the base at level 0 makes the check false, and at level 1 true.
    skill.AddBaseSkill(987654u);  // gone: skipped
    skill.AddBaseSkill(base.GetObjectId());
    EXPECT_FALSE(skill.IsBaseSkillEnabled());
    base.IncrementSkillLevel(1);
    EXPECT_TRUE(skill.IsBaseSkillEnabled());
    // The base name comes from the first base only, and that one no longer exists.
    EXPECT_EQ(skill.GetBaseNameText(), "");  // the first base no longer exists

    LocalizationManager::Instance().SetText("SkillBaseNamesFormat", L"<%s>");
    Skill& other = Make("Records/Skills/Buff.dbr");
    other.AddBaseSkill(mastery.GetObjectId());
    other.AddBaseSkill(skill.GetObjectId());
    // The first base gives the single name; GetBaseNamesText formats each base through "<%s>" and
    // joins them in the order added.
    EXPECT_EQ(other.GetBaseNameText(), "tagBuff");
    EXPECT_EQ(other.GetBaseNamesText(), L"<tagBuff><tagFireBolt>");

    // Id 0 adds no modifier.
    skill.AddModifier(0);
    EXPECT_TRUE(skill.GetModifiers().empty());
    std::string name;
    std::uint32_t level = 7;
    // A failed lookup leaves the out values as they were: the level stays 7.
    EXPECT_FALSE(skill.GetModifierInfo(0, name, level));
    EXPECT_EQ(level, 7u);
}

TEST_F(SkillLinks, SoundsPlayAtThePointAndPropsGoWithTheSkill) {
    Skill& skill = Make("Records/Skills/Buff.dbr");
    auto& objects = Singleton<ObjectManager>::Get();
    SoundPak* swipe = nullptr;
    // Keeps the last sound pak found among all objects.
    for (std::uint32_t id : objects.GetObjectIds())
        if (auto* pak = objects.GetObject<SoundPak>(id))
            swipe = pak;
    ASSERT_NE(swipe, nullptr);
    // The buff names no hit sound, so only the swipe below plays.
    skill.PlayHitSound(WorldVec3());  // no hit sound: nothing
    skill.PlaySwipeSound(WorldVec3());
    EXPECT_EQ(swipe->GetPlayCount(), 1u);

    // Only the second prop exists for this record.
    EXPECT_EQ(skill.GetProp1(), nullptr);
    Prop* prop = skill.GetProp2();
    ASSERT_NE(prop, nullptr);
    const std::uint32_t propId = prop->GetObjectId();
    // Destroying the skill drops its prop and removes the prop object too.
    skill.OnDestroy();
    EXPECT_EQ(skill.GetProp2(), nullptr);
    EXPECT_EQ(objects.GetObject(propId), nullptr);
}

}  // namespace
}  // namespace GAME::test
