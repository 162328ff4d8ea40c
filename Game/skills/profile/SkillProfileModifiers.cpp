/*
 * Reads per-level modifier amounts from a skill record, sums blocks and turns them into tooltip
 * lines. Load reads each field at one level index. A level past the end of a list takes the list's
 * last value. Counts are floored at zero and passed through the record's HoldAtMost with
 * kMostPerSkillUse. CreateText shows a block on its own, and CreateNextText compares the next
 * level's block with the current one. Both decide which lines to show, then write them through one
 * shared writer in a fixed order. cooldownTime and projectileLaunchRotation are loaded and added
 * but never get a line.
 */
#include "Game/skills/profile/SkillProfileModifiers.h"

#include <algorithm>

#include "Engine/records/LoadTable.h"
#include "Engine/text/LocalizationManager.h"

namespace GAME {

namespace {

// Like every per-level list, a level past the record's values takes the last of them.
std::size_t LastListed(const LoadTable& record, const char* key, std::size_t index) {
    const std::size_t count = record.GetArraySize(key);
    // A list of 3 values read at index 5 gives index 2. An empty list passes the index through
    // unchanged.
    return count == 0 ? index : std::min(index, count - 1);
}

void ReadAt(const LoadTable& record, const char* key, std::size_t index, float& out) {
    out = record.GetArrayFloat(key, LastListed(record, key, index), 0.0f);
}

// A negative count in a record means none; every count here is of what one use reaches.
void ReadAt(const LoadTable& record, const char* key, std::size_t index, std::uint32_t& out) {
    // A record value of -3 becomes 0 here, so the cast to unsigned below never sees a negative
    // number.
    const int count = std::max(record.GetArrayInt(key, LastListed(record, key, index), 0), 0);
    out = static_cast<std::uint32_t>(record.HoldAtMost(key, count, kMostPerSkillUse));
}

// Formats one line: a format tag, then the value and, when given, the text of a label tag.
class LineWriter {
public:
    // The writer holds a reference to the caller's vector, so it must not outlive it. Every line
    // it adds carries the one text class given here.
    LineWriter(GameTextClass textClass, std::vector<GameTextLine>& lines)
        : mClass(textClass), mLines(lines), mTexts(LocalizationManager::Instance()) {}

