// A statue woken by a spirit's blow on the server rises on the client too: the server's statue
// controller decides inside the blow's command, and its team, invincibility and anger still
// reach the client, which has no such controller.
#include <gtest/gtest.h>

#include <utility>

#include "Engine/sys/Machine.h"
#include "ai/monster/states/MonsterCombatTestSupport.h"
#include "support/FloorPoint.h"
#include "support/NetTestGame.h"

namespace GAME::test {
namespace {

// Fixed ids let each machine create the statue and the spirit under the same id. A lookup by id on
// either machine then finds the same character.
constexpr std::uint32_t kStatueId = 0x20000;
constexpr std::uint32_t kSpiritId = 0x20100;

// These records are added on both machines. Unlike the single-machine test, the statue's brain
// here names no spirit record.
const std::pair<const char*, const char*> kSpiritRecords[] = {
    {"Records/Test/NetQuicken.dbr", R"({"Class": "Skill_AttackSpell", "skillMaxLevel": 1,
        "distanceProfile": "Short", "skillManaCost": [0]})"},
    {"Records/Test/NetSpiritBrain.dbr", R"({"Class": "ControllerSpirit"})"},
    {"Records/Test/NetStatueBrain.dbr", R"({"Class": "ControllerSpiritHost"})"},
    {"Records/Test/NetSpirit.dbr", R"({"Class": "Monster", "characterLife": 50,
        "characterSpellCastSpeed": 1.0, "characterRunSpeed": 100,
        "controller": "Records/Test/NetSpiritBrain.dbr",
        "skillName1": "Records/Test/NetQuicken.dbr", "skillLevel1": 1,
        "specialAttack5SkillName": "Records/Test/NetQuicken.dbr",
        "unarmedRespawnAnim": "Creatures/Anims/Human_Rise.anm",
        "unarmedSpellAttackAnim": "Creatures/Anims/Human_Invoke.anm",
        "unarmedRunAnim": "Creatures/Anims/Human_Run.anm",
        "unarmedDieAnim1": "Creatures/Anims/Human_Die.anm"})"},
    {"Records/Test/NetStatue.dbr", R"({"Class": "SpiritHost", "characterLife": 80,
        "controller": "Records/Test/NetStatueBrain.dbr",
        "unarmedSpecialAnim1": "Creatures/Anims/Human_Idle.anm",
        "unarmedSpecialAnimRef1": "StatueSit",
        "unarmedSpecialAnim2": "Creatures/Anims/Human_Rise.anm",
        "unarmedSpecialAnimRef2": "StatueRise"})"},
};

// The Meadow region is looked up on each call, since the function runs on whichever machine is
// current. The monster is not added to any update list, and the frame callback below updates it by
// hand.
Monster* PlaceMonster(const char* record, std::uint32_t id, float x, float z) {
    auto* monster = Singleton<ObjectManager>::Get().CreateObjectFromFile<Monster>(record, id);
    Region* meadow = World::Get().GetRegion("Meadow");
    PlaceOnFloor(monster, meadow, x, z);
    monster->InitialUpdate();
    monster->ResetMovementManager();
    return monster;
}

TEST(SpiritOverNetwork, AStatueASpiritWakesOnTheServerRisesOnTheClient) {
    CombatWorldCopy copy;
    NetTestGame game(1, copy.Root());
    // Each block runs with its machine current. It sets up the objects, takes that machine's role,
    // loads the level, adds the records and places the statue and the spirit under their fixed
    // ids.
    for (int index = 0; index < 2; ++index)
        ON_MACHINE(*game.Machines()[index]) {
            InitializeObjects();
            game.TakeRole(*game.Machines()[index]);
            ASSERT_TRUE(World::Get().LoadLevel("Levels/Sample/Sample.level"));
            for (const auto& [name, text] : kSpiritRecords)
                ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(name, text));
            PlaceMonster("Records/Test/NetStatue.dbr", kStatueId, 20, 20);
            PlaceMonster("Records/Test/NetSpirit.dbr", kSpiritId, 14, 20);
        }
    // This runs 300 frames of 33 ms, about 10 s. On every machine, the callback updates only the
    // two known ids, calling UpdateSelf before PreAnimationUpdate, and skips any id that no longer
    // resolves.
    game.RunFrames(300, 33, [](TestMachine&, int) {
        for (std::uint32_t id : {kStatueId, kSpiritId})
            if (auto* c = Singleton<ObjectManager>::Get().GetObject<Character>(id)) {
                c->UpdateSelf(33);
                c->PreAnimationUpdate(33);
            }
    });
    // The spirit is checked for null because it may already be gone once it has died into the
    // statue.
    const auto seen = game.OnEach([] {
        auto& objects = Singleton<ObjectManager>::Get();
        const auto* statue = objects.GetObject<Character>(kStatueId);
        const auto* spirit = objects.GetObject<Character>(kSpiritId);
        return std::make_tuple(statue->GetTeam() == TeamManager::DefaultMonsterTeam(),
                               statue->IsInvincible(), statue->CausesAnger(),
                               spirit && spirit->IsAlive());
    });
    // On the server the statue must be on the monster team, not invincible and causing anger, and
    // the spirit must be dead or gone.
    EXPECT_EQ(seen[0], std::make_tuple(true, false, true, false));
    // The client must see exactly what the server sees.
    EXPECT_EQ(seen[1], seen[0]);
    game.OnEach(ShutdownObjects);
}

}  // namespace
}  // namespace GAME::test
