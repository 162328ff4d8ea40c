// Non-player characters on one machine: the marks of a greeting cycle, conversations and their
// events, items given out, the saved dialog state, the loot snapshot other machines read, the
// one owner of a pack the interface shows, and the reallocator's and merchant's own turns.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/net/fields/NetPacketBuffer.h"
#include "Engine/object/MinimapGameNugget.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/streams/BinaryStream.h"
#include "Engine/world/World.h"
#include "Game/characters/npc/Npc.h"
#include "Game/characters/npc/NpcEvents.h"
#include "Game/characters/npc/NpcSkillReallocator.h"
#include "Game/core/net/GameEngineServicesModules.h"
#include "Game/core/net/packets/WorldPackets.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/items/Item.h"
#include "Game/items/market/NpcMerchant.h"
#include "Game/quests/dialog/Dialog.h"
#include "Game/quests/dialog/MerchantDialogPak.h"
#include "Game/quests/dialog/NpcDialogPak.h"
#include "players/PlayersTestSupport.h"
#include "support/CharacterSetUp.h"
#include "support/RecordingUI.h"

namespace GAME::test {
namespace {

// kPlayer is made the main player by the fixture; kOther stands for any other player and never is.
constexpr std::uint32_t kPlayer = PlayerId(0, 0x51);
constexpr std::uint32_t kOther = PlayerId(1, 0x52);

// Hears the conversation events.
struct EventEar {
    EventEar() : begin("GameEvent_ConversationBegin"), market("GameEvent_ActivateNPCMarket") {
        begin.SetOwner(this, &EventEar::OnBegin);
        market.SetOwner(this, &EventEar::OnMarket);
    }
    // Each begin event appends its player id, so the vector keeps the order and count of
    // conversations started.
    void OnBegin(const GameEvent_ConversationBegin& event) { begins.push_back(event.playerId); }
    // Each market event appends a (merchant, player) pair, repeats included.
    void OnMarket(const GameEvent_ActivateNPCMarket& event) {
        markets.push_back({event.merchantId, event.playerId});
    }
    GameEventListener<EventEar, GameEvent_ConversationBegin> begin;
    GameEventListener<EventEar, GameEvent_ActivateNPCMarket> market;
    std::vector<std::uint32_t> begins;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> markets;
};

class Npcs : public ::testing::Test {
protected:
    // tm, running and ui are members built before this body, so the machine and recording UI exist
    // when they are installed; the player stands at x = 0 and NPCs at x = 2 by default.
    Npcs() {
        gGameEngine->SetUI(&ui);
        region = World::Get().AddRegion(std::make_unique<Region>("Green"));
        player = MakePlayer(kPlayer, L"Hero", 3);
        player->SetCoords(At(0.0f));
        gGameEngine->GetPlayerManagerClient()->SetMainPlayer(kPlayer);
    }
    // Runs before ui is destroyed, so the engine isn't left holding the recording UI after it is
    // gone.
    ~Npcs() override { gGameEngine->SetUI(nullptr); }

    // Points lie on the x axis, so x is also the distance from the player at the origin.
    WorldCoords At(float x) const { return WorldCoords(region, Coords::FromOrigin(Vec3(x, 0, 0))); }
    template <class T = Npc>
    T* Place(const char* record, float x = 2.0f) {
        auto* npc = Singleton<ObjectManager>::Get().CreateObjectFromFile<T>(record);
        EXPECT_NE(npc, nullptr) << record;
        World::Get().AddEntity(npc, At(x), false);
        npc->InitialUpdate();
        return npc;
    }
    static std::string Mark(const Npc& npc) { return npc.GetPunctuationName(); }
    // Time moves in 100 ms steps, game time first and then the NPC; ms rounds up to a multiple of
    // 100, e.g. 150 runs two steps.
    void Frames(Npc& npc, int ms) {
        for (int t = 0; t < ms; t += 100) {
            gEngine->AdvanceGameTime(100);
            npc.UpdateSelf(100);
        }
    }
    // Counts only items placed in the world, so a before/after difference shows what an NPC handed
    // out.
    int ItemsInWorld() const {
        int count = 0;
        ObjectManager& objects = Singleton<ObjectManager>::Get();
        for (const std::uint32_t id : objects.GetObjectIds())
            if (const Item* item = objects.GetObject<Item>(id); item && item->IsInWorld())
                ++count;
        return count;
    }

