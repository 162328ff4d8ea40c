// The Bandari jumps to its next teleport point at each quarter of its life it loses, once per
// landing, waking the warriors of that point; a warrior marches or stands by what is ahead of it.
#include <gtest/gtest.h>

#include <string>

#include "Engine/world/InstanceGroupManager.h"
#include "Engine/world/UniqueIdMap.h"
#include "Game/ai/bosses/bandari/BandariTeleportPoint.h"
#include "Game/ai/bosses/bandari/ControllerBandari.h"
#include "Game/ai/bosses/bandari/ControllerTerracotta.h"
#include "ai/monster/states/MonsterCombatTestSupport.h"
#include "support/CharacterSetUp.h"

namespace GAME::test {
namespace {

constexpr const char* kBandariRecord = "Records/Test/Bandari.dbr";
constexpr const char* kWarriorRecord = "Records/Test/Warrior.dbr";
constexpr int kPointCount = 3;

UniqueId Uid(int n) {
    UniqueId id;
    char text[33];
    std::snprintf(text, sizeof text, "b0a0000000000000000000000000%04x", n);
    EXPECT_TRUE(id.FromString(text));
    return id;
}

class BandariBossTest : public MonsterCombatTest {
protected:
    void SetUp() override {
        MonsterCombatTest::SetUp();
        Record("Records/Test/Blink.dbr", R"({"Class": "Skill_AttackSpellTeleportSelf",
            "skillMaxLevel": 1, "skillManaCost": [0]})");
        Record("Records/Test/BandariBrain.dbr", R"({"Class": "ControllerBandari"})");
        Record(kBandariRecord,
               R"({"Class": "Monster", "characterLife": 100, "characterSpellCastSpeed": 1.0,
            "controller": "Records/Test/BandariBrain.dbr",
            "skillName1": "Records/Test/Blink.dbr", "skillLevel1": 1,
            "specialAttack5SkillName": "Records/Test/Blink.dbr",
            "unarmedSpellAttackAnim": "Creatures/Anims/Human_Invoke.anm",
            "unarmedDieAnim1": "Creatures/Anims/Human_Die.anm"})");
        Record("Records/Test/Point.dbr", R"({"Class": "BandariTeleportPoint"})");
    }
    // An entity of the record placed under the unique id n (its controller attaches then).
    template <class T>
    T* Place(const char* record, int n, float x, float z) {
        auto* entity = Singleton<ObjectManager>::Get().CreateObjectFromFile<T>(record);
        entity->SetUniqueId(Uid(n));
        UniqueIdMap::Get().Add(Uid(n), entity->GetObjectId());
        PlaceOnFloor(entity, meadow, x, z);
        entity->InitialUpdate();
        if constexpr (std::is_base_of_v<Character, T>)
            characters.push_back(entity);
        return entity;
    }
    void DefineWarrior(float marchRange, bool walks = true) {
        Record("Records/Test/WarriorBrain.dbr",
               R"({"Class": "ControllerTerracotta", "MarchRange": )" + std::to_string(marchRange) +
                   "}");
        Record(kWarriorRecord,
               std::string(R"({"Class": "Monster", "characterLife": 100,
            "characterSpellCastSpeed": 1.0, "controller": "Records/Test/WarriorBrain.dbr",
            "unarmedRunAnim": "Creatures/Anims/Human_Run.anm",
            "unarmedDieAnim1": "Creatures/Anims/Human_Die.anm")") +
                   (walks ? R"(, "unarmedWalkAnim": "Creatures/Anims/Human_Walk.anm"})" : "}"));
    }
    // The lair: the boss (id 1), its points (ids 10..) in one group, and under each point's own
    // group the warrior (ids 20..) it wakes.
    void BuildLair(int points) {
        InstanceGroupManager& groups = *InstanceGroupManager::Get();
        InstanceGroup* lair = groups.AddGroup("Lair", "Bandari");
        lair->AddMember(Uid(1));
        InstanceGroup* all = groups.AddGroup("Points", "Bandari Teleport Points", lair);
        for (int k = 0; k < points; ++k) {
            all->AddMember(Uid(10 + k));
            InstanceGroup* own =
                groups.AddGroup("Point" + std::to_string(k), "Bandari Teleport Points", all);
            own->AddMember(Uid(10 + k));
            groups.AddGroup("Warriors" + std::to_string(k), "Terracotta Warriors", own)
                ->AddMember(Uid(20 + k));
            Place<BandariTeleportPoint>("Records/Test/Point.dbr", 10 + k, 10.0f + 8.0f * k, 40);
            warriors[k] = Place<Monster>(kWarriorRecord, 20 + k, 10.0f + 8.0f * k, 34);
        }
    }
    static ControllerBandari* BandariBrain(const Monster* boss) {
        return Singleton<ObjectManager>::Get().GetObject<ControllerBandari>(
            boss->GetControllerId());
    }
    // The boss in a full lair of still warriors.
    Monster* PlaceInLair() {
        DefineWarrior(0.0f);
        BuildLair(kPointCount);
        return Place<Monster>(kBandariRecord, 1, 20, 20);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    Monster* warriors[kPointCount] = {};
};

TEST_F(BandariBossTest, JumpsOncePerLandingAndWakesEachPointsWarriors) {
    Monster* boss = PlaceInLair();
    ControllerBandari* brain = BandariBrain(boss);
    ASSERT_EQ(brain->GetTeleportPoints().size(), 3u);
    Frames(2);
    EXPECT_EQ(brain->GetNextTeleport(), 0);

    // Above 3/4 of its life it stays; below, it jumps once, and once more per landing even
    // though its life is past every threshold.
    SetLife(*boss, 80.0f, 100.0f);
    Frames(2);
    EXPECT_EQ(brain->GetNextTeleport(), 0);
    SetLife(*boss, 10.0f, 100.0f);
    Frame();
    EXPECT_EQ(brain->GetNextTeleport(), 1);
    EXPECT_FALSE(brain->IsArmed());
    EXPECT_EQ(Executing(brain), "UseSkillOnPoint");
    EXPECT_EQ(Executing(Brain(warriors[0])), "AttackMarch");
    EXPECT_EQ(Executing(Brain(warriors[1])), "Startup");
    Frames(3);
    EXPECT_EQ(brain->GetNextTeleport(), 1);  // still in the air

    Frames(120);
    EXPECT_EQ(brain->GetNextTeleport(), 3);
    EXPECT_EQ(Executing(Brain(warriors[2])), "AttackMarch");
    // It stands at the last point, which is now its home.
    EXPECT_LT(boss->GetPosition().DistanceTo(At(26, 40)), 0.5f);
    EXPECT_LT(boss->GetSpawnPoint().GetPosition().DistanceTo(At(26, 40)), 0.5f);
}

TEST_F(BandariBossTest, WithoutPointsItNeverJumps) {
    Monster* boss = Place<Monster>(kBandariRecord, 1, 20, 20);
    ControllerBandari* brain = BandariBrain(boss);
    EXPECT_TRUE(brain->GetTeleportPoints().empty());
    SetLife(*boss, 5.0f, 100.0f);
    Frames(30);
    EXPECT_EQ(brain->GetNextTeleport(), 0);
    EXPECT_FALSE(brain->TeleportToNextPoint());
    EXPECT_LT(boss->GetPosition().DistanceTo(At(20, 20)), 0.5f);
}

// A stun clears the jump before it lands: taken as landed where the boss stands, it jumps again
// at the next threshold instead of never again.
TEST_F(BandariBossTest, AJumpClearedInTheAirDoesNotEndTheJumpsForGood) {
    Monster* boss = PlaceInLair();
    ControllerBandari* brain = BandariBrain(boss);
    Frames(2);
    SetLife(*boss, 60.0f, 100.0f);
    Frame();
    ASSERT_EQ(Executing(brain), "UseSkillOnPoint");
    brain->StunMe(100.0f);
    Frames(30);
    EXPECT_LT(boss->GetPosition().DistanceTo(At(20, 20)), 0.5f);
    EXPECT_EQ(brain->GetNextTeleport(), 1);
    SetLife(*boss, 40.0f, 100.0f);
    Frame();
    EXPECT_EQ(brain->GetNextTeleport(), 2);
}

// A held boss jumps once it is released: cast through a stun that ran out in the air, the jump
// left it stunned for good where it landed.
TEST_F(BandariBossTest, AHeldBossJumpsOnceReleased) {
    Monster* boss = PlaceInLair();
    ControllerBandari* brain = BandariBrain(boss);
    Frames(2);
    boss->AddFixedDurationDamage(CombatAttributeType::Stun, 1.0f, 0.3f);
    boss->GetDurationDamageManager().EndAttack();
    SetLife(*boss, 60.0f, 100.0f);
    Frame();
    EXPECT_EQ(Executing(brain), "Stunned");
    EXPECT_EQ(brain->GetNextTeleport(), 0);
    Frames(60);
    EXPECT_EQ(brain->GetNextTeleport(), 1);
    EXPECT_NE(Executing(brain), "Stunned");
    EXPECT_LT(boss->GetPosition().DistanceTo(At(10, 40)), 0.5f);
}

// A boss held and beaten to death beside its foe once jumped as its hold was cleared in its
// death: the warriors of the next point woke, and the dead boss stood in its jump for good.
TEST_F(BandariBossTest, AFallenBossJumpsNoMore) {
    Monster* boss = PlaceInLair();
    ControllerBandari* brain = BandariBrain(boss);
    Frames(2);
    boss->AddFixedDurationDamage(CombatAttributeType::Stun, 1.0f, 2.0f);
    boss->GetDurationDamageManager().EndAttack();
    SpawnHero(21, 20);
    Frames(3);
    ASSERT_EQ(Executing(brain), "Stunned");
    brain->KillMe();
    for (int i = 0; i < 90; ++i) {
        Frame();
        if (const std::string state = Executing(brain); state != "Dying" && state != "Dead") {
            ADD_FAILURE() << state << " at frame " << i;
            break;
        }
    }
    EXPECT_EQ(brain->GetNextTeleport(), 0);
    EXPECT_EQ(Executing(Brain(warriors[0])), "Startup");
}

// A warrior woken as it falls or after it fell stays in its death: it once left it to march and
// pursue its foe, a corpse on the move for good.
TEST_F(BandariBossTest, AFallenWarriorStaysInItsDeathWhenWoken) {
    DefineWarrior(0.0f);
    int n = 20;
    for (const int framesSinceKilled : {1, 60}) {
        SCOPED_TRACE(framesSinceKilled);
        Monster* warrior = Place<Monster>(kWarriorRecord, n++, 10, 20);
        Character* hero = SpawnHero(10, 21);
        auto* brain = static_cast<ControllerTerracotta*>(Brain(warrior));
        Frames(2);
        brain->SetMostHatedEnemy(hero->GetObjectId());
        brain->KillMe();
        Frames(framesSinceKilled);
        brain->StartAttackMarch();
        for (int i = 0; i < 80; ++i) {
            Frame();
            if (const std::string state = Executing(brain); state != "Dying" && state != "Dead") {
                ADD_FAILURE() << state << " at frame " << i;
                break;
            }
        }
        EXPECT_EQ(warrior->GetLifeState(), Character_LifeState::Dead);
        World::Get().RemoveEntity(hero);
        World::Get().RemoveEntity(warrior);
        characters.clear();
    }
}

// A warrior woken while trapped is freed when the trap ends, where it once refused every move for
// good.
TEST_F(BandariBossTest, AWarriorWokenWhileTrappedIsFreedWhenTheTrapEnds) {
    DefineWarrior(0.0f);
    Monster* warrior = Place<Monster>(kWarriorRecord, 20, 10, 20);
    Frames(2);
    warrior->AddFixedDurationDamage(CombatAttributeType::Trap, 1.0f, 0.3f);
    warrior->GetDurationDamageManager().EndAttack();
    Frame();
    ASSERT_EQ(Executing(Brain(warrior)), "Trapped");
    ASSERT_TRUE(warrior->IsTrapped());
    static_cast<ControllerTerracotta*>(Brain(warrior))->StartAttackMarch();
    Frames(20);
    EXPECT_FALSE(warrior->IsTrapped());
}

// A warrior woken while stunned or frozen stays put until released, then marches: it once
// walked off inside its hold.
TEST_F(BandariBossTest, AWarriorWokenWhileHeldMarchesOnceReleased) {
    DefineWarrior(0.0f);
    int n = 20;
    for (const CombatAttributeType hold :
         {CombatAttributeType::Stun, CombatAttributeType::Freeze}) {
        SCOPED_TRACE(static_cast<int>(hold));
        Monster* warrior = Place<Monster>(kWarriorRecord, n++, 10, 20);
        auto* brain = static_cast<ControllerTerracotta*>(Brain(warrior));
        Frames(2);
        warrior->AddFixedDurationDamage(hold, 1.0f, 0.5f);
        warrior->GetDurationDamageManager().EndAttack();
        Frame();
        brain->StartAttackMarch();
        Frames(10);
        EXPECT_NE(Executing(brain), "AttackMarch");
        EXPECT_LT(warrior->GetPosition().DistanceTo(At(10, 20)), 0.05f);
        Frames(20);
        EXPECT_EQ(Executing(brain), "AttackMarch");
        EXPECT_GT(warrior->GetPosition().local.z, 20.2f);
        World::Get().RemoveEntity(warrior);
        characters.clear();
    }
}

// A warrior faces +z. Its most hated enemy stands `ahead` metres in front (negative: behind).
// A warrior sent back ("Return") takes that enemy on at once ("Pursue").
struct WarriorCase {
    float marchRange;
    float ahead;
    const char* expected;
};

TEST_F(BandariBossTest, AWarriorMarchesOrFallsBackByWhatIsAheadOfIt) {
    const WarriorCase cases[] = {
        {0.0f, -3.0f, "Pursue"},       // behind counts as 0: below the attack range
        {0.0f, 1.5f, "Pursue"},        // within the attack range
        {0.0f, 6.0f, "Startup"},       // no march range: it waits
        {4.0f, -3.0f, "AttackMarch"},  // behind, but within the march range
        {4.0f, 3.0f, "AttackMarch"},  {4.0f, 6.0f, "Startup"},
    };
    int n = 100;
    for (const WarriorCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.marchRange) + " " + std::to_string(c.ahead));
        DefineWarrior(c.marchRange);
        Monster* warrior = Place<Monster>(kWarriorRecord, n++, 10, 20);
        Character* hero = SpawnHero(10, 20 + c.ahead);
        auto* brain = Singleton<ObjectManager>::Get().GetObject<ControllerTerracotta>(
            warrior->GetControllerId());
        ASSERT_NE(brain, nullptr);
        EXPECT_FLOAT_EQ(brain->GetForwardDistance(hero->GetObjectId()),
                        c.ahead > 0.0f ? c.ahead : 0.0f);
        Frame();
        brain->SetMostHatedEnemy(hero->GetObjectId());
        brain->GetExecutingState()->OnUpdate(0);
        EXPECT_EQ(Executing(brain), c.expected);
        // Out of the way of the next case.
        World::Get().RemoveEntity(hero);
        World::Get().RemoveEntity(warrior);
        characters.clear();
    }
}

