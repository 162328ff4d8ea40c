/*
 * Implements the quest condition kinds that decide when a scripted quest step is met. Each kind
 * reads its design record in SerializeChildProperties. It then either registers with the
 * QuestRepository under that record or is fed by ConditionEventHandler members bound in its
 * constructor, and on a matching event it sets the target and satisfies itself. The kill kinds
 * share one path: OnCreatureDeath maps a pet's kill to its master, lets the deciding machine
 * broadcast the kill, drops kills by players outside the local party, and then hands the death to
 * the kind's CountKill. Kill counts are saved with quest state, and a negative count read back is
 * reset to zero.
 */
#include "Game/quests/conditions/ConditionKinds.h"

#include <algorithm>
#include <limits>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/streams/IOStream.h"
#include "Game/characters/Player.h"
#include "Game/characters/monster/Monster.h"
#include "Game/characters/stats/PlayStats.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/PartyManager.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/items/Item.h"
#include "Game/quests/Quest.h"
#include "Game/quests/QuestNetMsg.h"
#include "Game/quests/QuestRepository.h"
#include "Game/world/fixeditems/FixedItem.h"
#include "Game/world/proxies/Proxy.h"

namespace GAME {

// One registration per condition kind; every name listed here has its class declared in the
// matching header.
GAME_TRIGGER_CONDITION_KIND(Condition_EnterVolume)
GAME_TRIGGER_CONDITION_KIND(Condition_ExitVolume)
GAME_TRIGGER_CONDITION_KIND(Condition_KillCreature)
GAME_TRIGGER_CONDITION_KIND(Condition_KillAllCreaturesFromProxy)
GAME_TRIGGER_CONDITION_KIND(Condition_KillCreatureHerd)
GAME_TRIGGER_CONDITION_KIND(Condition_ConversationStart)
GAME_TRIGGER_CONDITION_KIND(Condition_OwnsTriggerToken)
GAME_TRIGGER_CONDITION_KIND(Condition_GotToken)
GAME_TRIGGER_CONDITION_KIND(Condition_UseFixedItem)
GAME_TRIGGER_CONDITION_KIND(Condition_PickupItem)
GAME_TRIGGER_CONDITION_KIND(Condition_CharacterHasItem)
GAME_TRIGGER_CONDITION_KIND(Condition_OnLevelLoad)
GAME_TRIGGER_CONDITION_KIND(Condition_OnQuestComplete)
GAME_TRIGGER_CONDITION_KIND(Condition_MoveCompleted)
GAME_TRIGGER_CONDITION_KIND(Condition_AnimationCompleted)

std::uint32_t LocalPlayerId() {
    // Yields 0 when there is no game engine, so the local player id is 0 then.
    return gGameEngine ? gGameEngine->GetPlayerId() : 0;
}

// True on a server or in single play, false without a game engine. Only such a machine registers
// kill listeners, sends kill messages and broadcasts ConditionSatisfied.
bool DecidesGame() {
    return gGameEngine && gGameEngine->IsServerOrSingle();
}

// Volumes

Condition_VolumeBase::Condition_VolumeBase(std::uint32_t id)
    : QuestCondition(id),
      mSpawnHandler("GameEvent_GenericEntitySpawn", "Condition"),
      mDestroyHandler("GameEvent_GenericEntityDestroy", "Condition") {
    // Both handlers maintain mBound, the ids of spawned volumes named by mVolumeRecord.
    // CrossingPlayer accepts only crossings of those ids.
    mSpawnHandler.SetOwner(this, &Condition_VolumeBase::OnSpawn);
    mDestroyHandler.SetOwner(this, &Condition_VolumeBase::OnDestroy);
}

void Condition_VolumeBase::SerializeChildProperties(IOStream& stream) {
    // Only the record name is read; the bound ids are gathered at run time from spawn and destroy
    // events.
    stream.StreamString("volumeRecord", mVolumeRecord);
}

void Condition_VolumeBase::OnSpawn(const GameEvent_GenericEntity& event) {
    // An empty record binds nothing, so CrossingPlayer then returns 0 for every crossing.
    if (!mVolumeRecord.empty() && RecordNamesEqual(mVolumeRecord, event.objectName))
        mBound.push_back(event.objectId);
}

void Condition_VolumeBase::OnDestroy(const GameEvent_GenericEntity& event) {
    if (mVolumeRecord.empty() || !RecordNamesEqual(mVolumeRecord, event.objectName))
        return;
    // Removes only the first matching id; each spawn pushed one copy.
    if (auto it = std::find(mBound.begin(), mBound.end(), event.objectId); it != mBound.end())
        mBound.erase(it);
}

std::uint32_t Condition_VolumeBase::CrossingPlayer(const GameEvent_BoundingVolume& event) const {
    // Returns 0 when already fired, when nothing is bound, when the volume is not bound, or when
    // the entity is not found as a Player. For example, a monster entering a bound volume yields
    // 0.
    if (HasFired() || mBound.empty() ||
        std::find(mBound.begin(), mBound.end(), event.volumeId) == mBound.end())
        return 0;
    return Objects().GetObject<Player>(event.entityId) ? event.entityId : 0;
}

void Condition_EnterVolume::SerializeChildProperties(IOStream& stream) {
    Condition_VolumeBase::SerializeChildProperties(stream);
    // Hands this listener to the repository under the record just read, so registration follows
    // property loading.
    QuestRepository::Get()->AddEnterBoundingVolume(mVolumeRecord, this);
}

void Condition_EnterVolume::OnEnterBoundingVolume(const GameEvent_BoundingVolume& event) {
    // Any player crossing counts here, whichever machine controls it; Condition_ExitVolume adds
    // the controlling-character test.
    if (const std::uint32_t player = CrossingPlayer(event)) {
        SetTarget(player);
        Satisfy();
    }
}

Condition_ExitVolume::Condition_ExitVolume(std::uint32_t id)
    : Condition_VolumeBase(id), mExitHandler("GameEvent_ExitBoundingVolume", "Condition") {
    mExitHandler.SetOwner(this, &Condition_ExitVolume::OnExitBoundingVolume);
}

void Condition_ExitVolume::OnExitBoundingVolume(const GameEvent_BoundingVolume& event) {
    const std::uint32_t id = CrossingPlayer(event);
    const Player* player = id ? Objects().GetObject<Player>(id) : nullptr;
    // Only the player this machine plays counts: each machine runs its own player's quests.
    if (!player || !player->IsControllingCharacter())
        return;
    SetTarget(id);
    Satisfy();
}

// Kills

void Condition_KillBase::Register(const std::string& record) {
    // Only where DecidesGame holds does a kill kind listen for deaths. Everywhere else
    // OnCreatureDeath is not reached through the repository.
    if (DecidesGame())
        QuestRepository::Get()->AddCreatureDeath(record, this);
}

void Condition_KillBase::OnCreatureDeath(const GameEvent_CreatureDeath& death) {
    if (!Matches(death))
        return;
    // A pet's or a summon's kill is its master's, as the kill's experience is: named itself, the
    // pet would take the step's rewards, and its master's party test would be skipped.
    GameEvent_CreatureDeath event = death;
    // Without a game engine the attacker id stays as the event reported it.
    if (gGameEngine)
        event.attackerId = gGameEngine->GetMasterAttacker(death.attackerId);
    // Starts true, so with networking off every matching kill counts.
    bool counts = true;
    // With networking on, the deciding machine broadcasts first, then the party test runs. For
    // example, with local player 3 and attacker player 7, the kill counts only if the party
    // manager reports 7 and 3 together. A non-player attacker, or a missing player manager, leaves
    // the kill counted.
    if (gEngine->IsNetworkEnabled()) {
        if (DecidesGame())
            SendKill(event);
        const PlayerManagerClient* players =
            gGameEngine ? gGameEngine->GetPlayerManagerClient() : nullptr;
        const PartyManager* parties = gGameEngine ? gGameEngine->GetPartyManager() : nullptr;
        if (players && players->IsPlayerInGame(event.attackerId) &&
            !(parties && parties->AreInPartyTogether(event.attackerId, LocalPlayerId())))
            counts = false;
    }
    // A fired condition still broadcasts the kill but stops counting.
    if (!HasFired() && counts)
        CountKill(event);
}

void Condition_KillBase::SatisfyKill(std::uint32_t killer, std::uint32_t victim, bool notify,
                                     bool setTarget) {
    // Marked satisfied before any message or trigger work, so the state holds even when no trigger
    // is attached.
    SetSatisfied(true);
    // Broadcasts only when notify is set and this machine decides the game, sending this
    // condition's id with the local player as sender.
    if (notify && DecidesGame()) {
        QuestNetMsg message;
        message.type = QuestNetMsgType::ConditionSatisfied;
        message.conditionId = GetId();
        message.sender = LocalPlayerId();
        QuestRepository::Get()->SendNetMsg(message, 0);
    }
    Trigger* trigger = GetTrigger();
    if (!trigger)
        return;
    // The proxy kind passes false here, leaving the trigger's target and victim unchanged.
    if (setTarget) {
        trigger->SetTarget(killer);
        trigger->SetVictim(victim);
    }
    // Target and victim are set before this call, so they are in place when the trigger handles
    // the change.
    trigger->OnStatusChange(false);
}

namespace {

// No writer counts below zero: read on, such a count would put the condition out of reach.
void StreamKillCount(IOStream& stream, int& kills) {
    stream.StreamInt("killCount", kills);
    if (stream.IsReading() && kills < 0) {
        // Reports the bad value through the stream and continues with zero.
        stream.Fail("killCount", "a negative count");
        kills = 0;
    }
}

void SendKillMessage(QuestNetMsgType type, std::uint32_t conditionId, std::uint32_t killer,
                     std::uint32_t second, std::uint32_t third, bool exclusive) {
    QuestNetMsg message;
    message.type = type;
    message.conditionId = conditionId;
    message.sender = killer;
    // For creature and herd kills the three words hold the killer, the victim and the exclusive
    // flag as 1 or 0.
    message.words[0] = second;
    message.words[1] = third;
    message.words[2] = exclusive ? 1u : 0u;
    // Proxy kills carry the exclusive flag in words[1] as well as in words[2].
    if (type == QuestNetMsgType::ProxyCreatureKilled)
        message.words[1] = exclusive ? 1u : 0u;
    QuestRepository::Get()->SendNetMsg(message, 0);
}

}  // namespace

void Condition_KillCreature::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("creatureRecord", mCreatureRecord);
    // Registers under the record just read. An empty record still registers, but Matches then
    // rejects every death.
    Register(mCreatureRecord);
}

