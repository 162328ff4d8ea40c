// Spells across a server and two clients: a bolt and a chaos beam of the server's caster strike
// alike on every machine, and every machine's beam ends. A hostile client's jump of its own
// player runs only to a place within the skill's reach, its wave's hits only while the wave the
// server saw start runs, its beam's hit once, on the foe its start named, its dropped objects
// only from high above it or a drop zone near it, striking only beneath. Shots two machines
// launch at once go by the same ids on every machine.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/anim/AnimationLibrary.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Engine/world/World.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Team.h"
#include "Game/items/Item.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/skills/manager/SkillCommands.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/spell/Skill_AttackSpellChaos.h"
#include "Game/world/projectiles/ProjectileBase.h"
#include "skills/net/NetSkillTestSupport.h"

namespace GAME::test {
namespace spells_net {

constexpr std::uint32_t kMage = 0x0F000100;
constexpr const char* kNetBolt = "Records/NetSpell/Bolt.dbr";
constexpr const char* kChaos = "Records/NetSpell/Chaos.dbr";

const std::pair<const char*, const char*> kRecords[] = {
    {"Records/NetSpell/Glow.dbr", R"({"Class": "FxPak"})"},
    {"Records/NetSpell/Beam.dbr", R"({"Class": "ChaosBeam"})"},
    {kNetBolt, R"({"Class": "Skill_AttackSpell", "skillMaxLevel": 1, "offensivePhysicalMin": [20],
        "offensivePhysicalMax": [40], "skillSpellAura": "Records/NetSpell/Glow.dbr",
        "skillSpellAuraDuration": [3]})"},
    {kChaos, R"({"Class": "Skill_AttackSpellChaos", "skillMaxLevel": 1,
        "offensivePhysicalMin": [20], "offensivePhysicalMax": [40], "maxDistance": 15.0,
        "headVelocity": 3.0, "tailVelocity": 3.0, "chaosBeamName": "Records/NetSpell/Beam.dbr"})"},
    {"Records/NetSpell/Blink.dbr", R"({"Class": "Skill_AttackSpellTeleportSelf",
        "skillMaxLevel": 1})"},
    {"Records/NetSpell/Mage.dbr", R"({"Class": "Character", "characterLife": 300,
        "characterMana": 200, "combatManagerRecord": "Records/Combat/Standard.dbr",
        "skillName1": "Records/NetSpell/Bolt.dbr", "skillLevel1": 1,
        "skillName2": "Records/NetSpell/Chaos.dbr", "skillLevel2": 1,
        "skillName3": "Records/NetSpell/Mend.dbr", "skillLevel3": 1,
        "skillName4": "Records/NetSpell/Dart.dbr", "skillLevel4": 1})"},
    {"Records/NetSpell/Mend.dbr", R"({"Class": "SkillSecondary_Bonus", "skillMaxLevel": 1,
        "skillLifeBonus": [100]})"},
    {"Records/NetSpell/Cleave.dbr", R"({"Class": "Skill_AttackWeapon", "skillMaxLevel": 1})"},
    {"Records/NetSpell/Sword.dbr", R"({"Class": "WeaponMelee_Sword"})"},
    {"Records/NetSpell/Quake.dbr", R"({"Class": "Skill_AttackRadius", "skillMaxLevel": 1,
        "skillTargetRadius": [5]})"},
    {"Records/NetSpell/SlowQuake.dbr", R"({"Class": "Skill_AttackRadius", "skillMaxLevel": 1,
        "skillTargetRadius": [10], "expansionTime": [0.5], "offensivePhysicalMin": [10],
        "offensivePhysicalMax": [10]})"},
    {"Records/NetSpell/Shaft.dbr", R"({"Class": "ProjectileArrowLike", "projectileDistance": 20})"},
    {"Records/NetSpell/Dart.dbr", R"({"Class": "Skill_AttackProjectile", "skillMaxLevel": 1,
        "skillProjectileName": ["Records/NetSpell/Shaft.dbr"]})"},
    {"Records/NetSpell/Echo.dbr", R"({"Class": "Skill_ProjectileModifier", "skillMaxLevel": 1})"},
    {"Records/NetSpell/Swing.dbr",
     R"({"Class": "Skill_WPAttack_BasicAttack", "skillMaxLevel": 1})"},
    {"Records/NetSpell/Finale.dbr",
     R"({"Class": "Skill_WeaponPool_ChargedFinale", "skillMaxLevel": 1})"},
    {"Records/NetSpell/Bite.dbr", R"({"Class": "Skill_AttackInherent", "skillMaxLevel": 1})"},
    {"Records/NetSpell/Bow.dbr", R"({"Class": "WeaponHunting_Bow"})"},
    {"Records/NetSpell/Javelin.dbr", R"({"Class": "Skill_AttackProjectile", "skillMaxLevel": 1,
        "skillManaCost": [5], "skillCooldownTime": [2], "skillProjectileNumber": 2,
        "skillProjectileName": ["Records/NetSpell/Shaft.dbr"]})"},
    {"Records/NetSpell/Stone.dbr", R"({"Class": "ProjectileTelekinesis"})"},
    {"Records/NetSpell/Zone.dbr", R"({"Class": "OrmenosDropZone", "radius": 3.0})"},
    {"Records/NetSpell/Stonefall.dbr", R"({"Class": "Skill_DropProjectileTelekinesis",
        "skillMaxLevel": 1, "numProjectiles": 1,
        "skillProjectileName": ["Records/NetSpell/Stone.dbr"]})"},
    {"Records/NetSpell/Hero.dbr", R"({"Class": "Character", "characterLife": 300,
        "combatManagerRecord": "Records/Combat/Standard.dbr",
        "unarmedAttackAnim1": "NetSpell/Once.anm", "unarmedAttackAnimWeight1": 50,
        "unarmedAttackAnim2": "NetSpell/Twice.anm", "unarmedAttackAnimWeight2": 50,
        "skillName1": "Records/NetSpell/Blink.dbr", "skillLevel1": 1,
        "skillName2": "Records/NetSpell/Cleave.dbr", "skillLevel2": 1,
        "skillName3": "Records/NetSpell/Quake.dbr", "skillLevel3": 1,
        "skillName4": "Records/NetSpell/Dart.dbr", "skillLevel4": 1,
        "skillName5": "Records/NetSpell/Echo.dbr", "skillLevel5": 1,
        "skillName6": "Records/NetSpell/Swing.dbr", "skillLevel6": 1,
        "skillName7": "Records/NetSpell/Finale.dbr", "skillLevel7": 1,
        "skillName8": "Records/NetSpell/Bite.dbr", "skillLevel8": 1,
        "skillName9": "Records/NetSpell/Javelin.dbr", "skillLevel9": 1,
        "skillName10": "Records/NetSpell/SlowQuake.dbr", "skillLevel10": 1,
        "skillName11": "Records/NetSpell/Chaos.dbr", "skillLevel11": 1,
        "skillName12": "Records/NetSpell/Stonefall.dbr", "skillLevel12": 1})"},
};
constexpr std::uint32_t kLooseSword = 0x0F000200;     // held by no one
constexpr std::uint32_t kBaggedBow = 0x0F000201;      // in the hero's bag, not in its hands
constexpr std::uint32_t kFirstHeroShot = 0x0C100000;  // the first id of host 1's skill spawns

