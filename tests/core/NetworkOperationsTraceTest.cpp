// Every operation of the network interfaces, sent by a client and by the server of a three-machine
// game: the frames each machine puts on the wire and what every machine logs and shows when they
// arrive, compared with a checked-in trace. After an intended change of the wire or of an
// operation's handling, rerun with GAME_UPDATE_GOLDEN=1 and review the diff.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/net/FrameStrikes.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Engine/net/transport/LoopbackTransport.h"
#include "Engine/object/ObjectManager.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/core/net/GameEngineNetworkInterface.h"
#include "Game/core/players/Bonus.h"
#include "Game/core/players/PartyManager.h"
#include "Game/core/players/PlayerNetInfo.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// SetUp creates a Player with each of these ids and an Entity with kMerchant on all three
// machines, so every operation below finds its targets on whichever host it lands.
constexpr std::uint32_t kServerPlayer = 0x00000011;
constexpr std::uint32_t kPlayer1 = 0x10000001;  // host 1
constexpr std::uint32_t kPlayer2 = 0x20000001;  // host 2
constexpr std::uint32_t kMerchant = 0x00000021;
// NoteEffects prints gold and party for these ids in this order, so reordering or extending the
// array changes every state line of the trace.
constexpr std::uint32_t kPlayers[] = {kServerPlayer, kPlayer1, kPlayer2};

// Writes each frame a machine sends into the trace before the loopback carries it.
class RecordingTransport : public NetTransport {
public:
    // The trace is held by reference, not copied, so all three machines append to one vector in
    // the order their frames are sent.
    RecordingTransport(std::unique_ptr<NetTransport> inner, std::vector<std::string>& trace)
        : mInner(std::move(inner)), mTrace(trace) {}

    // Everything but Send passes straight to the wrapped loopback transport, which alone decides
    // role, host ids, peers, polling and drops.
    bool IsServer() const override { return mInner->IsServer(); }
    int GetLocalHostId() const override { return mInner->GetLocalHostId(); }
    std::vector<int> GetPeers() const override { return mInner->GetPeers(); }
    // Each frame becomes one line of sender, receiver and bytes in hex; for example, bytes 01 and
    // ab sent from host 1 to host 0 give "  1 -> 0: 01 ab".
    bool Send(int host, const std::vector<std::uint8_t>& frame) override {
        std::string line =
            "  " + std::to_string(GetLocalHostId()) + " -> " + std::to_string(host) + ":";
        for (std::uint8_t byte : frame) {
            // Four chars hold a space, two hex digits and the terminator that snprintf writes, and
            // sizeof keeps it inside them.
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02x", byte);
            line += hex;
        }
        // The line is recorded before the inner Send, so a frame shows in the trace whatever Send
        // then returns.
        mTrace.push_back(line);
        return mInner->Send(host, frame);
    }
    void Poll(std::vector<NetFrame>& out, int timeoutMs) override { mInner->Poll(out, timeoutMs); }
    void DropHost(int host, const char* reason) override { mInner->DropHost(host, reason); }
    const char* GetName() const override { return "recording"; }

private:
    std::unique_ptr<NetTransport> mInner;
    std::vector<std::string>& mTrace;
};

// name heads the trace block for one step, and run performs the operation on the sending machine's
// network interface.
struct Call {
    const char* name;
    std::function<void(GameEngineNetworkInterface&)> run;
};