    // The label tag is looked up as text first and then passed as the last format argument.
    void Labelled(const char* format, double value, const char* label) {
        mLines.emplace_back(mClass, mTexts.Format(format, value, mTexts.GetText(label)));
    }
    void Plain(const char* format, double value) {
        mLines.emplace_back(mClass, mTexts.Format(format, value));
    }
    // This overload is separate from Plain so that unsigned counts reach Format as integers, not
    // as double.
    void Count(const char* format, std::uint32_t value) {
        mLines.emplace_back(mClass, mTexts.Format(format, value));
    }
    void Range(const char* format, std::uint32_t low, std::uint32_t high) {
        mLines.emplace_back(mClass, mTexts.Format(format, low, high));
    }

private:
    GameTextClass mClass;
    std::vector<GameTextLine>& mLines;
    const LocalizationManager& mTexts;
};

// Which lines a block shows: every level's text tests the value alone, the next level's text
// tests it against the current level's value.
struct ShowTests {
    // CreateText and CreateNextText fill this by position in brace initialisation. A new field
    // must go in the same place in both initialisers.
    bool manaCost, activeLifeCost, activeManaCost, activeDuration, targetRadius, targetAngle,
        targetNumber, speedAcceleration, projectileLaunchNumber, projectilePiercing,
        explosionRadius;
};

// Lines always come out in this order, whichever tests passed.
void WriteModifierLines(const SkillProfile_Modifiers& m, const ShowTests& show, LineWriter& out) {
    if (show.manaCost)
        out.Labelled("SkillCostFormat", m.manaCost, "ManaCost");
    if (show.activeLifeCost)
        out.Labelled("SkillCostFormat", m.activeLifeCost, "ActiveLifeCost");
    if (show.activeManaCost)
        out.Labelled("SkillCostFormat", m.activeManaCost, "ActiveManaCost");
    if (show.activeDuration)
        out.Labelled("SkillSecondFormat", m.activeDuration, "ActiveDuration");
    if (show.targetRadius)
        out.Labelled("SkillDistanceFormat", m.targetRadius, "TargetRadius");
    if (show.targetAngle)
        out.Plain("TargetAngle", m.targetAngle);
    if (show.targetNumber)
        out.Count("TargetNumber", m.targetNumber);
    if (show.speedAcceleration)
        out.Labelled("SkillSecondFormat", m.speedAcceleration, "RunSpeedAcceleration");
    if (show.projectileLaunchNumber)
        out.Count("ProjectileLaunchNumber", m.projectileLaunchNumber);
    if (show.projectilePiercing)
        out.Plain("ProjectilePiercingChance", m.projectilePiercing);
    if (show.explosionRadius)
        out.Labelled("SkillDistanceFormat", m.explosionRadius, "ExplosionRadius");
}

void WriteFragmentsLine(const SkillProfile_ProjectileModifiers& m, LineWriter& out) {
    // Min 2 and max 4 give the range line. Min 3 and max 3 give the single-count line.
    if (m.fragmentsLaunchNumberMin != m.fragmentsLaunchNumberMax)
        out.Range("ProjectileFragmentsLaunchNumberMinMax", m.fragmentsLaunchNumberMin,
                  m.fragmentsLaunchNumberMax);
    else
        out.Count("ProjectileFragmentsLaunchNumber", m.fragmentsLaunchNumberMin);
}

}  // namespace

// The macro expands to one ReadAt per table entry. The float or uint32 overload is picked by each
// field's declared type.
void SkillProfile_Modifiers::Load(const LoadTable& record, std::size_t levelIndex) {
#define GAME_SKILL_PROFILE_MODIFIER_READ(Type, Field, Key) ReadAt(record, Key, levelIndex, Field);
    GAME_SKILL_PROFILE_MODIFIER_FIELDS(GAME_SKILL_PROFILE_MODIFIER_READ)
}

void SkillProfile_Modifiers::Add(const SkillProfile_Modifiers& other) {
// Fields are summed one by one. The unsigned counts wrap around if a sum passes the type's range.
#define GAME_SKILL_PROFILE_MODIFIER_ADD(Type, Field, Key) Field += other.Field;
    GAME_SKILL_PROFILE_MODIFIER_FIELDS(GAME_SKILL_PROFILE_MODIFIER_ADD)
}

void SkillProfile_Modifiers::CreateText(GameTextClass textClass,
                                        std::vector<GameTextLine>& lines) const {
    LineWriter out(textClass, lines);
    // Only manaCost shows when negative, so a cost reduction still gets a line. Every other amount
    // shows only when above zero.
    const ShowTests show{
        manaCost != 0.0f,          activeLifeCost > 0.0f,    activeManaCost > 0.0f,
        activeDuration > 0.0f,     targetRadius > 0.0f,      targetAngle > 0.0f,
        targetNumber > 0,          speedAcceleration > 0.0f, projectileLaunchNumber > 0,
        projectilePiercing > 0.0f, explosionRadius > 0.0f};
    WriteModifierLines(*this, show, out);
}

void SkillProfile_Modifiers::CreateNextText(const SkillProfile_Modifiers& current,
                                            std::vector<GameTextLine>& lines) const {
    LineWriter out(GameTextClass_SkillStatsNext, lines);
    // The lines show the next level's values, not the differences. With current targetRadius 3 and
    // next 5, the line reads 5. manaCost, explosionRadius and both counts show on any change; the
    // rest show only when they rise.
    const ShowTests show{manaCost - current.manaCost != 0.0f,
                         activeLifeCost - current.activeLifeCost > 0.0f,
                         activeManaCost - current.activeManaCost > 0.0f,
                         activeDuration - current.activeDuration > 0.0f,
                         targetRadius - current.targetRadius > 0.0f,
                         targetAngle - current.targetAngle > 0.0f,
                         targetNumber != current.targetNumber,
                         speedAcceleration - current.speedAcceleration > 0.0f,
                         projectileLaunchNumber != current.projectileLaunchNumber,
                         projectilePiercing - current.projectilePiercing > 0.0f,
                         explosionRadius - current.explosionRadius != 0.0f};
    WriteModifierLines(*this, show, out);
}

void SkillProfile_ProjectileModifiers::Load(const LoadTable& record, std::size_t levelIndex) {
    // These keys match the projectile table, but they are read one by one here. A field added to
    // the table must also be read here.
    ReadAt(record, "projectileExplosionRadius", levelIndex, explosionRadius);
    // The name is read without a level index.
    fragmentsName = record.GetString("projectileFragmentsName");
    ReadAt(record, "projectileFragmentsLaunchNumberMin", levelIndex, fragmentsLaunchNumberMin);
    ReadAt(record, "projectileFragmentsLaunchNumberMax", levelIndex, fragmentsLaunchNumberMax);
    ReadAt(record, "projectilePiercingChance", levelIndex, piercingChance);
}

void SkillProfile_ProjectileModifiers::Add(const SkillProfile_ProjectileModifiers& other) {
#define GAME_SKILL_PROFILE_PROJECTILE_ADD(Type, Field, Key) Field += other.Field;
    GAME_SKILL_PROFILE_PROJECTILE_MODIFIER_FIELDS(GAME_SKILL_PROFILE_PROJECTILE_ADD)
}

void SkillProfile_ProjectileModifiers::CreateText(GameTextClass textClass,
                                                  std::vector<GameTextLine>& lines) const {
    LineWriter out(textClass, lines);
    if (explosionRadius > 0.0f)
        out.Labelled("SkillDistanceFormat", explosionRadius, "ExplosionRadius");
    // With a minimum of 0, no fragments line appears even if the maximum is above 0.
    if (fragmentsLaunchNumberMin > 0)
        WriteFragmentsLine(*this, out);
    if (piercingChance > 0.0f)
        out.Plain("ProjectilePiercingChance", piercingChance);
}

void SkillProfile_ProjectileModifiers::CreateNextText(
    const SkillProfile_ProjectileModifiers& current, std::vector<GameTextLine>& lines) const {
    LineWriter out(GameTextClass_SkillStatsNext, lines);
    if (explosionRadius - current.explosionRadius != 0.0f)
        out.Labelled("SkillDistanceFormat", explosionRadius, "ExplosionRadius");
    // A change in either bound rewrites the whole fragments line.
    if (fragmentsLaunchNumberMin != current.fragmentsLaunchNumberMin ||
        fragmentsLaunchNumberMax != current.fragmentsLaunchNumberMax)
        WriteFragmentsLine(*this, out);
    if (piercingChance - current.piercingChance != 0.0f)
        out.Plain("ProjectilePiercingChance", piercingChance);
}

}  // namespace GAME