class SpellsOverNetwork : public NetSkillTest {
protected:
    SpellsOverNetwork() : NetSkillTest(2) {
        Stage(kRecords,
              {{kMage, "Records/NetSpell/Mage.dbr", 10.0f, Monsters()},
               {kHero, "Records/NetSpell/Hero.dbr", 18.0f, Humans()}},
              12, [] {
                  EXPECT_TRUE(Singleton<AnimationLibrary>::Get().AddTableText("hero clips",
                                                                              R"({"clips": {
              "NetSpell/Once.anm": {"length": 900, "events": [{"name": "Hit", "time": 300}]},
              "NetSpell/Twice.anm": {"length": 900, "events": [{"name": "Hit", "time": 300},
                                                               {"name": "Hit", "time": 600}]}}})"));
              });
        game.OnEach([&] {
            for (auto [id, record] : {std::pair{kLooseSword, "Records/NetSpell/Sword.dbr"},
                                      std::pair{kBaggedBow, "Records/NetSpell/Bow.dbr"}}) {
                ItemReplicaInfo item;
                item.objectId = id;
                item.baseName = record;
                EXPECT_NE(Item::CreateItem(item), nullptr) << record;
            }
        });
        Control({kMage, kHero});
        ON_MACHINE(game.Server()) {
            Find(kHero)->GetInventory().AddItemToInventory(kBaggedBow, false);
        }
        updated = {kMage, kHero};
        Frames(1);
    }
    void Use(const char* record) {
        ON_MACHINE(game.Server()) {
            auto* skill = static_cast<SkillActivated*>(SkillOf(kMage, record));
            ASSERT_NE(skill, nullptr) << record;
            skill->ActivateNow(*Find(kMage), Name(), kHero, Find(kHero)->GetPosition());
        }
        game.Pump();
    }
    void PlaceMage(float x) {
        game.OnEach([&] { World::Get().SetCoords(Find(kMage), At(x)); });
    }
    static WorldCoords At(float x) {
        return WorldCoords(MakeArena(), Coords::FromOrigin(Vec3(x, 0, 10)));
    }
    // The hero's jump to x, sent by the hostile client about its own player; true when the
    // server ran it and passed it on to the honest client.
    bool SendBlink(float x) {
        return game.SendMadeOnClient([&] {
            return std::make_unique<SkillTargetResultConfigCmd>(
                kHero, 0, std::vector<std::uint32_t>{},
                WorldCoords(MakeArena(), Coords::FromOrigin(Vec3(x, 0, 10))), 7, 0, false, 1);
        });
    }
    // The hostile client's launch of the hero's skill from where the hero stands.
    bool SendLaunch(std::uint32_t skill, std::uint32_t projectileId, int hitIteration = 0) {
        return game.SendMadeOnClient([&] {
            return std::make_unique<CreateProjectileConfigCmd>(kHero, skill, 0, At(18), kMage,
                                                               Find(kMage)->GetPosition(),
                                                               projectileId, 7, hitIteration);
        });
    }
    // The hostile client's start of a wave of the hero's skill.
    bool SendWaveStart(std::uint32_t skill) {
        return game.SendMadeOnClient([&] {
            return std::make_unique<SkillActiveStateUpdateConfigCmd>(
                kHero, skill, SkillActiveState(0, true, false));
        });
    }
    // Its report of what a shot (or, with `swing`, a blow) of the hero's skill struck.
    bool SendHit(std::uint32_t skill, float placeX, std::uint32_t weapon, bool swing) {
        return game.SendMadeOnClient([&] {
            return std::make_unique<SkillTargetResultConfigCmd>(
                kHero, skill, std::vector<std::uint32_t>{kMage}, At(placeX), 7, weapon, swing,
                swing ? 1 : 0);
        });
    }
};

