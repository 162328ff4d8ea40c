// A hostile client's skill-level updates about its own character: the server takes a level only
// within the skill's limit and raised by no more than the character's skill points there, and
// every machine pays the points of a rise where the machines meet, so none pays twice.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Engine.h"
#include "Engine/net/NetFaultLog.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Game/skills/Skill.h"
#include "Game/skills/manager/SkillCommands.h"
#include "Game/skills/manager/SkillManager.h"
#include "Game/skills/manager/SkillPointSpend.h"
#include "skills/net/NetSkillTestSupport.h"

namespace GAME::test {
namespace {

constexpr std::uint32_t kLevelHero = (1u << 28) | 0x140;
constexpr const char* kLevelStrike = "Records/NetLevel/Strike.dbr";
constexpr const char* kLevelClaw = "Records/NetLevel/Claw.dbr";  // no limit in its record
constexpr const char* kLevelGuard = "Records/NetLevel/Guard.dbr";
constexpr const char* kLevelCharge = "Records/NetLevel/Charge.dbr";  // three charges
constexpr const char* kLevelWard = "Records/NetLevel/Ward.dbr";      // a buff
constexpr const char* kLevelToggle = "Records/NetLevel/Toggle.dbr";  // 5 s cooldown once off
constexpr const char* kLevelAura = "Records/NetLevel/Aura.dbr";      // a switched blessing around
constexpr const char* kLevelBless = "Records/NetLevel/Bless.dbr";    // 5 s cooldown from the start
constexpr const char* kLevelStorm = "Records/NetLevel/Storm.dbr";    // an attacking aura
constexpr const char* kLevelGale = "Records/NetLevel/Gale.dbr";      // a timed one

const std::pair<const char*, const char*> kLevelRecords[] = {
    {kLevelStrike, R"({"Class": "Skill", "skillMaxLevel": 8})"},
    {"Records/NetLevel/Hero.dbr",
     R"({"Class": "Character", "characterLife": 300, "characterMana": 100,
                    "skillName1": "Records/NetLevel/Strike.dbr", "skillLevel1": 1,
                    "skillName2": "Records/NetLevel/Claw.dbr", "skillLevel2": 1,
                    "skillName3": "Records/NetLevel/Guard.dbr", "skillLevel3": 1,
                    "skillName4": "Records/NetLevel/Charge.dbr", "skillLevel4": 1,
                    "skillName5": "Records/NetLevel/Ward.dbr", "skillLevel5": 1,
                    "skillName6": "Records/NetLevel/Toggle.dbr", "skillLevel6": 1,
                    "skillName7": "Records/NetLevel/Aura.dbr", "skillLevel7": 1,
                    "skillName8": "Records/NetLevel/Bless.dbr", "skillLevel8": 1,
                    "skillName9": "Records/NetLevel/Storm.dbr", "skillLevel9": 1,
                    "skillName10": "Records/NetLevel/Gale.dbr", "skillLevel10": 1})"},
    {kLevelClaw, R"({"Class": "Skill"})"},
    {kLevelGuard, R"({"Class": "Skill", "skillMaxLevel": 3})"},
    {kLevelCharge, R"({"Class": "Skill_WeaponPool_ChargedLinear",
                    "skillMaxLevel": 1, "skillChargeLevel": [3], "skillChargeDuration": [9]})"},
    {kLevelWard, R"({"Class": "SkillBuff_Passive", "skillMaxLevel": 9})"},
    {kLevelToggle, R"({"Class": "Skill_BuffSelfToggled",
                    "skillMaxLevel": 1, "skillCooldownTime": [5], "skillLifeBonus": [50]})"},
    {kLevelAura, R"({"Class": "Skill_BuffRadiusToggled",
                    "skillMaxLevel": 1, "skillCooldownTime": [5], "skillLifeBonus": [50]})"},
    {kLevelBless, R"({"Class": "Skill_BuffRadius",
                    "skillMaxLevel": 1, "skillCooldownTime": [5], "skillActiveDuration": [9],
                    "skillLifeBonus": [50]})"},
    {kLevelStorm, R"({"Class": "Skill_BuffAttackRadiusToggled",
                    "skillMaxLevel": 1, "skillCooldownTime": [5]})"},
    {kLevelGale, R"({"Class": "Skill_BuffAttackRadiusDuration",
                    "skillMaxLevel": 1, "skillCooldownTime": [5], "skillActiveDuration": [9]})"},
};

