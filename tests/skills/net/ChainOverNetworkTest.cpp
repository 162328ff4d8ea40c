// A chain lightning hanging from an attack, across machines: the server draws the hops, and
// every machine plays the same bolts and strikes the same foes for the same damage in the same
// frames. A fork strikes its foes at once, alike everywhere. A hostile client's lightning, chain
// and fork results about its own player name only foes within the skill's reach of it, a chain
// or fork once for each landing of its base.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Team.h"
#include "Game/skills/manager/SkillCommands.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/secondary/SkillSecondary_Chain.h"
#include "Game/world/lightning/Lightning.h"
#include "skills/net/NetSkillTestSupport.h"

namespace GAME::test {
namespace chain_net {

constexpr std::uint32_t kCaster = 0x0F000100;
constexpr std::uint32_t kFoes[] = {0x0F000001, 0x0F000002, 0x0F000003, 0x0F000004, 0x0F000005};
constexpr const char* kZap = "Records/NetChain/Zap.dbr";
constexpr const char* kChain = "Records/NetChain/Chain.dbr";
constexpr const char* kFork = "Records/NetChain/Fork.dbr";

const std::pair<const char*, const char*> kChainRecords[] = {
    {"Records/NetChain/Bolt.dbr", R"({"Class": "Lightning", "numberOfBolts": 1,
        "timeMin": 300.0, "timeMax": 500.0, "travelTime": 200.0})"},
    {kZap, R"({"Class": "Skill_AttackInherent", "skillMaxLevel": 1,
        "offensivePhysicalMin": [10], "offensivePhysicalMax": [20]})"},
    {"Records/NetChain/Zap2.dbr", R"({"Class": "Skill_AttackInherent", "skillMaxLevel": 1,
        "offensivePhysicalMin": [10], "offensivePhysicalMax": [20]})"},
    {kChain, R"({"Class": "SkillSecondary_ChainLightning", "skillMaxLevel": 1,
        "sparkGap": [6.0], "sparkChance": [100], "sparkMaxNumber": [3],
        "lightningName": "Records/NetChain/Bolt.dbr",
        "offensiveLightningMin": [5], "offensiveLightningMax": [25]})"},
    {kFork, R"({"Class": "SkillSecondary_ForkLightning", "skillMaxLevel": 1,
        "sparkGap": [20.0], "sparkChance": [100], "sparkMaxNumber": [3],
        "lightningName": "Records/NetChain/Bolt.dbr",
        "offensiveFireMin": [5], "offensiveFireMax": [25]})"},
    {"Records/NetChain/Strike.dbr", R"({"Class": "Skill_AttackRadiusLightning",
        "skillMaxLevel": 1, "skillTargetRadius": [4.0],
        "offensiveLightningMin": [5], "offensiveLightningMax": [25]})"},
    {"Records/NetChain/Hero.dbr", R"({"Class": "Character", "characterLife": 300,
        "combatManagerRecord": "Records/Combat/Standard.dbr",
        "skillName1": "Records/NetChain/Strike.dbr", "skillLevel1": 1,
        "skillName2": "Records/NetChain/Chain.dbr", "skillLevel2": 1,
        "skillName3": "Records/NetChain/Fork.dbr", "skillLevel3": 1})"},
    {"Records/NetChain/Caster.dbr", R"({"Class": "Character", "characterLife": 300,
        "combatManagerRecord": "Records/Combat/Standard.dbr",
        "skillName1": "Records/NetChain/Zap.dbr", "skillLevel1": 1,
        "skillName2": "Records/NetChain/Chain.dbr", "skillLevel2": 1,
        "skillName3": "Records/NetChain/Zap2.dbr", "skillLevel3": 1,
        "skillName4": "Records/NetChain/Fork.dbr", "skillLevel4": 1})"},
};

// The foes in a row at 14, 18, 22, 26 and 30 on the foes' team, then the one who casts.
std::vector<NetFighter> FoesAnd(const Team& foes, NetFighter caster) {
    std::vector<NetFighter> fighters;
    float at = 14.0f;
    for (std::uint32_t id : kFoes) {
        fighters.push_back({id, nullptr, at, foes});
        at += 4.0f;
    }
    fighters.push_back(caster);
    return fighters;
}

