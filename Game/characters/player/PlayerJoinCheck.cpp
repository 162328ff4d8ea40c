/*
 * Decides whether a client's replicated player could come from a character file of the given
 * record, answering with an empty string or one line naming the field at fault. CheckJoiningPlayer
 * parses the bytes into PlayerReplicationData, then runs the level, attribute, skill and item
 * helpers in that order against a fresh player of the record, stopping at the first non-empty
 * answer. Money and the lists a file never holds are checked next. A second scratch player then
 * has the bytes applied, so that its worn items and its life and mana limits can be checked.
 * Scratch destroys each scratch player on every return path.
 */
#include "Game/characters/player/PlayerJoinCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "Engine/net/NetPacket.h"
#include "Engine/net/fields/NetPacketBuffer.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Game/characters/Player.h"
#include "Game/characters/bio/CharacterBio.h"
#include "Game/characters/bio/ExperienceLevelControl.h"
#include "Game/characters/player/PlayerReplicationData.h"
#include "Game/core/players/PlayerReport.h"
#include "Game/core/util/MathUtil.h"
#include "Game/items/Item.h"
#include "Game/items/equipment/EquipManager.h"
#include "Game/items/equipment/EquipmentRules.h"
#include "Game/quests/actions/RewardActions.h"
#include "Game/skills/Skill.h"

