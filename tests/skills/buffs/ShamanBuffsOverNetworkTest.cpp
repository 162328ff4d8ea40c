// The sample Shaman's blessings across machines: the server decides (targets, renewals,
// expiry), every machine shows the same buffs with the same levels and casters, and a buff
// that the server lets run out leaves every machine. A curse ticks the same on every machine.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/world/World.h"
#include "Game/core/GameEngine.h"
#include "Game/skills/SkillActivated.h"
#include "Game/skills/buffs/SkillBuffDebuf.h"
#include "Game/skills/manager/SkillBuffTransfer.h"
#include "Game/skills/manager/SkillManager.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "skills/buffs/BuffTestSupport.h"
#include "skills/net/NetSkillTestSupport.h"

namespace GAME::test {
namespace {

// Made in this order, so that the ids the object manager hands the skills and buffs never meet
// them.
constexpr std::uint32_t kAlly = 0x0F000001;
constexpr std::uint32_t kFarAlly = 0x0F000002;
constexpr std::uint32_t kShaman = 0x0F000100;

constexpr const char* kShamanRecord = R"({"Class": "Character", "characterLife": 300,
    "characterMana": 200, "combatManagerRecord": "Records/Combat/Standard.dbr",
    "skillName1": "Records/Creatures/Skills/ShamanWard.dbr", "skillLevel1": 2,
    "skillName2": "Records/Creatures/Skills/ShamanMend.dbr", "skillLevel2": 1})";
constexpr const char* kAllyRecord = R"({"Class": "Character", "characterLife": 300,
    "combatManagerRecord": "Records/Combat/Standard.dbr"})";
// A curse that burns its carrier every second.
constexpr const char* kCurse = "Records/NetBuff/Curse.dbr";
constexpr const char* kCurseRecord = R"({"Class": "SkillBuff_Debuf", "skillMaxLevel": 3,
    "offensiveFireMin": [10], "offensiveFireMax": [30]})";

struct BuffView {
    bool present = false;
    std::uint32_t level = 0;
    std::uint32_t caster = 0;
    bool operator==(const BuffView&) const = default;
};

const std::pair<const char*, const char*> kNetBuffRecords[] = {
    {"Records/NetBuff/Shaman.dbr", kShamanRecord},
    {"Records/NetBuff/Ally.dbr", kAllyRecord},
    {kCurse, kCurseRecord}};

class ShamanBuffsOverNetwork : public NetSkillTest {
protected:
    ShamanBuffsOverNetwork() : NetSkillTest(1) {
        // In the world, where the blessings around look for allies.
        Stage(kNetBuffRecords,
              {{kAlly, "Records/NetBuff/Ally.dbr", 12.0f, {}, true},
               {kFarAlly, "Records/NetBuff/Ally.dbr", 40.0f, {}, true},
               {kShaman, "Records/NetBuff/Shaman.dbr", 10.0f, {}, true}},
              2, [] {
                  for (const char* name :
                       {kShamanWard, kShamanWardBuff, kShamanMend, kShamanMendBuff})
                      EXPECT_TRUE(AddSampleRecord(name)) << name;
              });
        Control({kShaman, kAlly, kFarAlly});
        updated = {kShaman, kAlly, kFarAlly};
        Frames(1);
    }

    static SkillActivated* ShamanSkill(const char* record) {
        return SkillOf<SkillActivated>(kShaman, record);
    }
    // The server's Shaman uses the skill on the target.
    void Use(const char* record, std::uint32_t target) {
        ON_MACHINE(game.Server()) {
            SkillActivated* skill = ShamanSkill(record);
            ASSERT_NE(skill, nullptr);
            skill->ActivateNow(*Find(kShaman), Name(), target, Find(target)->GetPosition());
        }
        game.Pump();
    }
    std::vector<BuffView> Views(std::uint32_t carrier, const char* buff) {
        return game.OnEach([=] {
            const SkillBuff* b = BuffOn(*Find(carrier), buff);
            return b ? BuffView{true, b->GetCurrentLevel(), b->GetCasterId()} : BuffView{};
        });
    }
};