// One call of every operation, each argument distinct so that a value landing in the wrong
// field shows in the frame or in the receiver's log.
std::vector<Call> EveryOperation() {
    WorldCoords where;
    where.coords.origin = Vec3(1.5f, 2.5f, 3.5f);
    ItemReplicaInfo item;
    item.objectId = 0x31;
    item.baseName = "Records/Test/Item.dbr";
    item.prefixName = "pre";
    item.seed = 0x32;
    item.relicLevel = 3;
    Bonus bonus;
    bonus.id = kPlayer2;
    bonus.lifePoints = 4.0f;
    bonus.gold = 0x41;
    bonus.experience = 0x42;
    // A distinct value like every other field, so the golden shows whether this field reaches the
    // receiver.
    bonus.effectName = "not sent";
    bonus.sourceId = 0x43;
    const PlayerNetHeartbeatInfo heartbeat{.playerId = kPlayer1,
                                           .life = 5.0f,
                                           .level = 6,
                                           .partyId = 0,
                                           .position = {},
                                           .classTag = "tagClass",
                                           .statusSkills = {"skillA"}};
    PlayerNetBasicInfo basic;
    // Assigning through a reference to the base copies the heartbeat's fields into basic, which
    // then adds only a name and a sex.
    static_cast<PlayerNetHeartbeatInfo&>(basic) = heartbeat;
    basic.playerName = L"Ann";
    basic.isMale = true;
    const WorldVec3 position(nullptr, Vec3(7, 8, 9));
    // Party ids are int while player ids are uint32; 0x10000001 is below 0x7fffffff, so the cast
    // keeps the value.
    const auto party1 = static_cast<int>(kPlayer1);
    // The order of this list is the order of the trace, so adding, removing or moving an entry
    // changes the golden file. Lambdas that use locals capture by copy, because they run after
    // this function has returned.
    return {
        {"TradeInitiate", [](auto& n) { n.TradeInitiate(kPlayer1, kPlayer2); }},
        {"TradeCancel", [](auto& n) { n.TradeCancel(kPlayer1, kPlayer2); }},
        {"TradeFinalize", [](auto& n) { n.TradeFinalize(kPlayer1, kPlayer2); }},
        {"TradeAddItem",
         [=](auto& n) { n.TradeAddItem(kPlayer1, kPlayer2, Vec2(2.0f, 3.0f), item); }},
        {"TradeRemoveItem", [](auto& n) { n.TradeRemoveItem(kPlayer1, kPlayer2, 0x51); }},
        {"TradeSetGoldAmount", [](auto& n) { n.TradeSetGoldAmount(kPlayer1, kPlayer2, 0x52); }},
        {"GiveGoldToPlayer", [](auto& n) { n.GiveGoldToPlayer(kPlayer1, 0x53); }},
        {"CreateItem",
         [=](auto& n) {
             // The last argument points to a std::wstring that exists only for this one call.
             std::wstring name;
             n.CreateItem(kPlayer1, where, item, &name);
         }},
        {"CreateEntity",
         [=](auto& n) { n.CreateEntity(where, "Records/Test/AnEntity.dbr", 0x54); }},
        {"CreateFixedItemTeleport",
         [=](auto& n) { n.CreateFixedItemTeleport(where, kPlayer1, 0x55, "tagSector", 0x56); }},
        {"DestroyFixedItemTeleport", [](auto& n) { n.DestroyFixedItemTeleport(0x57); }},
        {"StoC_AllPlayersHeartbeat", [=](auto& n) { n.StoC_AllPlayersHeartbeat({heartbeat}); }},
        {"CtoS_SinglePlayerHeartbeat", [=](auto& n) { n.CtoS_SinglePlayerHeartbeat(heartbeat); }},
        {"StoC_AllPlayersUpdate", [=](auto& n) { n.StoC_AllPlayersUpdate({basic}); }},
        {"CtoS_AddNewPlayer", [=](auto& n) { n.CtoS_AddNewPlayer(basic); }},
        {"HandleBonusToClient", [=](auto& n) { n.HandleBonusToClient(bonus, kPlayer2); }},
        {"HandleBonusToServer", [=](auto& n) { n.HandleBonusToServer(bonus, position, kPlayer1); }},
        {"HandleQuestMessagePacket",
         [](auto& n) {
             n.HandleQuestMessagePacket(kPlayer1, true, {0x61, 0x62}, kPlayer2);
         }},
        {"AddPlayerToParty", [=](auto& n) { n.AddPlayerToParty(kPlayer1, party1); }},
        {"InvitePlayerToParty", [=](auto& n) { n.InvitePlayerToParty(kPlayer2, party1); }},
        {"GameBalanceUpdate", [](auto& n) { n.GameBalanceUpdate(0x63); }},
        {"S2C_MarketUpdate",
         [](auto& n) {
             n.S2C_MarketUpdate(kMerchant, "market", 0x64, 0x65, {1, 2});
         }},
        {"S2C_MarketPurchaseConfirmation",
         [](auto& n) { n.S2C_MarketPurchaseConfirmation(kMerchant, 0x66, kPlayer1); }},
        {"S2C_MarketPurchaseDenied",
         [](auto& n) { n.S2C_MarketPurchaseDenied(kMerchant, 0x67, kPlayer1, 2); }},
        {"S2C_MarketItemStatusUpdate",
         [](auto& n) { n.S2C_MarketItemStatusUpdate(kMerchant, 0x68, 3); }},
        {"C2S_MarketPurchaseRequest",
         [](auto& n) { n.C2S_MarketPurchaseRequest(kMerchant, 0x69, 0x6a, 0x6b, kPlayer1); }},
        {"C2S_MarketSellBack",
         [](auto& n) { n.C2S_MarketSellBack(kMerchant, 0x6c, 0x6d, 0x6e, kPlayer1); }},
        {"C2S_MarketUpdateRequest", [](auto& n) { n.C2S_MarketUpdateRequest(kMerchant); }},
        {"DisplayMessageRemote",
         [](auto& n) { n.DisplayMessageRemote(kPlayer2, kPlayer1, false, "tagHello"); }},
        {"DisplayWMessageRemote",
         [](auto& n) { n.DisplayWMessageRemote(kServerPlayer, true, L"Hello"); }},
        {"HandleChatMessage",
         [](auto& n) {
             n.HandleChatMessage(L"Ann", L"hi", 4, {kPlayer1, kPlayer2});
         }},
        {"QuestCommandMove",
         [=](auto& n) { n.QuestCommandMove(kPlayer1, kPlayer2, position, true); }},
        {"QuestCommandWalk",
         [=](auto& n) { n.QuestCommandWalk(kPlayer1, kPlayer2, position, false); }},
        {"QuestCommandPlayAnimation",
         [](auto& n) { n.QuestCommandPlayAnimation(kPlayer1, 0x71, true, false); }},
        {"QuestCommandUseSkill",
         [](auto& n) {
             std::string skill = "Records/Test/Skill.dbr";
             n.QuestCommandUseSkill(kPlayer1, skill, kPlayer2, true);
         }},
        {"QuestCommandLockFixedItem", [](auto& n) { n.QuestCommandLockFixedItem(0x72, true); }},
    };
}

