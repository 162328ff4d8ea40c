/*
 * Tests PartyManager on one machine: a local player plus ann, bob and cid, whom the player ids
 * mark as players of other hosts, registered in the server's records. Invitations arrive through
 * HandlePartyInvite and are answered with a DialogManager response plus Update. Join calls the
 * engine's AddPlayerToParty directly, so membership changes apply at once. The checks read both
 * the manager's cache (PartyOf) and the server's records (ServerPartyOf). They cover queue order,
 * kicks, leader handover, queries, team factions and drops for each party member.
 */
#include <gtest/gtest.h>

#include "Engine/sys/GameInfo.h"
#include "Engine/text/LocalizationManager.h"
#include "Engine/world/World.h"
#include "Game/ai/monster/ControllerMonster.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/players/PartyManager.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/core/players/PlayerManagerServer.h"
#include "Game/core/players/Team.h"
#include "Game/core/util/ServerObjectIds.h"
#include "Game/items/Item.h"
#include "PlayersTestSupport.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// A single-player game whose player lists also hold players of other hosts.
class PartyManagerTest : public ::testing::Test {
protected:
    // The local player is made the main player before any invitation arrives.
    // InvitationsForOthersOrPartyMembersAreIgnored shows that invitations for other players open
    // nothing.
    PartyManagerTest() {
        LocalizationManager::Instance().SetText("tagInviteMessage", L"%s invites you");
        LocalizationManager::Instance().SetText("tagMessageDeny", L"%s declined");
        gGameEngine->GetPlayerManagerClient()->SetMainPlayer(local);
        for (std::uint32_t id : {ann, bob, cid}) {
            Player* player = MakePlayer(id, Name(id), 5);
            // HandleNewPlayer gives each player a server record, so ServerPartyOf can find it.
            gGameEngine->GetPlayerManagerServer()->HandleNewPlayer(InfoOf(*player));
        }
    }

    static std::wstring Name(std::uint32_t id) {
        return id == PlayerId(1, 1) ? L"Ann" : id == PlayerId(2, 1) ? L"Bob" : L"Cid";
    }
    PartyManager& Parties() { return *gGameEngine->GetPartyManager(); }
    DialogManager& Dialogs() { return gGameEngine->GetDialogManager(); }
    void Answer(int answer) {
        Dialogs().AddResponse(PartyManager::kInviteDialogParty, answer);
        Parties().Update();
    }
    void Join(std::uint32_t player, std::uint32_t party) {
        gGameEngine->AddPlayerToParty(player, static_cast<int>(party));
    }
    std::uint32_t PartyOf(std::uint32_t id) { return Parties().GetParty(id); }
    std::uint32_t ServerPartyOf(std::uint32_t id) {
        for (const auto& record : gGameEngine->GetPlayerManagerServer()->GetPlayerRecords())
            if (record.playerId == id)
                return static_cast<std::uint32_t>(record.partyId);
        // This value is returned when no record matches. It differs from every party the tests
        // expect.
        return 0xFFFFFFFF;
    }

    TestMachine tm;
    // Members are built in declaration order, so MakePlayer for the local player runs after tm and
    // game exist and before the constructor body.
    RunningGame game;
    std::uint32_t local = PlayerId(0, 0x20);
    Player* localPlayer = MakePlayer(local, L"Me", 5);
    std::uint32_t ann = PlayerId(1, 1), bob = PlayerId(2, 1), cid = PlayerId(3, 1);
};