    TestMachine tm;
    RunningGame running;
    RecordingUI ui;
    Region* region = nullptr;
    Player* player = nullptr;
};

TEST_F(Npcs, AGreetingCycleChangesTheMarkAndACooldownSpacesConversations) {
    EventEar ear;
    Npc* villager = Place("Records/Npcs/Villager.dbr");
    ASSERT_TRUE(villager->HasDialog());
    EXPECT_TRUE(villager->IsOfInterest());
    EXPECT_EQ(Mark(*villager), Npc::kQuestion01);

    villager->OnPlayerInteract(kPlayer, false, false);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{
                            "question", "open " + std::to_string(villager->GetObjectId()) +
                                            " for " + std::to_string(kPlayer)}));
    EXPECT_EQ(ui.shown, villager->GetDialogPak());
    EXPECT_EQ(Mark(*villager), Npc::kQuestion03);
    EXPECT_EQ(villager->GetGreetingCountdown(), 2000);
    // Within the second nothing more happens; another character's talk has no dialog for him.
    villager->Converse(kPlayer);
    EXPECT_EQ(ear.begins, std::vector<std::uint32_t>{kPlayer});
    Frames(*villager, 1000);
    // After 1000 ms, another player's talk still raises a begin event but adds no UI call.
    villager->Converse(kOther);
    EXPECT_EQ(ear.begins, (std::vector<std::uint32_t>{kPlayer, kOther}));
    EXPECT_EQ(ui.calls.size(), 2u);

    // The second 1000 ms makes 2000, the length of the countdown, and the mark returns to
    // kQuestion01.
    Frames(*villager, 1000);
    EXPECT_EQ(Mark(*villager), Npc::kQuestion01);
    EXPECT_TRUE(villager->IsDialogStateChanged());
}

TEST_F(Npcs, FadeSocialTargetsAndAttractionFollowTheirRules) {
    Npc* villager = Place("Records/Npcs/Villager.dbr", 3.0f);
    // With the player at the origin, x = 3 gives fade 1; at sqrt(51.25), about 7.16, it has
    // reached zero and stays zero farther out.
    EXPECT_FLOAT_EQ(villager->GetDialogFade(), 1.0f);
    villager->SetCoords(At(std::sqrt(51.25f)));
    EXPECT_NEAR(villager->GetDialogFade(), 0.0f, 1e-5f);
    villager->SetCoords(At(20.0f));
    EXPECT_FLOAT_EQ(villager->GetDialogFade(), 0.0f);

    villager->AddSocialTarget(7);
    villager->AddSocialTarget(7);
    // Adding 7 twice keeps one entry, yet WillYouChat then appends even a repeated 7, giving {7,
    // 7, 8}.
    EXPECT_EQ(villager->GetSocialTargets().size(), 1u);
    EXPECT_TRUE(villager->WillYouChat(7));
    EXPECT_TRUE(villager->WillYouChat(8));
    EXPECT_EQ(villager->GetSocialTargets(), (std::vector<std::uint32_t>{7, 7, 8}));
    // Ending the talk with 7 and completing the dialog leaves 8 as the social target.
    villager->OnConversationEnd(7);
    villager->OnDialogComplete();
    EXPECT_EQ(villager->GetSocialTarget(), 8u);
    EXPECT_TRUE(villager->IsChattingWithPlayer(8));

    // Repeated draws must all fall within 3000 to 4000 ms; the Giver record gives 0.
    for (int i = 0; i < 20; ++i) {
        const int time = villager->GetAttractionTime();
        EXPECT_GE(time, 3000);
        EXPECT_LE(time, 4000);
    }
    EXPECT_EQ(Place("Records/Npcs/Giver.dbr")->GetAttractionTime(), 0);
}