namespace GAME {

namespace {

std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The text is cut at 255 characters, which is why record, skill and item names are printed with
// %.120s.
std::string Line(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// The scratch players are destroyed whatever the check finds.
struct Scratch {
    Player* player = nullptr;
    ~Scratch() {
        if (player)
            Singleton<ObjectManager>::Get().DestroyObjectEx(player, "Game/PlayerJoinCheck",
                                                            __LINE__);
    }
};

bool FiniteNotNegative(float value) {
    return std::isfinite(value) && value >= 0.0f;
}

std::string CheckLevel(const PlayerReplicationData& data, ExperienceLevelControl& levels,
                       std::uint32_t first) {
    // last is at least first, so a record whose maximum is 0 or below its starting level still
    // accepts that level: maximum 0 and first 1 give 1..1.
    const std::uint32_t last = std::max(levels.GetMaxLevel(), first);
    if (data.characterLevel < first || data.characterLevel > last)
        return Line("level: %u is outside the record's %u..%u", data.characterLevel, first, last);
    if (levels.GetMaxLevel() == 0)
        return {};  // no level rules: the experience grows without bound
    // Changes the scratch player's levels, which only this check uses.
    levels.SetLevel(data.characterLevel);
    const std::uint32_t low = levels.GetLastLevelExperience();
    // The experience must reach this level and stay below the next. If level 3 needs 1000 and
    // level 4 needs 2500, the range is 1000..2499. The max() keeps high at least low when the next
    // threshold is not above this one. At the top level, only exactly low passes.
    const std::uint32_t high =
        levels.IsMaxLevel() ? low : std::max(levels.GetNextLevelExperience(), low + 1) - 1;
    if (data.experiencePoints < low || data.experiencePoints > high)
        return Line("experience: %u does not belong to level %u (%u..%u)", data.experiencePoints,
                    data.characterLevel, low, high);
    return {};
}

// Each attribute point raises one base attribute by its increment; the points come with the
// levels and the quests. `left` takes the points the bases left.
std::string CheckAttributes(const PlayerReplicationData& data, const CharacterBioReplicaInfo& base,
                            const ExperienceLevelControl& levels, std::uint32_t first,
                            std::uint64_t& left) {
    static constexpr const char* kNames[5] = {"base Life", "base Mana", "base Strength",
                                              "base Dexterity", "base Intelligence"};
    const float claimed[5] = {data.baseLife, data.baseMana, data.baseStrength, data.baseDexterity,
                              data.baseIntelligence};
    const std::uint32_t record[5] = {base.baseLife, base.baseMana, base.baseStrength,
                                     base.baseDexterity, base.baseIntelligence};
    const std::array<std::uint32_t, 5> increments = levels.GetIncrements();
    // The subtraction cannot wrap, because CheckLevel has already held the level at or above
    // first. For example, 5 starting points, 3 per level and 2 from quests at level 7 from 1 give
    // 5 + 3*6 + 2 = 25.
    const std::uint64_t points =
        levels.GetModifierPoints() +
        std::uint64_t{data.characterLevel - first} * levels.GetModifierPointsPerLevel() +
        QuestAttributePointsOffered();
    std::uint64_t spent = 0;
    for (int i = 0; i < 5; ++i) {
        if (!FiniteNotNegative(claimed[i]))
            return Line("%s: not a number the game holds", kNames[i]);
        const std::uint64_t value = TruncateToUnsigned(claimed[i]);
        if (value < record[i])
            return Line("%s: %llu is below the record's %u", kNames[i],
                        static_cast<unsigned long long>(value), record[i]);
        // Each base is checked alone first, so the message can name it. Record 50, claim 63 and
        // increment 5 take ceil(13/5) = 3 points; the reported maximum is record + points *
        // increment.
        const std::uint64_t steps = AttributePointsTaken(value, record[i], increments[i]);
        if (steps > points)
            return Line("%s: %llu is more than level %u allows (%llu)", kNames[i],
                        static_cast<unsigned long long>(value), data.characterLevel,
                        static_cast<unsigned long long>(
                            record[i] + points * std::max<std::uint32_t>(increments[i], 1)));
        spent += steps;
    }
    if (spent > points)
        return Line("base attributes: %llu attribute points spent, level %u gives %llu",
                    static_cast<unsigned long long>(spent), data.characterLevel,
                    static_cast<unsigned long long>(points));
    // Cannot wrap, since spent > points was refused just above.
    left = points - spent;
    return {};
}

std::string CheckSkills(const PlayerReplicationData& data, Player& fresh,
                        const ExperienceLevelControl& levels, std::uint32_t first) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const SkillManager& skills = fresh.GetSkillManager();
    std::uint64_t raised = 0;
    for (const SkillManager::_SkillReplica& replica : data.skills) {
        // The skill is looked up by name through the fresh player's skill manager, so a name the
        // record's player lacks is refused.
        const Skill* skill = objects.GetObject<Skill>(skills.FindSkillId(replica.skillName));
        if (!skill)
            return Line("skill %.120s: the record gives no such skill", replica.skillName.c_str());
        // Levels past the maximum come only from augments, which the file does not hold; a
        // record may start a skill higher.
        const std::uint32_t top = std::max(skill->GetMaxLevel(), skill->GetSkillLevel());
        if (replica.state.level > top)
            return Line("skill %.120s: level %u is above its %u", replica.skillName.c_str(),
                        replica.state.level, top);
        // Only levels above the record's start cost points. A skill starting at 2 and claimed at 5
        // takes 3; one claimed lower costs nothing.
        if (replica.state.level > skill->GetSkillLevel())
            raised += replica.state.level - skill->GetSkillLevel();
    }
    const std::uint64_t points =
        levels.GetSkillPoints() +
        std::uint64_t{data.characterLevel - first} * levels.GetSkillPointsPerLevel() +
        QuestSkillPointsOffered();
    if (raised > points)
        return Line("skills: %llu skill points spent, level %u gives %llu",
                    static_cast<unsigned long long>(raised), data.characterLevel,
                    static_cast<unsigned long long>(points));
    return {};
}

std::string CheckItems(const PlayerReplicationData& data) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (const InventoryReplica& replica : data.inventory) {
        const std::string& name = replica.item.baseName;
        // An item passes only if its base name loads a table whose Class names a class deriving
        // from Item.
        const RTTI_ClassInfo* kind =
            objects.LoadTableFile(name) ? Object::classInfo.FindByName(
                                              objects.GetLoadTable(name).GetString("Class").c_str())
                                        : nullptr;
        if (!kind || !kind->IsA(Item::classInfo))
            return Line("item %.120s: no item record", name.c_str());
    }
    return {};
}

// What the player wears as every machine puts it on: each item where its kind is worn, beside
// only what a character file's slots and weapon set could hold with it.
std::string CheckWornItems(const Player& player) {
    const std::vector<EquipManagerContainer>& worn = player.GetEquipManager().GetAttachedItems();
    for (std::size_t i = 0; i < worn.size(); ++i) {
        // Entries whose id finds no item are passed over. The first refusal, whether from the
        // location test or from the items beside it, ends the check.
        const Item* item = FindEquipItem(worn[i].itemId);
        if (!item)
            continue;
        const char* refusal = !FitsEquipLocation(worn[i].location, *item)
                                  ? "it is not worn there"
                                  : WornBesideRefusal(worn.data(), i, *item, worn[i].location);
        if (refusal)
            return Line("worn item %.120s: %s", item->GetObjectName().c_str(), refusal);
    }
    return {};
}

}  // namespace