bool Condition_KillCreature::Matches(const GameEvent_CreatureDeath& event) const {
    return !mCreatureRecord.empty() && RecordNamesEqual(mCreatureRecord, event.objectName);
}

void Condition_KillCreature::SendKill(const GameEvent_CreatureDeath& event) {
    SendKillMessage(QuestNetMsgType::CreatureKilled, GetId(), event.attackerId, event.attackerId,
                    event.objectId, IsExclusive());
}

void Condition_KillCreature::CountKill(const GameEvent_CreatureDeath& event) {
    // One matching kill satisfies, and the killer and victim become the trigger's target and
    // victim.
    Satisfy(event.attackerId, event.objectId, true);
}

void Condition_KillCreature::Satisfy(std::uint32_t killer, std::uint32_t victim, bool notify) {
    SatisfyKill(killer, victim, notify, true);
}

void Condition_KillAllCreaturesFromProxy::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("proxyRecord", mProxyRecord);
    Register(mProxyRecord);
}

// Kept with the quest state, so a quest reloaded mid-fight still reaches its count.
void Condition_KillAllCreaturesFromProxy::StreamChildProperties(IOStream& stream) {
    StreamKillCount(stream, mKills);
}

bool Condition_KillAllCreaturesFromProxy::Matches(const GameEvent_CreatureDeath& event) const {
    // The victim must still be found as a Monster whose proxy parent matches the record. A death
    // whose object is gone does not count.
    const Monster* monster = Objects().GetObject<Monster>(event.objectId);
    return monster && !mProxyRecord.empty() &&
           RecordNamesEqual(mProxyRecord, monster->GetProxyParent());
}

