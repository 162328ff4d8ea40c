// A skill's levels: bought, augmented and what its profile allows.
#include "Game/skills/Skill.h"

#include <algorithm>
#include <cstdint>

#include "Game/skills/profile/SkillProfile.h"

namespace GAME {

std::uint32_t Skill::GetMaxLevel() const {
    return GetSkillProfile().GetMaxLevel();
}
std::uint32_t Skill::GetUltimateLevel() const {
    return GetSkillProfile().GetUltimateLevel();
}
std::uint32_t Skill::GetMasteryLevelRequirement() const {
    return GetSkillProfile().GetMasteryLevelRequirement();
}
const std::string& Skill::GetDisplayNameTag() const {
    return GetSkillProfile().GetDisplayNameTag();
}
const std::string& Skill::GetBaseDescriptionTag() const {
    return GetSkillProfile().GetBaseDescriptionTag();
}
const std::vector<std::string>& Skill::GetSkillDependancy() const {
    return GetSkillProfile().GetSkillDependancy();
}

void Skill::IncrementSkillLevel(int count) {
    // Goes through AddSkillLevel, so the result is clamped to the profile's maximum and a state
    // update is sent when it changes.
    AddSkillLevel(count);
}

void Skill::SetSkillLevel(int level) {
    // Negative levels are stored as 0; the active-list test below still uses the raw argument.
    mSkillState.level = static_cast<std::uint32_t>(std::max(level, 0));
    ForgetQuiet();
    if (mManager) {
        // Temporary skills are never added to the active list, even at level 1 or more.
        if (level >= 1 && !mIsTemporary)
            mManager->AddToActiveList(this);
        if (mManager->IsMonsterSkill())
            mSkillState.enabled = true;
    }
    // Contribution is refreshed before resources are reloaded for the new level.
    ContributionChanged();
    PreLoadResources();
}

void Skill::AddSkillLevel(int count) {
    // Widened to long long so a negative count or a large level cannot wrap: level 3, count 5 and
    // max 6 give 8, clamped to 6.
    const long long wanted = static_cast<long long>(mSkillState.level) + count;
    const auto level = static_cast<std::uint32_t>(
        std::clamp<long long>(wanted, 0, static_cast<long long>(GetMaxLevel())));
    // An unchanged level returns before any reset, update or send.
    if (level == mSkillState.level)
        return;
    SetSkillLevel(static_cast<int>(level));
    SendStateUpdate();
    LeaveIfUnbought();
}

void Skill::SubtractSkillLevel(int count) {
    const long long wanted = static_cast<long long>(mSkillState.level) - count;
    // Only the floor of 0 applies here; no maximum clamp is needed when going down.
    const auto level = static_cast<std::uint32_t>(std::max<long long>(wanted, 0));
    if (level == mSkillState.level)
        return;
    SetSkillLevel(static_cast<int>(level));
    SendStateUpdate();
    LeaveIfUnbought();
}

void Skill::LeaveIfUnbought() {
    // Anything above level 0, or a skill without a manager, stays as it is.
    if (mSkillState.level != 0 || !mManager)
        return;
    // Off the active list it is neither updated nor stopped at its character's death: what it
    // runs ends here.
    if (Character* parent = mManager->GetParent())
        StopSkill(*parent);
    mManager->RemoveFromActiveList(this);
}

bool Skill::DecrementSkillLevel() {
    // At level 0 nothing changes and the call reports false.
    if (mSkillState.level < 1)
        return false;
    SubtractSkillLevel(1);
    return true;
}

void Skill::IncrementAugmentedSkillLevel(std::uint32_t count) {
    // Saturating add: with mAugmentedLevel at UINT32_MAX - 2 and count 5, the test is true and the
    // level sticks at UINT32_MAX.
    mAugmentedLevel = count > UINT32_MAX - mAugmentedLevel ? UINT32_MAX : mAugmentedLevel + count;
    ForgetQuiet();
    ContributionChanged();
}

void Skill::DecrementAugmentedSkillLevel(std::uint32_t count) {
    // Removing as much as is held or more leaves 0 instead of wrapping.
    mAugmentedLevel = count >= mAugmentedLevel ? 0 : mAugmentedLevel - count;
    ForgetQuiet();
    ContributionChanged();
}

}  // namespace GAME