class SkillStateTrust : public NetSkillTest {
protected:
    SkillStateTrust() : NetSkillTest(2) {
        Stage(kLevelRecords, {{kLevelHero, "Records/NetLevel/Hero.dbr"}}, 10, {}, [] {
            if (Character* hero = Find(kLevelHero))
                hero->GetExperienceLevelControl().AddSkillPoints(2);
        });
    }
    static SkillManager& Skills() {
        return Singleton<ObjectManager>::Get().GetObject<Character>(kLevelHero)->GetSkillManager();
    }
    static Skill* Strike(const char* record = kLevelStrike) {
        return Singleton<ObjectManager>::Get().GetObject<Skill>(Skills().FindSkillId(record));
    }
    static Character& Hero() {
        return *Singleton<ObjectManager>::Get().GetObject<Character>(kLevelHero);
    }
    // The level from the hostile client (which does not run it), sent but not yet delivered.
    void Post(std::uint32_t level, const char* record = kLevelStrike) {
        ON_MACHINE(game.Client(0)) {
            SkillStateUpdateConfigCmd command(
                kLevelHero, Skills().GetSkillReferenceNumber(Strike(record)->GetObjectId()),
                SkillState{level, true});
            std::unique_ptr<NetPacket> packet(command.GetNetPacket());
            gEngine->GetNetworkConnectionManager()->SendToServer(packet.get());
        }
    }
    // The level the server and the honest client have once the machines met.
    std::vector<std::uint32_t> Levels(const char* record = kLevelStrike) {
        std::vector<std::uint32_t> levels;
        for (TestMachine* tm : {&game.Server(), &game.Client(1)})
            OnMachine(*tm, [&] { levels.push_back(Strike(record)->GetSkillLevel()); });
        return levels;
    }
    std::vector<std::uint32_t> Send(std::uint32_t level, const char* record = kLevelStrike) {
        Post(level, record);
        game.Pump();
        return Levels(record);
    }
    std::vector<std::uint32_t> Points() {
        return game.OnEach([] { return Hero().GetSkillPoints(); });
    }
};

TEST_F(SkillStateTrust, ALevelPastTheLimitOrThePointsIsRefusedAndAPaidOneRuns) {
    // 60 and 2^32-1 are past the limit; 4 is three levels on two points.
    for (std::uint32_t level : {60u, 0xFFFFFFFFu, 4u})
        EXPECT_EQ(Send(level), (std::vector<std::uint32_t>{1, 1})) << level;
    EXPECT_EQ(game.Server().CountLog("refused SkillStateUpdateConfigCmdPacket from host 1"), 3);
    EXPECT_EQ(game.Server().CountLog("past the skill's limit"), 2);
    EXPECT_EQ(Send(3), (std::vector<std::uint32_t>{3, 3}));
    // The server and the honest client paid both points (the hostile client never ran it).
    EXPECT_EQ(Points(), (std::vector<std::uint32_t>{0, 2, 0}));
    // Falling back is the controlling machine's to say, and so is the enabled flag of a level
    // the skill has, even one its record sets no limit for.
    EXPECT_EQ(Send(2), (std::vector<std::uint32_t>{2, 2}));
    EXPECT_EQ(Send(1, kLevelClaw), (std::vector<std::uint32_t>{1, 1}));
    EXPECT_EQ(game.Server().CountLog("refused SkillStateUpdateConfigCmdPacket from host 1"), 3);
}