void Condition_KillAllCreaturesFromProxy::SendKill(const GameEvent_CreatureDeath& event) {
    const Monster* monster = Objects().GetObject<Monster>(event.objectId);
    // words[0] carries the victim's proxy sibling count, or 0 if the monster can no longer be
    // found.
    SendKillMessage(QuestNetMsgType::ProxyCreatureKilled, GetId(), event.attackerId,
                    monster ? monster->GetProxyNumSiblings() : 0, 0, IsExclusive());
}

void Condition_KillAllCreaturesFromProxy::CountKill(const GameEvent_CreatureDeath& event) {
    const Monster* monster = Objects().GetObject<Monster>(event.objectId);
    // Uses the sibling count of whichever monster just died; 0 if it is gone.
    Satisfy(monster ? static_cast<int>(monster->GetProxyNumSiblings()) : 0, true);
}

void Condition_KillAllCreaturesFromProxy::Satisfy(int siblingCount, bool notify) {
    // A count read from a save may stand at the top already.
    if (mKills < std::numeric_limits<int>::max())
        ++mKills;
    // For example, with 4 siblings the 4th counted kill raises mKills to 4 and satisfies. The test
    // is equality, so later kills that push mKills past 4 do not satisfy again.
    if (mKills == siblingCount)
        SatisfyKill(0, 0, notify, false);
}