TEST_F(PartyManagerTest, DeclineOpensTheNextInvitation) {
    // The first argument is the invitee and the second is the inviter.
    Parties().HandlePartyInvite(local, static_cast<int>(ann));
    Parties().HandlePartyInvite(local, static_cast<int>(bob));
    ASSERT_TRUE(Parties().IsInvitationOpen());
    EXPECT_EQ(Parties().GetNumPendingInvitations(), 1u);
    ASSERT_EQ(Dialogs().GetDialogs().size(), 1u);
    // The inviter's name fills tagInviteMessage.
    EXPECT_EQ(Dialogs().GetDialogs()[0].text, L"Ann invites you");
    EXPECT_EQ(Dialogs().GetDialogs()[0].party, PartyManager::kInviteDialogParty);

    // Update without a queued response leaves the dialog open.
    Parties().Update();  // no answer yet
    EXPECT_TRUE(Parties().IsInvitationOpen());

    Answer(kDecline);
    EXPECT_TRUE(Parties().IsInvitationOpen());
    EXPECT_EQ(Parties().GetCurrentInviter(), bob);
    EXPECT_EQ(Parties().GetNumPendingInvitations(), 0u);
    ASSERT_EQ(Dialogs().GetDialogs().size(), 2u);
    EXPECT_EQ(Dialogs().GetDialogs()[1].text, L"Bob invites you");
    EXPECT_EQ(PartyOf(local), 0u);
    // The inviter is told, by name of the one who declined.
    ASSERT_FALSE(gGameEngine->GetUINotifications().empty());
    EXPECT_EQ(gGameEngine->GetUINotifications().back().texts,
              std::vector<std::wstring>{L"Me declined"});

    Answer(kAccept);
    EXPECT_FALSE(Parties().IsInvitationOpen());
    EXPECT_EQ(PartyOf(local), bob);
    EXPECT_EQ(PartyOf(bob), bob);
    // Accepting sets the party in the cache and in the server's record.
    EXPECT_EQ(ServerPartyOf(local), bob);
}

TEST_F(PartyManagerTest, AcceptDropsTheOtherInvitations) {
    Parties().HandlePartyInvite(local, static_cast<int>(ann));
    Parties().HandlePartyInvite(local, static_cast<int>(bob));
    Parties().HandlePartyInvite(local, static_cast<int>(cid));
    EXPECT_EQ(Parties().GetNumPendingInvitations(), 2u);
    Answer(kAccept);
    EXPECT_FALSE(Parties().IsInvitationOpen());
    EXPECT_EQ(Parties().GetNumPendingInvitations(), 0u);
    EXPECT_EQ(PartyOf(local), ann);
    EXPECT_EQ(PartyOf(ann), ann);
    EXPECT_TRUE(Parties().AreInPartyTogether(local, ann));
    EXPECT_EQ(Parties().GetNumPlayersInParty(ann), 2);
    // Only one dialog is ever shown: the two pending invitations are dropped without opening
    // dialogs of their own.
    EXPECT_EQ(Dialogs().GetDialogs().size(), 1u);
}

TEST_F(PartyManagerTest, InvitationsForOthersOrPartyMembersAreIgnored) {
    // bob is not the local player, so the invitation is ignored.
    Parties().HandlePartyInvite(bob, static_cast<int>(ann));
    EXPECT_FALSE(Parties().IsInvitationOpen());
    // Once the local player is in cid's party, a later invitation is ignored.
    Join(local, cid);
    Join(cid, cid);
    Parties().HandlePartyInvite(local, static_cast<int>(ann));
    EXPECT_FALSE(Parties().IsInvitationOpen());
    EXPECT_EQ(Parties().GetNumPendingInvitations(), 0u);
    EXPECT_TRUE(Dialogs().GetDialogs().empty());
}

TEST_F(PartyManagerTest, KickingFromAPartyOfTwoDissolvesIt) {
    Join(ann, local);
    Join(local, local);
    // With only the leader left, the party is dissolved, so the leader's party drops to 0 as well.
    Parties().AttemptToKickFromLocalParty(ann);
    EXPECT_EQ(PartyOf(ann), 0u);
    EXPECT_EQ(PartyOf(local), 0u);
    EXPECT_EQ(ServerPartyOf(ann), 0u);
}

TEST_F(PartyManagerTest, KickingFromALargerPartyKeepsTheRest) {
    Join(local, local);
    Join(ann, local);
    Join(bob, local);
    Parties().AttemptToKickFromLocalParty(ann);
    EXPECT_EQ(PartyOf(ann), 0u);
    EXPECT_EQ(PartyOf(bob), local);
    EXPECT_EQ(PartyOf(local), local);
}

