// Curses and dispels across a server and two clients: the server's hex lands on every machine
// for its duration, a dispel lifts a friend's curse and strips a foe's blessing with the same
// hit everywhere. A hostile client's teleport result about its own player runs only when the
// target stands within the skill's reach; so do its instant bonus, its melee radius strike, its
// curse around, its blessing of others, its attacking aura (no oftener than its interval, a few
// saved up at most) and its dispel; its pulse of buffs names those around one place and never
// gives the pulse's bonus and goes on only as its base starts; a blessing around gives its bonus
// once per switch-on; its curses fall on foes only.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/net/NetFaultLog.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Game/core/GameEngine.h"
#include "Game/skills/SkillActivated.h"
#include "Game/skills/manager/SkillCommands.h"
#include "Game/skills/manager/SkillManager.h"
#include "skills/buffs/BuffTestSupport.h"
#include "skills/net/NetSkillTestSupport.h"

namespace GAME::test {
namespace dispel_net {

// Made in this order, each far below the next: the object manager's counter follows the last
// id given, and the skills and buffs it hands out must not meet the next character.
constexpr std::uint32_t kHexer = 0x0F000100;
constexpr std::uint32_t kPriest = 0x0F000200;
constexpr std::uint32_t kFarFoe = 0x0F000300;
constexpr const char* kHex = "Records/NetHex/Hex.dbr";
constexpr const char* kCurse = "Records/NetHex/CurseBuff.dbr";
constexpr const char* kBless = "Records/NetHex/Bless.dbr";
constexpr const char* kDispel = "Records/NetHex/Dispel.dbr";
constexpr const char* kPlagueBuff = "Records/NetHex/PlagueBuff.dbr";
constexpr const char* kGuard = "Records/NetHex/Guard.dbr";
// The hero's blessing around and the pulse of buffs hanging from it.
constexpr std::uint32_t kHalo = 9;
constexpr std::uint32_t kPulse = 10;

const std::pair<const char*, const char*> kRecords[] = {
    {kHex, R"({"Class": "Skill_AttackBuff", "buffSkillName": "Records/NetHex/CurseBuff.dbr"})"},
    {kCurse, R"({"Class": "SkillBuff_Debuf", "skillMaxLevel": 1, "skillActiveDuration": [2.5],
        "offensiveFireMin": [1], "offensiveFireMax": [2]})"},
    {kBless, R"({"Class": "Skill_BuffOther",
        "buffSkillName": "Records/Creatures/Skills/Buffs/ShamanWardBuff.dbr"})"},
    {kDispel, R"({"Class": "Skill_DispelMagic", "skillMaxLevel": 1,
        "offensivePhysicalMin": [20], "offensivePhysicalMax": [40]})"},
    {"Records/NetHex/Teleport.dbr", R"({"Class": "Skill_Teleport", "skillMaxLevel": 1})"},
    {"Records/NetHex/Mend.dbr", R"({"Class": "Skill_GiveBonus", "skillMaxLevel": 1,
        "skillLifeBonus": [50]})"},
    {"Records/NetHex/Shock.dbr", R"({"Class": "Skill_MeleeModifierRadius", "skillMaxLevel": 1,
        "offensivePhysicalMin": [10], "offensivePhysicalMax": [20]})"},
    {"Records/NetHex/Filler.dbr", R"({"Class": "Skill"})"},
    {"Records/NetHex/Aura.dbr", R"({"Class": "SkillSecondary_BuffRadius",
        "buffSkillName": "Records/Creatures/Skills/Buffs/ShamanWardBuff.dbr"})"},
    {"Records/NetHex/Plague.dbr", R"({"Class": "Skill_BuffRadius",
        "buffSkillName": "Records/NetHex/PlagueBuff.dbr"})"},
    {"Records/NetHex/Gift.dbr", R"({"Class": "Skill_BuffOther",
        "buffSkillName": "Records/NetHex/CurseBuff.dbr"})"},
    {"Records/NetHex/Storm.dbr", R"({"Class": "Skill_BuffAttackRadiusToggled",
        "skillMaxLevel": 1, "skillTargetRadius": [5.0], "offensivePhysicalMin": [10],
        "offensivePhysicalMax": [20]})"},
    {"Records/NetHex/Halo.dbr", R"({"Class": "Skill_BuffRadius", "skillLifeBonus": [50],
        "buffSkillName": "Records/Creatures/Skills/Buffs/ShamanWardBuff.dbr"})"},
    {kPlagueBuff, R"({"Class": "SkillBuff_Debuf", "skillMaxLevel": 1,
        "skillActiveDuration": [5.0], "skillTargetRadius": [5.0], "debufSkill": true})"},
    {kGuard, R"({"Class": "Skill_BuffSelfDuration", "skillMaxLevel": 1,
        "skillActiveDuration": [30.0], "damageAbsorption": [100.0]})"},
    {"Records/NetHex/Hexer.dbr", R"({"Class": "Character", "characterLife": 300,
        "characterMana": 200, "combatManagerRecord": "Records/Combat/Standard.dbr",
        "skillName1": "Records/NetHex/Hex.dbr", "skillLevel1": 1,
        "skillName2": "Records/NetHex/Bless.dbr", "skillLevel2": 1,
        "skillName3": "Records/NetHex/Guard.dbr", "skillLevel3": 1})"},
    {"Records/NetHex/Priest.dbr", R"({"Class": "Character", "characterLife": 300,
        "characterMana": 200, "combatManagerRecord": "Records/Combat/Standard.dbr",
        "skillName1": "Records/NetHex/Dispel.dbr", "skillLevel1": 1})"},
    {"Records/NetHex/Hero.dbr", R"({"Class": "Character", "characterLife": 300,
        "characterMana": 200, "combatManagerRecord": "Records/Combat/Standard.dbr",
        "skillName1": "Records/NetHex/Teleport.dbr", "skillLevel1": 1,
        "skillName2": "Records/NetHex/Mend.dbr", "skillLevel2": 1,
        "skillName3": "Records/NetHex/Shock.dbr", "skillLevel3": 1,
        "skillName4": "Records/NetHex/Filler.dbr", "skillLevel4": 1,
        "skillName5": "Records/NetHex/Plague.dbr", "skillLevel5": 1,
        "skillName6": "Records/NetHex/Bless.dbr", "skillLevel6": 1,
        "skillName7": "Records/NetHex/Gift.dbr", "skillLevel7": 1,
        "skillName8": "Records/NetHex/Storm.dbr", "skillLevel8": 1,
        "skillName9": "Records/NetHex/Dispel.dbr", "skillLevel9": 1,
        "skillName10": "Records/NetHex/Halo.dbr", "skillLevel10": 1,
        "skillName11": "Records/NetHex/Aura.dbr", "skillLevel11": 1,
        "skillName12": "Records/NetHex/Hex.dbr", "skillLevel12": 1,
        "skillName13": "Records/NetHex/Blight.dbr", "skillLevel13": 1})"},
    {"Records/NetHex/Blight.dbr", R"({"Class": "Skill_AttackBuffRadius",
        "buffSkillName": "Records/NetHex/PlagueBuff.dbr"})"},
};