class ChainOverNetwork : public NetSkillTest {
protected:
    ChainOverNetwork() : NetSkillTest(1) {
        Stage(kChainRecords,
              FoesAnd(TeamManager::DefaultPlayerTeam(),
                      {kCaster, "Records/NetChain/Caster.dbr", 10.0f, Monsters()}),
              4);
        Control({kCaster});
        Frames(1);
    }

    // The caster's skills and every bolt in the world, as the host's frame updates them.
    void Frames(int count) {
        game.RunFrames(count, kFrameMs, [](TestMachine&, int) {
            Find(kCaster)->GetSkillManager().Update(kFrameMs);
            std::vector<Entity*> entities;
            World::Get().GetEntitiesInBox(entities, MakeArena(),
                                          ABBox{Vec3(-1000, -1000, -1000), Vec3(1000, 1000, 1000)});
            std::vector<std::uint32_t> bolts;
            for (Entity* entity : entities)
                if (dynamic_cast<Lightning*>(entity))
                    bolts.push_back(entity->GetObjectId());
            std::sort(bolts.begin(), bolts.end());
            for (std::uint32_t id : bolts)
                if (auto* bolt = Singleton<ObjectManager>::Get().GetObject<Lightning>(id))
                    bolt->UpdateSelf(kFrameMs);
        });
    }
    // The server's caster hits the first foe with the attack at that place in its list.
    void Strike(std::uint32_t reference) {
        ON_MACHINE(game.Server()) {
            SkillManager& manager = Find(kCaster)->GetSkillManager();
            manager.GetSkillServices()->SendTargetResult(manager.GetSkillIdFromReference(reference),
                                                         {kFoes[0]}, Find(kFoes[0])->GetCoords(),
                                                         99, 0, false);
        }
        game.Pump();
    }
    std::vector<std::vector<float>> Lives() {
        return game.OnEach([] {
            std::vector<float> lives;
            for (std::uint32_t id : kFoes)
                lives.push_back(Find(id)->GetCurrentLife());
            return lives;
        });
    }
};

TEST_F(ChainOverNetwork, TheChainHopsAlikeOnEveryMachineAndStrikesEachFoeAsItsBoltArrives) {
    Strike(0);
    std::vector<std::vector<std::uint32_t>> hops;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        const auto lives = Lives();
        ASSERT_EQ(lives[1], lives[0]) << "frame " << frame;
        if (hops.empty())
            hops = game.OnEach([] {
                std::vector<std::uint32_t> ids;
                for (const auto& link :
                     SkillOf<SkillSecondary_ChainLightning>(kCaster, kChain)->GetChain())
                    ids.push_back(link.targetId);
                return ids;
            });
    }
    ASSERT_EQ(hops.size(), 2u);
    EXPECT_EQ(hops[1], hops[0]);
    // Three hops, never back to the foe the attack struck, each a step along the line.
    EXPECT_EQ(hops[0], (std::vector<std::uint32_t>{kFoes[1], kFoes[2], kFoes[3]}));
    const auto lives = Lives();
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(lives[0][i], kFighterLife) << i;
    EXPECT_FLOAT_EQ(lives[0][4], kFighterLife);
    // All bolts have arrived and gone: the next chain may start.
    for (bool empty : game.OnEach([] {
             return SkillOf<SkillSecondary_ChainLightning>(kCaster, kChain)->GetChain().empty();
         }))
        EXPECT_TRUE(empty);
}

TEST_F(ChainOverNetwork, AForkStrikesItsFoesAtOnceAlikeOnEveryMachine) {
    Strike(2);
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1);
        const auto lives = Lives();
        ASSERT_EQ(lives[1], lives[0]) << "frame " << frame;
    }
    // The attack's foe and three more within reach, all struck.
    const auto lives = Lives();
    EXPECT_EQ(std::count_if(lives[0].begin(), lives[0].end(),
                            [](float life) { return life < kFighterLife; }),
              4);
    for (bool done : game.OnEach([] {
             return SkillOf<SkillSecondary_ForkLightning>(kCaster, kFork)->GetForks().empty();
         }))
        EXPECT_TRUE(done);
}