TEST_F(PartyManagerTest, OnlyTheLeaderKicks) {
    Join(ann, ann);
    Join(local, ann);
    Join(bob, ann);
    Parties().AttemptToKickFromLocalParty(bob);
    // bob stays in ann's party because the local player does not lead, and the refusal is shown as
    // a notification.
    EXPECT_EQ(PartyOf(bob), ann);
    EXPECT_EQ(gGameEngine->GetUINotifications().back().texts,
              std::vector<std::wstring>{L"You do not have permission to kick that person."});
    Join(local, local);
    // The local player now leads a party alone, and kicking oneself changes nothing.
    Parties().AttemptToKickFromLocalParty(local);  // not oneself
    EXPECT_EQ(PartyOf(local), local);
}

TEST_F(PartyManagerTest, LeaderLeavingHandsThePartyToTheFirstMember) {
    Join(ann, ann);
    Join(bob, ann);
    Join(cid, ann);
    // Host 1 is removed, taking ann, whose id was made with host 1. bob becomes leader and cid
    // follows him.
    gGameEngine->GetPlayerManagerServer()->RemovePlayerFromGame(1);
    EXPECT_EQ(PartyOf(bob), bob);
    EXPECT_EQ(PartyOf(cid), bob);
    EXPECT_EQ(ServerPartyOf(cid), bob);
}

TEST_F(PartyManagerTest, LeaderLeavingOneMemberBehindEndsTheParty) {
    Join(ann, ann);
    Join(bob, ann);
    // With one member left there is no party, so bob's party drops to 0.
    Parties().CleanUpForPlayerLeave(ann);
    EXPECT_EQ(PartyOf(bob), 0u);
}

TEST_F(PartyManagerTest, ReassigningTheLocalPartyHandsItToTheFirstOtherMember) {
    Join(local, local);
    Join(ann, local);
    Join(bob, local);
    // The local player's party passes to ann, its first other member, and bob follows her.
    Parties().ReassignRemainingParty();
    EXPECT_EQ(PartyOf(ann), ann);
    EXPECT_EQ(PartyOf(bob), ann);
}

TEST_F(PartyManagerTest, ALeaderJoiningAnotherPartyHandsHisOldPartyOver) {
    Join(local, local);
    Join(ann, local);
    Join(bob, local);
    Join(cid, cid);
    // The local player led ann and bob. Joining cid's party hands the old party to ann, and cid's
    // party then counts cid and the local player, which makes 2.
    Join(local, cid);
    EXPECT_EQ(PartyOf(local), cid);
    EXPECT_EQ(PartyOf(ann), ann);
    EXPECT_EQ(PartyOf(bob), ann);
    EXPECT_EQ(ServerPartyOf(bob), ann);
    EXPECT_EQ(Parties().GetNumPlayersInParty(cid), 2);

    // A member moving on, or the leader staying, hands nothing over.
    Join(bob, cid);
    EXPECT_EQ(PartyOf(ann), ann);
    // The local player is already in cid's party, so joining it again hands nothing over.
    Join(local, cid);
    EXPECT_EQ(PartyOf(ann), ann);
}

TEST_F(PartyManagerTest, Queries) {
    EXPECT_FALSE(Parties().AreInPartyTogether(ann, bob));
    EXPECT_TRUE(Parties().AreInPartyTogether(ann, ann));
    EXPECT_EQ(Parties().GetPlayerFaction(ann), ann);
    // Party 0 counts as one player, and a player in no party counts 1 in GetNumInPlayersParty.
    EXPECT_EQ(Parties().GetNumPlayersInParty(0), 1);
    EXPECT_EQ(Parties().GetNumInPlayersParty(ann), 1);
    Join(ann, bob);
    Join(bob, bob);
    EXPECT_EQ(Parties().GetPlayerFaction(ann), bob);
    EXPECT_EQ(Parties().GetNumInPlayersParty(ann), 2);
    std::vector<std::uint32_t> ids{42};
    // GetPlayersInParty appends to the vector and keeps the 42. Asking for party 0 leaves the
    // vector empty.
    Parties().GetPlayersInParty(bob, ids);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{42, ann, bob}));
    Parties().GetPlayersInParty(0, ids);
    EXPECT_TRUE(ids.empty());
    // cid is in no party, and GetPartyMembers returns him alone.
    Parties().GetPartyMembers(cid, ids);
    EXPECT_EQ(ids, std::vector<std::uint32_t>{cid});
    EXPECT_FALSE(Parties().AreInPartyTogether(ann, 0x999));
}