class DispelOverNetwork : public NetSkillTest {
protected:
    DispelOverNetwork() : NetSkillTest(2) {
        Stage(kRecords,
              {{kHexer, "Records/NetHex/Hexer.dbr", 10.0f, Monsters()},
               {kPriest, "Records/NetHex/Priest.dbr", 12.0f, Humans()},
               {kFarFoe, "Records/NetHex/Hexer.dbr", 60.0f, Monsters()},
               {kHero, "Records/NetHex/Hero.dbr", 14.0f, Humans()}},
              13, [] { EXPECT_TRUE(AddSampleRecord(kShamanWardBuff)); });
        updated = {kHexer, kPriest, kFarFoe, kHero};
        Control({kHexer, kPriest, kFarFoe, kHero});
        Frames(1);
    }
    // The server's caster uses the skill on the target.
    void Use(std::uint32_t caster, const char* record, std::uint32_t target) {
        ON_MACHINE(game.Server()) {
            auto* skill = SkillOf<SkillActivated>(caster, record);
            ASSERT_NE(skill, nullptr) << record;
            skill->ActivateNow(*Find(caster), Name(), target, Find(target)->GetPosition());
        }
        game.Pump();
    }
    static Skill* HeroSkill(std::uint32_t reference) {
        return Singleton<ObjectManager>::Get().GetObject<Skill>(
            Find(kHero)->GetSkillManager().GetSkillIdFromReference(reference));
    }
    std::vector<bool> Carries(std::uint32_t carrier, const char* buff) {
        return game.OnEach([=] { return BuffOn(*Find(carrier), buff) != nullptr; });
    }
    // The hero's teleport result onto `target`, sent by the hostile client; true when the server
    // ran it and passed it on to the honest client.
    bool SendTeleport(std::uint32_t target) {
        SkillTargetResultConfigCmd command(kHero, 0, {target}, WorldCoords(), 7, 0, false, 1);
        return game.SendFromClient(command);
    }
    // The hero's switch of the skill at that place in its list, from the hostile client.
    bool SendSwitch(std::uint32_t reference, bool on) {
        SkillActiveStateUpdateConfigCmd command(kHero, reference, SkillActiveState(0, on, false));
        return game.SendFromClient(command);
    }
    // The hero's result of the skill at that place in its list, sent by the hostile client.
    struct Reach {
        std::uint32_t reference;
        std::vector<std::uint32_t> targets;
        bool runs;
    };
    // Each result of the skill at the reference on the targets runs or not, as the case says.
    void ExpectRuns(std::initializer_list<Reach> cases) {
        for (const Reach& c : cases)
            EXPECT_EQ(SendResult(c.reference, c.targets), c.runs)
                << c.reference << " " << c.targets.size() << " " << c.targets[0];
    }
    bool SendResult(std::uint32_t reference, const std::vector<std::uint32_t>& targets,
                    bool flag = false, int hit = 1, const WorldCoords& origin = {}) {
        SkillTargetResultConfigCmd command(kHero, reference, targets, origin, 7, 0, flag, hit);
        return game.SendFromClient(command);
    }
};