// The foes stand in a row at 14, 18, 22, 26 and 30; the hero, host 1's player, where a row puts it.
class ChainFromAClient : public NetSkillTest {
protected:
    ChainFromAClient() : NetSkillTest(2) {
        Stage(kChainRecords,
              FoesAnd(Monsters(), {kHero, "Records/NetChain/Hero.dbr", 36.0f, Humans()}), 3);
    }

    // The hero's lightning (radius 4), chain (3 hops of 6) and fork (3 within 20).
    static constexpr std::uint32_t kStrike = 0, kChained = 1, kForked = 2;
    struct Row {
        std::uint32_t reference;
        float heroX;
        std::vector<std::uint32_t> targets;  // the lightning's aimed foe first
        float placeX;
        std::uint32_t weapon;  // the lightning's aimed foe
        bool taken;
    };
    // The row's result, sent by the hostile client with the hero where the row puts it; true
    // when the server ran it and passed it on.
    bool Send(const Row& row) {
        game.OnEach([&] {
            World::Get().SetCoords(
                Find(kHero), WorldCoords(MakeArena(), Coords::FromOrigin(Vec3(row.heroX, 0, 10))));
        });
        return game.SendMadeOnClient([&] {
            return std::make_unique<SkillTargetResultConfigCmd>(
                kHero, row.reference, row.targets,
                WorldCoords(MakeArena(), Coords::FromOrigin(Vec3(row.placeX, 0, 10))), 7,
                row.weapon, false, 1);
        });
    }
};

TEST_F(ChainFromAClient, ALightningChainOrForkStrikesOnlyWithinItsReach) {
    const auto [f0, f1, f2, f3, f4] = kFoes;
    const Row rows[] = {
        {kStrike, 36, {f3}, 26, f4, false},  // the bolt would land on another
        {kStrike, 36, {f4, f3}, 30, f4, true},
        {kStrike, 60, {f4}, 30, f4, false},      // the aimed foe 30 m away
        {kStrike, 60, {0, f4}, 30, 0, false},    // the point 30 m away
        {kStrike, 36, {f4, f0}, 30, f4, false},  // 16 m from the point
        {kStrike, 36, {0, f4, f3}, 28, 0, true},
        // A chain or fork leaps only from a place near its caster.
        {kChained, 36, {f4, f3, f2}, 30, 0, true},
        {kChained, 36, {f4, f3, f2, f1}, 30, 0, false},  // a hop too many
        {kChained, 36, {f0}, 30, 0, false},              // 16 m for a hop of 6
        {kChained, 99, {f0}, 14, 0, false},              // from 85 m away
        {kForked, 36, {f4, f1}, 30, 0, true},
        {kForked, 36, {f4, f3, f2, f1}, 30, 0, false},
        {kForked, 36, {f0}, 60, 0, false},  // 46 m from its place
        {kForked, 99, {f0}, 14, 0, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Send(row), row.taken)
            << row.reference << " " << row.heroX << " " << row.targets.size() << " " << row.placeX;
    EXPECT_EQ(game.Server().CountLog("a strike on other than its aimed foe"), 1);
}

TEST_F(ChainFromAClient, AChainOrForkLeapsOnceForEachLandingOfItsBase) {
    const std::uint32_t f4 = kFoes[4];
    const Row strike{kStrike, 36, {f4}, 30, f4, true};
    const Row chain{kChained, 36, {f4}, 30, 0, true};  // one hop: one landing for the fork
    const Row fork{kForked, 36, {f4}, 30, 0, true};
    const std::pair<Row, bool> sends[] = {{fork, false}, {chain, false}, {strike, true},
                                          {chain, true}, {chain, false}, {fork, true},
                                          {fork, false}};
    for (const auto& [row, taken] : sends)
        EXPECT_EQ(Send(row), taken) << row.reference;
    EXPECT_GT(game.Server().CountLog("a leap from no landing of its base"), 0);
}

}  // namespace chain_net
}  // namespace GAME::test
