// The root's UI queues, tutorial pages, and the operations it forwards to the current network
// interface, with the known portals.
#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/text/LocalizationManager.h"
#include "Game/core/GameConstants.h"
#include "Game/core/GameEngine.h"
#include "Game/core/net/GameEngineInboundInterface.h"
#include "Game/core/net/GameEngineNetworkInterface.h"
#include "Game/core/net/GameEngineServicesModules.h"
#include "Game/core/net/packets/WorldPackets.h"
#include "Game/core/players/PartyManager.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/core/players/PlayerManagerServer.h"
#include "Game/core/players/PlayerNetInfo.h"
#include "Game/items/market/TradeManager.h"

namespace GAME {

// Zeroes the tutorial counters and timers, empties the unlock list and resizes the bit vector to
// kTutorialPageCount false entries. That size is the only range UnlockTutorialPage and
// IsTutorialPageUnlocked accept. While the vector is empty, every page reads as locked and every
// unlock is ignored.
void GameEngine::ResetTutorialState() {
    unspentSkillPoints = 0;
    unspentMasteryPoints = 0;
    tutorialFlag1 = 0;
    tutorialFlag2 = 0;
    playTimer = 0;
    playTimerStopped = 0;
    playCounter = 0;
    modifierPointsTimer = 0;
    hotSlotChanged = 0;
    hotSlotTimer = 0;
    furtherCounter = 0;
    skillPointsTimer = 0;
    tutorialUnlockList.clear();
    tutorialUnlockBits.assign(kTutorialPageCount, false);
    disableTutorialAutoPop = false;
}

void GameEngine::UnlockTutorialPage(unsigned int page, bool announce) {
    // Pages out of range and pages already set return here. So each page enters tutorialUnlockList
    // at most once, in the order it was unlocked, and is announced at most once. The bit vector
    // answers lookups without scanning the list.
    if (page >= tutorialUnlockBits.size() || tutorialUnlockBits[page])
        return;
    tutorialUnlockBits[page] = true;
    tutorialUnlockList.push_back(page);
    // The page is recorded either way. Only the game event depends on announce.
    if (announce) {
        GameEvent_TutorialUnlock event;
        event.page = page;
        SendGameEvent(event, "TutorialUnlock");
    }
}

bool GameEngine::IsTutorialPageUnlocked(unsigned int page) const {
    return page < tutorialUnlockBits.size() && tutorialUnlockBits[page];
}

void GameEngine::AddChatMessage(const std::wstring& from, const std::wstring& text,
                                unsigned char channel) {
    // Messages wait here in arrival order until RemovePendingMessages hands them out.
    chatMessages.push_back(ChatMessage{from, text, channel});
}

void GameEngine::RemovePendingMessages(std::vector<ChatMessage>& out) {
    // Appends to out instead of replacing it, so entries the caller already holds are kept.
    // Clearing afterwards means each message is handed out exactly once.
    out.insert(out.end(), chatMessages.begin(), chatMessages.end());
    chatMessages.clear();
}

void GameEngine::SendChatMessage(const std::wstring& from, const std::wstring& text,
                                 unsigned char channel, std::vector<unsigned int> recipients) {
    // Goes to the current network interface only. The local chatMessages queue that AddChatMessage
    // fills is not touched here.
    currentInterface->HandleChatMessage(from, text, channel, std::move(recipients));
}

void GameEngine::UnlockAllTutorials() {
    // Each page is unlocked with announce set. Pages already unlocked are skipped inside
    // UnlockTutorialPage, so a second call sends no repeat events.
    for (unsigned int page = 0; page < static_cast<unsigned int>(kTutorialPageCount); ++page)
        UnlockTutorialPage(page, true);
}

void GameEngine::RegisterLocalPet(std::uint32_t id) {
    // The linear search keeps the id list free of duplicates.
    if (!IsLocalPet(id))
        localPets.push_back(id);
}

void GameEngine::UnregisterLocalPet(std::uint32_t id) {
    // Removes every entry equal to id. An id that is not present leaves the list unchanged.
    std::erase(localPets, id);
}

bool GameEngine::IsLocalPet(std::uint32_t id) const {
    return std::find(localPets.begin(), localPets.end(), id) != localPets.end();
}

void GameEngine::RegisterPartyRequestResponse(std::uint32_t player, bool accepted) {
    // Responses queue first in, first out and are taken one at a time by
    // GetTopPartyRequestResponse.
    partyRequestResponses.push_back(PartyRequestResponse{player, accepted});
}

GameEngine::PartyRequestResponse GameEngine::GetTopPartyRequestResponse() {
    // An empty queue yields a default-constructed response instead of failing.
    if (partyRequestResponses.empty())
        return {};
    const PartyRequestResponse top = partyRequestResponses.front();
    partyRequestResponses.pop_front();
    return top;
}

// Linear search of the client's player info cache. Returns an empty name when there is no client
// manager or the id is not cached.
std::wstring GameEngine::GetPlayerName(std::uint32_t id) const {
    PlayerManagerClient* client = GetPlayerManagerClient();
    if (!client)
        return {};
    for (const PlayerNetBasicInfo& info : client->GetPlayerInfoCache())
        if (info.playerId == id)
            return info.playerName;
    return {};
}

void GameEngine::BanPlayer(std::uint32_t player, bool ask) {
    // The name is looked up before branching, so the question and the ban message both use the
    // same name.
    const std::wstring name = GetPlayerName(player);
    // With ask set, only the question is shown and the id is kept in pendingBanPlayerId. Nothing
    // is banned on this path; the ban happens only on a call with ask false.
    if (ask) {
        const std::wstring text = LocalizationManager::Instance().Format("tagQuestionBan", name);
        // One question at a time: an earlier one's answer would ban the player named here.
        dialogManager.WithdrawDialogsFor(kDialogPartyBan);
        dialogManager.AddDialog(kDialogTypeQuestion, false, kDialogPartyBan, text, true, true);
        pendingBanPlayerId = player;
        return;
    }
    PlayerManagerClient* client = GetPlayerManagerClient();
    // Gone while the question stood: his name is no longer known, and banning the empty name
    // would tell everyone of a ban of nobody and drop any host whose player has no name.
    if (!client || !client->IsPlayerInGame(player))
        return;
    const std::wstring text = LocalizationManager::Instance().Format("tagMessageBan", name);
    const std::vector<std::uint32_t> players = client->GetAllPlayersInGame();
    // Every player in the game except the one being banned is told through the interface. The ban
    // itself then goes by name, not by id.
    for (std::uint32_t id : players)
        if (id != player)
            currentInterface->DisplayWMessageRemote(id, true, text);
    client->BanPlayer(name);
}

void GameEngine::CreateItem(const WorldCoords& where, const ItemReplicaInfo& item) {
    // Owner character 0 and no name pointer distinguish this call from CreateItemForCharacter.
    currentInterface->CreateItem(0, where, item, nullptr);
}

void GameEngine::CreateItemForCharacter(std::uint32_t character, const WorldCoords& where,
                                        const ItemReplicaInfo& item, std::wstring* name) {
    currentInterface->CreateItem(character, where, item, name);
}

void GameEngine::CreateEntity(const WorldCoords& where, const std::string& record,
                              std::uint32_t id) {
    // An id of 0 means "allocate one": a fresh id comes from the local ObjectManager, so the
    // interface never receives 0 from this method.
    if (id == 0)
        id = Singleton<ObjectManager>::Get().CreateObjectID();
    currentInterface->CreateEntity(where, record, id);
}

void GameEngine::AddPlayerToParty(std::uint32_t player, int party) {
    currentInterface->AddPlayerToParty(player, party);
}

void GameEngine::InvitePlayerToParty(std::uint32_t invitee, int party) {
    const std::uint32_t self = GetPlayerId();
    // An inviter who is alone in his party sends tagInviteSend to the invitee, naming himself.
    // Otherwise the party manager announces the invite for that party. In both cases the invite
    // itself is forwarded afterwards.
    if (partyManager->GetNumInPlayersParty(self) == 1)
        currentInterface->DisplayMessageRemote(self, invitee, true, "tagInviteSend");
    else
        partyManager->MessagePlayerInvited(static_cast<std::uint32_t>(party), invitee);
    currentInterface->InvitePlayerToParty(invitee, party);
}

void GameEngine::QuestCommandMove(std::uint32_t character, std::uint32_t target, WorldVec3 to,
                                  bool allowInterruptions) {
    currentInterface->QuestCommandMove(character, target, to, allowInterruptions);
}

void GameEngine::QuestCommandWalk(std::uint32_t character, std::uint32_t target, WorldVec3 to,
                                  bool allowInterruptions) {
    currentInterface->QuestCommandWalk(character, target, to, allowInterruptions);
}

void GameEngine::QuestCommandPlayAnimation(std::uint32_t character, unsigned int animation,
                                           bool looping, bool allowInterruptions) {
    currentInterface->QuestCommandPlayAnimation(character, animation, looping, allowInterruptions);
}

void GameEngine::QuestCommandUseSkill(std::uint32_t character, std::string& skill,
                                      std::uint32_t target, bool allowInterruptions) {
    currentInterface->QuestCommandUseSkill(character, skill, target, allowInterruptions);
}

void GameEngine::QuestCommandLockFixedItem(std::uint32_t item, bool lock) {
    currentInterface->QuestCommandLockFixedItem(item, lock);
}

void GameEngine::SendQuestPacket(const std::vector<unsigned int>& words, std::uint32_t receiver,
                                 bool conditionSet) {
    // The sender is always the local player's id; the caller chooses only the receiver and the
    // flag.
    currentInterface->HandleQuestMessagePacket(GetPlayerId(), conditionSet, words, receiver);
}

void GameEngine::DisplayMessageRemote(std::uint32_t target, std::uint32_t namePlayer,
                                      bool notification, const std::string& tag) {
    currentInterface->DisplayMessageRemote(target, namePlayer, notification, tag);
}

void GameEngine::DisplayWMessageRemote(std::uint32_t target, bool notification,
                                       const std::wstring& text) {
    currentInterface->DisplayWMessageRemote(target, notification, text);
}

void GameEngine::BroadcastMessageRemote(std::uint32_t namePlayer, bool notification,
                                        const std::string& tag) {
    PlayerManagerClient* client = GetPlayerManagerClient();
    if (!client)
        return;
    // The loop runs over a copy of the cache. Every cached player receives the message, including
    // the local one if he is cached.
    const std::vector<PlayerNetBasicInfo> cache = client->GetPlayerInfoCache();
    for (const PlayerNetBasicInfo& info : cache)
        currentInterface->DisplayMessageRemote(info.playerId, namePlayer, notification, tag);
}

void GameEngine::SendPartyRequestResponse(std::uint32_t sender, std::uint32_t recipient,
                                          bool accepted) {
    // The packet is sent straight to the server through the connection manager, bypassing
    // currentInterface. Without a connection manager it is dropped silently.
    PartyRequestResponsePacket packet;
    packet.sender = sender;
    packet.recipient = recipient;
    packet.accepted = accepted;
    if (NetworkConnectionManager* connections = gEngine->GetNetworkConnectionManager())
        connections->SendToServer(&packet);
}

void GameEngine::HandleBonusToServerInbound(const Bonus& bonus, const WorldVec3& where,
                                            std::uint32_t receiver) {
    // The inbound half applies the bonus only where a server player manager exists. The outbound
    // half below hands it to the interface instead.
    if (PlayerManagerServer* server = GetPlayerManagerServer())
        server->HandleBonus(bonus, where, receiver);
}

void GameEngine::HandleBonusToServerOutbound(const Bonus& bonus, const WorldVec3& where,
                                             std::uint32_t receiver) {
    currentInterface->HandleBonusToServer(bonus, where, receiver);
}

void GameEngine::RemovePlayerFromGame(int host) {
    // Each manager that exists is told that the host left; any that are absent are skipped. The
    // player managers are updated before trade, party and the inbound interface.
    if (PlayerManagerServer* server = GetPlayerManagerServer())
        server->RemovePlayerFromGame(host);
    if (PlayerManagerClient* client = GetPlayerManagerClient())
        client->RemovePlayerFromGame(host);
    // A trade with a player who left could never complete.
    if (tradeManager)
        tradeManager->HandleHostLeft(host);
    if (partyManager)
        partyManager->HandleHostLeft(host);
    if (inbound)
        inbound->HostLeft(host);
}

void GameEngine::CreateMarketClient(std::uint32_t merchant) {
    // All three market calls are no-ops when their services object is absent. Refresh uses the
    // current server services, not the client ones.
    if (clientServices)
        clientServices->CreateMarketClient(merchant);
}

void GameEngine::DestroyMarketClient(std::uint32_t merchant) {
    if (clientServices)
        clientServices->DestroyMarketClient(merchant);
}

void GameEngine::ForceMarketRefresh(std::uint32_t merchant) {
    if (currentServerServices)
        currentServerServices->ForceMarketRefresh(merchant);
}

}  // namespace GAME