TEST_F(SkillStateTrust, AnItemSkillsLevelIsItsItemsNeverAClientsRise) {
    game.OnEach([] { Skills().AddItemSkill(Strike()->GetObjectId(), 2); });
    const auto item = [] { return Objects().GetObject<Skill>(Skills().GetItemSkillList()[0]); };
    // Within the limit and the points; the same level passes; then its item is taken off.
    for (auto [level, expected] : {std::pair{4u, 2u}, {2u, 2u}, {1u, 0u}}) {
        if (expected == 0)
            game.OnEach([] { Skills().RemoveItemSkill(Strike()->GetObjectId()); });
        ON_MACHINE(game.Client(0)) {
            SkillStateUpdateConfigCmd command(kLevelHero, 4096, SkillState{level, true});
            gEngine->GetNetworkConnectionManager()->SendToServer(command.GetNetPacket().get());
        }
        game.Pump();
        EXPECT_EQ(game.OnEach([&] { return item()->GetSkillLevel(); }),
                  std::vector<std::uint32_t>(3, expected));
    }
    EXPECT_EQ(game.Server().CountLog("an item skill's level is its item's"), 2);
}

TEST_F(SkillStateTrust, PointsPayOneRiseOnlyEvenWhenTwoRisesComeInOneStep) {
    // Both rises pass the server's door (two points each time), but the first pays them.
    Post(3);
    Post(2, kLevelGuard);
    game.Pump();
    EXPECT_EQ(Levels(), (std::vector<std::uint32_t>{3, 3}));
    EXPECT_EQ(Levels(kLevelGuard), (std::vector<std::uint32_t>{1, 1}));
    EXPECT_EQ(game.Server().CountLog("stays at level 1: level 2 needs 1 skill points of 0"), 1);
    // The same rise again finds no point left on the server and is not passed on.
    EXPECT_EQ(Send(2, kLevelGuard), (std::vector<std::uint32_t>{1, 1}));
    EXPECT_EQ(game.Server().CountLog("more levels than the character has skill points"), 1);
    EXPECT_EQ(game.Client(1).CountLog("NetLevel/Guard.dbr of character"), 1);
}

TEST_F(SkillStateTrust, AnHonestSpendPaysAndRisesOnEveryMachineWhereTheyMeet) {
    ON_MACHINE(game.Client(0)) {
        SkillManager& skills = Skills();
        skills.SetAsControllingManager();
        const std::uint32_t strike = skills.FindSkillId(kLevelStrike);
        EXPECT_TRUE(SpendSkillPoint(skills, strike));
        // A second click before the first landed asks for the same level: one point is paid.
        EXPECT_TRUE(SpendSkillPoint(skills, strike));
        // Held for the meeting point, on the deciding machine too.
        EXPECT_EQ(Strike()->GetSkillLevel(), 1u);
        EXPECT_EQ(Hero().GetSkillPoints(), 2u);
    }
    game.Pump();
    EXPECT_EQ(game.OnEach([] { return Strike()->GetSkillLevel(); }),
              (std::vector<std::uint32_t>{2, 2, 2}));
    EXPECT_EQ(Points(), (std::vector<std::uint32_t>{1, 1, 1}));
    ON_MACHINE(game.Client(0)) {
        SkillManager& skills = Skills();
        EXPECT_TRUE(SpendSkillPoint(skills, skills.FindSkillId(kLevelGuard)));
        EXPECT_FALSE(SpendSkillPoint(skills, skills.FindSkillId(kLevelClaw)));  // at its limit
    }
    game.Pump();
    EXPECT_EQ(Levels(kLevelGuard), (std::vector<std::uint32_t>{2, 2}));
    EXPECT_EQ(Points(), (std::vector<std::uint32_t>{0, 0, 0}));
    ON_MACHINE(game.Client(0)) {
        EXPECT_FALSE(SpendSkillPoint(Skills(), Skills().FindSkillId(kLevelGuard)));  // no point
    }
    EXPECT_EQ(game.Server().CountLog("Net: refused"), 0);
}

