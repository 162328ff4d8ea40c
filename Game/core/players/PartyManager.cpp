/*
 * Answers party questions from the client player cache, where each record's party id is its
 * leader's player id and 0 means no party. Invitations arrive as events: the first opens a
 * question dialog and plays the invite sound, and later ones wait in mPending until Update sees an
 * answer and either joins the inviter's party or opens the next. Every party change goes through
 * MovePlayerToParty, which also applies it to this machine's inbound side. A set of invitee and
 * inviter pairs is kept for WasInvited to check.
 */
#include "Game/core/players/PartyManager.h"

#include "Engine/Engine.h"
#include "Engine/events/EventManager.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/text/LocalizationManager.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/core/net/GameEngineInboundInterface.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/quests/DialogManager.h"

namespace GAME {

namespace {

constexpr const char* kInviteSoundRecord = "Records/Sounds/Soundpak/UI/PartyInviteMessagePak.dbr";

// Null when there is no game engine or no client player manager; the queries below then find no
// records.
const std::vector<PlayerNetBasicInfo>* Cache() {
    PlayerManagerClient* client = gGameEngine ? gGameEngine->GetPlayerManagerClient() : nullptr;
    return client ? &client->GetPlayerInfoCache() : nullptr;
}

// 0 stands for no local player once the engine is gone.
std::uint32_t LocalPlayer() {
    return gGameEngine ? gGameEngine->GetPlayerId() : 0;
}

}  // namespace

// Only the sound pack's object id is kept, and it is looked up again each time it is played or
// destroyed. The listener hands each GameEvent_InviteToParty to OnInviteToParty.
PartyManager::PartyManager() : mInviteListener("GameEvent_InviteToParty") {
    if (SoundPak* sound =
            Singleton<ObjectManager>::Get().CreateObjectFromFile<SoundPak>(kInviteSoundRecord))
        mInviteSound = sound->GetObjectId();
    mInviteListener.SetOwner(this, &PartyManager::OnInviteToParty);
}

PartyManager::~PartyManager() {
    // Looked up again: the object manager may have let it go already.
    auto& objects = Singleton<ObjectManager>::Get();
    if (SoundPak* sound = objects.GetObject<SoundPak>(mInviteSound))
        objects.DestroyObject(sound);
}

// 0 when the player is unlisted or in no party; with duplicate records the last one wins. A leader
// gets back his own id.
std::uint32_t PartyManager::GetParty(std::uint32_t player) const {
    std::uint32_t party = 0;
    if (const auto* cache = Cache())
        for (const auto& record : *cache)
            if (record.playerId == player)
                party = static_cast<std::uint32_t>(record.partyId);
    return party;
}

// A solo player is his own faction: player 7 with no party gives 7, player 7 in party 3 gives 3.
std::uint32_t PartyManager::GetPlayerFaction(std::uint32_t player) const {
    const std::uint32_t party = GetParty(player);
    return party ? party : player;
}

// A player is always together with himself, even when unlisted; two different players need records
// with the same nonzero party, so two solo players (both 0) are not together.
bool PartyManager::AreInPartyTogether(std::uint32_t a, std::uint32_t b) const {
    if (a == b)
        return true;
    const auto* cache = Cache();
    if (!cache)
        return false;
    bool foundA = false;
    bool foundB = false;
    std::uint32_t partyA = 0;
    std::uint32_t partyB = 0;
    for (const auto& record : *cache) {
        if (record.playerId == a) {
            foundA = true;
            partyA = static_cast<std::uint32_t>(record.partyId);
        }
        if (record.playerId == b) {
            foundB = true;
            partyB = static_cast<std::uint32_t>(record.partyId);
        }
    }
    return foundA && foundB && partyA == partyB && partyA != 0;
}

// Party 0 means alone and counts as one; otherwise the count is the number of cache records with
// that party, 0 when none.
int PartyManager::GetNumPlayersInParty(std::uint32_t party) const {
    if (party == 0)
        return 1;
    int count = 0;
    if (const auto* cache = Cache())
        for (const auto& record : *cache)
            if (static_cast<std::uint32_t>(record.partyId) == party)
                ++count;
    return count;
}

int PartyManager::GetNumInPlayersParty(std::uint32_t player) const {
    return GetNumPlayersInParty(GetParty(player));
}

// Same count, limited to records whose listed position is within radius, the edge included.
int PartyManager::GetNumPlayersInPartyNear(std::uint32_t party, const WorldVec3& where,
                                           float radius) const {
    if (party == 0)
        return 1;
    int count = 0;
    if (const auto* cache = Cache())
        for (const auto& record : *cache)
            if (static_cast<std::uint32_t>(record.partyId) == party &&
                record.position.DistanceTo(where) <= radius)
                ++count;
    return count;
}

// Appends to ids without clearing it, except for party 0, which empties ids and adds nobody.
void PartyManager::GetPlayersInParty(std::uint32_t party, std::vector<std::uint32_t>& ids) const {
    if (party == 0) {
        ids.clear();
        return;
    }
    if (const auto* cache = Cache())
        for (const auto& record : *cache)
            if (static_cast<std::uint32_t>(record.partyId) == party)
                ids.push_back(record.playerId);
}

// A solo player gets only himself appended.
void PartyManager::GetPartyMembers(std::uint32_t player, std::vector<std::uint32_t>& ids) const {
    const std::uint32_t party = GetParty(player);
    if (party == 0)
        ids.push_back(player);
    else
        GetPlayersInParty(party, ids);
}

// Adds up the damage percent of each member against source; a solo player gets his own alone, and
// the result is 0 without an engine.
float PartyManager::GetPartyExperienceMultiplier(std::uint32_t player, std::uint32_t source) const {
    if (!gGameEngine)
        return 0.0f;
    std::vector<std::uint32_t> members;
    GetPartyMembers(player, members);
    float sum = 0.0f;
    for (std::uint32_t member : members)
        sum += gGameEngine->GetPlayerDamagePercent(member, source);
    return sum;
}

// Each member but player gets the tagged message through DisplayMessageRemote.
void PartyManager::MessageParty(std::uint32_t party, std::uint32_t player, const char* tag) const {
    if (!gGameEngine)
        return;
    std::vector<std::uint32_t> members;
    GetPlayersInParty(party, members);
    for (std::uint32_t member : members)
        if (member != player)
            gGameEngine->DisplayMessageRemote(member, player, true, tag);
}

void PartyManager::MessagePlayerJoin(std::uint32_t party, std::uint32_t player) const {
    MessageParty(party, player, "tagMessageJoin");
}

void PartyManager::MessagePlayerInvited(std::uint32_t party, std::uint32_t player) const {
    MessageParty(party, player, "tagInviteSend");
}

void PartyManager::MessagePlayerLeaving(std::uint32_t party, std::uint32_t player) const {
    MessageParty(party, player, "tagMessageLeave");
}

// The event is raised only on the invited machine: the player must be the local one, a main player
// must exist and he must be in no party yet.
void PartyManager::HandlePartyInvite(std::uint32_t player, int inviter) {
    const std::uint32_t local = LocalPlayer();
    if (player == 0 || player != local || !gGameEngine->GetMainPlayer() || GetParty(player) != 0)
        return;
    GameEvent_InviteToParty event;
    event.inviter = inviter;
    Singleton<EventManager>::Get().Send(&event, "GameEvent_InviteToParty");
}

// While a dialog is open, invitations wait in mPending; otherwise this one opens at once.
void PartyManager::OnInviteToParty(const GameEvent_InviteToParty& event) {
    if (mInvitationOpen) {
        // One waiting invitation per inviter, and only so many: a flood of invitations cannot
        // bury the player in dialogs.
        for (GameEvent_InviteToParty& pending : mPending)
            if (pending.inviter == event.inviter) {
                // A repeat from the same inviter replaces the waiting one where it stands in the
                // queue.
                pending = event;
                return;
            }
        // With 16 already waiting, a 17th inviter is logged and refused.
        if (mPending.size() >= kMaxPendingInvitations) {
            gEngine->Log(1, "PartyManager: dropped an invitation from %d: %zu are waiting",
                         event.inviter, mPending.size());
            return;
        }
        mPending.push_back(event);
        return;
    }
    OpenInvitation(event);
}

// Marks the dialog open first; the inviter's name falls back to ErrorName without a client, and
// mCurrentInvitation is what Update later answers.
void PartyManager::OpenInvitation(const GameEvent_InviteToParty& event) {
    mInvitationOpen = true;
    std::wstring name = L"ErrorName";
    if (PlayerManagerClient* client = gGameEngine ? gGameEngine->GetPlayerManagerClient() : nullptr)
        name = client->GetPlayerName(static_cast<std::uint32_t>(event.inviter));
    const std::wstring text = LocalizationManager::Instance().Format("tagInviteMessage", name);
    if (gGameEngine)
        gGameEngine->GetDialogManager().AddDialog(kDialogTypeQuestion, false, kInviteDialogParty,
                                                  text, true, true);
    if (SoundPak* sound = Singleton<ObjectManager>::Get().GetObject<SoundPak>(mInviteSound))
        sound->Play(WorldVec3());
    mCurrentInvitation = event;
}

// Polled each call; nothing happens until the invite dialog has a response.
void PartyManager::Update() {
    if (!mInvitationOpen || !gGameEngine)
        return;
    DialogManager& dialogs = gGameEngine->GetDialogManager();
    if (dialogs.GetNumResponsesFor(kInviteDialogParty) <= 0)
        return;
    const auto response = dialogs.GetResponseFor(kInviteDialogParty);
    // Closed before the answer is acted on, so OpenInvitation below can open the next dialog.
    mInvitationOpen = false;
    const std::uint32_t local = LocalPlayer();
    const std::uint32_t inviter = static_cast<std::uint32_t>(mCurrentInvitation.inviter);
    gGameEngine->SendPartyRequestResponse(local, inviter, response.answer == 1);

    // Answer 1 is yes: the local player joins the inviter's party, and the inviter is moved into
    // the party named after himself, so he leads it even if he was alone. The waiting invitations
    // are dropped, as the player now has a party.
    if (response.answer == 1) {
        MovePlayerToParty(local, inviter);
        MovePlayerToParty(inviter, inviter);
        MessagePlayerJoin(inviter, local);
        mPending.clear();
        return;
    }

    // A no is reported to the inviter, and the oldest waiting invitation opens next.
    gGameEngine->DisplayMessageRemote(inviter, local, true, "tagMessageDeny");
    if (!mPending.empty()) {
        const GameEvent_InviteToParty next = mPending.front();
        mPending.erase(mPending.begin());
        OpenInvitation(next);
    }
}

// Only the local leader may kick: the player's party must be the local id, and he may not kick
// himself. In a party of two the leader would be left alone, so both go to party 0; in a party of
// three only the kicked player leaves.
void PartyManager::AttemptToKickFromLocalParty(std::uint32_t player) {
    if (!gGameEngine)
        return;
    const std::uint32_t local = LocalPlayer();
    const std::uint32_t party = GetParty(player);
    if (local != 0 && party == local && player != local) {
        MessagePlayerLeaving(party, player);
        if (GetNumPlayersInParty(GetParty(local)) == 2)
            MovePlayerToParty(local, 0);
        MovePlayerToParty(player, 0);
        return;
    }
    gGameEngine->AddUINotification(kUINotificationBubble,
                                   L"You do not have permission to kick that person.", false);
}

// The engine call goes first, then the same change through the local inbound interface with source
// host -1, and the earlier source host is restored afterwards. This is skipped when the inbound
// interface is missing or is the network interface itself.
void PartyManager::MovePlayerToParty(std::uint32_t player, std::uint32_t party) {
    gGameEngine->AddPlayerToParty(player, static_cast<int>(party));
    // In a networked game the call goes only to the other side; this machine's lists must take
    // the change too, or its next heartbeat or full list would undo it.
    GameEngineInboundInterface* local = gGameEngine->GetInboundNetworkInterface();
    if (!local || gGameEngine->GetNetworkInterface() == local)
        return;
    const int source = local->GetSourceHost();
    local->SetSourceHost(-1);
    local->AddPlayerToParty(player, static_cast<int>(party));
    local->SetSourceHost(source);
}

// Leader 0 is no party. A party left with one member is dissolved. With more, the first remaining
// member in cache order becomes leader, and every remaining member, him included, moves to his
// party: members 5, 8 and 9 of leader 2 all move to party 5.
void PartyManager::HandOverParty(std::uint32_t leader) {
    if (!gGameEngine || leader == 0)
        return;
    std::vector<std::uint32_t> members;
    GetPlayersInParty(leader, members);
    // The leader may still be cached when he goes; he must not inherit his own party.
    std::erase(members, leader);
    if (members.empty())
        return;
    if (members.size() == 1) {
        MovePlayerToParty(members.front(), 0);
        return;
    }
    const std::uint32_t newLeader = members.front();
    for (std::uint32_t member : members)
        MovePlayerToParty(member, newLeader);
}

// Noted invitations from or to the leaver are forgotten before his party is handed over.
void PartyManager::CleanUpForPlayerLeave(std::uint32_t leaver) {
    std::erase_if(mInvitationsPassedOn, [leaver](const auto& entry) {
        return entry.first == leaver || entry.second == leaver;
    });
    HandOverParty(leaver);
}

// Waiting invitations from that host's players are dropped, and the open one is closed only if it
// also came from that host.
void PartyManager::HandleHostLeft(int host) {
    const auto fromHost = [host](const GameEvent_InviteToParty& invitation) {
        return HostOfPlayer(static_cast<std::uint32_t>(invitation.inviter)) == host;
    };
    std::erase_if(mPending, fromHost);
    if (!mInvitationOpen || !fromHost(mCurrentInvitation))
        return;
    // A yes would join a party nobody leads, and drop the invitations still waiting.
    mInvitationOpen = false;
    if (gGameEngine)
        gGameEngine->GetDialogManager().WithdrawDialogsFor(kInviteDialogParty);
    if (mPending.empty())
        return;
    const GameEvent_InviteToParty next = mPending.front();
    mPending.erase(mPending.begin());
    OpenInvitation(next);
}

// Zero ids and self-invitations are not noted; the set holds each pair once, however often it is
// noted.
void PartyManager::NoteInvitation(std::uint32_t invitee, std::uint32_t inviter) {
    if (invitee != 0 && inviter != 0 && invitee != inviter)
        mInvitationsPassedOn.emplace(invitee, inviter);
}

// Only the exact invitee and inviter pair counts; the reverse pair does not.
bool PartyManager::WasInvited(std::uint32_t invitee, std::uint32_t inviter) const {
    return mInvitationsPassedOn.contains({invitee, inviter});
}

// Removes every noted invitation to invitee, whoever sent it.
void PartyManager::ForgetInvitationsTo(std::uint32_t invitee) {
    std::erase_if(mInvitationsPassedOn,
                  [invitee](const auto& entry) { return entry.first == invitee; });
}

// Needs the local player's object to exist and him to lead his own party; a move into that same
// party is not a leave.
bool PartyManager::LocalLeaderLeaves(std::uint32_t player, int party) const {
    const std::uint32_t local = LocalPlayer();
    return player != 0 && player == local && Singleton<ObjectManager>::Get().GetObject(local) &&
           GetParty(local) == local && static_cast<std::uint32_t>(party) != local;
}

// When the local player leads no party, no record carries his id as its party, and nothing moves.
void PartyManager::ReassignRemainingParty() {
    HandOverParty(LocalPlayer());
}

}  // namespace GAME
