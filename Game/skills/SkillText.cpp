// The user-interface texts of a skill: its name and heading, the attribute texts of the current
// and next level, the modifier texts and the specialised lines of the kind's profile values.
#include "Engine/object/ObjectManager.h"
#include "Engine/text/LocalizationManager.h"
#include "Game/characters/Character.h"
#include "Game/rules/CharAttributeStore.h"
#include "Game/rules/DefenseAttributeStore.h"
#include "Game/rules/SkillAttribute.h"
#include "Game/rules/damage/DamageAttributeStore.h"
#include "Game/rules/damage/RetaliationAttributeStore.h"
#include "Game/skills/Skill.h"
#include "Game/skills/profile/SkillProfile.h"
#include "Game/world/props/Prop.h"

namespace GAME {

namespace {

// Every text in this file is looked up or formatted through this one localisation instance.
const LocalizationManager& Texts() {
    return LocalizationManager::Instance();
}

void Append(std::vector<GameTextLine>& lines, GameTextClass textClass,
            const std::vector<std::wstring>& texts) {
    // Each text becomes its own line, all with the same class, in the given order.
    for (const auto& text : texts)
        lines.emplace_back(textClass, text);
}

// The stores' texts in display order: damage, character, character penalty, skill,
// retaliation, defense, racial bonus. `next` 0 shows one level, else the change to `next`.
void AppendStoreTexts(const SkillProfile& p, unsigned level, unsigned next, GameTextClass textClass,
                      std::vector<GameTextLine>& lines) {
    // Stores fill up to three lists; a store's first list is shown before its second and third.
    std::vector<std::wstring> a, b, c;
    // Emptying after each store keeps one store's texts together before the next store's texts
    // start.
    auto flush = [&] {
        Append(lines, textClass, a);
        Append(lines, textClass, b);
        Append(lines, textClass, c);
        a.clear();
        b.clear();
        c.clear();
    };
    // Any non-zero next takes the change path, which passes both levels to each store; callers
    // pass level + 1.
    if (next) {
        p.GetDamageAttrStore().CreateNextText(a, b, c, level, next);
        flush();
        p.GetCharAttrStore().CreateNextText(a, b, level, next);
        flush();
        p.GetCharAttrStorePenalty().CreateNextText(a, b, level, next);
        flush();
        p.GetSkillAttrStore().CreateNextText(a, level, next);
        flush();
        p.GetRetaliationAttrStore().CreateNextText(a, b, c, level, next);
        flush();
        p.GetDefenseAttrStore().CreateNextText(a, b, level, next);
        flush();
        // The racial bonus appends its lines directly, so it always comes last and needs no flush.
        p.GetRacialBonus().GetUINextParameterText(level, next, textClass, lines);
        return;
    }
    p.GetDamageAttrStore().CreateText(a, b, c, level);
    flush();
    p.GetCharAttrStore().CreateText(a, b, level);
    flush();
    p.GetCharAttrStorePenalty().CreateText(a, b, level);
    flush();
    p.GetSkillAttrStore().CreateText(a, level);
    flush();
    p.GetRetaliationAttrStore().CreateText(a, b, c, level);
    flush();
    p.GetDefenseAttrStore().CreateText(a, b, level);
    flush();
    // The single-level path ends with the racial bonus too, in the same store order.
    p.GetRacialBonus().GetUIDisplayText(level, textClass, lines);
}

// The pet heading names the pet by the display-name tag of its record.
std::wstring PetHeading(const Character* pet) {
    // With no pet, or a record whose table does not load, the tag stays empty and the heading is
    // formatted over the text of an empty tag.
    std::string tag;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    if (pet && objects.LoadTableFile(pet->GetObjectName()))
        tag = objects.GetLoadTable(pet->GetObjectName()).GetString("description");
    return Texts().Format("SkillPetDescriptionHeading", Texts().GetText(tag));
}

// One specialised line: a format of its own over the value, or a shared format over the value
// and the text of a label tag.
struct SpecializedWriter {
    // The class every line from this writer carries.
    GameTextClass textClass;
    // A reference to the caller's list: the writer must not outlive it.
    std::vector<GameTextLine>& lines;