TEST_F(Npcs, AnItemIsGivenOnceForEachTimeItIsSetAndOnlyToItsPlayer) {
    Npc* giver = Place("Records/Npcs/Giver.dbr");
    EXPECT_FALSE(giver->IsOfInterest());
    const int before = ItemsInWorld();
    // The item is for kPlayer only: kOther's interaction drops nothing, kPlayer's first drops one,
    // and the second none, since it was set once.
    giver->SetDispenseItem(kPlayer, "Records/Items/Pebble.dbr");
    giver->OnPlayerInteract(kOther, false, false);
    EXPECT_EQ(ItemsInWorld(), before);
    giver->OnPlayerInteract(kPlayer, false, false);
    EXPECT_EQ(ItemsInWorld(), before + 1);
    giver->OnPlayerInteract(kPlayer, false, false);
    EXPECT_EQ(ItemsInWorld(), before + 1);
}

TEST_F(Npcs, TheDialogStateSurvivesASaveAndABadRecordChangesNothing) {
    Npc* villager = Place("Records/Npcs/Villager.dbr");
    villager->OnPlayerInteract(kPlayer, false, false);
    villager->SetDialogType(Npc::DialogType_Question);
    ASSERT_TRUE(villager->ShouldSaveState());
    BinaryWriter writer;
    // The state is written after an interaction, so the 2000 ms countdown is part of it.
    villager->SaveState(writer);

    Npc* again = Place("Records/Npcs/Giver.dbr");
    BinaryReader reader(writer.GetBuffer());
    // Restored into a Giver, the dialog type and countdown come from the stream, not from the
    // record.
    again->RestoreState(reader);
    EXPECT_TRUE(again->IsDialogStateChanged());
    EXPECT_EQ(again->GetDialogType(), Npc::DialogType_Question);
    EXPECT_EQ(again->GetGreetingCountdown(), 2000);

    Npc* untouched = Place("Records/Npcs/Giver.dbr");
    std::vector<std::uint8_t> cut = writer.GetBuffer();
    // Dropping the last 9 bytes makes the stream short; restoring then leaves the default dialog
    // type and no changed flag.
    cut.resize(cut.size() - 9);
    BinaryReader shortReader(cut);
    untouched->RestoreState(shortReader);
    EXPECT_EQ(untouched->GetDialogType(), Npc::DialogType_Default);
    EXPECT_FALSE(untouched->IsDialogStateChanged());
}

TEST_F(Npcs, TheLootSnapshotCarriesTheSeedAndTheNineItemIds) {
    Npc* server = Place("Records/Npcs/Giver.dbr");
    LootStruct loot;
    loot.lootSeed = 0xBEEF;
    loot.lootLevel = 12;
    // The ids run 0x9000, 0x9003, ... up to 0x9018, so a slot written in the wrong place shows in
    // the comparison.
    for (std::size_t k = 0; k < LootStruct::kAttachedItems; ++k)
        loot.attachedItemIds[k] = 0x9000 + static_cast<std::uint32_t>(k) * 3;
    test::CharacterTestAccess::SetLootStruct(*server, loot);
    SpawnPlayerPacket packet;
    NetPacketOutBuffer out(&packet);
    server->WriteReplicationData(out);
    // 38 bytes: 2 for the seed, which 0xBEEF fits, and 4 for each of the nine ids; the level is
    // not written.
    ASSERT_EQ(packet.GetOutBufferSize(), 2 + 9 * 4);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(packet.GetOutBuffer());
    const std::vector<std::uint8_t> body(bytes, bytes + packet.GetOutBufferSize());

    auto readInto = [](Npc& npc, const std::vector<std::uint8_t>& data) {
        NetPacketHeader header;
        // The header is opened for reading with the body's own size.
        header.BeginInbound(static_cast<std::uint32_t>(data.size()));
        NetPacketInBuffer in(header, data.data(), static_cast<int>(data.size()));
        return npc.ReadReplicationData(in);
    };
    Npc* client = Place("Records/Npcs/Giver.dbr");
    const std::uint16_t ownLevel = client->GetLootStruct().lootLevel;
    ASSERT_TRUE(readInto(*client, body));
    client->ApplyReplicationData();
    LootStruct expected = loot;
    expected.lootLevel = ownLevel;  // the level stays the receiver's own
    EXPECT_EQ(client->GetLootStruct(), expected);

    // A refused body leaves the loot its own load drew.
    Npc* refused = Place("Records/Npcs/Giver.dbr");
    const LootStruct own = refused->GetLootStruct();
    // One byte short, the read fails; ApplyReplicationData is still called and must leave the loot
    // as loaded.
    EXPECT_FALSE(readInto(*refused, {body.begin(), body.end() - 1}));
    refused->ApplyReplicationData();
    EXPECT_EQ(refused->GetLootStruct(), own);
}

