// The scripted player's skills: its points go to the least raised of the class's fighting and
// passive skills, and in a fight it keeps its buff up, calls its pet and meets a far foe with its
// ranged skill; nothing is cast without a foe near.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/text/LocalizationManager.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/core/players/Team.h"
#include "Game/skills/SkillActivated.h"
#include "Game/skills/manager/SkillManager.h"
#include "Game/skills/spawn/Skill_SpawnPet.h"
#include "Host/HostApp.h"
#include "Host/play/PlayEventLog.h"
#include "Host/play/drivers/SkillDriver.h"
#include "HostRunSupport.h"
#include "support/CharacterSetUp.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// The four Warfare skill records the driver is expected to raise and use, listed in the order the
// tests check them.
constexpr const char* kJavelin = "Records/Skills/Warfare/Javelin.dbr";
constexpr const char* kWarCry = "Records/Skills/Warfare/WarCry.dbr";
constexpr const char* kCallHound = "Records/Skills/Warfare/CallHound.dbr";
constexpr const char* kToughness = "Records/Skills/Warfare/Toughness.dbr";

// Setup loads the sample text folder before the objects, so that skill names print as "Javelin" or
// "Call of the Hound".
class SkillDriverTest : public ::testing::Test {
protected:
    // `out` is a temporary file that the event log writes into and Printed reads back.
    SkillDriverTest() : tm(TestMachine::SampleDataDir()), out(std::tmpfile()) {
        LocalizationManager::Instance().LoadFolder(TestMachine::SampleDataDir() + "/Text");
        InitializeObjects();
        gGameEngine->SetGameLoading(false);
        EXPECT_TRUE(World::Get().LoadLevel("Levels/Sample/Sample.level"));
        player = MainPlayerInMeadow();
        log.emplace(out);
        log->Attach(player->GetObjectId());
        // The driver keeps the log it is built from. The optional members let both be built after
        // the player exists and destroyed in a chosen order.
        driver.emplace(*log);
    }
    // The driver is reset before the log it was built on. The level and objects are torn down
    // next, and the file is closed last.
    ~SkillDriverTest() override {
        driver.reset();
        log.reset();
        World::Get().UnloadLevel();
        ShutdownObjects();
        std::fclose(out);
    }

    // A monster with 5000 life lasts through the whole fight, so the test can check that its life
    // dropped below 5000.
    static Character* Foe(float x, float z) {
        return SampleHeroInMeadow(Team::Monster, x, z, 5000.0f);
    }
    // Looks up the player's skill object for a record, going through the id its skill manager
    // finds.
    Skill* Get(const char* record) {
        return Singleton<ObjectManager>::Get().GetObject<Skill>(
            player->GetSkillManager().FindSkillId(record));
    }
    // Each frame follows the same order: the driver acts on the current game time, a 33 ms frame
    // runs, then the log records what happened.
    void Play(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            driver->Step(*player, gEngine->GetGameTime());
            RunFrame(33);
            log->Observe();
        }
    }
    std::string Printed() { return WrittenTo(out); }

    TestMachine tm;
    std::FILE* out;
    std::optional<PlayEventLog> log;
    Player* player = nullptr;
    std::optional<SkillDriver> driver;
};

// Topping the points up to exactly 5 and running 7 steps spends them one per step. That gives
// Javelin, War Cry, Call of the Hound and Toughness one point each (4 in all), and the fifth goes
// back to Javelin, making it level 2. Onslaught gets none.
TEST_F(SkillDriverTest, PointsGoToTheLeastRaisedFightingSkillsOneATurn) {
    player->GetExperienceLevelControl().AddSkillPoints(5 - player->GetSkillPoints());
    Play(7);
    EXPECT_EQ(player->GetSkillPoints(), 0u);
    // One each in the class's order, then the first again.
    EXPECT_EQ(Get(kJavelin)->GetSkillLevel(), 2u);
    EXPECT_EQ(Get(kWarCry)->GetSkillLevel(), 1u);
    EXPECT_EQ(Get(kCallHound)->GetSkillLevel(), 1u);
    EXPECT_EQ(Get(kToughness)->GetSkillLevel(), 1u);  // a passive lends its attributes: it counts
    EXPECT_EQ(Get("Records/Skills/Warfare/Onslaught.dbr")->GetSkillLevel(), 0u);
    const std::string printed = Printed();
    EXPECT_NE(printed.find("you learn Javelin (level 1)"), std::string::npos) << printed;
    EXPECT_NE(printed.find("you learn Javelin (level 2)"), std::string::npos) << printed;
    EXPECT_NE(printed.find("you learn Call of the Hound (level 1)"), std::string::npos) << printed;
    // Without a foe near nothing is cast.
    EXPECT_FALSE(dynamic_cast<SkillActivatedBuffSelf&>(*Get(kWarCry)).IsOn());
    EXPECT_EQ(printed.find("you cast"), std::string::npos) << printed;
}

// With 4 points, each of the four skills reaches level 1. The foe starts about 12 m away, far
// enough that the ranged Javelin is expected. 150 frames is about 5 s of play.
TEST_F(SkillDriverTest, InAFightItKeepsItsBuffUpCallsItsPetAndStrikesFarFoes) {
    player->GetExperienceLevelControl().AddSkillPoints(4 - player->GetSkillPoints());
    Character* far = Foe(20.0f, 17.0f);  // 12 m
    Play(150);
    EXPECT_TRUE(dynamic_cast<SkillActivatedBuffSelf&>(*Get(kWarCry)).IsOn());
    EXPECT_EQ(dynamic_cast<Skill_SpawnPet&>(*Get(kCallHound)).GetPets().size(), 1u);
    EXPECT_LT(far->GetCurrentLife(), 5000.0f);
    const std::string printed = Printed();
    // Besides the three casts, the log must show the hound joining and the pet's stats block: its
    // health, its heading and its damage.
    for (const char* line :
         {"you cast War Cry", "you cast Call of the Hound", "you cast Javelin",
          "comes to your side", "  Health: 70", "  What Hound can do:", "  3-5 Physical Damage"})
        EXPECT_NE(printed.find(line), std::string::npos) << line << "\n" << printed;
}

}  // namespace
}  // namespace GAME::test