TEST_F(DispelOverNetwork, AHexLastsItsDurationEverywhereUntilAFriendsDispelLiftsIt) {
    Use(kHexer, kHex, kHero);
    EXPECT_EQ(Carries(kHero, kCurse), (std::vector<bool>{true, true, true}));
    ON_MACHINE(game.Server()) {
        EXPECT_EQ(BuffOn(*Find(kHero), kCurse)->GetTimeToLiveTotal(), 2500);
    }
    Frames(1000 / kFrameMs);
    const std::vector<float> before = Lives(kHero);
    Use(kPriest, kDispel, kHero);
    EXPECT_EQ(Carries(kHero, kCurse), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Lives(kHero), before) << "a friend's dispel does no harm";
}

TEST_F(DispelOverNetwork, ADispelStripsAFoesBlessingAndHitsItAlikeEverywhere) {
    Use(kHexer, kBless, kHexer);
    EXPECT_EQ(Carries(kHexer, kShamanWardBuff), (std::vector<bool>{true, true, true}));
    Use(kPriest, kDispel, kHexer);
    EXPECT_EQ(Carries(kHexer, kShamanWardBuff), (std::vector<bool>{false, false, false}));
    const std::vector<float> lives = Lives(kHexer);
    EXPECT_LT(lives[0], 300.0f);
    EXPECT_EQ(lives, std::vector<float>(3, lives[0]));
}

TEST_F(DispelOverNetwork, ADispelStopsAFoesSelfBuffBeforeItsHitEverywhere) {
    Use(kHexer, kGuard, kHexer);
    const auto guarded = [&] {
        return game.OnEach([] {
            return Singleton<ObjectManager>::Get()
                .GetObject<Skill>(Find(kHexer)->GetSkillManager().FindSkillId(kGuard))
                ->GetActiveState()
                .active;
        });
    };
    EXPECT_EQ(guarded(), (std::vector<bool>{true, true, true}));
    Use(kPriest, kDispel, kHexer);
    EXPECT_EQ(guarded(), (std::vector<bool>{false, false, false}));
    // Its shield is gone before the hit on every machine, not only where the foe is decided.
    const std::vector<float> lives = Lives(kHexer);
    EXPECT_LT(lives[0], 300.0f);
    EXPECT_EQ(lives, std::vector<float>(3, lives[0]));
}

TEST_F(DispelOverNetwork, AClientsTeleportRunsOnlyOntoATargetWithinReach) {
    const auto places = [&] {
        return game.OnEach([] {
            return std::vector<float>{Find(kHero)->GetPosition().local.x,
                                      Find(kFarFoe)->GetPosition().local.x,
                                      Find(kHexer)->GetPosition().local.x};
        });
    };
    const auto start = places();
    EXPECT_FALSE(SendTeleport(kFarFoe));
    EXPECT_EQ(game.Server().CountLog("beyond its reach"), 1);
    EXPECT_EQ(places(), start);
    EXPECT_TRUE(SendTeleport(kHexer));
    const auto swapped = places();
    const std::vector<float> exchanged{10.0f, 60.0f, 14.0f};
    EXPECT_EQ(swapped[0], exchanged) << "the server";
    EXPECT_EQ(swapped[2], exchanged) << "the honest client";
}

