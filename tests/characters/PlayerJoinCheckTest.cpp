// The server's check of a player a client brings: the replication data of an honest character
// passes, one claiming more than a character file of its record may hold is refused with one
// line naming the field.
#include <gtest/gtest.h>

#include <functional>

#include "Engine/net/fields/NetPacketBuffer.h"
#include "Engine/object/ObjectManager.h"
#include "Game/characters/Player.h"
#include "Game/characters/player/PlayerJoinCheck.h"
#include "Game/characters/player/PlayerReplicationData.h"
#include "Game/core/GameEngine.h"
#include "Game/core/net/packets/WorldPackets.h"
#include "Game/items/equipment/EquipLocations.h"
#include "Game/quests/QuestRepository.h"
#include "Game/rules/duration/DurationDamageReplication.h"
#include "support/QuestText.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// The player record every check here is made against; FreshWarden builds the honest baseline from
// it.
constexpr const char* kWarden = "Records/Characters/Players/Warden.dbr";
// A skill the Warden record gives, appended at a chosen level by RaiseOnslaught.
constexpr const char* kOnslaught = "Records/Skills/Warfare/Onslaught.dbr";

// Writes the data into a scratch spawn packet and copies out the bytes written; the out-buffer's
// scope closes before the bytes are read, so anything it does on destruction is done by then. The
// result is what CheckJoiningPlayer takes as a client's bytes.
std::vector<std::uint8_t> Encode(const PlayerReplicationData& data) {
    SpawnPlayerPacket scratch;
    {
        NetPacketOutBuffer out(&scratch);
        data.Write(out);
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(scratch.GetOutBuffer());
    return {bytes, bytes + scratch.GetOutBufferSize()};
}

// What a fresh character of the sample class writes, read back into the record.
PlayerReplicationData FreshWarden() {
    // A real player of the record is made, named and written out, so the baseline is exactly what
    // the game itself replicates for a fresh character.
    auto* player = Singleton<ObjectManager>::Get().CreateObjectFromFile<Player>(kWarden);
    player->SetPlayerName(L"Tester");
    SpawnPlayerPacket scratch;
    {
        NetPacketOutBuffer out(&scratch);
        player->WriteReplicationData(out);
    }
    // Only the written bytes are kept: the player is destroyed before they are read back into the
    // plain data.
    Singleton<ObjectManager>::Get().DestroyObjectEx(player, __FILE__, __LINE__);
    PlayerReplicationData data;
    NetPacketHeader header;
    NetPacketInBuffer in(header, reinterpret_cast<const unsigned char*>(scratch.GetOutBuffer()),
                         static_cast<int>(scratch.GetOutBufferSize()));
    EXPECT_TRUE(data.Read(in));
    return data;
}

// Appends a skill replica rather than replacing one, so each call adds another entry to the skills
// list.
void RaiseOnslaught(PlayerReplicationData& data, std::uint32_t level) {
    SkillManager::_SkillReplica skill;
    skill.skillName = kOnslaught;
    skill.state = SkillState(level, true);
    data.skills.push_back(skill);
}

constexpr const char* kJoinRing = "Records/Items/Armor/SilverRing.dbr";
constexpr const char* kJoinSword = "Records/Items/Weapons/WardenSword.dbr";
constexpr const char* kJoinShield = "Records/Items/Weapons/OakShield.dbr";
constexpr const char* kJoinBow = "Records/Items/Weapons/HunterBow.dbr";

// Each pair becomes an inventory entry with only the item's base record and its equip location
// set; the same record may appear more than once.
void Wear(PlayerReplicationData& data,
          std::initializer_list<std::pair<const char*, std::uint32_t>> items) {
    for (const auto& [record, location] : items) {
        InventoryReplica worn;
        worn.item.baseName = record;
        worn.location = location;
        data.inventory.push_back(worn);
    }
}

// what names the case in failure messages; claim changes a copy of the fresh data before it is
// encoded.
struct Case {
    const char* what;
    std::function<void(PlayerReplicationData&)> claim;
    const char* refusal;  // the start of the line; empty: taken
};

TEST(PlayerJoinCheck, TakesWhatAFileMayHoldAndNamesTheFirstFieldBeyondIt) {
    TestMachine tm(TestMachine::SampleDataDir());
    InitializeObjects();
    // The sample levels: 100 experience a level up to 5; per level 3 attribute points (4
    // strength, 20 life each) and 2 skill points, 1 to start with.
    const std::vector<Case> cases{
        {"a fresh character", [](PlayerReplicationData&) {}, ""},
        {"level 3 with its experience, points spent and a skill raised",
         [](PlayerReplicationData& d) {
             // Level 3 gives 2 × 3 = 6 attribute points, spent as 4 on strength (16) and 2 on life
             // (40); skill points are 1 + 2 × 2 = 5, all put into Onslaught at level 5.
             d.characterLevel = 3;
             d.experiencePoints = 250;
             d.baseStrength += 4 * 4;
             d.baseLife += 2 * 20;
             RaiseOnslaught(d, 5);
         },
         ""},
        {"a level beyond the level record",
         [](PlayerReplicationData& d) { d.characterLevel = 300; },
         "level: 300 is outside the record's 1..5"},
        {"experience of another level",
         [](PlayerReplicationData& d) {
             // Level 2 spans 100..199 experience, so 5000 is refused even though the level itself
             // is allowed.
             d.characterLevel = 2;
             d.experiencePoints = 5000;
         },
         "experience: 5000 does not belong to level 2 (100..199)"},
        {"strength beyond all the points", [](PlayerReplicationData& d) { d.baseStrength = 5000; },
         "base Strength: 5000 is more than level 1 allows (50)"},
        {"points spent twice over",
         [](PlayerReplicationData& d) {
             // Level 2 gives 3 points, but 3 strength points and 3 life points add up to 6.
             d.characterLevel = 2;
             d.experiencePoints = 100;
             d.baseStrength += 3 * 4;
             d.baseLife += 3 * 20;
         },
         "base attributes: 6 attribute points spent, level 2 gives 3"},
        {"life below the record", [](PlayerReplicationData& d) { d.baseLife = 10; },
         "base Life: 10 is below the record's 200"},
        {"life not a number", [](PlayerReplicationData& d) { d.currentLife = NAN; },
         "life and mana: not numbers"},
        {"life above its limit", [](PlayerReplicationData& d) { d.currentLife = 100000; },
         "life: 100000 is above its limit 200"},
        {"a skill beyond its levels", [](PlayerReplicationData& d) { RaiseOnslaught(d, 99); },
         "skill Records/Skills/Warfare/Onslaught.dbr: level 99 is above its"},
        {"skills raised beyond the points", [](PlayerReplicationData& d) { RaiseOnslaught(d, 4); },
         "skills: 4 skill points spent, level 1 gives 1"},
        {"a skill the record lacks",
         [](PlayerReplicationData& d) {
             // Built in place: a path the Warden record does not list, at level 1.
             d.skills.push_back({"Records/Skills/Other.dbr", SkillState(1, true), {}});
         },
         "skill Records/Skills/Other.dbr: the record gives no such skill"},
        {"gold out of the purse", [](PlayerReplicationData& d) { d.money = -5; },
         "money: -5 is outside"},
        {"an item of no item record",
         [](PlayerReplicationData& d) {
             // A character record standing as an item's base name, which the check must find is
             // not an item.
             InventoryReplica item;
             item.item.baseName = kWarden;
             d.inventory.push_back(item);
         },
         "item Records/Characters/Players/Warden.dbr: no item record"},
        {"two rings, a sword and a shield worn",
         [](PlayerReplicationData& d) {
             // Two rings share the finger location and the two hands hold one weapon each, which
             // the check accepts.
             Wear(d, {{kJoinRing, EquipLocation_Finger},
                      {kJoinRing, EquipLocation_Finger},
                      {kJoinSword, EquipLocation_RightHand},
                      {kJoinShield, EquipLocation_LeftHand}});
         },
         ""},
        {"a third ring worn",
         [](PlayerReplicationData& d) {
             // All three rings use the same record, so the refusal names that record whichever
             // entry is turned away.
             Wear(d, {{kJoinRing, EquipLocation_Finger},
                      {kJoinRing, EquipLocation_Finger},
                      {kJoinRing, EquipLocation_Finger}});
         },
         "worn item Records/Items/Armor/SilverRing.dbr: the location is taken"},
        {"a ring worn on the head",
         [](PlayerReplicationData& d) {
             Wear(d, {{kJoinRing, EquipLocation_Head}});
         },
         "worn item Records/Items/Armor/SilverRing.dbr: it is not worn there"},
        {"a sword beside a bow",
         [](PlayerReplicationData& d) {
             // The bow is listed first in the left hand, and the refusal names the sword that
             // follows in the right.
             Wear(d, {{kJoinBow, EquipLocation_LeftHand}, {kJoinSword, EquipLocation_RightHand}});
         },
         "worn item Records/Items/Weapons/WardenSword.dbr: the other hand holds"},
        {"damage over time", [](PlayerReplicationData& d) { d.durationDamage.emplace_back(); },
         "damage over time: a character file holds none"},
        {"a name too long",
         [](PlayerReplicationData& d) { d.playerName = std::wstring(200, L'x'); },
         "name: 200 characters"},
    };
    const PlayerReplicationData fresh = FreshWarden();
    // Counted after the baseline player is gone, so the final comparison shows whether the checks
    // leave any scratch player behind.
    const std::size_t objectsBefore = Singleton<ObjectManager>::Get().GetObjectCount();
    for (const Case& c : cases) {
        PlayerReplicationData claimed = fresh;
        c.claim(claimed);
        const std::string refusal = CheckJoiningPlayer(kWarden, Encode(claimed));
        // An empty expectation needs an empty result; otherwise rfind at position 0 can only match
        // at the start, making this a prefix test so the tail of the message may change.
        if (*c.refusal == '\0')
            EXPECT_EQ(refusal, "") << c.what;
        else
            EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << c.what << ": " << refusal;
    }
    // Neither the record nor the data can be made up.
    EXPECT_EQ(CheckJoiningPlayer("Records/Sounds/Characters/Swing.dbr", Encode(fresh)),
              "record: Records/Sounds/Characters/Swing.dbr makes no player");
    // Half the bytes of an honest character must be refused as malformed rather than read as a
    // partial player.
    std::vector<std::uint8_t> cut = Encode(fresh);
    cut.resize(cut.size() / 2);
    EXPECT_EQ(CheckJoiningPlayer(kWarden, cut), "replication data: cut short or malformed");
    // The scratch players are gone again.
    EXPECT_EQ(Singleton<ObjectManager>::Get().GetObjectCount(), objectsBefore);
    // No fixture here, so each test pairs InitializeObjects with ShutdownObjects itself.
    ShutdownObjects();
}

// A quest's attribute points reach no replication: the bases may have taken those the quests here
// give, and the unspent points a client says it brings are lowered to what the levels and the
// quests leave after the bases.
TEST(PlayerJoinCheck, CountsTheQuestsAttributePointsUpToWhatTheyGive) {
    TestMachine tm(TestMachine::SampleDataDir());
    InitializeObjects();
    ASSERT_NE(QuestRepository::Get()->LoadQuest(
                  "Quests/Q.quest", OneActionQuest(R"({"name": "Action_GiveAttributePoints"},)"
                                                   R"( {"attributeAmount[0]": 2}, {"region": 0})")),
              nullptr);
    // Level 1 gives no points, level 2 three; a point is 4 strength over the record's 50.
    const struct {
        // brought is the unspent points the client claims and kept what the check leaves them at.
        // The quest gives 2: with 2 spent on strength none remain, 9 brought at level 1 is lowered
        // to 2, and at level 2 it is 3 + 2 - 1 = 4; 3 spent makes strength 62, over the 50 + 2 × 4
        // = 58 allowed.
        std::uint32_t level, strengthPoints, brought, kept;
        const char* refusal;
    } cases[] = {
        {1, 2, 0, 0, ""}, {1, 0, 2, 2, ""},
        {1, 0, 9, 2, ""}, {1, 1, 9, 1, ""},
        {2, 1, 9, 4, ""}, {1, 3, 0, 0, "base Strength: 62 is more than level 1 allows (58)"},
    };
    const PlayerReplicationData fresh = FreshWarden();
    for (const auto& c : cases) {
        PlayerReplicationData claimed = fresh;
        claimed.characterLevel = c.level;
        // 100 experience a level, so this is the first point of the claimed level.
        claimed.experiencePoints = (c.level - 1) * 100;
        claimed.baseStrength += static_cast<float>(4 * c.strengthPoints);
        // Passed by pointer and lowered in place; it is compared only when the player is taken.
        std::uint32_t points = c.brought;
        EXPECT_EQ(CheckJoiningPlayer(kWarden, Encode(claimed), &points), c.refusal)
            << c.level << " " << c.strengthPoints;
        if (*c.refusal == '\0') {
            EXPECT_EQ(points, c.kept) << c.level << " " << c.strengthPoints << " " << c.brought;
        }
    }
    ShutdownObjects();
}

// A quest's skill points (for a named skill or none) may have raised the skills as well.
TEST(PlayerJoinCheck, CountsTheQuestsSkillPoints) {
    TestMachine tm(TestMachine::SampleDataDir());
    InitializeObjects();
    ASSERT_NE(QuestRepository::Get()->LoadQuest(
                  "Quests/Q.quest", OneActionQuest(R"({"name": "Action_GiveSkillPoints"},)"
                                                   R"( {"skillAmount[0]": 2}, {"region": 0})")),
              nullptr);
    const PlayerReplicationData fresh = FreshWarden();
    // Level 5 gives 9 points and the quest 2: enough for a level past Onslaught's maximum of 10,
    // which only augments reach (up to 12).
    const struct {
        // At level 1 the start's 1 point and the quest's 2 allow Onslaught level 3 but not 4; at
        // level 5 the points would reach 11, so the refusal comes from the skill's own maximum.
        std::uint32_t characterLevel, level;
        const char* refusal;
    } cases[] = {{1, 3, ""},
                 {1, 4, "skills: 4 skill points spent, level 1 gives 3"},
                 {5, 10, ""},
                 {5, 11, "skill Records/Skills/Warfare/Onslaught.dbr: level 11 is above its 10"}};
    for (const auto& c : cases) {
        PlayerReplicationData claimed = fresh;
        claimed.characterLevel = c.characterLevel;
        claimed.experiencePoints = (c.characterLevel - 1) * 100;
        RaiseOnslaught(claimed, c.level);
        // Each case is checked against the full expected line, empty when taken.
        EXPECT_EQ(CheckJoiningPlayer(kWarden, Encode(claimed)), c.refusal) << c.level;
    }
    ShutdownObjects();
}

}  // namespace
}  // namespace GAME::test