TEST_F(Npcs, APackTheInterfaceShowsIsClosedThereAndFreedOnceByTheNpc) {
    Npc* villager = Place("Records/Npcs/Villager.dbr");
    villager->Converse(kPlayer);
    ASSERT_NE(ui.shown, nullptr);
    // An empty record with false removes the dialog: the shown pack is closed in the UI and the
    // mark clears.
    villager->Dialog_ReplaceStatic("", nullptr, false);
    EXPECT_EQ(ui.calls.back(), "close");
    EXPECT_EQ(ui.shown, nullptr);
    EXPECT_FALSE(villager->HasDialog());
    EXPECT_EQ(Mark(*villager), "");

    // With true, the new pack's primary dialog counts as played already.
    villager->Dialog_ReplaceStatic("Records/Dialog/DefaultOnly.dbr", nullptr, true);
    EXPECT_TRUE(villager->GetDialogPak()->GetPrimaryDialog()->HasBeenPlayed());
    Frames(*villager, 1000);
    villager->Converse(kPlayer);
    ASSERT_EQ(ui.shown, villager->GetDialogPak());
    // Destroying the NPC while its pack is shown closes it in the UI, so ui.shown isn't left
    // pointing at a freed pack.
    Singleton<ObjectManager>::Get().DestroyObject(villager);
    EXPECT_EQ(ui.calls.back(), "close");
    EXPECT_EQ(ui.shown, nullptr);

    // The stack hands its front to the spoken dialogs at the player's talk.
    Npc* other = Place("Records/Npcs/Villager.dbr");
    other->Dialog_Push("Records/Dialog/TwoLines.dbr");
    // Appending Missing.dbr leaves the stack at the one pushed dialog.
    other->Dialog_Append("Records/Dialog/Missing.dbr");
    EXPECT_EQ(other->GetDialogStackSize(), 1u);
    // The talk moves the stack's front to the spoken dialogs; completing it empties them.
    other->Converse(kPlayer);
    EXPECT_EQ(other->GetDialogStackSize(), 0u);
    EXPECT_EQ(other->GetSpokenDialogCount(), 1u);
    other->OnDialogComplete();
    EXPECT_EQ(other->GetSpokenDialogCount(), 0u);
}

TEST_F(Npcs, TheReallocatorWearsItsMarkAndAnswersOnlyTheMainPlayer) {
    auto* reallocator = Place<NpcSkillReallocator>("Records/Npcs/Reallocator.dbr");
    EXPECT_EQ(Mark(*reallocator), NpcSkillReallocator::kMark);
    EXPECT_TRUE(reallocator->IsOfInterest());
    EXPECT_NE(dynamic_cast<MerchantDialogPak*>(reallocator->GetDialogPak()), nullptr);
    // kOther isn't the main player, so no UI call is made.
    reallocator->OnPlayerInteract(kOther, false, false);
    EXPECT_TRUE(ui.calls.empty());
    // Each main-player interaction asks the UI to reallocate; with ui.reallocate false no dialog
    // starts, with true the short dialog does, so the two interactions leave one call each.
    reallocator->OnPlayerInteract(kPlayer, false, false);
    EXPECT_EQ(reallocator->GetDialogPak()->GetCurrentDialog(), nullptr);
    ui.reallocate = true;
    reallocator->OnPlayerInteract(kPlayer, false, false);
    const std::string call = "reallocate " + std::to_string(reallocator->GetObjectId());
    EXPECT_EQ(ui.calls, (std::vector<std::string>{call, call}));
    EXPECT_EQ(reallocator->GetDialogPak()->GetCurrentDialog()->GetTextTag(), "tagShort");
    std::vector<MinimapGameNugget> nuggets;
    reallocator->AppendDetailMapData(nuggets);
    ASSERT_EQ(nuggets.size(), 1u);
    EXPECT_EQ(nuggets[0].kind, 10);
}