TEST_F(SpellsOverNetwork, ABoltStrikesAlikeAndLeavesItsAuraEverywhere) {
    Use(kNetBolt);
    const std::vector<float> lives = Lives(kHero);
    EXPECT_LT(lives[0], 300.0f);
    EXPECT_EQ(lives, std::vector<float>(3, lives[0]));
    EXPECT_EQ(game.OnEach([] { return Find(kHero)->GetAuraManager().GetAuras().size(); }),
              std::vector<std::size_t>(3, 1u));
}

TEST_F(SpellsOverNetwork, AChaosBeamReachesItsFoeAndEndsOnEveryMachine) {
    // Wounded, so that the beam's mending secondary skill shows wherever it lands.
    game.OnEach([&] { Find(kHero)->SubtractLife(100.0f, PlayStatsDamageType{}); });
    Use(kChaos);
    const auto beams = [] {
        const auto* chaos = static_cast<Skill_AttackSpellChaos*>(SkillOf(kMage, kChaos));
        return chaos->GetBeam() != nullptr;
    };
    Frames(3);
    EXPECT_EQ(game.OnEach(beams), std::vector<bool>(3, true));
    // A third of a second for the head, as much for the tail, and the commands' way.
    Frames(30);
    const std::vector<float> lives = Lives(kHero);
    EXPECT_GT(lives[0], 200.0f);
    EXPECT_LT(lives[0], 300.0f);
    EXPECT_EQ(lives, std::vector<float>(3, lives[0]));
    EXPECT_EQ(game.OnEach(beams), std::vector<bool>(3, false));
    EXPECT_EQ(game.OnEach([] {
        return static_cast<Skill_AttackSpellChaos*>(SkillOf(kMage, kChaos))->GetState();
    }),
              std::vector<int>(3, Skill_AttackSpellChaos::Idle));
}