class NetworkOperationsTrace : public ::testing::Test {
protected:
    // Host 0 gets the server end of the shared loopback network and hosts 1 and 2 get client ends,
    // and each block runs on the machine just pushed.
    void SetUp() override {
        for (int host = 0; host < 3; ++host) {
            machines.push_back(std::make_unique<TestMachine>());
            ON_MACHINE(*machines.back()) {
                auto transport = host == 0 ? network->CreateServer() : network->CreateClient();
                // Every machine's transport is wrapped to write into the one fixture trace.
                gEngine->GetNetworkConnectionManager()->SetTransport(
                    std::make_unique<RecordingTransport>(std::move(transport), trace));
                InitializeObjects();
                if (host == 0)
                    gGameEngine->SetAsNetworkServer();
                else
                    gGameEngine->SetAsNetworkClient();
                // NoteEffects dereferences these players without a null check, so they must exist
                // on every machine.
                for (std::uint32_t id : kPlayers)
                    Singleton<ObjectManager>::Get().CreateObject("Player", id);
                Singleton<ObjectManager>::Get().CreateObject("Entity", kMerchant);
                gGameEngine->CreateMarketClient(kMerchant);
            }
        }
    }
    // All machines are shut down while every one still exists, and only then destroyed.
    void TearDown() override {
        for (auto& tm : machines)
            OnMachine(*tm, [&] { ShutdownObjects(); });
        // Each machine's guard restores the one made before it: tear down newest first.
        while (!machines.empty())
            machines.pop_back();
    }

