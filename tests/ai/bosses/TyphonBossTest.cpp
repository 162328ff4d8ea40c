// Typhon's fight among the statues on the deciding machine: which statue it seeks and with which
// transfer skill, the god attacks it borrows and gives back, and the end of the play-through
// when it dies.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "Engine/records/RecordDatabase.h"
#include "Engine/world/World.h"
#include "Game/ai/bosses/typhon/ControllerTyphon.h"
#include "Game/characters/Player.h"
#include "Game/characters/monster/Typhon.h"
#include "Game/characters/monster/TyphonStatue.h"
#include "Game/core/ActivityManager.h"
#include "Game/core/GameEngine.h"
#include "Game/core/net/commands/CharacterCommands.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "support/CharacterSetUp.h"
#include "support/RecordingUI.h"
#include "support/RegionTest.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace typhonboss {

// Notes whom and with which skill each pursuit of a statue set out.
class NotingPursuit : public ControllerAIStateT<ControllerTyphon, Typhon> {
public:
    using ControllerAIStateT::ControllerAIStateT;
    // Each begin records the controller's current enemy and skill id at that moment. OnEnd and
    // OnUpdate do nothing, so once the state is entered it holds still for the test to inspect.
    void OnBegin() override { begun.emplace_back(GetCurrentEnemy(), GetCurrentSkillID()); }
    void OnEnd() override {}
    void OnUpdate(int) override {}
    std::vector<std::pair<std::uint32_t, std::uint32_t>> begun;
};

class TyphonProbe : public ControllerTyphon {
    RTTI_DECLARE(TyphonProbe)
public:
    // The probe registers the base states first and then adds a noting state under "PursueStatue"
    // and under "Return". The controller owns each state once it is moved in, and the raw pointers
    // kept here stay valid while the controller lives.
    void RegisterStates() override {
        ControllerTyphon::RegisterStates();
        auto state = std::make_unique<NotingPursuit>(this);
        pursuit = state.get();
        AddState("PursueStatue", std::move(state));
        auto back = std::make_unique<NotingPursuit>(this);
        returning = back.get();
        AddState("Return", std::move(back));
    }
    NotingPursuit* pursuit = nullptr;
    NotingPursuit* returning = nullptr;
};
RTTI_IMPLEMENT(TyphonProbe, ControllerTyphon)

class SavingUI : public RecordingUI {
public:
    // Each save is recorded as "save N", where N is the difficulty as an int, or as "autosave".
    // Every call reports success.
    bool SaveGame(GameDifficulty difficulty) override {
        calls.push_back("save " + std::to_string(static_cast<int>(difficulty)));
        return true;
    }
    bool SaveGame() override {
        calls.push_back("autosave");
        return true;
    }
};

// The transfer skill ids are held by god index. The godOf table below uses the same order: zeus 0,
// demeter 1, hades 2, apollo 3.
constexpr std::uint32_t kTransfer[ControllerTyphon::kGodCount] = {101, 102, 103, 104};

class TyphonBoss : public RegionTest {
protected:
    // Each god's statue record carries that god's name. Typhon stands at (100, 100) with its probe
    // controller attached both ways. The transfer skills are set before InitialUpdate.
    TyphonBoss() {
        RecordDatabase& records = Singleton<RecordDatabase>::Get();
        for (const char* god : {"zeus", "demeter", "hades", "apollo"})
            EXPECT_TRUE(records.AddRecordText(
                std::string("Records/Boss/") + god + ".dbr",
                std::string(R"({"Class": "TyphonStatue", "skillGodName": ")") + god + "\"}"));
        OpenRegion("Court", Vec3(0, 0, 0), Vec3(1200, 50, 1200));
        typhon = Objects().CreateObject<Typhon>();
        World::Get().AddEntity(typhon, At(100, 100), true);
        SetLife(*typhon, 100.0f, 100.0f);
        typhon->SetLifeState(Character_LifeState::Alive);
        controller = Objects().CreateObject<TyphonProbe>();
        controller->AttachParent(typhon->GetObjectId());
        typhon->SetControllerId(controller->GetObjectId());
        for (int god = 0; god < ControllerTyphon::kGodCount; ++god)
            controller->SetTransferSkill(god, kTransfer[god]);
        controller->InitialUpdate();
    }
    ~TyphonBoss() override { ShutdownObjects(); }

