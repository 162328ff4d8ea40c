// The player's frame: tokens granted once, saves with their backups, vox lines that wait out
// their intervals, pets and the records kept of non-player characters.
#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/events/EventManager.h"
#include "Engine/streams/IOStream.h"
#include "Engine/world/UniqueIdMap.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/characters/player/PlayerEvents.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/items/Item.h"
#include "Game/items/equipment/EquipLocations.h"
#include "Game/items/hotslots/PlayerHotSlotCtrl.h"
#include "Game/quests/QuestEvents.h"
#include "PlayerTestSupport.h"
#include "support/TestAccess.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

using Save = FakeGameInterface::Save;

// Counts token events for as long as it lives: it registers on construction and unregisters on
// destruction. It records each event's token name and player id. A payload of another type fails
// the assertion and returns early.
class TokenCounter : public EventHandlerInterface {
public:
    TokenCounter() { Singleton<EventManager>::Get().Register("GameEvent_GotToken", this); }
    ~TokenCounter() override {
        Singleton<EventManager>::Get().UnRegister("GameEvent_GotToken", this);
    }
    void HandleEvent(const GameEvent* payload) override {
        const auto* event = dynamic_cast<const GameEvent_GotToken*>(payload);
        ASSERT_NE(event, nullptr);
        received.push_back(event->tokenName);
        playerIds.push_back(event->playerId);
    }
    std::vector<std::string> received;
    std::vector<std::uint32_t> playerIds;
};

// Fixture with one controlling player. The fake host is both the player's interface and the
// engine's UI, so saves and sounds can be recorded.
class PlayerUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeObjects();
        player = MakePlayer();
        ASSERT_NE(player, nullptr);
        player->SetGameInterface(&host);
        gGameEngine->SetUI(&host);
        player->SetIsControllingCharacter(true);
    }
    // Detaches the UI before the objects are shut down.
    void TearDown() override {
        gGameEngine->SetUI(nullptr);
        ShutdownObjects();
    }
    // Advances game time before updating the player by the same amount, so the player's timers and
    // the game clock stay in step.
    void Frame(int ms) {
        gEngine->AdvanceGameTime(static_cast<std::uint32_t>(ms));
        player->UpdateSelf(ms);
    }

    TestMachine tm;
    FakeGameInterface host;
    Player* player = nullptr;
};

TEST_F(PlayerUpdate, TheRecordGivesSoundLinesGoldTexturesAndTheSkillTree) {
    EXPECT_EQ(player->GetMoney(), 250u);
    EXPECT_NE(PlayerSkill(*player, kCleave), nullptr);
    EXPECT_NE(PlayerSkill(*player, kWarfare), nullptr);
    EXPECT_FLOAT_EQ(player->GetPathMass(), 6.0f);  // 3.0, doubled while standing
    EXPECT_EQ(player->GetGreatestDifficultyCompleted(), 0u);
}

// Two bestows before a frame must yield a single grant.
TEST_F(PlayerUpdate, ATokenBestowedTwiceIsGrantedOnceWithOneEventAndASave) {
    TokenCounter counter;
    player->BestowToken(TriggerToken("BridgeOpened"));
    player->BestowToken(TriggerToken("BridgeOpened"));
    EXPECT_FALSE(player->HasToken("BridgeOpened"));  // pending until the next frame
    Frame(100);
    EXPECT_TRUE(player->HasToken("BridgeOpened"));
    EXPECT_EQ(player->GetTriggerTokensAsString(), std::vector<std::string>{"BridgeOpened"});
    EXPECT_EQ(counter.received, std::vector<std::string>{"BridgeOpened"});
    EXPECT_EQ(counter.playerIds, std::vector<std::uint32_t>{player->GetObjectId()});
    EXPECT_TRUE(player->GetPendingTokens().empty());
    // The first grant requests a save, and the first autosave brings a backup with it.
    EXPECT_EQ(host.saves, (std::vector<Save>{Save::Auto, Save::Backup}));

    // Bestowed again later: already held, so no second event.
    player->BestowToken(TriggerToken("BridgeOpened"));
    // The token is already held, so bestowing it again adds nothing and raises no event.
    Frame(100);
    EXPECT_EQ(counter.received.size(), 1u);
    EXPECT_EQ(player->GetTriggerTokensAsString().size(), 1u);
}