TEST_F(SpellsOverNetwork, AClientsJumpRunsOnlyToAPlaceWithinReach) {
    const auto places = [&] {
        return game.OnEach([] { return Find(kHero)->GetPosition().local.x; });
    };
    EXPECT_FALSE(SendBlink(80.0f));
    EXPECT_EQ(game.Server().CountLog("beyond its reach"), 1);
    EXPECT_EQ(places(), std::vector<float>(3, 18.0f));
    EXPECT_TRUE(SendBlink(30.0f));
    const std::vector<float> moved = places();
    EXPECT_EQ(moved[0], 30.0f) << "the server";
    EXPECT_EQ(moved[2], 30.0f) << "the honest client";
}

TEST_F(SpellsOverNetwork, AClientsStrikeNamesEachFoeOnceInArmsReachWithAWeaponItHolds) {
    constexpr std::uint32_t kCleave = 1;  // the hero's second skill
    const WorldCoords here = At(18), far = At(98);
    struct Row {
        float mageX;  // the hero stands at 18
        std::vector<std::uint32_t> targets;
        std::uint32_t weapon;
        bool taken;
    };
    const Row rows[] = {
        {16.0f, {kMage, kMage}, 0, false},     // each entry is a hit of its own
        {16.0f, {kMage}, kLooseSword, false},  // a sword no one holds
        {16.0f, {kMage}, 0, true},
        {10.0f, {kMage}, 0, false},           // 8 m away
        {60.0f, {kMage}, kBaggedBow, false},  // a swing, though it names a bow
    };
    for (const Row& row : rows) {
        PlaceMage(row.mageX);
        const bool sent = game.SendMadeOnClient([&] {
            return std::make_unique<SkillTargetResultConfigCmd>(kHero, kCleave, row.targets, here,
                                                                7, row.weapon, true, 1);
        });
        EXPECT_EQ(sent, row.taken) << row.mageX << " " << row.targets.size() << " " << row.weapon;
    }
    EXPECT_EQ(game.Server().CountLog("a target beyond arm's reach"), 1);
    EXPECT_EQ(game.Server().CountLog("a target named twice"), 1);
    EXPECT_EQ(game.Server().CountLog("a weapon the character does not hold"), 1);
    // Its projectiles leave from near it, from a weapon it holds, under ids of its own.
    constexpr std::uint32_t kSecondHostsShot = 0x0C200000;
    for (const auto& [origin, weapon, id, taken] :
         {std::tuple{here, 0u, 0u, false}, std::tuple{here, 0u, kSecondHostsShot, false},
          std::tuple{far, 0u, kFirstHeroShot, false},
          std::tuple{here, kLooseSword, kFirstHeroShot, false},
          std::tuple{here, 0u, kFirstHeroShot, true}}) {
        std::unique_ptr<CreateProjectileConfigCmd> command;
        ON_MACHINE(game.Client(0)) {
            command = std::make_unique<CreateProjectileConfigCmd>(
                kHero, kCleave, weapon, origin, kMage, Find(kMage)->GetPosition(), id, 7, 1);
        }
        EXPECT_EQ(game.SendFromClient(*command), taken) << weapon << " " << id;
    }
    EXPECT_EQ(game.Server().CountLog("a launch away from the character"), 1);
    EXPECT_EQ(game.Server().CountLog("a projectile id not of the client's own"), 2);
}

