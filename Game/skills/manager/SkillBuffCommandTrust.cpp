// What a server takes from a client about a buff on the client's own character. The buff comes
// from a skill of its caster, and the server holds that caster with its skills: the buff's
// record, level and modifiers are that skill's, and the buff lives no longer than the skill
// gives. A contagion spreads in its carrier's name: the one the caster carries stands for the
// skill. A fixed item's emitter gives its own buff. Whether the buff helps or hinders is not
// known here, so a shorter life passes; a removal (level 0) is the controlling machine's to
// decide.
#include <algorithm>

#include "Engine/net/NetFaultLog.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/Math.h"
#include "Game/characters/Character.h"
#include "Game/core/util/StringUtil.h"
#include "Game/skills/Skill.h"
#include "Game/skills/buffs/SkillBuffDebuf.h"
#include "Game/skills/manager/SkillCommands.h"
#include "Game/skills/manager/SkillManager.h"
#include "Game/skills/profile/SkillProfileModifiers.h"
#include "Game/world/fixeditems/FixedItem.h"
#include "Game/world/fixeditems/FixedItemSkill.h"

namespace GAME {

namespace {

// The fixed life of the buffs that radius skills hand out, in ms.
constexpr int kRadiusBuffTimeToLive = 1500;

// The caster's skill that casts the buff: its resource is the buff's record.
const Skill* FindCastingSkill(const Character& caster, const std::string& name) {
    // Looked up by the buff table's key rule: lower case, '\' separators.
    const std::string buffName = MakeNormalizedPath(name);
    const SkillManager& skills = caster.GetSkillManager();
    auto& objects = Singleton<ObjectManager>::Get();
    for (const auto* list : {&skills.GetSkillList(), &skills.GetItemSkillList()})
        for (std::uint32_t id : *list)
            if (const Skill* skill = objects.GetObject<Skill>(id);
                skill && PathEqualsNoCaseStr(skill->GetResourceName().str(), buffName))
                return skill;
    // Its level, modifiers and life are what the contagion hands on.
    const std::uint32_t carried = skills.FindSkillId(buffName);
    return carried ? objects.GetObject<SkillBuff_Contageous>(carried) : nullptr;
}

bool SameModifier(const Skill& skill, std::size_t index, const std::string& name,
                  std::uint32_t level) {
    std::string expectedName;
    std::uint32_t expectedLevel = 0;
    skill.GetModifierInfo(index, expectedName, expectedLevel);
    return PathEqualsNoCaseStr(name, expectedName) && level == expectedLevel;
}

// Within the life the skill gives its buff: up to its active duration or a radius buff's
// fixed life, whichever is longer. A skill without a duration gives its buff for good (0), or
// the fixed life as a radius buff.
bool TimeToLiveWithin(const Skill& skill, int timeToLive) {
    if (timeToLive < 0)
        return false;
    SkillProfile_Modifiers data;
    skill.GetSkillModifierData(data);
    // Worked out as every caster works it out: the seconds times 1000 in float, truncated.
    const int duration = SaturatedInt(data.activeDuration * 1000.0f);
    if (duration < 1)
        return timeToLive <= kRadiusBuffTimeToLive;
    return timeToLive != 0 && timeToLive <= std::max(duration, kRadiusBuffTimeToLive);
}

// Why a fixed item's emitter gives no such buff: it gives its own at level 1, unmodified, for
// its active duration; null when it does.
const char* FixedItemRefusal(const FixedItem& item, const std::string& buffName,
                             std::uint32_t level, const std::string& modifier1Name,
                             const std::string& modifier2Name, int timeToLive) {
    const auto* emitter = dynamic_cast<const FixedItemSkill_Buff*>(item.GetSkill());
    if (!emitter || !PathEqualsNoCaseStr(emitter->GetBuffSkillName(), buffName))
        return "the fixed item gives no such buff";
    if (level != 1 || !modifier1Name.empty() || !modifier2Name.empty())
        return "not the level or modifiers the fixed item gives";
    const int given = emitter->GetBuffTimeToLive();
    if (timeToLive != given && !(timeToLive > 0 && timeToLive <= given))
        return "it would outlive what the fixed item gives";
    return nullptr;
}

}  // namespace

bool CreateRemoveSkillBuffConfigCmd::AcceptFromClient(int sourceHost) const {
    if (level == 0)
        return true;
    const char* refusal = nullptr;
    auto& objects = Singleton<ObjectManager>::Get();
    const auto* caster = casterId ? objects.GetObject<Character>(casterId) : nullptr;
    const auto* item = casterId && !caster ? objects.GetObject<FixedItem>(casterId) : nullptr;
    const Skill* skill = caster ? FindCastingSkill(*caster, buffName) : nullptr;
    if (item)
        refusal =
            FixedItemRefusal(*item, buffName, level, modifier1Name, modifier2Name, timeToLive);
    else if (!caster)
        refusal = "the caster is no character here";
    else if (!skill)
        refusal = "no skill of the caster casts it";
    else if (level != skill->GetCurrentLevel())
        refusal = "not the level of the caster's skill";
    else if (!SameModifier(*skill, 0, modifier1Name, modifier1Level) ||
             !SameModifier(*skill, 1, modifier2Name, modifier2Level))
        refusal = "not the modifiers of the caster's skill";
    else if (!TimeToLiveWithin(*skill, timeToLive))
        refusal = "it would outlive what the caster's skill gives";
    if (!refusal)
        return true;
    NetFaultLog::Get().Report(
        1, sourceHost, NetFault::Refused, PacketType::CreateRemoveSkillBuffConfigCmdPacket,
        "Net: refused CreateRemoveSkillBuffConfigCmdPacket from host %d: "
        "buff %.80s level %u on %u by caster %u: %s",
        sourceHost, buffName.c_str(), level, GetObjectId(), casterId, refusal);
    return false;
}

}  // namespace GAME