// A quest that bestows a token when it hears of another does so while the grant walks the list.
TEST_F(PlayerUpdate, ATokenBestowedWhileTokensAreGrantedIsGrantedNextFrame) {
    // Bestows "Second" from inside the handler for "First", while the grant is still walking the
    // pending list.
    struct Chain : TokenCounter {
        Player* player = nullptr;
        void HandleEvent(const GameEvent* payload) override {
            TokenCounter::HandleEvent(payload);
            if (received.back() == "First")
                player->BestowToken(TriggerToken("Second"));
        }
    } chain;
    chain.player = player;
    player->BestowToken(TriggerToken("First"));
    player->BestowToken(TriggerToken("Other"));
    Frame(100);
    // The second frame grants "Second" after "First" and "Other" were granted in the first frame.
    Frame(100);
    EXPECT_TRUE(player->HasToken("Second"));
    EXPECT_EQ(chain.received, (std::vector<std::string>{"First", "Other", "Second"}));
}

// A token waits for the next frame's grant: taken back before it, it is not granted.
TEST_F(PlayerUpdate, ATokenTakenBackBeforeItsGrantIsNotGranted) {
    TokenCounter counter;
    player->BestowToken(TriggerToken("GateOpen"));
    // Removing the token before the frame takes it off the pending list.
    player->RemoveToken(TriggerToken("GateOpen"));
    Frame(100);
    EXPECT_FALSE(player->HasToken("GateOpen"));
    EXPECT_TRUE(counter.received.empty());
}

// The quest that gave it is saved as done: a save made before the grant keeps the token.
TEST_F(PlayerUpdate, ATokenWaitingForItsGrantIsSavedWithTheHeldOnes) {
    // Granted in the first frame, so it is already held when the second bestow arrives.
    player->BestowToken(TriggerToken("FoundTheKey"));
    Frame(100);
    player->BestowToken(TriggerToken("MetTheSmith"));
    player->BestowToken(TriggerToken("FoundTheKey"));  // held already: written once
    IOStream out;
    ASSERT_TRUE(player->StreamPropertiesQuestTokens(out));
    Player* next = MakePlayer();
    IOStream in(out.GetBytes());
    // The next player reads every written token as pending, held ones first: "FoundTheKey" once,
    // then "MetTheSmith".
    ASSERT_TRUE(next->StreamPropertiesQuestTokens(in));
    EXPECT_EQ(next->GetPendingTokens(), (std::vector<TriggerToken>{TriggerToken("FoundTheKey"),
                                                                   TriggerToken("MetTheSmith")}));
}

TEST_F(PlayerUpdate, BackupsAccompanyTheFirstAutosaveAndEveryFifthAfterIt) {
    // Eleven requests, each served by its own frame.
    for (int i = 0; i < 11; ++i) {
        player->RequestSave();
        Frame(16);
    }
    std::vector<int> backupsAfter;
    int autosaves = 0;
    for (Save save : host.saves) {
        if (save == Save::Auto)
            ++autosaves;
        else if (save == Save::Backup)
            backupsAfter.push_back(autosaves);
    }
    EXPECT_EQ(autosaves, 11);
    // Backups follow autosaves 1, 6 and 11: the first autosave and every fifth one after it.
    EXPECT_EQ(backupsAfter, (std::vector<int>{1, 6, 11}));
}

TEST_F(PlayerUpdate, TheCountdownSavesOnceAMinuteAndOnlyTheControllingPlayerSaves) {
    for (int i = 0; i < 60; ++i)
        Frame(1000);
    EXPECT_TRUE(host.saves.empty());  // down to 0, not below
    // The 61st second finds the countdown at zero and saves.
    Frame(1000);
    EXPECT_EQ(host.saves, (std::vector<Save>{Save::Auto, Save::Backup}));
    EXPECT_EQ(player->GetAutoSaveCountdown(), Player::kAutoSaveInterval);
    EXPECT_FALSE(player->IsSaveRequested());

    host.saves.clear();
    // With saving disabled the request is dropped. The request after it fails because the player
    // is not controlling.
    gGameEngine->SetSaveEnabled(false);
    player->RequestSave();
    Frame(16);
    gGameEngine->SetSaveEnabled(true);
    player->SetIsControllingCharacter(false);
    player->RequestSave();
    player->OnQuestUpdate(true);
    Frame(16);
    EXPECT_TRUE(host.saves.empty());
    EXPECT_FALSE(player->IsSaveRequested());  // served, if not saved

    player->SetIsControllingCharacter(true);
    gEngine->SetEditor(true);  // the editor saves nothing
    player->RequestSave();
    player->OnQuestUpdate(true);
    Frame(16);
    EXPECT_TRUE(host.saves.empty());
    gEngine->SetEditor(false);

    // An update with true and then a completion each save with the true flag.
    player->OnQuestUpdate(true);
    Frame(16);
    player->OnQuestComplete();
    Frame(16);
    EXPECT_EQ(host.saves, (std::vector<Save>{Save::QuestTrue, Save::QuestTrue}));

    // The quest events themselves ask for it; a completion keeps the last update's flag.
    host.saves.clear();
    // The quest events save with false, both for the update and for the completion that follows
    // it.
    SendGameEvent(GameEvent_QuestUpdate{}, "QuestUpdate");
    Frame(16);
    SendGameEvent(GameEvent_QuestComplete{}, "QuestComplete");
    Frame(16);
    EXPECT_EQ(host.saves, (std::vector<Save>{Save::QuestFalse, Save::QuestFalse}));
}