    // Each statue is placed alive with 50 of 50 life.
    TyphonStatue* Statue(const char* god, float x, float z) {
        auto* statue = Objects().CreateObjectFromFile<TyphonStatue>(std::string("Records/Boss/") +
                                                                    god + ".dbr");
        EXPECT_NE(statue, nullptr);
        World::Get().AddEntity(statue, At(x, z), true);
        SetLife(*statue, 50.0f, 50.0f);
        statue->SetLifeState(Character_LifeState::Alive);
        return statue;
    }

    Typhon* typhon = nullptr;
    TyphonProbe* controller = nullptr;
};

TEST_F(TyphonBoss, StatuesAreSoughtWithTheirOwnGodsTransferSkillWhateverTheirPlaceInTheList) {
    EXPECT_FALSE(controller->SelectStatue()) << "no statue stands";
    // At x 700, this statue is 600 from Typhon.
    Statue("apollo", 700, 100);  // beyond 500
    TyphonStatue* fallen = Statue("zeus", 110, 100);
    fallen->SetLifeState(Character_LifeState::Dead);
    EXPECT_FALSE(controller->SelectStatue());
    // Five standing statues: the fifth (list place 4) has no transfer skill of its own place.
    std::map<std::uint32_t, int> godOf;
    // Each statue's x grows with the map's size at the moment of the call, so the five stand at
    // 120, 130, 140, 150 and 160. Both hades statues map to index 2.
    for (const auto& [god, index] :
         {std::pair{"apollo", 3}, {"hades", 2}, {"zeus", 0}, {"demeter", 1}, {"hades", 2}})
        godOf[Statue(god, 120.0f + 10.0f * static_cast<float>(godOf.size()), 120)->GetObjectId()] =
            index;
    // Seeding makes the sixty selections repeat on every run.
    crt_srand(7);
    std::map<std::uint32_t, int> chosen;
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(controller->SelectStatue());
        const auto [statue, skill] = controller->pursuit->begun.back();
        ASSERT_TRUE(godOf.contains(statue)) << "the statue beyond reach is never sought";
        EXPECT_NE(statue, fallen->GetObjectId());
        // The fifth statue, the second hades, must get hades's 103, the skill of its own god,
        // whatever its place in the list.
        EXPECT_EQ(skill, kTransfer[godOf[statue]]);
        // The sought statue also becomes Typhon's most hated enemy.
        EXPECT_EQ(controller->GetMostHatedEnemy(), statue);
        ++chosen[statue];
    }
    EXPECT_EQ(chosen.size(), 5u) << "every standing statue in reach comes up";
}

TEST_F(TyphonBoss, ALoneStatueIsChosenEveryTime) {
    // A lone statue is chosen every time, always at list index 0.
    TyphonStatue* only = Statue("hades", 130, 100);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(controller->SelectStatue());
        EXPECT_EQ(controller->pursuit->begun.back().first, only->GetObjectId());
        EXPECT_EQ(controller->GetLastStatueIndex(), 0);
    }
}

TEST_F(TyphonBoss, AStruckStatueLendsItsGodsAttacksUntilItFalls) {
    // Thunder fills zeus's first two special attack slots and is lent to Typhon only while god 0
    // is current.
    ControllerTyphon::GodAttack thunder{201, 0, 4000, 60, SkillUseRange::LongRange};
    controller->SetGodSpecialAttack1(0, thunder);
    controller->SetGodSpecialAttack2(0, thunder);
    // slot 3 of zeus stays empty
    TyphonStatue* zeus = Statue("zeus", 110, 100);
    TyphonStatue* hades = Statue("hades", 90, 100);

    zeus->UnderAttack(hades->GetObjectId());
    EXPECT_EQ(controller->GetCurrentGod(), ControllerTyphon::kNoGod) << "only Typhon's blow lends";
    // Only Typhon's own blow makes zeus god 0, lending 201 for slots 0 and 1 and leaving slot 2
    // empty.
    zeus->UnderAttack(typhon->GetObjectId());
    EXPECT_EQ(controller->GetCurrentGod(), 0);
    EXPECT_EQ(controller->GetSpecialAttack(0).skillId, 201u);
    EXPECT_EQ(controller->GetSpecialAttack(1).skillId, 201u);
    EXPECT_EQ(controller->GetSpecialAttack(2).skillId, 0u);

    hades->CharacterIsDying();
    EXPECT_EQ(controller->GetCurrentGod(), 0) << "another god's statue changes nothing";
    EXPECT_TRUE(controller->returning->begun.empty());
    // Only the death of the lending god's statue gives back Typhon's attacks and begins Return,
    // exactly once.
    zeus->CharacterIsDying();
    EXPECT_EQ(controller->GetCurrentGod(), ControllerTyphon::kNoGod);
    EXPECT_EQ(controller->GetSpecialAttack(0).skillId, 0u) << "Typhon's own attacks are back";
    EXPECT_EQ(controller->returning->begun.size(), 1u) << "and it goes back to the fight";
}