TEST_F(ShamanBuffsOverNetwork, TheWardBlessesAlliesAroundOnEveryMachineAndExpires) {
    Use(kShamanWard, kShaman);
    // The first pulse comes a second after the blessing.
    Frames(1000 / kFrameMs + 1);
    for (std::uint32_t carrier : {kShaman, kAlly}) {
        for (const BuffView& view : Views(carrier, kShamanWardBuff))
            EXPECT_EQ(view, (BuffView{true, 2, kShaman})) << std::hex << carrier;
    }
    for (const BuffView& view : Views(kFarAlly, kShamanWardBuff))
        EXPECT_FALSE(view.present);
    ON_MACHINE(game.Server()) {
        // The ward's level-2 defense, and a life renewed by each pulse.
        EXPECT_EQ(BuffOn(*Find(kAlly), kShamanWardBuff)->GetTimeToLiveTotal(), 1500);
        EXPECT_TRUE(Find(kAlly)->IsSkillBuffActive(
            "records\\creatures\\skills\\buffs\\shamanwardbuff.dbr"));
    }
    // The ward lasts 7 s at level 2; its buffs end at most 1.5 s after the last pulse.
    Frames(6000 / kFrameMs);
    for (const BuffView& view : Views(kAlly, kShamanWardBuff))
        EXPECT_TRUE(view.present);
    Frames(2600 / kFrameMs);
    for (std::uint32_t carrier : {kShaman, kAlly})
        for (const BuffView& view : Views(carrier, kShamanWardBuff))
            EXPECT_FALSE(view.present) << std::hex << carrier;
}

TEST_F(ShamanBuffsOverNetwork, TheMendHealsAFriendAndItsBuffRunsItsDurationEverywhere) {
    const std::vector<float> before = game.OnEach([] {
        Find(kAlly)->SubtractLife(100.0f, PlayStatsDamageType{});
        return Find(kAlly)->GetCurrentLife();
    });
    Use(kShamanMend, kAlly);
    const std::vector<float> healed = Lives(kAlly);
    for (std::size_t i = 0; i < healed.size(); ++i)
        EXPECT_FLOAT_EQ(healed[i], before[i] + 30.0f) << "machine " << i;
    for (const BuffView& view : Views(kAlly, kShamanMendBuff))
        EXPECT_EQ(view, (BuffView{true, 1, kShaman}));
    Frames(4800 / kFrameMs);
    for (const BuffView& view : Views(kAlly, kShamanMendBuff))
        EXPECT_TRUE(view.present);
    Frames(400 / kFrameMs);
    for (const BuffView& view : Views(kAlly, kShamanMendBuff))
        EXPECT_FALSE(view.present);
}

TEST_F(ShamanBuffsOverNetwork, TheMendsFirstHitPaysItsManaAndCooldownOnEveryMachine) {
    ON_MACHINE(game.Server()) {
        SkillManager& skills = Find(kShaman)->GetSkillManager();
        const std::uint32_t reference =
            skills.GetSkillReferenceNumber(skills.FindSkillId(kShamanMend));
        // One use whose animation hits twice: only the first hit pays.
        skills.GetSkillServices()->ClearHitIteration();
        for (int hit = 0; hit < 2; ++hit)
            skills.HandleSkillAnimationCallback(Name::Create("Hit"), reference, kAlly,
                                                Find(kAlly)->GetPosition());
    }
    game.Pump();
    const auto paid = game.OnEach([] {
        return std::pair{Find(kShaman)->GetPlayStats().GetManaUsed(),
                         ShamanSkill(kShamanMend)->GetCooldownRemaining()};
    });
    for (const auto& [mana, cooldown] : paid) {
        EXPECT_FLOAT_EQ(mana, 15.0f);
        EXPECT_EQ(cooldown, 8000);
    }
}

TEST_F(ShamanBuffsOverNetwork, ACurseTicksTheSameOnEveryMachine) {
    ON_MACHINE(game.Server()) {
        SkillBuffTransfer curse;
        curse.buffName = kCurse;
        curse.level = 1;
        curse.timeToLive = 3500;
        curse.casterId = kShaman;
        Find(kAlly)->ControllerAddSkillBuff(curse, {}, false);
    }
    game.Pump();
    float start = OnMachine(game.Server(), [&] { return Find(kAlly)->GetCurrentLife(); });
    for (int frame = 0; frame < 4000 / kFrameMs; ++frame) {
        Frames(1);
        const std::vector<float> lives = Lives(kAlly);
        ASSERT_EQ(lives[1], lives[0]) << "frame " << frame;
    }
    const std::vector<float> lives = Lives(kAlly);
    EXPECT_LT(lives[0], start);
    for (const BuffView& view : Views(kAlly, kCurse))
        EXPECT_FALSE(view.present);
}

}  // namespace
}  // namespace GAME::test