// A player's team carries its party faction: members of one party are friends, a player alone
// is its own faction, and players of different parties are foes only with PvP on.
TEST_F(PartyManagerTest, PlayersSideWithTheirPartyFaction) {
    TeamManager& teams = *gGameEngine->GetTeamManager();
    auto* monster = Singleton<ObjectManager>::Get().CreateObject<Character>(0x4000);
    monster->SetTeam(TeamManager::DefaultMonsterTeam());

    // With no party, the faction in the team is the player's own id.
    EXPECT_EQ(localPlayer->GetTeam(), TeamManager::BuildTeam(Team::Human, local));
    EXPECT_TRUE(teams.IsFriend(local, local));
    EXPECT_FALSE(teams.IsFriend(local, ann));
    EXPECT_TRUE(teams.IsFoe(local, 0x4000u));

    Join(ann, local);
    Join(local, local);
    // Leading his own party, the local player's faction is still his own id, so his team is
    // unchanged.
    EXPECT_EQ(localPlayer->GetTeam(), TeamManager::BuildTeam(Team::Human, local));
    EXPECT_TRUE(teams.IsFriend(local, ann));
    EXPECT_TRUE(teams.IsFriend(ann, local));
    EXPECT_FALSE(teams.IsFoe(local, ann));
    EXPECT_FALSE(teams.IsFriend(local, bob));
    // Without PvP, a player of another party is neither friend nor foe.
    EXPECT_FALSE(teams.IsFoe(local, bob));

    Singleton<GameInfo>::Get().SetPvP(true);
    EXPECT_TRUE(teams.IsFoe(local, bob));
    EXPECT_FALSE(teams.IsFoe(local, ann));
    Singleton<GameInfo>::Get().SetPvP(false);

    // Invisible, a player is on nobody's side but its own.
    localPlayer->SetInvisible(true);
    EXPECT_EQ(localPlayer->GetTeam(), TeamManager::InvisibleTeam());
    // While invisible, the player is not even the monster's foe.
    EXPECT_FALSE(teams.IsFoe(local, 0x4000u));
}

// A monster's item for each party member drops for each member of its killer's master's party:
// a pet's kill is its master's.
TEST_F(PartyManagerTest, AKillDropsAnItemForEachMemberOfTheKillersMastersParty) {
    Join(ann, local);
    Join(bob, local);
    Join(local, local);
    // The region must exist before the wolf's coordinates can name it.
    World::Get().AddRegion(std::make_unique<Region>("Vale"));
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    auto* wolf = objects.CreateObjectFromFile<Monster>("Records/Monsters/Wolf.dbr");
    auto* pet = objects.CreateObjectFromFile<Monster>("Records/Monsters/Wolf.dbr");
    ASSERT_TRUE(wolf && pet && wolf->GetMonsterController());
    wolf->SetCoords(WorldCoords(World::Get().GetRegion("Vale"), Coords()));
    // The controller is attached to the wolf, so CreateDropMiscItems acts for it.
    wolf->GetMonsterController()->AttachParent(wolf->GetObjectId());
    ItemReplicaInfo charm;
    charm.baseName = "Records/Items/Charm.dbr";
    wolf->SetDropPerPartyMemberItem(charm);
    pet->SetMasterId(local);
    // The first pass uses the local player as the killer, and the second uses the pet whose master
    // is the local player.
    for (const std::uint32_t killer : {local, pet->GetObjectId()}) {
        // first is taken again on each pass from CreateServerObjectId. The scan walks consecutive
        // ids from first until an id holds no Item.
        const std::uint32_t first = CreateServerObjectId(ServerIdBand::Drops) + 1;
        wolf->SetCombatAttacker(killer);
        wolf->GetMonsterController()->CreateDropMiscItems();
        int charms = 0;
        for (std::uint32_t id = first; const Item* item = objects.GetObject<Item>(id); ++id)
            charms += item->GetReplicaInfo().baseName == charm.baseName;
        // ann, bob and the local player make three charms on each pass.
        EXPECT_EQ(charms, 3) << std::hex << killer;
    }
}

}  // namespace
}  // namespace GAME::test