TEST_F(SpellsOverNetwork, AClientsDroppedObjectFallsOnlyFromHighAboveIt) {
    constexpr std::uint32_t kStonefall = 11;
    // Dropped from 14 to 34 m up, up to 10 m to a side, or 3 m of the zone 18 m off: past the
    // reach of a shot.
    ON_MACHINE(game.Server()) {
        auto* zone = Singleton<ObjectManager>::Get().CreateObjectFromFile<Entity>(
            "Records/NetSpell/Zone.dbr");
        ASSERT_TRUE(World::Get().AddEntity(zone, At(36), false));
    }
    struct Row {
        Vec3 offset;
        bool taken;
    };
    const Row rows[] = {{{9, 33, -9}, true}, {{0, 14, 0}, true},   {{20, 30, 2}, true},
                        {{0, 60, 0}, false}, {{25, 20, 0}, false}, {{20, 30, 8}, false}};
    std::uint32_t id = kFirstHeroShot;
    for (const Row& row : rows) {
        WorldCoords origin = At(18);
        origin.coords.origin += row.offset;
        const bool sent = game.SendMadeOnClient([&] {
            return std::make_unique<CreateProjectileConfigCmd>(
                kHero, kStonefall, 0, origin, kMage, Find(kMage)->GetPosition(), id++, 7, 1);
        });
        EXPECT_EQ(sent, row.taken) << row.offset.y;
    }
    EXPECT_EQ(game.Server().CountLog("a launch away from the character"), 3);

    // What one struck lies beneath a place its objects fell from.
    struct Hit {
        Vec3 from;  // above the hero
        float mageX;
        bool taken;
    };
    for (const Hit& hit : {Hit{{0, 14, 0}, 19.0f, true}, Hit{{0, 14, 0}, 60.0f, false},
                           Hit{{42, 14, 0}, 60.0f, false}}) {
        PlaceMage(hit.mageX);
        WorldCoords origin = At(18);
        origin.coords.origin += hit.from;
        const bool sent = game.SendMadeOnClient([&] {
            return std::make_unique<SkillTargetResultConfigCmd>(
                kHero, kStonefall, std::vector<std::uint32_t>{kMage}, origin, 7, 0, false, 0);
        });
        EXPECT_EQ(sent, hit.taken) << hit.from.x << " " << hit.mageX;
    }
    EXPECT_EQ(game.Server().CountLog("targets or place beyond its reach"), 2);
}

TEST_F(SpellsOverNetwork, AClientsWaveShotOrBlowStrikesOnlyWithinItsReach) {
    constexpr std::uint32_t kQuake = 2, kDart = 3, kEcho = 4, kSwing = 5, kFinale = 6, kBite = 7;
    struct Row {
        std::uint32_t skill;
        float mageX;   // the hero stands at 18
        float placeX;  // where the wave or shot left, or the shot struck
        std::uint32_t weapon;
        bool taken;
    };
    const Row rows[] = {
        // A wave's foes stand within its 5 m of its centre, which lies near the hero.
        {kQuake, 98.0f, 98.0f, 0, false},
        {kQuake, 10.0f, 18.0f, 0, false},
        {kQuake, 36.0f, 40.0f, 0, true},
        {kQuake, 16.0f, 18.0f, 0, true},
        // The dart flies 20 m from where it left, near the hero.
        {kDart, 36.0f, 18.0f, 0, true},
        {kDart, 98.0f, 18.0f, 0, false},
        {kDart, 98.0f, 98.0f, 0, false},
        // Its modifier strikes around where the dart struck.
        {kEcho, 36.0f, 36.0f, 0, true},
        {kEcho, 98.0f, 98.0f, 0, false},
        // A bow in the bag lifts no blow's arm's reach.
        {kSwing, 16.0f, 18.0f, kBaggedBow, true},
        {kSwing, 60.0f, 60.0f, kBaggedBow, false},
        {kFinale, 16.0f, 18.0f, 0, true},
        {kFinale, 10.0f, 18.0f, 0, false},
        {kBite, 16.0f, 18.0f, 0, true},
        {kBite, 60.0f, 60.0f, kBaggedBow, false},
    };
    // A dart that stays where it left (it has no speed) carries its modifier's hits too.
    ASSERT_TRUE(SendLaunch(kDart, kFirstHeroShot));
    for (const Row& row : rows) {
        PlaceMage(row.mageX);
        if (row.skill == kQuake) {
            ASSERT_TRUE(SendWaveStart(kQuake));
        }
        const bool swing = row.skill == kSwing || row.skill == kFinale || row.skill == kBite;
        EXPECT_EQ(SendHit(row.skill, row.placeX, row.weapon, swing), row.taken)
            << row.skill << " " << row.mageX << " " << row.placeX;
    }
}