void Condition_KillCreatureHerd::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("creatureRecord", mCreatureRecord);
    stream.StreamInt("creatureCount", mCreatureCount);
    stream.StreamString("questWindowDisplay", mQuestWindowDisplay);
    Register(mCreatureRecord);
}

void Condition_KillCreatureHerd::StreamChildProperties(IOStream& stream) {
    StreamKillCount(stream, mKills);
}

void Condition_KillCreatureHerd::GetQuestInformation(std::vector<std::string>& lines) {
    if (!mQuestWindowDisplay.empty())
        lines.push_back(mQuestWindowDisplay + " " + std::to_string(mKills) + "/" +
                        std::to_string(mCreatureCount));
}

bool Condition_KillCreatureHerd::Matches(const GameEvent_CreatureDeath& event) const {
    return !mCreatureRecord.empty() && RecordNamesEqual(mCreatureRecord, event.objectName);
}

void Condition_KillCreatureHerd::SendKill(const GameEvent_CreatureDeath& event) {
    SendKillMessage(QuestNetMsgType::HerdCreatureKilled, GetId(), event.attackerId,
                    event.attackerId, event.objectId, IsExclusive());
}

void Condition_KillCreatureHerd::CountKill(const GameEvent_CreatureDeath& event) {
    Satisfy(event.attackerId, event.objectId, true);
}

void Condition_KillCreatureHerd::Satisfy(std::uint32_t killer, std::uint32_t victim, bool notify) {
    // A count read from a save may stand at the top already.
    if (mKills < std::numeric_limits<int>::max())
        ++mKills;
    // For example, with a count of 5, kills 1 to 4 only count and the 5th satisfies. A count of 0
    // or less is met on the first counted kill.
    if (mKills >= mCreatureCount)
        SatisfyKill(killer, victim, notify, true);
}

// Conversations

void Condition_ConversationStart::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("personRecord", mPersonRecord);
    // Registers this listener under the person record just read.
    QuestRepository::Get()->AddConversationStart(mPersonRecord, this);
}

void Condition_ConversationStart::OnConversationBegin(const GameEvent_ConversationBegin& event) {
    // Only a conversation started by this machine's own player counts.
    if (HasFired() || !RecordNamesEqual(mPersonRecord, event.name) ||
        event.playerId != LocalPlayerId())
        return;
    // Satisfies with status false. The message below goes out only if the condition now reports
    // fired.
    Satisfy(event.playerId, true, false);
    if (!HasFired())
        return;
    QuestNetMsg message;
    message.type = QuestNetMsgType::ConversationStarted;
    message.conditionId = GetId();
    message.sender = LocalPlayerId();
    message.words[0] = event.playerId;
    // Sent through the delayed path, with the player id in words[0].
    QuestRepository::Get()->SendDelayedNetMsg(message, 0);
}

