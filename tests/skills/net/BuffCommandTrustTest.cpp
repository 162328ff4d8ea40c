// A hostile client's buff commands about its own character: the server runs and passes on only
// a buff that one of the caster's skills gives, at that skill's level, with its modifiers and
// for no longer than it lasts; anything else changes nothing anywhere and is logged once,
// naming the host.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Engine.h"
#include "Engine/net/NetFaultLog.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Game/skills/manager/SkillCommands.h"
#include "Game/skills/manager/SkillManager.h"
#include "Game/world/fixeditems/FixedItem.h"
#include "skills/net/NetSkillTestSupport.h"
#include "support/Records.h"

namespace GAME::test {
namespace {

// The hostile client's own character (host 1 in the top bits) and a monster of the server.
constexpr std::uint32_t kTrustShaman = 0x0F000001;
constexpr std::uint32_t kClientHero = (1u << 28) | 0x100;
constexpr const char* kBlessing = "Records/NetBuff/Blessing.dbr";
constexpr const char* kBlessingRecord =
    R"({"Class": "Skill", "skillMaxLevel": 5, "skillActiveDuration": [10.2]})";
constexpr const char* kAura = "Records/NetBuff/Aura.dbr";
constexpr const char* kAuraRecord = R"({"Class": "Skill", "skillMaxLevel": 5})";
// Buffs the Shaman carries: a contagion that spreads in its carrier's name, and a plain ward.
constexpr const char* kCarriedPlague = "Records/NetBuff/Plague.dbr";
constexpr const char* kCarriedPlagueRecord =
    R"({"Class": "SkillBuff_Contageous", "skillMaxLevel": 3, "skillActiveDuration": [6.0]})";
constexpr const char* kCarriedWard = "Records/NetBuff/Ward.dbr";
// A shrine whose emitter puts the blessing on its user for 4 s.
constexpr std::uint32_t kBlessingShrine = 0x0E000001;
constexpr const char* kShrineRecord =
    R"({"Class": "FixedItem", "skillName": "Records/NetBuff/ShrineSkill.dbr"})";
constexpr const char* kShrineSkillRecord = R"({"Class": "FixedItemSkill_Buff",
    "buffSkillName": "Records/NetBuff/Blessing.dbr", "skillActiveDuration": 4.0})";

std::string Caster(int level) {
    return std::string(R"({"Class": "Character", "characterLife": 300, "characterMana": 100,
        "skillName1": "Records/NetBuff/Blessing.dbr", "skillLevel1": )") +
           std::to_string(level) +
           R"(, "skillName2": "Records/NetBuff/Aura.dbr", "skillLevel2": 1})";
}

struct BuffOrder {
    std::string name = kBlessing;
    std::uint32_t level = 2;
    std::string modifier1{};
    std::uint32_t modifier1Level = 0;
    int timeToLive = 10000;
    std::uint32_t caster = kClientHero;
};

class BuffCommandTrust : public NetSkillTest {
protected:
    BuffCommandTrust() : NetSkillTest(2) {
        Stage(
            {},
            {{kTrustShaman, "Records/NetBuff/Shaman.dbr"},
             {kClientHero, "Records/NetBuff/Hero.dbr"}},
            2,
            [] {
                AddRecordTexts({{kBlessing, kBlessingRecord},
                                {kAura, kAuraRecord},
                                {kCarriedPlague, kCarriedPlagueRecord},
                                {kCarriedWard, R"({"Class": "SkillBuff"})"},
                                {"Records/NetBuff/Shaman.dbr", Caster(4)},
                                {"Records/NetBuff/Hero.dbr", Caster(2)},
                                {"Records/NetBuff/Shrine.dbr", kShrineRecord},
                                {"Records/NetBuff/ShrineSkill.dbr", kShrineSkillRecord}});
            },
            [] {
                EXPECT_NE(Singleton<ObjectManager>::Get().CreateObjectFromFile<FixedItem>(
                              "Records/NetBuff/Shrine.dbr", kBlessingShrine),
                          nullptr);
                for (const char* buff : {kCarriedPlague, kCarriedWard})
                    Find(kTrustShaman)
                        ->GetSkillManager()
                        .CreateRemoveSkillBuff(0, buff, 2, "", 0, "", 0, 0, kClientHero);
            });
    }