    template <class T>
    void Value(const char* format, T value) {
        lines.emplace_back(textClass, Texts().Format(format, value));
    }
    template <class T>
    void Labelled(const char* format, T value, const char* label) {
        lines.emplace_back(textClass, Texts().Format(format, value, Texts().GetText(label)));
    }
};

}  // namespace

void Skill::CreateUISkillName(std::wstring& text) const {
    // The short form adds the short item-skill tag; the heading below uses the long one.
    text = Texts().Format("SimpleStringFormat", Texts().GetText(GetDisplayNameTag()));
    if (mIsItemSkill)
        text += Texts().GetText("tagItemSkillShort");
}

void Skill::CreateUISkillName(std::vector<GameTextLine>& lines) const {
    CreateUINameText(lines);
}

void Skill::CreateUINameText(std::vector<GameTextLine>& lines) const {
    lines.emplace_back(GameTextClass_SkillName,
                       Texts().Format("SimpleStringFormat", Texts().GetText(GetDisplayNameTag())));
}

void Skill::CreateUISkillHeading(std::vector<GameTextLine>& lines) const {
    std::wstring name = Texts().Format("SimpleStringFormat", Texts().GetText(GetDisplayNameTag()));
    if (mIsItemSkill)
        name += Texts().GetText("tagItemSkill");
    lines.emplace_back(GameTextClass_SkillName, name);
    lines.emplace_back(GameTextClass_SkillDescription, Texts().GetText(GetBaseDescriptionTag()));
}

// Level 0 adds nothing, not even the title.
void Skill::CreateUIParameterText(std::vector<GameTextLine>& lines) const {
    const std::uint32_t level = GetCurrentLevel();
    if (level == 0)
        return;
    lines.emplace_back(GameTextClass_SkillLevelTitles, Texts().GetText("tagCurrentLevel"));
    AppendStoreTexts(GetSkillProfile(), level, 0, GameTextClass_SkillStatsCurrent, lines);
}

void Skill::CreateUINextParameterText(std::vector<GameTextLine>& lines) const {
    const std::uint32_t level = GetCurrentLevel();
    // At or past the ultimate level there is no next level: e.g. level 5 with ultimate 5 adds
    // nothing.
    if (level >= GetUltimateLevel())
        return;
    lines.emplace_back(GameTextClass_SkillLevelTitles, Texts().GetText("tagNextLevel"));
    AppendStoreTexts(GetSkillProfile(), level, level + 1, GameTextClass_SkillStatsNext, lines);
}

void Skill::CreateUIModifierText(std::vector<GameTextLine>& lines) const {
    SkillProfile_Modifiers data;
    // The current values come from the skill's own modifier data, while the projectile modifiers
    // are read from the profile at the current level.
    GetSkillModifierData(data);
    data.CreateText(GameTextClass_SkillStatsCurrent, lines);
    GetSkillProfile()
        .GetSkillProjectileModifierData(GetCurrentLevel())
        .CreateText(GameTextClass_SkillStatsCurrent, lines);
}

void Skill::CreateUINextModifierText(std::vector<GameTextLine>& lines) const {
    const std::uint32_t level = GetCurrentLevel();
    if (level >= GetUltimateLevel())
        return;
    const SkillProfile& p = GetSkillProfile();
    // Each next-level block is compared against the current level's, so only the changes are
    // written.
    p.GetSkillModifierData(level + 1).CreateNextText(p.GetSkillModifierData(level), lines);
    p.GetSkillProjectileModifierData(level + 1).CreateNextText(
        p.GetSkillProjectileModifierData(level), lines);
}

void Skill::CreateUISpecializedText(std::vector<GameTextLine>& lines) const {
    const std::uint32_t level = GetCurrentLevel();
    // Level 0 writes no specialised lines.
    if (level == 0)
        return;
    const SkillProfile& p = GetSkillProfile();
    SpecializedWriter out{GameTextClass_SkillStatsCurrent, lines};
    // Each value is shown only when positive; the charge line uses the SkillChargeMax label here
    // and SkillChargeMaxMod for the next level.
    if (const auto charge = p.GetMaxChargeLevel(level); charge > 0)
        out.Labelled("SkillIntFormat", charge, "SkillChargeMax");
    // A single projectile is not worth a line; only counts above 1 are shown.
    if (p.GetNumberOfProjectiles() > 1)
        out.Value("SkillNumProjectilesFormat", p.GetNumberOfProjectiles());
    if (const auto weight = p.GetChanceWeight(level); weight > 0)
        out.Value("SkillChanceWeight", weight);
    if (const float monitor = p.GetLifeMonitorPercent(level); monitor > 0.0f)
        out.Value("LifeMonitorPercent", monitor);
    if (const float chance = p.GetActivationChance(level); chance > 0.0f)
        out.Labelled("SkillPercentFormat", chance, "SkillActivationChance");
    if (const float life = p.GetLifeBonus(level); life > 0.0f)
        out.Value("SkillLifeBonus", life);
    if (const float mana = p.GetManaBonus(level); mana > 0.0f)
        out.Value("SkillManaBonus", mana);
    const float absorption = p.GetDamageAbsorption(level);
    const float absorptionPercent = p.GetDamageAbsorptionPercent(level);
    if (absorption > 0.0f)
        out.Value("SkillDamageAbsorption", absorption);
    if (absorptionPercent > 0.0f)
        out.Value("SkillDamageAbsorptionPercent", absorptionPercent);
    // The title and damage tags are listed only when some absorption is shown and the profile has
    // tags to list.
    if ((absorption > 0.0f || absorptionPercent > 0.0f) && !p.GetQualifyingDamageTags().empty()) {
        lines.emplace_back(GameTextClass_SkillStatsCurrent,
                           Texts().GetText("tagDamageAbsorptionTitle"));
        for (const auto& tag : p.GetQualifyingDamageTags())
            lines.emplace_back(GameTextClass_SkillStatsCurrent,
                               Texts().Format("formatQualifyingDamage", Texts().GetText(tag)));
    }
    // A limit of 1 or less adds no line.
    if (const auto limit = p.GetPetLimit(level); limit > 1)
        out.Value("SkillPetLimit", limit);
    // The pet heading and pet lines appear only when a pet template is set.
    if (mPetTemplate.Get()) {
        lines.emplace_back(GameTextClass_SkillStatsCurrent, PetHeading(mPetTemplate.Get()));
        CreateUIPetText(lines);
    }
    if (const float enhancement = p.GetSkillEnhancement(level); enhancement > 0.0f)
        out.Value("SkillEnhancement", enhancement);
}

void Skill::CreateUINextSpecializedText(std::vector<GameTextLine>& lines) const {
    const std::uint32_t level = GetCurrentLevel();
    if (level >= GetUltimateLevel())
        return;
    const std::uint32_t next = level + 1;
    const SkillProfile& p = GetSkillProfile();
    SpecializedWriter out{GameTextClass_SkillStatsNext, lines};
    // The next level text has no projectile-count line, unlike the current-level text.
    if (const auto charge = p.GetMaxChargeLevel(next); charge > 0)
        out.Labelled("SkillIntFormat", charge, "SkillChargeMaxMod");
    if (const auto weight = p.GetChanceWeight(next); weight > 0)
        out.Value("SkillChanceWeight", weight);
    if (const float monitor = p.GetLifeMonitorPercent(next); monitor > 0.0f)
        out.Value("LifeMonitorPercent", monitor);
    if (const float chance = p.GetActivationChance(next); chance > 0.0f)
        out.Labelled("SkillPercentFormat", chance, "SkillActivationChance");
    if (const float life = p.GetLifeBonus(next); life > 0.0f)
        out.Value("SkillLifeBonus", life);
    if (const float mana = p.GetManaBonus(next); mana > 0.0f)
        out.Value("SkillManaBonus", mana);
    const float absorption = p.GetDamageAbsorption(next);
    const float absorptionPercent = p.GetDamageAbsorptionPercent(next);
    if (absorption > 0.0f)
        out.Value("SkillDamageAbsorption", absorption);
    if (absorptionPercent > 0.0f)
        out.Value("SkillDamageAbsorptionPercent", absorptionPercent);
    if ((absorption > 0.0f || absorptionPercent > 0.0f) && !p.GetQualifyingDamageTags().empty()) {
        lines.emplace_back(GameTextClass_SkillStatsNext,
                           Texts().GetText("tagDamageAbsorptionTitle"));
        for (const auto& tag : p.GetQualifyingDamageTags())
            lines.emplace_back(GameTextClass_SkillStatsNext,
                               Texts().Format("formatQualifyingDamage", Texts().GetText(tag)));
    }
    if (const auto limit = p.GetPetLimit(next); limit > 1)
        out.Value("SkillPetLimit", limit);
    // The next level's pet template is preferred; without it the current one is shown, so a pet
    // appears whenever either template is set.
    if (mNextPetTemplate.Get() || mPetTemplate.Get()) {
        lines.emplace_back(
            GameTextClass_SkillStatsNext,
            PetHeading(mNextPetTemplate.Get() ? mNextPetTemplate.Get() : mPetTemplate.Get()));
        // The pet lines come from CreateUIPetText, which always reads the current level and writes
        // the current-level class.
        CreateUIPetText(lines);
    }
    if (const float enhancement = p.GetSkillEnhancement(next); enhancement > 0.0f)
        out.Value("SkillEnhancement", enhancement);
}

void Skill::CreateUIPetText(std::vector<GameTextLine>& lines) const {
    // Time to live is read in milliseconds and shown in seconds: 15000 gives 15; zero or negative
    // adds nothing.
    const int timeToLive = GetSkillProfile().GetSpawnObjectTimeToLive(GetCurrentLevel());
    if (timeToLive > 0)
        lines.emplace_back(GameTextClass_SkillStatsCurrent,
                           Texts().Format("tagSkillPetTimeToLive", timeToLive / 1000.0));
}

void Skill::CreateUIShortSummaryText(std::vector<GameTextLine>& lines) const {
    // Short summaries default to the current-level text class.
    CreateUIShortSummaryText(GameTextClass_SkillStatsCurrent, lines);
}

void Skill::CreateUIShortSummaryText(GameTextClass textClass,
                                     std::vector<GameTextLine>& lines) const {
    // The same store texts as the current-level parameters, without the title line, and level 0 is
    // passed through unchecked.
    AppendStoreTexts(GetSkillProfile(), GetCurrentLevel(), 0, textClass, lines);
}

}  // namespace GAME
