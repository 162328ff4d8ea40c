// Sideline conversations and the dialog queue: a conversation record's lines in record order
// (a line without a speaker left out), the speakers' lines handed out one by one, the lists of
// the conversation manager (a busy conversation disabled finishes first, a pack enabled twice
// stays one pack listing its conversations once), a conversation started and spoken to its end
// by the manager; the dialog queue's oldest-first answers and its empty top.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/text/LocalizationManager.h"
#include "Engine/world/World.h"
#include "Game/characters/npc/Npc.h"
#include "Game/core/GameEngine.h"
#include "Game/core/GameEventListener.h"
#include "Game/quests/DialogManager.h"
#include "Game/quests/conversation/ConversationEvents.h"
#include "Game/quests/conversation/NpcConversationManager.h"
#include "Game/world/WorldRandom.h"
#include "support/Records.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Pack record naming the Talk conversation and a record that does not exist.
constexpr const char* kPak = "T/Pak.dbr";

class Conversations : public ::testing::Test {
protected:
    Conversations() {
        InitializeObjects();
        region = World::Get().AddRegion(std::make_unique<Region>("Square"));
        // Line 3 names no speaker; speaker 2 speaks before speaker 1 is done.
        AddRecordTexts({{"T/Talk.dbr", R"({
            "dialogTag1": "a1", "dialogSpeaker1": 1, "dialogTag2": "b1", "dialogSpeaker2": 2,
            "dialogTag3": "lost", "dialogSpeaker3": 0, "dialogTag4": "a2", "dialogSpeaker4": 1,
            "dialogTag5": "", "dialogSpeaker5": 2})"},
                        {kPak, R"({"allConversations": ["T/Talk.dbr", "T/Missing.dbr"]})"},
                        {"T/Talker.dbr", R"({"Class": "Npc",
            "conversationPak": "T/Pak.dbr"})"}});
    }
    ~Conversations() override { ShutdownObjects(); }

    // Creates a Talker NPC at (x, 0, 0) with its spawn point on the same spot. The Talker record
    // names the pack, which lets it take part in conversations.
    Npc* Place(float x) {
        auto* npc = Singleton<ObjectManager>::Get().CreateObjectFromFile<Npc>("T/Talker.dbr");
        const WorldCoords at(region, Coords::FromOrigin(Vec3(x, 0, 0)));
        World::Get().AddEntity(npc, at, false);
        npc->SetSpawnPoint(at);
        npc->InitialUpdate();
        return npc;
    }
    // Pulls lines until GetNextSpeakerAndSpeech returns false. Speakers are collected only when a
    // vector is passed in.
    static std::vector<std::string> Speak(Conversation& conversation,
                                          std::vector<std::uint32_t>* speakers = nullptr) {
        std::vector<std::string> tags;
        std::uint32_t actor = 0;
        std::string tag;
        while (conversation.GetNextSpeakerAndSpeech(actor, tag)) {
            tags.push_back(tag);
            if (speakers)
                speakers->push_back(actor);
        }
        // The final, failing call must clear the outputs rather than leave the last line's speaker
        // and tag.
        EXPECT_EQ(actor, 0u);
        EXPECT_TRUE(tag.empty());
        return tags;
    }

    TestMachine tm{TestMachine::SampleDataDir()};
    Region* region = nullptr;
};

TEST_F(Conversations, LinesKeepTheRecordsOrderAndEachSpeakerItsOwn) {
    NpcConversationManager& manager = NpcConversationManager::Get();
    manager._EnableConversationPak(kPak);
    ASSERT_EQ(manager.GetAvailableConversations().size(), 1u);  // the missing record left out
    Conversation& talk = *manager.GetAvailableConversations().front();
    // Two speakers, 1 and 2, even though five lines are listed.
    EXPECT_EQ(talk.GetNumberOfConversationalists(), 2);
    // Actors fill the speakers in order: 7 speaks speaker 1's lines (a1, a2) and 8 speaks speaker
    // 2's line (b1).
    talk.SetConversationActors({7, 8});
    CrtGenerator random;
    talk.OnBeginConverse(random);
    std::vector<std::uint32_t> speakers;
    EXPECT_EQ(Speak(talk, &speakers), (std::vector<std::string>{"a1", "b1", "a2"}));
    EXPECT_EQ(speakers, (std::vector<std::uint32_t>{7, 8, 7}));
    // Begun again, it starts over.
    talk.OnBeginConverse(random);
    EXPECT_EQ(Speak(talk).size(), 3u);
}

