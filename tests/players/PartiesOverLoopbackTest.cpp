/*
 * Drives party invitations, joins, kicks, leaves and notifications across a loopback NetTestGame
 * of one server and several clients. It checks that every machine's PartyManager and the server's
 * player list agree. The fixture sets the message texts, objects and role on each machine and
 * joins one player per host. Its helpers act on one machine inside ON_MACHINE or OnMachine, then
 * Pump so that messages settle before the assertions run. Invitations are answered with a
 * DialogManager response followed by PartyManager::Update. Refusals counts the server's "refused"
 * log lines, so each test can show that proper flows cause none while forged requests are refused.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "Engine/net/NetFaultLog.h"
#include "Engine/text/LocalizationManager.h"
#include "Game/core/net/GameEngineNetworkInterface.h"
#include "Game/core/players/PartyManager.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/core/players/PlayerManagerServer.h"
#include "Game/quests/DialogManager.h"
#include "PlayersTestSupport.h"
#include "support/NetTestGame.h"

namespace GAME::test {
namespace {

// This is the starting value of ServerRecordParty's out-parameter. It differs from every party the
// tests expect, so a lookup that never writes it fails the check.
constexpr std::uint32_t kNoRecord = 0xFFFFFFFF;

// A networked game in which every machine has its own player (host ids in the top four bits of
// the player ids) and parties are made through the invitation dialogs, as players make them.
class PartiesOverLoopback : public ::testing::Test {
protected:
    // Each machine gets its texts, objects and network role inside its own MachineScope. Players
    // join only after this loop has set up every machine.
    explicit PartiesOverLoopback(int clients) : game(clients) {
        for (TestMachine* tm : game.Machines()) {
            MachineScope scope(tm->machine());
            LocalizationManager& texts = LocalizationManager::Instance();
            texts.SetText("tagInviteSend", L"You invited %s");
            texts.SetText("tagMessageDeny", L"%s declined");
            texts.SetText("tagMessageJoin", L"%s joined");
            texts.SetText("tagMessageLeave", L"%s left");
            InitializeObjects();
            game.TakeRole(*tm);
        }
        // Host 0 is the server and hosts 1 to clients are the clients, so each test starts with
        // clients + 1 players, none of them in a party.
        for (int host = 0; host <= clients; ++host)
            Join(host);
    }
    ~PartiesOverLoopback() override { game.OnEach(ShutdownObjects); }

    // Each host's player gets a distinct id from PlayerId. The same host always yields the same
    // id, so helpers and checks can name players by host number.
    static std::uint32_t IdOf(int host) { return PlayerId(host, 0x200 + host); }

    void Join(int host) { JoinPlayer(game, host, IdOf(host), 4); }

    void Invite(int inviter, int invitee) {
        ON_MACHINE(game.Host(inviter)) {
            // The call runs on the inviter's own machine, as a player's action would, with the
            // inviter's id cast to int.
            gGameEngine->InvitePlayerToParty(IdOf(invitee), static_cast<int>(IdOf(inviter)));
        }
        game.Pump();
    }
    void Answer(int host, int answer) {
        ON_MACHINE(game.Host(host)) {
            // The response is queued before Update, which reads it to accept or decline the open
            // invitation.
            gGameEngine->GetDialogManager().AddResponse(PartyManager::kInviteDialogParty, answer);
            gGameEngine->GetPartyManager()->Update();
        }
        game.Pump();
    }
    // Host 1's player invites the others and they accept, client 2's first.
    void AllJoinHost1sParty() {
        Invite(1, 2);
        Answer(2, kAccept);
        // Host 0 is invited only after host 2 has accepted, so the server's player joins a party
        // that already has two members.
        Invite(1, 0);
        Answer(0, kAccept);
    }
    void Kick(int leader, int member) {
        ON_MACHINE(game.Host(leader)) {
            // The kick is requested from the leader's machine;
            // AClientStillCannotPushOthersAroundOrJoinUninvited shows that a non-leader's kick is
            // refused.
            gGameEngine->GetPartyManager()->AttemptToKickFromLocalParty(IdOf(member));
        }
        game.Pump();
    }
    // Heartbeats both ways and two full lists: a party must survive them unchanged.
    void RunFrames() {
        // Runs 121 frames of 100 each, with every machine calling Update(100) in each frame.
        game.RunFrames(12 * 10 + 1, 100, [](TestMachine&, int) { gGameEngine->Update(100); });
    }

    PartyManager& PartiesOn(int host) {
        // Returns that machine's PartyManager; the tests then call its getters directly.
        return *OnMachine(game.Host(host), [] { return gGameEngine->GetPartyManager(); });
    }
    std::uint32_t PartyOn(int host, int player) {
        return OnMachine(game.Host(host),
                         [&] { return gGameEngine->GetPartyManager()->GetParty(IdOf(player)); });
    }
    std::uint32_t ServerRecordParty(int player) {
        std::uint32_t party = kNoRecord;
        ON_MACHINE(game.Server()) {
            gGameEngine->GetPlayerManagerServer()->GetPlayerParty(IdOf(player), party);
        }
        return party;
    }
    // Every machine's cache and the server's list give each player the expected party.
    void ExpectPartiesEverywhere(const std::vector<std::uint32_t>& parties) {
        // parties[i] is the expected party of IdOf(i), with 0 meaning no party. Every machine's
        // cache is checked first, then the server's records.
        for (int machine = 0; machine <= game.ClientCount(); ++machine)
            for (int player = 0; player < static_cast<int>(parties.size()); ++player)
                EXPECT_EQ(PartyOn(machine, player), parties[static_cast<std::size_t>(player)])
                    << "player " << player << " on machine " << machine;
        for (int player = 0; player < static_cast<int>(parties.size()); ++player)
            EXPECT_EQ(ServerRecordParty(player), parties[static_cast<std::size_t>(player)])
                << "player " << player << " in the server's list";
    }
    // Counts the lines in the server's log that contain "refused".
    int Refusals() { return game.Server().CountLog("refused"); }
    // The texts of the notifications shown on a machine since the last ForgetShown.
    std::vector<std::wstring> ShownOn(int host) {
        std::vector<std::wstring> shown;
        ON_MACHINE(game.Host(host)) {
            const auto& notifications = gGameEngine->GetUINotifications();
            // Reading starts at seen[host], which is 0 for a host ForgetShown has not recorded,
            // because map operator[] inserts zero. A notification can hold several texts, and all
            // of them are appended in order.
            for (std::size_t i = seen[host]; i < notifications.size(); ++i)
                shown.insert(shown.end(), notifications[i].texts.begin(),
                             notifications[i].texts.end());
        }
        return shown;
    }
    void ForgetShown() {
        // Records each machine's current notification count, so later ShownOn calls return only
        // what came after.
        for (int host = 0; host <= game.ClientCount(); ++host)
            seen[host] =
                OnMachine(game.Host(host), [] { return gGameEngine->GetUINotifications().size(); });
    }

    NetTestGame game;
    // Holds, per host, how many notifications ShownOn skips.
    std::map<int, std::size_t> seen;
};

class PartiesOnThreeMachines : public PartiesOverLoopback {
protected:
    PartiesOnThreeMachines() : PartiesOverLoopback(2) {}
};

class PartiesOnTwoMachines : public PartiesOverLoopback {
protected:
    PartiesOnTwoMachines() : PartiesOverLoopback(1) {}
};

TEST_F(PartiesOnThreeMachines, AnInvitationBetweenClientsReachesOnlyTheInvitee) {
    Invite(1, 2);
    // Only host 2 gets a dialog. The inviter and the server have no open invitation, and no party
    // changes.
    EXPECT_TRUE(PartiesOn(2).IsInvitationOpen());
    EXPECT_EQ(PartiesOn(2).GetCurrentInviter(), IdOf(1));
    EXPECT_FALSE(PartiesOn(0).IsInvitationOpen());
    EXPECT_FALSE(PartiesOn(1).IsInvitationOpen());
    ExpectPartiesEverywhere({0, 0, 0});
    EXPECT_EQ(Refusals(), 0);
}

TEST_F(PartiesOnThreeMachines, AcceptingPutsBothInTheInvitersPartyOnEveryMachine) {
    Invite(1, 2);
    // Accepting puts both players into a party whose id is the inviter's player id.
    Answer(2, kAccept);
    EXPECT_FALSE(PartiesOn(2).IsInvitationOpen());
    ExpectPartiesEverywhere({0, IdOf(1), IdOf(1)});
    // RunFrames checks that the heartbeats and lists sent in these frames do not undo the join.
    RunFrames();
    ExpectPartiesEverywhere({0, IdOf(1), IdOf(1)});
    ON_MACHINE(game.Server()) {
        EXPECT_TRUE(gGameEngine->GetPartyManager()->AreInPartyTogether(IdOf(1), IdOf(2)));
        EXPECT_EQ(gGameEngine->GetPartyManager()->GetNumPlayersInParty(IdOf(1)), 2);
    }
    EXPECT_EQ(Refusals(), 0);
}

TEST_F(PartiesOnThreeMachines, DecliningOpensTheNextInvitationAndAcceptingThatOneJoinsIt) {
    Invite(1, 2);
    // The second invitation waits behind the first: the current inviter stays host 1, and one
    // invitation is pending.
    Invite(0, 2);
    EXPECT_EQ(PartiesOn(2).GetCurrentInviter(), IdOf(1));
    EXPECT_EQ(PartiesOn(2).GetNumPendingInvitations(), 1u);

    // Declining moves the pending invitation into the open dialog and leaves the queue empty.
    Answer(2, kDecline);
    EXPECT_TRUE(PartiesOn(2).IsInvitationOpen());
    EXPECT_EQ(PartiesOn(2).GetCurrentInviter(), IdOf(0));
    EXPECT_EQ(PartiesOn(2).GetNumPendingInvitations(), 0u);
    ExpectPartiesEverywhere({0, 0, 0});

    Answer(2, kAccept);
    ExpectPartiesEverywhere({IdOf(0), 0, IdOf(0)});
    RunFrames();
    ExpectPartiesEverywhere({IdOf(0), 0, IdOf(0)});
    EXPECT_EQ(Refusals(), 0);
}

TEST_F(PartiesOnThreeMachines, AnInvitationFromAPlayerWhoLeftIsWithdrawnForTheNext) {
    Invite(1, 2);
    Invite(0, 2);
    // The inviter's host leaves while his question waits: every other machine takes him out.
    for (int host : {0, 2})
        OnMachine(game.Host(host), [&] { gGameEngine->RemovePlayerFromGame(1); });
    game.Pump();
    EXPECT_TRUE(PartiesOn(2).IsInvitationOpen());
    EXPECT_EQ(PartiesOn(2).GetCurrentInviter(), IdOf(0));
    ON_MACHINE(game.Client(1)) {
        // Host 2 keeps one dialog, because host 0's invitation replaces the withdrawn one rather
        // than opening beside it.
        EXPECT_EQ(gGameEngine->GetDialogManager().GetDialogs().size(), 1u);
    }
    Answer(2, kAccept);
    EXPECT_EQ(PartyOn(2, 2), IdOf(0));
    EXPECT_EQ(ServerRecordParty(2), IdOf(0));
    EXPECT_EQ(Refusals(), 0);
}

TEST_F(PartiesOnThreeMachines, AcceptingOneInvitationDropsTheOthersOnBothSides) {
    Invite(1, 2);
    Invite(0, 2);
    Answer(2, kAccept);
    EXPECT_EQ(PartiesOn(2).GetNumPendingInvitations(), 0u);
    EXPECT_FALSE(PartiesOn(2).IsInvitationOpen());
    ExpectPartiesEverywhere({0, IdOf(1), IdOf(1)});
    // The invitation that was dropped cannot be taken up behind the dialog's back.
    ON_MACHINE(game.Client(1)) {
        // Host 2 tries to take up host 0's dropped invitation directly. The server refuses once,
        // and host 2's party stays host 1's.
        gGameEngine->AddPlayerToParty(IdOf(2), static_cast<int>(IdOf(0)));
    }
    game.Pump();
    EXPECT_EQ(game.Server().CountLog("refused AddPlayerToParty from host 2"), 1);
    EXPECT_EQ(ServerRecordParty(2), IdOf(1));
    EXPECT_EQ(PartyOn(1, 2), IdOf(1));
}

TEST_F(PartiesOnThreeMachines, KickingFromAPartyOfTwoDissolvesItEverywhere) {
    Invite(1, 2);
    Answer(2, kAccept);
    ExpectPartiesEverywhere({0, IdOf(1), IdOf(1)});

    Kick(1, 2);
    ExpectPartiesEverywhere({0, 0, 0});
    RunFrames();
    ExpectPartiesEverywhere({0, 0, 0});
    EXPECT_EQ(Refusals(), 0);
}

TEST_F(PartiesOnThreeMachines, KickingFromALargerPartyKeepsTheRest) {
    AllJoinHost1sParty();
    ExpectPartiesEverywhere({IdOf(1), IdOf(1), IdOf(1)});

    Kick(1, 2);
    ExpectPartiesEverywhere({IdOf(1), IdOf(1), 0});
    EXPECT_EQ(Refusals(), 0);
}

TEST_F(PartiesOnThreeMachines, AMemberWhoLeavesIsOutOfThePartyEverywhere) {
    AllJoinHost1sParty();
    ON_MACHINE(game.Client(1)) {
        // Party 0 means leaving the party. The request goes out first, and the inbound call then
        // applies the change on this machine.
        gGameEngine->AddPlayerToParty(IdOf(2), 0);
        // This machine takes its own change at once, before the server has seen it.
        gGameEngine->GetInboundNetworkInterface()->AddPlayerToParty(IdOf(2), 0);
    }
    game.Pump();
    ExpectPartiesEverywhere({IdOf(1), IdOf(1), 0});
    RunFrames();
    ExpectPartiesEverywhere({IdOf(1), IdOf(1), 0});
    EXPECT_EQ(Refusals(), 0);
}

TEST_F(PartiesOnThreeMachines, WhenTheLeaderLeavesTheFirstMemberLeadsEverywhere) {
    AllJoinHost1sParty();
    ExpectPartiesEverywhere({IdOf(1), IdOf(1), IdOf(1)});

    // The leader's host drops out of the game.
    OnMachine(game.Server(), [&] { gGameEngine->RemovePlayerFromGame(1); });
    game.Pump();
    for (int machine : {0, 2}) {
        EXPECT_EQ(PartyOn(machine, 0), IdOf(0)) << "machine " << machine;
        EXPECT_EQ(PartyOn(machine, 2), IdOf(0)) << "machine " << machine;
    }
    EXPECT_EQ(ServerRecordParty(0), IdOf(0));
    EXPECT_EQ(ServerRecordParty(2), IdOf(0));
    RunFrames();
    EXPECT_EQ(PartyOn(2, 2), IdOf(0));
    EXPECT_EQ(PartyOn(2, 0), IdOf(0));
    EXPECT_EQ(ServerRecordParty(2), IdOf(0));
}

TEST_F(PartiesOnThreeMachines, AClientStillCannotPushOthersAroundOrJoinUninvited) {
    // Joining without an invitation: refused, and the other machines never hear of it.
    ON_MACHINE(game.Client(1)) {
        // Host 2 puts its own player into host 1's party without an invitation.
        gGameEngine->GetNetworkInterface()->AddPlayerToParty(IdOf(2), static_cast<int>(IdOf(1)));
        // Making someone lead a party that none of this machine's players joined.
        gGameEngine->GetNetworkInterface()->AddPlayerToParty(IdOf(1), static_cast<int>(IdOf(1)));
        // Moving another player into one's own party.
        gGameEngine->GetNetworkInterface()->AddPlayerToParty(IdOf(1), static_cast<int>(IdOf(2)));
        // Inviting in another player's name.
        gGameEngine->GetNetworkInterface()->InvitePlayerToParty(IdOf(0), static_cast<int>(IdOf(1)));
    }
    game.Pump();
    EXPECT_EQ(game.Server().CountLog("refused AddPlayerToParty from host 2"), 3);
    EXPECT_EQ(game.Server().CountLog("refused InvitePlayerToParty from host 2"), 1);
    EXPECT_FALSE(PartiesOn(0).IsInvitationOpen());
    ExpectPartiesEverywhere({0, 0, 0});

    // A member who does not lead the party cannot kick.
    AllJoinHost1sParty();
    ON_MACHINE(game.Client(1)) {
        // Setting another player's party to 0 is how a kick is requested. From host 2, which does
        // not lead, this is the fourth refused AddPlayerToParty.
        gGameEngine->GetNetworkInterface()->AddPlayerToParty(IdOf(0), 0);
    }
    // The suppressed count is read on the server before pumping, so the check can expect exactly
    // one more.
    std::uint64_t countedBefore =
        OnMachine(game.Server(), [&] { return NetFaultLog::Get().GetSuppressed(); });
    game.Pump();
    // The fourth refusal of the kind within the window is counted rather than logged.
    EXPECT_EQ(game.Server().CountLog("refused AddPlayerToParty from host 2"), 3);
    ON_MACHINE(game.Server()) {
        EXPECT_EQ(NetFaultLog::Get().GetSuppressed(), countedBefore + 1);
    }
    ExpectPartiesEverywhere({IdOf(1), IdOf(1), IdOf(1)});
}

TEST_F(PartiesOnThreeMachines, AHeartbeatCannotChangeItsPlayersPartyOnTheServer) {
    ON_MACHINE(game.Client(1)) {
        PlayerNetHeartbeatInfo heartbeat;
        Singleton<ObjectManager>::Get().GetObject<Player>(IdOf(2))->GetPlayerNetHeartbeatInfo(
            heartbeat);
        // The heartbeat claims host 1's party and a new level. The server takes the level but
        // keeps the party at 0.
        heartbeat.partyId = static_cast<int>(IdOf(1));
        heartbeat.level = 9;
        gGameEngine->GetNetworkInterface()->CtoS_SinglePlayerHeartbeat(heartbeat);
    }
    game.Pump();
    EXPECT_EQ(ServerRecordParty(2), 0u);
    ON_MACHINE(game.Server()) {
        // The record at position 2 is read as host 2's, following the join order of hosts 0, 1 and
        // 2.
        EXPECT_EQ(gGameEngine->GetPlayerManagerServer()->GetPlayerRecords()[2].level, 9);
    }
}

TEST_F(PartiesOnTwoMachines, TheServersPlayerJoinsAClientsPartyAndIsKickedAgain) {
    // Here the server's player joins a client's party, the reverse of the next test.
    Invite(1, 0);
    EXPECT_TRUE(PartiesOn(0).IsInvitationOpen());
    EXPECT_EQ(PartiesOn(0).GetCurrentInviter(), IdOf(1));
    Answer(0, kAccept);
    ExpectPartiesEverywhere({IdOf(1), IdOf(1)});
    RunFrames();
    ExpectPartiesEverywhere({IdOf(1), IdOf(1)});

    Kick(1, 0);
    ExpectPartiesEverywhere({0, 0});
    EXPECT_EQ(Refusals(), 0);
}

TEST_F(PartiesOnTwoMachines, AClientJoinsTheServersPartyAndTheServerKicksIt) {
    Invite(0, 1);
    EXPECT_TRUE(PartiesOn(1).IsInvitationOpen());
    Answer(1, kAccept);
    ExpectPartiesEverywhere({IdOf(0), IdOf(0)});
    RunFrames();
    ExpectPartiesEverywhere({IdOf(0), IdOf(0)});

    Kick(0, 1);
    ExpectPartiesEverywhere({0, 0});
    RunFrames();
    ExpectPartiesEverywhere({0, 0});
    EXPECT_EQ(Refusals(), 0);
}

TEST_F(PartiesOnTwoMachines, ADeclinedInvitationChangesNothingAndTheNextOneOpens) {
    Invite(0, 1);
    Answer(1, kDecline);
    EXPECT_FALSE(PartiesOn(1).IsInvitationOpen());
    ExpectPartiesEverywhere({0, 0});
    // A later invitation opens a new dialog.
    Invite(0, 1);
    EXPECT_TRUE(PartiesOn(1).IsInvitationOpen());
    Answer(1, kAccept);
    ExpectPartiesEverywhere({IdOf(0), IdOf(0)});
}

TEST_F(PartiesOnThreeMachines, PartyMessagesAreShownOnTheirReceiversMachinesOnly) {
    ForgetShown();
    Invite(1, 2);
    // Only the inviter sees a confirmation, with the invitee's name filling tagInviteSend. The
    // invitee's dialog is not a notification.
    EXPECT_EQ(ShownOn(1), std::vector<std::wstring>{L"You invited Player2"});
    EXPECT_TRUE(ShownOn(0).empty());
    EXPECT_TRUE(ShownOn(2).empty());

    Answer(2, kDecline);
    // Declining does not reset ShownOn, so the list grows from the last ForgetShown.
    EXPECT_EQ(ShownOn(1), (std::vector<std::wstring>{L"You invited Player2", L"Player2 declined"}));
    EXPECT_TRUE(ShownOn(0).empty());
    EXPECT_TRUE(ShownOn(2).empty());

    ForgetShown();
    AllJoinHost1sParty();
    // The party hears of each invitation and each newcomer; the newcomer himself is not told.
    EXPECT_EQ(ShownOn(1), (std::vector<std::wstring>{L"You invited Player2", L"Player2 joined",
                                                     L"You invited Player0", L"Player0 joined"}));
    // Host 2, already a member, hears of host 0's invitation and join. Host 1's list also holds
    // its first invitation.
    EXPECT_EQ(ShownOn(2), (std::vector<std::wstring>{L"You invited Player0", L"Player0 joined"}));
    EXPECT_TRUE(ShownOn(0).empty());

    ForgetShown();
    Kick(1, 2);
    EXPECT_EQ(ShownOn(1), std::vector<std::wstring>{L"Player2 left"});
    // After the kick, the leader and the remaining member are told, and the kicked player is not.
    EXPECT_EQ(ShownOn(0), std::vector<std::wstring>{L"Player2 left"});
    EXPECT_TRUE(ShownOn(2).empty());
}

TEST_F(PartiesOnThreeMachines, TheServersPartyMessagesReachTheirReceiversOnly) {
    ForgetShown();
    Invite(0, 2);
    EXPECT_EQ(ShownOn(0), std::vector<std::wstring>{L"You invited Player2"});
    EXPECT_TRUE(ShownOn(1).empty());
    EXPECT_TRUE(ShownOn(2).empty());
    Answer(2, kAccept);
    Invite(0, 1);
    Answer(1, kAccept);
    ExpectPartiesEverywhere({IdOf(0), IdOf(0), IdOf(0)});

    ForgetShown();
    Kick(0, 1);
    EXPECT_EQ(ShownOn(0), std::vector<std::wstring>{L"Player1 left"});
    EXPECT_EQ(ShownOn(2), std::vector<std::wstring>{L"Player1 left"});
    EXPECT_TRUE(ShownOn(1).empty());
    ExpectPartiesEverywhere({IdOf(0), 0, IdOf(0)});
}

TEST_F(PartiesOnThreeMachines, AServerMessageWithoutReceiverReachesEveryClient) {
    ForgetShown();
    ON_MACHINE(game.Server()) {
        // A receiver of 0 sent from the server reaches every client, and the server itself shows
        // nothing.
        gGameEngine->GetNetworkInterface()->DisplayWMessageRemote(0, true, L"welcome");
    }
    game.Pump();
    EXPECT_EQ(ShownOn(1), std::vector<std::wstring>{L"welcome"});
    EXPECT_EQ(ShownOn(2), std::vector<std::wstring>{L"welcome"});
    EXPECT_TRUE(ShownOn(0).empty());
}

class PartiesOnFourMachines : public PartiesOverLoopback {
protected:
    PartiesOnFourMachines() : PartiesOverLoopback(3) {}
};

// A leader who takes up an invitation he had open before he led hands his party to its first
// member on every machine.
TEST_F(PartiesOnFourMachines, ALeaderJoiningAnotherPartyHandsHisOverEverywhere) {
    // Host 3 invites host 1 first, so that invitation stays open on host 1 while host 1 builds and
    // leads its own party.
    Invite(3, 1);
    AllJoinHost1sParty();
    ExpectPartiesEverywhere({IdOf(1), IdOf(1), IdOf(1), 0});
    // Host 1 accepts host 3's invitation. Hosts 0 and 2 pass to IdOf(0)'s party, and hosts 1 and 3
    // form IdOf(3)'s party.
    Answer(1, kAccept);
    RunFrames();
    ExpectPartiesEverywhere({IdOf(0), IdOf(3), IdOf(0), IdOf(3)});
    EXPECT_EQ(Refusals(), 0);
}

}  // namespace
}  // namespace GAME::test