// The middle flag is never read; status is passed straight to the trigger.
void Condition_ConversationStart::Satisfy(std::uint32_t player, bool, bool status) {
    SetSatisfied(true);
    SetTarget(player);
    if (Trigger* trigger = GetTrigger())
        trigger->OnStatusChange(status);
}

// Tokens

void Condition_TokenBase::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("tokenName", mTokenName);
}

void Condition_OwnsTriggerToken::IsSatisfied(bool& result) {
    const Player* player = gGameEngine ? gGameEngine->GetMainPlayer() : nullptr;
    // Checks the main player, not the trigger's target. With no main player the token counts as
    // not owned, so a negated condition passes.
    const bool owns = player && player->HasToken(mTokenName);
    // ANDs into result, so one failing condition keeps the whole check false. For example, with
    // result true, negation on and the token owned, result becomes false.
    result = result && (IsNegated() ? !owns : owns);
}

Condition_GotToken::Condition_GotToken(std::uint32_t id)
    : Condition_TokenBase(id), mHandler("GameEvent_GotToken", "Condition") {
    mHandler.SetOwner(this, &Condition_GotToken::OnGotToken);
}

void Condition_GotToken::OnGotToken(const GameEvent_GotToken& event) {
    if (HasFired() || !RecordNamesEqual(mTokenName, event.tokenName))
        return;
    // Whichever player got the token becomes the target.
    SetTarget(event.playerId);
    QuestCondition::Satisfy();
}

// Items

void Condition_ItemBase::SerializeChildProperties(IOStream& stream) {
    // Key() picks the property name: "itemRecord" by default, "itemName" for
    // Condition_CharacterHasItem.
    stream.StreamString(Key(), mItem);
}

Condition_UseFixedItem::Condition_UseFixedItem(std::uint32_t id)
    : Condition_ItemBase(id), mHandler("GameEvent_FixedItemUse", "Condition") {
    mHandler.SetOwner(this, &Condition_UseFixedItem::OnFixedItemUse);
}

void Condition_UseFixedItem::OnFixedItemUse(const GameEvent_FixedItemUse& event) {
    if (HasFired() || mItem.empty())
        return;
    // The used object must be found as a FixedItem whose object name matches; the user becomes the
    // target.
    const auto* item = Singleton<ObjectManager>::Get().GetObject<FixedItem>(event.itemId);
    if (!item || !RecordNamesEqual(mItem, item->GetObjectName()))
        return;
    SetTarget(event.userId);
    Satisfy();
}

Condition_PickupItem::Condition_PickupItem(std::uint32_t id)
    : Condition_ItemBase(id), mHandler("GameEvent_ItemAdd", "Condition") {
    mHandler.SetOwner(this, &Condition_PickupItem::OnItemAdd);
}

void Condition_PickupItem::OnItemAdd(const GameEvent_ItemAdd& event) {
    // Events with flag set are ignored, as are an empty record and an already fired condition.
    if (HasFired() || event.flag || mItem.empty())
        return;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const auto* item = objects.GetObject<Item>(event.itemId);
    // Only additions whose owner is found as a Player count, and only when the item object exists
    // with a matching name.
    if (!objects.GetObject<Player>(event.ownerId) || !item ||
        !RecordNamesEqual(mItem, item->GetObjectName()))
        return;
    SetTarget(event.ownerId);
    Satisfy();
}

void Condition_CharacterHasItem::IsSatisfied(bool& result) {
    // Checks whoever is the trigger's target at the time of the check. With no trigger, no such
    // character or an empty record, the item counts as not held.
    const Trigger* trigger = GetTrigger();
    const auto* character =
        trigger ? Singleton<ObjectManager>::Get().GetObject<Character>(trigger->GetTarget())
                : nullptr;
    const bool has = character && !mItem.empty() && character->HasItem(mItem);
    result = result && (IsNegated() ? !has : has);
}