TEST_F(SkillStateTrust, AnActiveStateIsASkillsOwnAndChargedNoFurtherThanItsLevelAllows) {
    struct Row {
        const char* record;
        int charge;
        bool taken;
    };
    const Row rows[] = {
        {kLevelCharge, 3, false},  // within its level, but no hit of its pool earned it
        {kLevelCharge, 4, false},
        // A buff's level is its active state: the caster's to give, never the carrier's.
        {kLevelWard, 9, false},
        {kLevelStrike, 2, false},
        {kLevelStrike, 0, true},
        {kLevelCharge, -1, false},
        {kLevelWard, 0, false},
    };
    for (const Row& row : rows) {
        const int before =
            game.OnEach([&] { return Strike(row.record)->GetActiveState().subLevel; }).front();
        ON_MACHINE(game.Client(0)) {
            SkillActiveStateUpdateConfigCmd command(
                kLevelHero, Skills().GetSkillReferenceNumber(Strike(row.record)->GetObjectId()),
                SkillActiveState(row.charge, false, false));
            std::unique_ptr<NetPacket> packet(command.GetNetPacket());
            gEngine->GetNetworkConnectionManager()->SendToServer(packet.get());
        }
        game.Pump();
        for (TestMachine* tm : {&game.Server(), &game.Client(1)})
            ON_MACHINE(*tm) {
                EXPECT_EQ(Strike(row.record)->GetActiveState().subLevel,
                          row.taken ? row.charge : before)
                    << row.record << " " << row.charge;
            }
    }
    // The first three refusals of the window are logged, the other three counted.
    EXPECT_EQ(game.Server().CountLog("a charge no pooled hit earned"), 1);
    EXPECT_EQ(game.Server().CountLog("a charge the skill's level does not allow"), 1);
    EXPECT_EQ(game.Server().CountLog("a buff's state is its caster's"), 1);
    OnMachine(game.Server(), [&] { EXPECT_EQ(NetFaultLog::Get().GetSuppressed(), 3u); });
}

TEST_F(SkillStateTrust, ASwitchOnThatHealsOrStrikesComesOnlyWhenOffAndCooledDown) {
    // Each switch on heals or opens an aura's strikes: on twice, or on again in its cooldown,
    // would heal or strike at will. A timed blessing or aura may be cast again while it runs, once
    // its cooldown (from its start) allows.
    struct Row {
        const char* record;
        bool on;
        bool taken;
    };
    const Row rows[] = {
        {kLevelAura, true, true},    {kLevelAura, true, false},   {kLevelAura, false, true},
        {kLevelAura, true, false},   {kLevelBless, true, true},   {kLevelBless, true, false},
        {kLevelToggle, true, true},  {kLevelToggle, true, false}, {kLevelToggle, false, true},
        {kLevelToggle, true, false}, {kLevelStorm, true, true},   {kLevelStorm, true, false},
        {kLevelStorm, false, true},  {kLevelStorm, true, false},  {kLevelGale, true, true},
        {kLevelGale, true, false},
    };
    const auto refusals = [&] {
        return game.Server().CountLog("refused SkillActiveStateUpdateConfigCmdPacket") +
               static_cast<int>(
                   game.OnEach([] { return NetFaultLog::Get().GetSuppressed(); }).front());
    };
    for (const Row& row : rows) {
        ON_MACHINE(game.Client(0)) {
            SkillActiveStateUpdateConfigCmd command(
                kLevelHero, Skills().GetSkillReferenceNumber(Strike(row.record)->GetObjectId()),
                SkillActiveState(0, row.on, false));
            std::unique_ptr<NetPacket> packet(command.GetNetPacket());
            gEngine->GetNetworkConnectionManager()->SendToServer(packet.get());
        }
        const int before = refusals();
        game.Pump();
        EXPECT_EQ(refusals(), before + (row.taken ? 0 : 1)) << row.record << " " << row.on;
    }
    // The first three refusals of the window are logged.
    EXPECT_EQ(game.Server().CountLog("it is on already"), 1);
    EXPECT_EQ(game.Server().CountLog("it is cooling down"), 2);
}

}  // namespace
}  // namespace GAME::test