TEST_F(DispelOverNetwork, AClientsInstantBonusRunsOnlyOnOneFriendWithinReach) {
    ExpectRuns({{1, {kFarFoe}, false}, {1, {kPriest, kHexer}, false}, {1, {kPriest}, true}});
}

TEST_F(DispelOverNetwork, AClientsMeleeRadiusStrikeRunsOnlyOnFoesAroundItsCharacter) {
    EXPECT_FALSE(SendResult(2, {kHexer, kFarFoe}));
    EXPECT_EQ(Lives(kHexer), std::vector<float>(3, 300.0f));
    EXPECT_TRUE(SendResult(2, {kHexer}));
}

TEST_F(DispelOverNetwork, AClientsPulsesComeOnlyWhileItsAuraIsOn) {
    // The pulse of buffs (its base on), the curse around and the attacking aura.
    EXPECT_TRUE(SendSwitch(kHalo, true));
    for (std::uint32_t reference : {kPulse, 4u, 7u}) {
        EXPECT_FALSE(SendResult(reference, {kHexer})) << reference;
        EXPECT_TRUE(SendSwitch(reference, true));
        EXPECT_TRUE(SendResult(reference, {kHexer})) << reference;
        EXPECT_TRUE(SendSwitch(reference, false));
        EXPECT_FALSE(SendResult(reference, {kHexer})) << reference;
    }
    EXPECT_GT(game.Server().CountLog("a pulse while it is off"), 0);
    EXPECT_EQ(Carries(kHexer, kPlagueBuff), (std::vector<bool>{true, true, true}));
}

TEST_F(DispelOverNetwork, AClientsAttackingAuraPulsesNoOftenerThanItsInterval) {
    // One pulse a second since it went on, and two spare for pulses that bunch on the way: an
    // honest pace, each a little early, always passes; a burst on top of it does not.
    EXPECT_TRUE(SendSwitch(7, true));
    for (int pulse = 0; pulse < 8; ++pulse) {
        EXPECT_TRUE(SendResult(7, {})) << pulse;
        Frames(1000 / kFrameMs);
    }
    for (bool passes : {true, true, false})
        EXPECT_EQ(SendResult(7, {kHexer}), passes);
    // A quiet spell saves up no more than those: a minute's silence buys no burst of sixty.
    Frames(60000 / kFrameMs);
    for (bool passes : {true, true, true, false})
        EXPECT_EQ(SendResult(7, {}), passes);
    EXPECT_EQ(game.Server().CountLog("more pulses than its interval gives"), 2);
}

TEST_F(DispelOverNetwork, AClientsPulseOfBuffsNeverTurnsIntoItsBonus) {
    EXPECT_TRUE(SendSwitch(kHalo, true));
    EXPECT_TRUE(SendSwitch(kPulse, true));
    EXPECT_FALSE(SendResult(kPulse, {kPriest}, true));
    EXPECT_TRUE(SendResult(kPulse, {kPriest}, false));
}

TEST_F(DispelOverNetwork, AClientsBlessingAroundGivesItsBonusOncePerSwitchOn) {
    EXPECT_TRUE(SendSwitch(9, true));
    EXPECT_TRUE(SendResult(9, {kPriest, kHero}, true));
    EXPECT_FALSE(SendResult(9, {kPriest, kHero}, true));
    EXPECT_EQ(game.Server().CountLog("a second bonus"), 1);
    EXPECT_TRUE(SendResult(9, {kPriest, kHero}));  // its pulses of buffs go on
    EXPECT_TRUE(SendSwitch(9, false));
    // On again only once its cooldown, from its start, has run: each switch on heals.
    EXPECT_FALSE(SendSwitch(9, true));
    Frames(12000 / kFrameMs + 1);
    EXPECT_TRUE(SendSwitch(9, true));
    EXPECT_TRUE(SendResult(9, {kPriest, kHero}, true));
}

TEST_F(DispelOverNetwork, AClientsPulseOfBuffsNamesOnlyThoseAroundOnePlace) {
    EXPECT_TRUE(SendSwitch(kHalo, true));
    EXPECT_TRUE(SendSwitch(kPulse, true));
    EXPECT_FALSE(SendResult(kPulse, {kPriest, kFarFoe}));  // 48 m apart, for a radius of 8
    EXPECT_EQ(Carries(kFarFoe, kShamanWardBuff), (std::vector<bool>{false, false, false}));
    // Its place stays where its base began, however far its caster has gone since.
    EXPECT_TRUE(SendResult(kPulse, {kFarFoe}));
    EXPECT_TRUE(SendResult(kPulse, {kPriest, kHexer}));
}