TEST_F(TyphonBoss, AStatueFallingAfterTyphonLeavesItsDeathAlone) {
    TyphonStatue* zeus = Statue("zeus", 110, 100);
    zeus->UnderAttack(typhon->GetObjectId());
    // When Typhon is dying already, its statue's death starts no Return.
    typhon->SetLifeState(Character_LifeState::Dying);
    zeus->CharacterIsDying();
    EXPECT_TRUE(controller->returning->begun.empty());
}

TEST_F(TyphonBoss, DisablingTheSkillEffectsTouchesOnlyATyphon) {
    // The command goes to both a Typhon and a statue, and neither logs the old seam's name.
    typhon->Enqueue(std::make_unique<DisableTyphonSkillEffectsConfigCmd>(typhon->GetObjectId()));
    TyphonStatue* statue = Statue("zeus", 110, 100);
    statue->Enqueue(std::make_unique<DisableTyphonSkillEffectsConfigCmd>(statue->GetObjectId()));
    EXPECT_EQ(tm.CountLog("Typhon::DisableSkillEffects"), 0) << "no longer a seam";
}

TEST_F(TyphonBoss, ItsDeathRecordsTheDifficultyCompletedAndSaves) {
    struct Case {
        int difficulty;
        // The field "stored" is the player's greatest difficulty completed before the death, and
        // "expectedStored" is its value after.
        std::uint32_t stored;  // 3: none yet
        std::uint32_t expectedStored;
        bool unlocked;
        std::vector<std::string> calls;
    };
    // Row one: nothing is stored, so difficulty 0 stores 1, unlocks a level and saves with 1. Row
    // three: difficulty 2 over a stored 1 stores 2 without unlocking. Row four: difficulty 0 over
    // a stored 1 changes nothing and only autosaves.
    const Case cases[] = {
        {0, 3, 1, true, {"boss death", "autosave", "save 1"}},
        {1, 0, 2, true, {"boss death", "autosave", "save 2"}},
        {2, 1, 2, false, {"boss death", "autosave", "save 2"}},
        {0, 1, 1, false, {"boss death", "autosave"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // Each case gets a fresh main player and a reset engine state before its boss dies.
        auto* player = Objects().CreateObject<Player>();
        gGameEngine->GetPlayerManagerClient()->SetMainPlayer(player->GetObjectId());
        player->SetGreatestDifficultyCompleted(c.stored);
        gGameEngine->SetGameDifficulty(static_cast<GameDifficulty>(c.difficulty));
        gGameEngine->SetPlayerUnlockedLevel(false);
        gGameEngine->SetAutoSave(true);
        SavingUI ui;
        gGameEngine->SetUI(&ui);
        auto* boss = Objects().CreateObject<Typhon>();
        World::Get().AddEntity(boss, At(300, 300), true);
        boss->ImDying();
        EXPECT_EQ(ui.calls, c.calls);
        EXPECT_EQ(player->GetGreatestDifficultyCompleted(), c.expectedStored);
        EXPECT_EQ(gGameEngine->GetPlayerUnlockedLevel(), c.unlocked);
        ActivityManager::Get()->Clear();
        // The UI lives inside this loop body, so the engine is set back to null before the UI goes
        // out of scope.
        gGameEngine->SetUI(nullptr);
    }
}

}  // namespace typhonboss
}  // namespace GAME::test