TEST_F(Npcs, AMerchantKeepsAMarketClientSpeaksByModeAndAsksForItsMarket) {
    EventEar ear;
    auto* merchant = Place<NpcMerchant>("Records/Npcs/Merchant.dbr");
    const std::uint32_t id = merchant->GetObjectId();
    // The merchant's mark is an effect record name, not one of the question marks.
    EXPECT_EQ(Mark(*merchant), "Records/Effects/ObjectEffects/ShieldGeneral01.dbr");
    EXPECT_EQ(merchant->GetMerchantType(), MarketMerchantType_Generic);
    EXPECT_EQ(merchant->GetMarketName(), "Records/Markets/Normal.dbr");
    // A market client is registered under the merchant's id at placement and removed when the
    // merchant is destroyed.
    EXPECT_NE(gGameEngine->GetClientServices()->FindMarketClient(id), nullptr);

    auto* pack = dynamic_cast<MerchantDialogPak*>(merchant->GetDialogPak());
    ASSERT_NE(pack, nullptr);
    Frames(*merchant, 100);
    // Before any interaction the pack is in Long mode; after one interaction and 100 ms it turns
    // Short.
    EXPECT_EQ(pack->GetMode(), MerchantDialogPak::Long);
    merchant->OnPlayerInteract(kPlayer, false, false);
    // The dialog's tag must start with "tagLong"; the countdown after this merchant's interaction
    // is 3000 ms, not the villager's 2000.
    EXPECT_EQ(pack->GetCurrentDialog()->GetTextTag().rfind("tagLong", 0), 0u);
    EXPECT_EQ(merchant->GetGreetingCountdown(), 3000);
    Frames(*merchant, 100);
    EXPECT_EQ(pack->GetMode(), MerchantDialogPak::Short);
    merchant->OnPlayerInteract(kOther, false, false);
    merchant->OnPlayerInteract(kOther, false, false);
    // kOther's two interactions list it once among the interacting players but raise two market
    // events, and no conversation begins at all.
    EXPECT_EQ(merchant->GetInteractingPlayers(), (std::vector<std::uint32_t>{kPlayer, kOther}));
    EXPECT_EQ(ear.markets, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                               {id, kPlayer}, {id, kOther}, {id, kOther}}));
    EXPECT_TRUE(ear.begins.empty());

    Singleton<ObjectManager>::Get().DestroyObject(merchant);
    EXPECT_EQ(gGameEngine->GetClientServices()->FindMarketClient(id), nullptr);
}

// The monster states take their character for a Monster: such a controller is refused, whether
// the NPC's own controller record or SetController names it.
TEST_F(Npcs, AMonsterControllerIsRefusedWithALineNamingItsRecord) {
    constexpr const char* kSet = "Records/Test/MonsterBrain.dbr";
    constexpr const char* kOwn = "Records/Controllers/Npc/Npc2Controller.dbr";
    auto& records = Singleton<RecordDatabase>::Get();
    // Clearing the log first lets each refusal be counted exactly once.
    tm.ClearLog();
    ASSERT_TRUE(records.AddRecordText(kSet, R"({"Class": "ControllerMonster"})"));
    Npc* set = Place("Records/Npcs/Villager.dbr");
    set->SetController(kSet);
    // The controller record is replaced only after the first villager is placed, so only the
    // second villager reads the ControllerMonster version as its own.
    ASSERT_TRUE(records.AddRecordText(kOwn, R"({"Class": "ControllerMonster"})"));
    Npc* own = Place("Records/Npcs/Villager.dbr", 4.0f);
    for (const char* record : {kSet, kOwn})
        EXPECT_EQ(tm.CountLog(std::string("controller record ") + record), 1) << record;
    EXPECT_EQ(set->GetControllerId(), 0u);
    EXPECT_EQ(own->GetControllerId(), 0u);
}

}  // namespace
}  // namespace GAME::test