// Game events

Condition_OnLevelLoad::Condition_OnLevelLoad(std::uint32_t id)
    : QuestCondition(id), mHandler("GameEvent_PreRun", "Condition") {
    mHandler.SetOwner(this, &Condition_OnLevelLoad::OnPreRun);
}

void Condition_OnLevelLoad::OnPreRun(const GameEvent_PreRun&) {
    // Satisfies on the first pre-run event it sees; later ones are ignored once fired.
    if (!HasFired())
        Satisfy();
}

Condition_OnQuestComplete::Condition_OnQuestComplete(std::uint32_t id)
    : QuestCondition(id), mHandler("GameEvent_QuestComplete", "Condition") {
    mHandler.SetOwner(this, &Condition_OnQuestComplete::OnQuestComplete);
}

void Condition_OnQuestComplete::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("questFile", mQuestFile);
}

void Condition_OnQuestComplete::OnQuestComplete(const GameEvent_QuestComplete& event) {
    // Ignored unless event.first or event.second is set.
    if (mQuestFile.empty() || (!event.first && !event.second) || HasFired())
        return;
    // Matches by handle, looked up from the file name on each event.
    if (QuestHandleOf(mQuestFile) == event.handle)
        Satisfy();
}

void Condition_CompletedBase::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("characterRecord", mCharacterRecord);
}

void Condition_CompletedBase::OnEntityInitialUpdate(const GameEvent_GenericEntity& event) {
    // Only entities named by the record are considered. A plain character of that name needs no
    // binding, since OnCompleted matches it by record directly.
    if (mCharacterRecord.empty() || !RecordNamesEqual(mCharacterRecord, event.objectName))
        return;
    // A spawn proxy of that name: the characters it is about to place count as it.
    if (auto* proxy = Objects().GetObject<Proxy>(event.objectId)) {
        std::vector<std::uint32_t> placed;
        proxy->GetPrimaryObjects(placed);
        // Ids are appended on each such update; repeats only repeat a lookup in OnCompleted.
        mBound.insert(mBound.end(), placed.begin(), placed.end());
    }
}

void Condition_CompletedBase::OnCompleted(const std::string& objectName) {
    if (HasFired() || mCharacterRecord.empty())
        return;
    // The record itself matches through RecordNamesEqual. Bound proxy characters match by their
    // exact object name through ==.
    bool match = RecordNamesEqual(mCharacterRecord, objectName);
    for (std::size_t i = 0; !match && i < mBound.size(); ++i) {
        const Character* character = Objects().GetObject<Character>(mBound[i]);
        match = character && character->GetObjectName() == objectName;
    }
    if (match)
        Satisfy();
}

Condition_MoveCompleted::Condition_MoveCompleted(std::uint32_t id)
    : Condition_CompletedBase(id),
      mHandler("GameEvent_MoveCompleted", "Condition"),
      mInitialHandler("GameEvent_GenericEntityInitialUpdate", "Condition") {
    // The initial-update handler binds proxy children; the move handler reports finished moves to
    // OnCompleted.
    mHandler.SetOwner(this, &Condition_MoveCompleted::OnMoveCompleted);
    mInitialHandler.SetOwner(this, &Condition_MoveCompleted::OnInitialUpdate);
}

Condition_AnimationCompleted::Condition_AnimationCompleted(std::uint32_t id)
    : Condition_CompletedBase(id),
      mHandler("GameEvent_AnimationCompleted", "Condition"),
      mInitialHandler("GameEvent_GenericEntityInitialUpdate", "Condition") {
    // Same pairing as Condition_MoveCompleted, with finished animations in place of moves.
    mHandler.SetOwner(this, &Condition_AnimationCompleted::OnAnimationCompleted);
    mInitialHandler.SetOwner(this, &Condition_AnimationCompleted::OnInitialUpdate);
}

}  // namespace GAME