    // Each round lets every machine handle what has arrived and then runs held strikes, so replies
    // and replies to replies land in later rounds. After 16 rounds it returns even if traffic
    // continues.
    void Pump() {
        for (int round = 0; round < 16; ++round) {
            int handled = 0;
            for (auto& tm : machines)
                ON_MACHINE(*tm) {
                    // handled sums what each machine's ProcessIncoming reports for this round.
                    handled += gEngine->GetNetworkConnectionManager()->ProcessIncoming(0);
                }
            // The machines meet: what waits for that point lands.
            for (auto& tm : machines)
                OnMachine(*tm, [&] { FrameStrikes::Get().RunHeld(); });
            // Both checks are needed: a quiet round can still leave frames pending, for example
            // frames sent by RunHeld.
            if (handled == 0 && network->PendingTotal() == 0)
                return;
        }
    }

    // What each machine logged and shows since the last step.
    void NoteEffects() {
        // The host number printed is the machine's position in machines, with 0 the server.
        for (std::size_t host = 0; host < machines.size(); ++host) {
            TestMachine& tm = *machines[host];
            for (const test::LogLine& line : tm.Log())
                trace.push_back("  host " + std::to_string(host) + " log " +
                                std::to_string(line.level) + ": " + line.text);
            // Clearing the log makes the next step show only its own lines.
            tm.ClearLog();
            // One line per machine lists counts of notifications, dialogs and chat, the balance,
            // then gold and party for each id in kPlayers, then the object count.
            ON_MACHINE(tm) {
                std::string state = "  host " + std::to_string(host) + ":";
                state += " notes " + std::to_string(gGameEngine->GetUINotifications().size());
                state += " dialogs " +
                         std::to_string(gGameEngine->GetDialogManager().GetDialogs().size());
                state += " chat " + std::to_string(gGameEngine->GetChatMessages().size());
                state += " balance " + std::to_string(gGameEngine->GetBalanceDifficulty());
                state += " gold";
                for (std::uint32_t id : kPlayers)
                    state += " " +
                             std::to_string(
                                 Singleton<ObjectManager>::Get().GetObject<Player>(id)->GetMoney());
                state += " parties";
                for (std::uint32_t id : kPlayers)
                    state += " " + std::to_string(gGameEngine->GetPartyManager()->GetParty(id));
                state +=
                    " objects " + std::to_string(Singleton<ObjectManager>::Get().GetObjectCount());
                trace.push_back(state);
            }
        }
    }

    // Shared by all three machines; PendingTotal counts frames still held anywhere in it.
    std::shared_ptr<LoopbackNetwork> network = LoopbackNetwork::Create();
    std::vector<std::unique_ptr<TestMachine>> machines;
    // Collects the whole run as lines: headers, frames, logs and state.
    std::vector<std::string> trace;
};

TEST_F(NetworkOperationsTrace, EveryOperationFromAClientAndFromTheServerMatchesTheTrace) {
    // Logs and state from SetUp are noted and then discarded, so the golden starts with the first
    // operation.
    NoteEffects();
    trace.clear();
    // The same list runs first from client host 1, then from server host 0, so each operation
    // appears once from each side.
    for (int sender : {1, 0}) {
        for (const Call& call : EveryOperation()) {
            trace.push_back(std::string(call.name) + " from host " + std::to_string(sender));
            // The operation runs on the sender only, and its frames reach the others through Pump.
            ON_MACHINE(*machines[static_cast<std::size_t>(sender)]) {
                call.run(*gGameEngine->GetNetworkInterface());
            }
            // Pumping before noting places, under each header, the frames of that call and of
            // every reply, and then what each machine logged and shows.
            Pump();
            NoteEffects();
        }
    }
    std::ostringstream text;
    for (const std::string& line : trace)
        text << line << '\n';

    const std::string golden = TestMachine::TestDataDir() + "/Net/NetworkOperations.txt";
    // Any value of the variable, even an empty one, writes the current trace as the golden file
    // and skips the comparison.
    if (std::getenv("GAME_UPDATE_GOLDEN")) {
        std::ofstream(golden) << text.str();
        GTEST_SKIP() << "wrote " << golden;
    }
    std::ifstream file(golden);
    // A missing golden file fails with its path.
    ASSERT_TRUE(file) << golden;
    std::stringstream expected;
    expected << file.rdbuf();
    // The whole trace is compared as one string, so a failure shows the differing text.
    EXPECT_EQ(text.str(), expected.str());
}

}  // namespace
}  // namespace GAME::test