    // Sends the buff on the hero from the hostile client; true when the server ran it and
    // passed it on to the honest client.
    bool Send(const BuffOrder& b) {
        CreateRemoveSkillBuffConfigCmd command(kClientHero, 0, b.name, b.level, b.modifier1,
                                               b.modifier1Level, "", 0, b.timeToLive, b.caster);
        return game.SendFromClient(command);
    }
};

TEST_F(BuffCommandTrust, WhatTheCastersSkillGivesRunsAndGoesOn) {
    EXPECT_TRUE(Send({}));
    // The name is looked up as the buff table keys it: any case, either slash.
    EXPECT_TRUE(Send({.name = "records\\NetBuff\\BLESSING.dbr"}));
    // Shorter than the skill gives: whether that helps the client is not known here.
    EXPECT_TRUE(Send({.timeToLive = 3000}));
    // 10.2 s as every caster turns it into ms (10.2f is a little below 10.2): 10200.
    EXPECT_TRUE(Send({.timeToLive = static_cast<int>(10.2f * 1000.0f)}));
    // Another character's skill at its own level.
    EXPECT_TRUE(Send({.level = 4, .caster = kTrustShaman}));
    // A skill without a duration gives its buff for good, or a radius buff's fixed life.
    EXPECT_TRUE(Send({.name = kAura, .level = 1, .timeToLive = 0}));
    EXPECT_TRUE(Send({.name = kAura, .level = 1, .timeToLive = 1500}));
    // A contagion the caster carries spreads in the caster's name.
    EXPECT_TRUE(Send({.name = kCarriedPlague, .timeToLive = 6000, .caster = kTrustShaman}));
    // A fixed item's emitter gives its own buff at level 1 for its duration.
    EXPECT_TRUE(Send({.level = 1, .timeToLive = 4000, .caster = kBlessingShrine}));
    // A removal is the controlling machine's to decide.
    EXPECT_TRUE(Send({.level = 0, .timeToLive = 0, .caster = 0}));
    EXPECT_EQ(game.Server().CountLog("refused CreateRemoveSkillBuffConfigCmdPacket"), 0);
}

TEST_F(BuffCommandTrust, ValuesTheClientMayNotChooseAreRefusedAndLogged) {
    struct Case {
        BuffOrder buff;
        const char* reason;
    };
    const Case cases[] = {
        {{.level = 3}, "not the level of the caster's skill"},
        {{.level = 3, .caster = kTrustShaman}, "not the level of the caster's skill"},
        {{.caster = 0x0EEEEEEE}, "the caster is no character here"},
        {{.level = 2, .caster = 0}, "the caster is no character here"},
        {{.name = "Records/NetBuff/Godhood.dbr"}, "no skill of the caster casts it"},
        // A buff the caster carries is not handed on unless it is a contagion.
        {{.name = kCarriedWard, .timeToLive = 0, .caster = kTrustShaman},
         "no skill of the caster casts it"},
        {{.modifier1 = kAura, .modifier1Level = 5}, "not the modifiers of the caster's skill"},
        {{.timeToLive = 0}, "it would outlive what the caster's skill gives"},
        {{.timeToLive = 60000}, "it would outlive what the caster's skill gives"},
        {{.timeToLive = -5}, "it would outlive what the caster's skill gives"},
        {{.name = kAura, .level = 1, .timeToLive = 1501},
         "it would outlive what the caster's skill gives"},
        {{.name = kAura, .level = 1, .timeToLive = 4000, .caster = kBlessingShrine},
         "the fixed item gives no such buff"},
        {{.level = 2, .timeToLive = 4000, .caster = kBlessingShrine},
         "not the level or modifiers the fixed item gives"},
        {{.level = 1, .timeToLive = 0, .caster = kBlessingShrine},
         "it would outlive what the fixed item gives"},
    };
    for (const Case& c : cases) {
        // A fresh window of the server's fault log, so that each refusal gets its line.
        OnMachine(game.Server(), [&] { gEngine->AdvanceGameTime(NetFaultLog::kWindowMs); });
        game.Server().ClearLog();
        EXPECT_FALSE(Send(c.buff)) << c.reason;
        EXPECT_EQ(game.Server().CountLog(std::string("from host 1: buff ") + c.buff.name), 1)
            << c.reason;
        EXPECT_EQ(game.Server().CountLog(c.reason), 1) << c.reason;
    }
    // The honest machine of the same game is untouched and the hostile one still connected.
    EXPECT_TRUE(Send({}));
}

}  // namespace
}  // namespace GAME::test