// What a wave struck counts only while the wave whose start the server saw runs, within its
// front, each foe once.
TEST_F(SpellsOverNetwork, AClientsWaveHitsCountOnlyWhileItsWaveRuns) {
    constexpr std::uint32_t kQuake = 2, kSlowQuake = 9;
    struct Row {
        std::uint32_t skill;
        bool start;
        int framesBefore;
        float mageX;  // the hero stands at 18
        bool taken;
    };
    const Row rows[] = {
        {kQuake, false, 0, 16.0f, false},  // no wave running
        {kQuake, true, 0, 16.0f, true},
        {kQuake, false, 0, 16.0f, false},  // struck already
        {kQuake, true, 40, 16.0f, false},  // the wave is over
        // Two metres a second: 8 m away it is not reached yet, 1 m away it is.
        {kSlowQuake, true, 0, 26.0f, false},
        {kSlowQuake, false, 0, 19.0f, true},
    };
    for (const Row& row : rows) {
        if (row.start) {
            ASSERT_TRUE(SendWaveStart(row.skill));
        }
        Frames(row.framesBefore);
        PlaceMage(row.mageX);
        EXPECT_EQ(SendHit(row.skill, 18.0f, 0, false), row.taken) << row.skill << " " << row.mageX;
    }
    EXPECT_EQ(game.Server().CountLog("no wave of the skill running"), 2);
    EXPECT_EQ(game.Server().CountLog("a foe its wave struck already"), 1);
    // An honest client's wave is taken all the way out, 8 m in 4 s: every machine strikes.
    PlaceMage(10.0f);
    const auto lives = [] { return Find(kMage)->GetCurrentLife(); };
    const std::vector<float> before = game.OnEach(lives);
    ON_MACHINE(game.Client(0)) {
        Find(kHero)->GetSkillManager().SetAsControllingManager();
        static_cast<SkillActivated*>(SkillOf(kHero, "Records/NetSpell/SlowQuake.dbr"))
            ->ActivateNow(*Find(kHero), Name(), 0, Find(kHero)->GetPosition());
    }
    Frames(150);
    const std::vector<float> after = game.OnEach(lives);
    for (std::size_t m = 0; m < after.size(); ++m)
        EXPECT_EQ(before[m] - after[m], 10.0f) << "machine " << m;
}

// What a beam struck counts only for the foe its last start named, once.
TEST_F(SpellsOverNetwork, AClientsBeamStrikesOnceTheFoeItsStartNamed) {
    constexpr std::uint32_t kHeroChaos = 10;
    PlaceMage(12.0f);
    const auto start = [&](std::uint32_t foe) {
        return game.SendMadeOnClient([&] {
            return std::make_unique<SkillTargetResultConfigCmd>(
                kHero, kHeroChaos, std::vector<std::uint32_t>{}, At(18), 7, foe, false, 0);
        });
    };
    EXPECT_FALSE(SendHit(kHeroChaos, 18.0f, 0, false)) << "no beam";
    ASSERT_TRUE(start(kHero));
    EXPECT_FALSE(SendHit(kHeroChaos, 18.0f, 0, false)) << "a beam at another";
    ASSERT_TRUE(start(kMage));
    EXPECT_TRUE(SendHit(kHeroChaos, 18.0f, 0, false));
    EXPECT_FALSE(SendHit(kHeroChaos, 18.0f, 0, false)) << "struck already";
    EXPECT_EQ(game.Server().CountLog("a hit of no beam it started"), 3);
    // An honest client's beam strikes.
    Frames(40);
    const auto life = [] { return Find(kMage)->GetCurrentLife(); };
    const float before = game.OnEach(life)[0];
    ON_MACHINE(game.Client(0)) {
        Find(kHero)->GetSkillManager().SetAsControllingManager();
        SkillOf<SkillActivated>(kHero, kChaos)->ActivateNow(*Find(kHero), Name(), kMage, {});
    }
    Frames(40);
    EXPECT_LT(game.OnEach(life)[0], before) << "the server";
}