// The pack is enabled twice, yet the manager holds one pack with its one conversation.
TEST_F(Conversations, TheManagersListsFollowStartsEndsAndDisables) {
    NpcConversationManager& manager = NpcConversationManager::Get();
    manager._EnableConversationPak(kPak);
    manager._EnableConversationPak(kPak);
    EXPECT_EQ(manager.GetPakCount(), 1u);
    ASSERT_EQ(manager.GetAvailableConversations().size(), 1u);
    Conversation* talk = manager.GetAvailableConversations().front();
    // NPC 2 is enabled twice. Later, one disable is enough to drop it, so enabling does not count
    // up.
    manager._MakeEnabled(1u);
    manager._MakeEnabled(2u);
    manager._MakeEnabled(2u);

    // Starting moves the conversation from available to busy and its NPCs from available to
    // unavailable.
    manager.OnStartConversation(talk, {1, 2}, WorldVec3(region, Vec3()));
    EXPECT_EQ(manager.GetBusyConversations(), std::vector<Conversation*>{talk});
    EXPECT_TRUE(manager.GetAvailableConversations().empty());
    EXPECT_EQ(manager.GetUnavailableNpcs(), (std::vector<std::uint32_t>{1, 2}));
    // A pack enabled again while its conversation runs: still busy, listed once.
    manager._EnableConversationPak(kPak);
    EXPECT_TRUE(manager.GetAvailableConversations().empty());

    // Disabled while busy: it finishes, then it is disabled instead of available.
    manager._DisableConversationPak(kPak);
    EXPECT_TRUE(talk->IsPendingDisable());
    // Ending returns both NPCs to the available list. Because a disable was pending, the
    // conversation goes to the disabled list.
    talk->OnEndConverse();
    std::vector<std::uint32_t> available;
    manager.GetAvailableNpcsList(available);
    EXPECT_EQ(available, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_TRUE(manager.GetBusyConversations().empty());
    EXPECT_TRUE(manager.GetAvailableConversations().empty());
    EXPECT_EQ(manager.GetDisabledConversations(), std::vector<Conversation*>{talk});

    // Re-enabling the pack moves the conversation from disabled back to available.
    manager._EnableConversationPak(kPak);
    EXPECT_EQ(manager.GetAvailableConversations(), std::vector<Conversation*>{talk});
    EXPECT_TRUE(manager.GetDisabledConversations().empty());
    manager._MakeDisabled(2u);
    // The list was {1, 2} and is now {1}, so GetAvailableNpcsList replaces the vector's contents
    // instead of adding to them.
    manager.GetAvailableNpcsList(available);
    EXPECT_EQ(available, std::vector<std::uint32_t>{1});
}

// Listens for the sideline line event and records each line as "speakerId:tag".
struct Ear {
    Ear() : line("GameEvent_SidelineConversationLine") { line.SetOwner(this, &Ear::On); }
    void On(const GameEvent_SidelineConversationLine& event) {
        heard.push_back(std::to_string(event.speakerId) + ":" + event.tag);
    }
    GameEventListener<Ear, GameEvent_SidelineConversationLine> line;
    std::vector<std::string> heard;
};

// NPCs 3 units apart pair up. The third, 40 units off, must not join, and only one conversation
// may start.
TEST_F(Conversations, NeighboursWhoseRecordsNameAPackTalkWhenItIsTime) {
    Ear ear;
    const Npc* first = Place(0.0f);
    const Npc* second = Place(3.0f);
    Place(40.0f);  // too far off to join
    NpcConversationManager& manager = NpcConversationManager::Get();
    // Advances the engine in 100 ms steps until the first start time has passed.
    for (int ms = 0; ms < NpcConversationManager::kFirstStartMs; ms += 100)
        gGameEngine->Update(100);
    ASSERT_EQ(manager.GetBusyConversations().size(), 1u);
    // Four line intervals: one more than the three spoken lines.
    for (int ms = 0; ms < 4 * NpcConversationManager::kLineMs; ms += 100)
        gGameEngine->Update(100);
    const std::string a = std::to_string(first->GetObjectId());
    const std::string b = std::to_string(second->GetObjectId());
    // The first NPC placed speaks as speaker 1 and the second as speaker 2.
    EXPECT_EQ(ear.heard, (std::vector<std::string>{a + ":a1", b + ":b1", a + ":a2"}));
    EXPECT_TRUE(manager.GetBusyConversations().empty());
    // Not again before the rest between two conversations is over.
    gGameEngine->Update(NpcConversationManager::kRestMs / 2);
    EXPECT_TRUE(manager.GetBusyConversations().empty());
}

// The queue starts empty: peeking gives null, and removing from it is expected to do nothing.
TEST_F(Conversations, TheDialogQueueHandsOutTheOldestAndNothingWhenEmpty) {
    DialogManager dialogs;
    EXPECT_EQ(dialogs.PeekTopDialog(), nullptr);
    dialogs.RemoveTopDialog();
    LocalizationManager::Instance().SetText("tagAsk", L"Trade with %s?");
    // A dialog given by text tag, queued before a dialog given as ready text.
    dialogs.AddDialog(1, true, 3, std::string("tagAsk"), false, 0, true);
    dialogs.AddDialog(0, false, 12, std::wstring(L"Hello"), true, false);
    ASSERT_EQ(dialogs.GetNumDialog(), 2);
    // The top is the oldest dialog, the tag one, with its party, type and flags as queued.
    const DialogManager::Dialog* top = dialogs.PeekTopDialog();
    EXPECT_EQ(top->party, 3u);
    EXPECT_EQ(top->type, 1u);
    EXPECT_EQ((std::vector<bool>{top->flag1, top->flag2, top->flag3}),
              (std::vector<bool>{false, true, true}));
    dialogs.RemoveTopDialog();
    EXPECT_EQ(dialogs.PeekTopDialog()->text, L"Hello");

    // Two responses for party 6 (yes, then no) and one for party 3.
    dialogs.AddResponse({6, true});
    dialogs.AddResponse({3, false});
    dialogs.AddResponse({6, false});
    EXPECT_EQ(dialogs.GetNumResponsesFor(6), 2);
    // Hands out party 6's oldest answer, yes, and removes it: party 6 drops from 2 to 1, and party
    // 3 keeps its 1.
    EXPECT_TRUE(dialogs.GetResponseFor(6).answer);
    EXPECT_EQ(dialogs.GetNumResponsesFor(6), 1);
    EXPECT_EQ(dialogs.GetNumResponsesFor(3), 1);
    // A party with no response gets a default answer: party 0, no.
    const DialogManager::YesNoResponse none = dialogs.GetResponseFor(7);
    EXPECT_EQ(none.party, 0u);
    EXPECT_FALSE(none.answer);
}

// One question, then kMaxMessages + 10 messages, with no dialog ever removed.
TEST_F(Conversations, AnUndrainedQueueKeepsItsQuestionsAndOnlyTheNewestMessages) {
    DialogManager dialogs;
    dialogs.AddDialog(1, false, 3, std::wstring(L"Trade?"), false, false);
    const int sent = static_cast<int>(DialogManager::kMaxMessages) + 10;
    for (int i = 0; i < sent; ++i)
        dialogs.AddDialog(0, false, 12, std::to_wstring(i), true, true);
    // The question is kept, and only kMaxMessages messages remain, so the 10 oldest were dropped.
    ASSERT_EQ(dialogs.GetNumDialog(), static_cast<int>(DialogManager::kMaxMessages) + 1);
    EXPECT_EQ(dialogs.PeekTopDialog()->text, L"Trade?");
    // Right after the question comes message "10", since messages 0 to 9 were the ones dropped.
    EXPECT_EQ(dialogs.GetDialogs()[1].text, L"10");
    EXPECT_EQ(dialogs.GetDialogs().back().text, std::to_wstring(sent - 1));
}

}  // namespace
}  // namespace GAME::test