TEST_F(DispelOverNetwork, AClientsPulseOfBuffsGoesOnOnlyAsItsBaseStarts) {
    EXPECT_FALSE(SendSwitch(kPulse, true));
    EXPECT_TRUE(SendSwitch(kHalo, true));
    EXPECT_TRUE(SendSwitch(kPulse, true));
    // Once on, it pulses until stopped, its base on or not.
    EXPECT_TRUE(SendSwitch(kHalo, false));
    EXPECT_TRUE(SendResult(kPulse, {kPriest}));
    EXPECT_TRUE(SendSwitch(kPulse, false));
    Frames(2000 / kFrameMs);
    EXPECT_FALSE(SendSwitch(kPulse, true));
    EXPECT_EQ(game.Server().CountLog("a pulse whose base did not start"), 2);
}

TEST_F(DispelOverNetwork, AnHonestClientsBlessingStartsItsPulseOfBuffs) {
    ON_MACHINE(game.Client(0)) {
        Find(kHero)->GetSkillManager().SetAsControllingManager();
        static_cast<SkillActivated*>(HeroSkill(kHalo))
            ->ActivateNow(*Find(kHero), Name(), 0, Find(kHero)->GetPosition());
    }
    Frames(2000 / kFrameMs);
    EXPECT_EQ(game.OnEach([] { return HeroSkill(kPulse)->GetActiveState().active; }),
              (std::vector<bool>{true, true, true}));
    EXPECT_EQ(game.Server().CountLog("Net: refused"), 0);
}

TEST_F(DispelOverNetwork, AClientsCurseAroundRunsOnlyOnFoesWithinItsRadius) {
    EXPECT_TRUE(SendSwitch(4, true));
    EXPECT_FALSE(SendResult(4, {kHexer, kFarFoe}));
    EXPECT_EQ(Carries(kFarFoe, kPlagueBuff), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(SendResult(4, {kHexer}));
}

TEST_F(DispelOverNetwork, AClientsCurseFallsOnlyOnFoes) {
    // The curse of one foe: not a friend, not the hero itself.
    ExpectRuns({{11, {kPriest}, false}, {11, {kHero}, false}, {11, {kHexer}, true}});
    // The curse of foes around the hexer, where the priest stands too.
    WorldCoords around = OnMachine(game.Client(0), [&] { return Find(kHexer)->GetCoords(); });
    EXPECT_FALSE(SendResult(12, {kHexer, kPriest}, false, 1, around));
    EXPECT_EQ(Carries(kPriest, kPlagueBuff), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(SendResult(12, {kHexer}, false, 1, around));
}

TEST_F(DispelOverNetwork, AClientsBlessingOfOthersRunsOnlyOnThoseWithinReach) {
    // The blessing of allies around (8 m), then of one friend.
    ExpectRuns({{5, {kPriest, kFarFoe}, false},
                {5, {kPriest, kHexer}, true},
                {6, {kFarFoe}, false},
                {6, {kPriest, kHexer}, false},
                {6, {kPriest}, true}});
}

TEST_F(DispelOverNetwork, AClientsBlessingOfAnotherComesOnlyFromAHitThatPays) {
    // The blessing of one friend, then of allies around.
    for (std::uint32_t reference : {6u, 5u}) {
        EXPECT_FALSE(SendResult(reference, {kPriest}, false, 0)) << reference;
        EXPECT_TRUE(SendResult(reference, {kPriest})) << reference;
    }
    EXPECT_EQ(game.Server().CountLog("a blessing of no hit"), 2);
}

TEST_F(DispelOverNetwork, AClientsAttackingAuraStrikesOnlyFoesWithinItsRadius) {
    EXPECT_TRUE(SendSwitch(7, true));
    EXPECT_FALSE(SendResult(7, {kHexer, kFarFoe}));
    EXPECT_EQ(Lives(kFarFoe), std::vector<float>(3, 300.0f));
    EXPECT_TRUE(SendResult(7, {kHexer}));
}

TEST_F(DispelOverNetwork, AClientsDispelRunsOnlyOnOneCharacterWithinReach) {
    ExpectRuns({{8, {kFarFoe}, false}, {8, {kHexer, kPriest}, false}, {8, {kHexer}, true}});
    EXPECT_EQ(Lives(kFarFoe), std::vector<float>(3, 300.0f));
}

}  // namespace dispel_net
}  // namespace GAME::test