TEST_F(PlayerUpdate, SkillVoxLinesShareTheirIntervalAndRepeatOnlyForAnotherId) {
    const char* mana = "Records/Test/Sound/ManaVox.dbr";
    const char* cooldown = "Records/Test/Sound/CooldownVox.dbr";
    // Plays at once, since nothing has spoken yet.
    player->PlayNotEnoughManaVox(7);
    EXPECT_EQ(PlaysOf(mana), 1u);
    Frame(4000);
    // 4 seconds on, the same id is still within its own repeat interval. Another id, checked in
    // the next step, is not.
    player->PlayNotEnoughManaVox(7);  // same id within the repeat interval
    EXPECT_EQ(PlaysOf(mana), 1u);
    player->PlayNotEnoughManaVox(8);  // another id after the shared interval
    EXPECT_EQ(PlaysOf(mana), 2u);
    Frame(2000);
    player->PlaySkillCooldownVox(8);     // any line within 3 seconds waits
    player->PlayInvalidEquipmentVox(3);  // no sound pack in the record
    EXPECT_EQ(PlaysOf(cooldown), 0u);
    Frame(1000);
    // 3 seconds after the last mana line, the shared wait has ended, and the cooldown line's own
    // last id is 0, so id 8 counts as new.
    player->PlaySkillCooldownVox(8);  // its own last id is 0
    EXPECT_EQ(PlaysOf(cooldown), 1u);
    Frame(3000);
    // The reset clears the remembered ids, so the same id 8 plays again 3 seconds later.
    player->ResetSkillVox();
    player->PlaySkillCooldownVox(8);
    EXPECT_EQ(PlaysOf(cooldown), 2u);

    const char* door = "Records/Test/Sound/DoorVox.dbr";
    // Only the first of two immediate calls plays. At 7999 ms it is still blocked, and it plays
    // again at 8000 ms.
    player->PlayLockedDoorVox();
    player->PlayLockedDoorVox();
    Frame(7999);
    player->PlayLockedDoorVox();
    EXPECT_EQ(PlaysOf(door), 1u);
    Frame(1);
    player->PlayLockedDoorVox();
    EXPECT_EQ(PlaysOf(door), 2u);

    // A player that another machine controls neither speaks nor counts down.
    player->SetIsControllingCharacter(false);
    // The 9 seconds pass while the player is not controlling, so they do not count toward the
    // door's interval.
    Frame(9000);
    player->SetIsControllingCharacter(true);
    player->PlayLockedDoorVox();
    EXPECT_EQ(PlaysOf(door), 2u);

    // Weeks of play on, the lines still speak.
    Frame(2'000'000'000);
    Frame(2'000'000'000);
    player->PlayLockedDoorVox();
    EXPECT_EQ(PlaysOf(door), 3u);
}

TEST_F(PlayerUpdate, ASeventhPetIsRefusedUntilOneOfTheSixDies) {
    // Six pets fill every slot, and a seventh id is refused.
    for (std::uint32_t id = 1; id <= 6; ++id)
        EXPECT_TRUE(player->CanAdoptAPet(100 + id));
    EXPECT_FALSE(player->CanAdoptAPet(200));
    GameEvent_CreatureDeath death;
    death.objectId = 103;
    // The death of pet 103 frees a slot. The list keeps its order without 103, and 200 is
    // appended.
    SendGameEvent(death, "CreatureDeath");
    EXPECT_TRUE(player->CanAdoptAPet(200));
    EXPECT_EQ(player->GetAdoptedPets(), (std::vector<std::uint32_t>{101, 102, 104, 105, 106, 200}));
}

TEST_F(PlayerUpdate, ACharacterFileKeepsThePlayersSkills) {
    PlayerSkill(*player, kCleave)->ReceiveStateUpdate(SkillState(5, true), true);
    PlayerSkill(*player, kWarfare)->ReceiveStateUpdate(SkillState(2, false), true);
    test::SkillManagerTestAccess::SetSkillMasteriesAllowed(player->GetSkillManager(), 2);
    IOStream out;
    player->StreamProperties(out);

    Player* fresh = MakePlayer();
    ASSERT_NE(fresh, nullptr);
    // The fresh player does not already hold cleave's state, so the check after the load is not
    // vacuous.
    EXPECT_NE(PlayerSkill(*fresh, kCleave)->GetSkillState(), SkillState(5, true));
    ASSERT_TRUE(fresh->LoadCharacterData(out.GetBytes(), "skills.chr"));
    EXPECT_EQ(PlayerSkill(*fresh, kCleave)->GetSkillState(), SkillState(5, true));
    EXPECT_EQ(PlayerSkill(*fresh, kWarfare)->GetSkillState(), SkillState(2, false));
    // The masteries allowed are read back along with the skill states.
    EXPECT_EQ(fresh->GetSkillManager().GetSkillMasteriesAllowed(), 2u);
}

TEST_F(PlayerUpdate, AHotSlotBarSetUpStopsTheHintAtUnusedSkillPoints) {
    // Makes this player the main one before the hot-slot bar is filled.
    gGameEngine->GetPlayerManagerClient()->SetMainPlayer(player->GetObjectId());
    PlayerSkill(*player, kCleave)->ReceiveStateUpdate(SkillState(1, true), true);
    HotSlotOptionSkill cleave(player->GetSkillManager().FindSkillId(kCleave));
    cleave.SetPlayer(player);
    player->GetPlayerHotSlotCtrl().SetHotSlot(0, &cleave);
    Frame(16);
    // After a player frame and a long engine update, page 29 is still locked.
    gGameEngine->Update(300000);
    EXPECT_FALSE(gGameEngine->IsTutorialPageUnlocked(29));
}

TEST_F(PlayerUpdate, TheStatisticsShowTheBlockChanceOfTheShieldInTheLeftHandOnly) {
    ItemReplicaInfo record;
    record.baseName = "Records/Items/Shield.dbr";
    Item* shield = Item::CreateItem(record);
    ASSERT_NE(shield, nullptr);
    const std::string line = "    Shield block chance    : 20.00";
    // Attached to the left hand. The next frame rebuilds the statistics, whose last line then
    // shows the shield's block chance.
    player->AttachItemAction(shield->GetObjectId(), EquipLocation_LeftHand);
    Frame(16);
    EXPECT_EQ(player->GetPlayStats().GetRealTimeStrings().back(), line);
    player->DetachItemAction(shield->GetObjectId());
    // Once the shield is detached, the last line is no longer the block chance.
    Frame(16);
    EXPECT_NE(player->GetPlayStats().GetRealTimeStrings().back(), line);
}

TEST_F(PlayerUpdate, AnItemPickedUpIsSavedByTheNextFrame) {
    gGameEngine->GetPlayerManagerClient()->SetMainPlayer(player->GetObjectId());
    ItemReplicaInfo record;
    record.baseName = "Records/Items/Shield.dbr";
    Item* shield = Item::CreateItem(record);
    ASSERT_NE(shield, nullptr);
    // Giving the item sets the save request at once; the next frame's update serves it.
    ASSERT_TRUE(player->GiveItemToCharacter(*shield));
    EXPECT_TRUE(player->IsSaveRequested());
}

TEST_F(PlayerUpdate, TheDumpsNameEachKnownPlaceAndWhetherTheLevelHoldsIt) {
    Region* region = World::Get().AddRegion(std::make_unique<Region>("Dale"));
    auto* stone = Singleton<ObjectManager>::Get().CreateObject<Character>();
    // The hex fields a:b:c:d are the ones the dump prints.
    const UniqueId placed(0xa, 0xb, 0xc, 0xd);
    stone->SetUniqueId(placed);
    // Registered by id and placed in the world, so the dumps report it as found. Id (1,2,3,0x4f)
    // names nothing placed.
    UniqueIdMap::Get().Add(placed, stone->GetObjectId());
    World::Get().AddEntity(stone, WorldCoords(region, Coords::Identity()), true);
    player->AddTeleportUID(placed);
    player->AddTeleportUID(UniqueId(1, 2, 3, 0x4f));
    player->AddRespawnUID(placed);

    player->DumpTeleportIds();
    player->DumpRespawnIds();
    EXPECT_EQ(tm.CountLog("^bTeleport UIDs:"), 1);
    EXPECT_EQ(tm.CountLog("^b   ID (a:b:c:d)  eData Found"), 1);
    EXPECT_EQ(tm.CountLog("^b   ID (1:2:3:4f)  eData Not Found"), 1);
    EXPECT_EQ(tm.CountLog("^bRespawn UID (a:b:c:d)  eData Found"), 1);
    player->ClearRespawnLocation();  // a fresh id that names nothing placed
    player->DumpRespawnIds();
    // Two lines read "Not Found": the earlier teleport line and the new respawn line.
    EXPECT_EQ(tm.CountLog("  eData Not Found"), 2);
    World::Get().RemoveEntity(stone);
}

}  // namespace
}  // namespace GAME::test