// A march that cannot go on. Without a walk animation every step ends at once: the march must
// not start the next one from within it (that hung the frame), and stands. At the meadow's far
// edge, facing out, no path leads to the next step, which never sets out: the march ends there
// instead of standing for good.
TEST_F(BandariBossTest, AWarriorThatCannotMarchOnStandsOrFallsBack) {
    const struct {
        bool walks;
        float z;
        const char* state;
    } cases[] = {{false, 20, "AttackMarch"}, {true, 62, "Idle"}};
    int n = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        DefineWarrior(4.0f, c.walks);
        Monster* warrior = Place<Monster>(kWarriorRecord, n++, 10, c.z);
        auto* brain = Singleton<ObjectManager>::Get().GetObject<ControllerTerracotta>(
            warrior->GetControllerId());
        ASSERT_NE(brain, nullptr);
        Frame();
        brain->StartAttackMarch();
        Frames(3);
        EXPECT_EQ(Executing(brain), c.state);
        EXPECT_LT(warrior->GetPosition().DistanceTo(At(10, c.z)), 0.5f);
        EXPECT_FALSE(warrior->IsMoving());
        World::Get().RemoveEntity(warrior);
        characters.clear();
    }
}

// A frame that ends a step leaves the warrior's body short of the step's end until the next
// frame places it; the next step must still lead on from where the walk got to, whatever the
// frame's length.
TEST_F(BandariBossTest, AWarriorMarchesOnInFramesOfAnyLength) {
    int n = 40;
    for (const int ms : {33, 2500}) {
        SCOPED_TRACE(ms);
        DefineWarrior(4.0f);
        Monster* warrior = Place<Monster>(kWarriorRecord, n++, 10, 10);
        auto* brain = Singleton<ObjectManager>::Get().GetObject<ControllerTerracotta>(
            warrior->GetControllerId());
        ASSERT_NE(brain, nullptr);
        Frame();
        brain->StartAttackMarch();
        for (int elapsed = 0; elapsed < 15000; elapsed += ms)
            Frame(ms);
        EXPECT_EQ(Executing(brain), "AttackMarch");
        EXPECT_GT(warrior->GetPosition().local.z, 20.0f);
        World::Get().RemoveEntity(warrior);
        characters.clear();
    }
}

}  // namespace
}  // namespace GAME::test