std::string CheckJoiningPlayer(const std::string& record,
                               const std::vector<std::uint8_t>& replication,
                               std::uint32_t* attributePoints) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // Every return below goes through Scratch's destructor, so the scratch player never outlives
    // the call.
    Scratch fresh{objects.CreateObjectFromFile<Player>(record)};
    if (!fresh.player)
        return Line("record: %.120s makes no player", record.c_str());

    PlayerReplicationData data;
    NetPacketHeader header;
    bool read = false;
    {
        NetPacketInBuffer in(header, replication.data(), static_cast<int>(replication.size()));
        read = data.Read(in);
    }
    // Both the parse result and the header's bad flag must pass before any field is trusted.
    if (!read || header.bad)
        return "replication data: cut short or malformed";
    if (data.playerName.empty() || data.playerName.size() > kMaxPlayerNameLength)
        return Line("name: %zu characters, a name has 1..%zu", data.playerName.size(),
                    kMaxPlayerNameLength);
    if (!FiniteNotNegative(data.currentLife) || !FiniteNotNegative(data.currentMana))
        return "life and mana: not numbers the game holds";

    ExperienceLevelControl& levels = fresh.player->GetExperienceLevelControl();
    const std::uint32_t first = levels.GetLevel();
    CharacterBioReplicaInfo base;
    fresh.player->GetCharacterBio().GetCurrentBioStats(base);
    std::string fault = CheckLevel(data, levels, first);
    std::uint64_t left = 0;
    // Each check runs only if the ones before passed, so CheckAttributes and CheckSkills may rely
    // on the level lying in first..last.
    if (fault.empty())
        fault = CheckAttributes(data, base, levels, first, left);
    if (fault.empty())
        fault = CheckSkills(data, *fresh.player, levels, first);
    if (fault.empty())
        fault = CheckItems(data);
    if (!fault.empty())
        return fault;
    // The negative test comes first, so the cast to unsigned never sees a wrapped value.
    if (data.money < 0 || static_cast<std::uint32_t>(data.money) > Character::kMaxMoney)
        return Line("money: %d is outside 0..%u", data.money, Character::kMaxMoney);
    if (!data.durationDamage.empty() || !data.fixedDurationDamage.empty())
        return "damage over time: a character file holds none";
    if (!data.skillBuffs.empty())
        return "buffs: a character file holds none";
    // Never raised, only lowered: a claim of 10 with 4 left becomes 4, and a claim of 2 stays 2.
    if (attributePoints)
        *attributePoints =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(*attributePoints, left));

    // Life and mana against the limits the claimed level and attributes give.
    Scratch claimed{objects.CreateObjectFromFile<Player>(record)};
    // A second player from the same record takes the bytes, leaving the first as the record made
    // it. The bytes are read again through a fresh header; that read's result goes unchecked,
    // since the same bytes already parsed above.
    if (!claimed.player)
        return Line("record: %.120s makes no player", record.c_str());
    {
        NetPacketHeader again;
        NetPacketInBuffer in(again, replication.data(), static_cast<int>(replication.size()));
        claimed.player->ReadReplicationData(in);
    }
    claimed.player->ApplyReplicationData();
    if (std::string worn = CheckWornItems(*claimed.player); !worn.empty())
        return worn;
    // Recomputes the limits from the applied level and attributes before they are read.
    claimed.player->GetCharacterBio().InitialUpdate(*claimed.player);
    const float lifeLimit = claimed.player->GetLifeLimit();
    const float manaLimit = claimed.player->GetManaLimit();
    // Half a point of slack absorbs float rounding: 100.4 passes against a limit of 100, while
    // 100.6 is refused.
    if (data.currentLife > lifeLimit + 0.5f)
        return Line("life: %.0f is above its limit %.0f", static_cast<double>(data.currentLife),
                    static_cast<double>(lifeLimit));
    if (data.currentMana > manaLimit + 0.5f)
        return Line("mana: %.0f is above its limit %.0f", static_cast<double>(data.currentMana),
                    static_cast<double>(manaLimit));
    return {};
}

}  // namespace GAME