// What a shot struck counts only while the server's copy of a shot of that skill from the
// character flies, or for a moment after it ended.
TEST_F(SpellsOverNetwork, AClientsShotHitsCountOnlyWhileItsShotFlies) {
    constexpr std::uint32_t kCleave = 1, kDart = 3, kEcho = 4;
    PlaceMage(30.0f);
    const auto hits = [&] {
        return std::vector<bool>{SendHit(kDart, 18.0f, 0, false), SendHit(kEcho, 30.0f, 0, false),
                                 SendHit(kCleave, 18.0f, kBaggedBow, false)};
    };
    EXPECT_EQ(hits(), std::vector<bool>(3, false)) << "never launched";
    EXPECT_EQ(game.Server().CountLog("no projectile of the skill in flight"), 3);
    ASSERT_TRUE(SendLaunch(kDart, kFirstHeroShot));
    EXPECT_EQ(hits(), (std::vector<bool>{true, true, false})) << "in flight";
    ON_MACHINE(game.Server()) {
        Singleton<ObjectManager>::Get()
            .GetObject<ProjectileBase>(kFirstHeroShot)
            ->DeleteProjectile();
    }
    EXPECT_EQ(hits(), (std::vector<bool>{true, true, false})) << "just ended";
    Frames(31);
    EXPECT_EQ(hits(), std::vector<bool>(3, false)) << "a second later";
}

TEST_F(SpellsOverNetwork, ShotsLaunchedAtOnceOnTwoMachinesGoByOneIdEverywhere) {
    // Both machines made the same objects so far: their id counters stand alike.
    const auto launch = [](std::uint32_t caster, std::uint32_t target) {
        SkillManager& skills = Find(caster)->GetSkillManager();
        skills.GetSkillServices()->SendCreateProjectile(
            skills.FindSkillId("Records/NetSpell/Dart.dbr"), Find(caster)->GetCoords(), target,
            Find(target)->GetPosition(), 5, 0);
    };
    OnMachine(game.Server(), [&] { launch(kMage, kHero); });
    ON_MACHINE(game.Client(0)) {
        Find(kHero)->GetSkillManager().SetAsControllingManager();
        launch(kHero, kMage);
    }
    game.Pump();
    const auto shots = game.OnEach([] {
        std::map<std::uint32_t, std::uint32_t> idOfCasters;
        ObjectManager& objects = Singleton<ObjectManager>::Get();
        for (std::uint32_t id : objects.GetObjectIds())
            if (const auto* shot = objects.GetObject<ProjectileBase>(id); shot && shot->IsInWorld())
                idOfCasters[shot->GetInfo().casterId] = id;
        return idOfCasters;
    });
    EXPECT_EQ(shots[0].size(), 2u);
    EXPECT_EQ(shots, std::vector(3, shots[0]));
    for (TestMachine* tm : game.Machines())
        EXPECT_EQ(tm->CountLog("is in use here"), 0);
}

// A skill that costs mana and cools down: the first projectile of a hit pays, the hit's others go
// free, none past them; a later hit needs an animation that has one.
TEST_F(SpellsOverNetwork, AClientsCostlyLaunchesRideOnlyOnAPaidHit) {
    constexpr std::uint32_t kJavelin = 8;
    const std::pair<int, bool> rows[] = {{0, false}, {1, true}, {0, true}, {0, false},
                                         {2, false}, {1, true}, {0, true}};
    std::uint32_t id = kFirstHeroShot;
    for (const auto& [hitIteration, taken] : rows)
        EXPECT_EQ(SendLaunch(kJavelin, id++, hitIteration), taken) << hitIteration;
    EXPECT_EQ(game.Server().CountLog("more projectiles than its paid hit launches"), 2);
    EXPECT_EQ(game.Server().CountLog("a later hit of no paid use"), 1);
}

// Each machine picks its own clip of a pool: a later hit is taken while the server's copy swings
// a clip of one hit, as the client's may swing one of two.
TEST_F(SpellsOverNetwork, AClientsLaterHitCountsTheHitsOfEveryClipOfThePool) {
    constexpr std::uint32_t kJavelin = 8;
    ON_MACHINE(game.Server()) {
        Character& hero = *Find(kHero);
        AnimationSet& set = *hero.GetAnimationSet();
        do
            ASSERT_TRUE(set.PlayAnimation(hero, AnimationSet_Type::Attack, Name(), 1.0f, false, 0));
        while (set.GetChosenIndex(AnimationSet_Type::Attack) != 0);
    }
    EXPECT_TRUE(SendLaunch(kJavelin, kFirstHeroShot, 1));
    EXPECT_TRUE(SendLaunch(kJavelin, kFirstHeroShot + 1, 2));
    EXPECT_FALSE(SendLaunch(kJavelin, kFirstHeroShot + 2, 3));
}

}  // namespace spells_net
}  // namespace GAME::test
