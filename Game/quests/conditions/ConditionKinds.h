/*
 * Declares the condition kinds a quest trigger can hold, each a QuestCondition with a script name
 * from GetName and an editor label from Describe. Event kinds either derive from a repository
 * listener interface or own ConditionEventHandler members that their constructors bind, while
 * polled kinds override IsSatisfied. Shared bases hold what sibling kinds match on: a volume or
 * character record with ids bound at run time, a token name, an item record, and the kill path of
 * Condition_KillBase. Design properties arrive through SerializeChildProperties; run-time kill
 * counts go through StreamChildProperties.
 */
#pragma once
// The condition kinds of quest scripts.
#include <cstdint>
#include <string>
#include <vector>

#include "Game/characters/CharacterEvents.h"
#include "Game/characters/player/PlayerEvents.h"
#include "Game/characters/stats/PlayStats.h"
#include "Game/core/GameEvents.h"
#include "Game/items/inventory/ItemEvents.h"
#include "Game/quests/QuestEvents.h"
#include "Game/quests/conditions/QuestCondition.h"
#include "Game/quests/triggers/QuestListeners.h"

namespace GAME {

// Entering or leaving a bounding volume of the named record, which it binds to as they spawn.
class Condition_VolumeBase : public QuestCondition {
public:
    // Binds the spawn and destroy handlers to this object as it is built.
    explicit Condition_VolumeBase(std::uint32_t id);
    void SerializeChildProperties(IOStream& stream) override;

protected:
    void OnSpawn(const GameEvent_GenericEntity& event);
    void OnDestroy(const GameEvent_GenericEntity& event);
    // The player that crossed a bound volume, or 0.
    std::uint32_t CrossingPlayer(const GameEvent_BoundingVolume& event) const;

    // Record name of the volumes to watch; when empty, no volume binds.
    std::string mVolumeRecord;
    // Ids of spawned volumes of that record: added on spawn, removed on destroy.
    std::vector<std::uint32_t> mBound;

private:
    ConditionEventHandler<Condition_VolumeBase, GameEvent_GenericEntity> mSpawnHandler;
    ConditionEventHandler<Condition_VolumeBase, GameEvent_GenericEntity> mDestroyHandler;
};

// Fed by the repository as an EnterVolumeListener, registered when its properties are read. Any
// player's entry satisfies it.
class Condition_EnterVolume : public Condition_VolumeBase, public EnterVolumeListener {
public:
    explicit Condition_EnterVolume(std::uint32_t id) : Condition_VolumeBase(id) {}
    const char* GetName() const override { return "Condition_EnterVolume"; }
    void SerializeChildProperties(IOStream& stream) override;
    void OnEnterBoundingVolume(const GameEvent_BoundingVolume& event) override;

protected:
    std::string Describe() const override { return "Enter Bounding Volume"; }
};

// Fed by its own exit handler rather than a listener. Only the character this machine controls can
// satisfy it.
class Condition_ExitVolume : public Condition_VolumeBase {
public:
    explicit Condition_ExitVolume(std::uint32_t id);
    const char* GetName() const override { return "Condition_ExitVolume"; }
    void OnExitBoundingVolume(const GameEvent_BoundingVolume& event);

protected:
    std::string Describe() const override { return "Exit Bounding Volume"; }

private:
    ConditionEventHandler<Condition_ExitVolume, GameEvent_BoundingVolume> mExitHandler;
};

// The kills: told by the deciding machine's deaths, and on the others by quest messages.
class Condition_KillBase : public QuestCondition, public CreatureDeathListener {
public:
    using QuestCondition::QuestCondition;
    // Shared entry for all kill kinds: it matches the death, maps the attacker to its master,
    // broadcasts and applies the party test, and only then calls CountKill.
    void OnCreatureDeath(const GameEvent_CreatureDeath& death) override;

protected:
    // The record the kind watches when the death is one it counts; empty otherwise.
    virtual bool Matches(const GameEvent_CreatureDeath& event) const = 0;
    // Called only with networking on and on the deciding machine, before the kill is counted.
    virtual void SendKill(const GameEvent_CreatureDeath& event) = 0;
    // Called for a matching kill that passed the party test while the condition had not fired.
    virtual void CountKill(const GameEvent_CreatureDeath& event) = 0;
    // The deciding machine tells the others, then the trigger is asked.
    void SatisfyKill(std::uint32_t killer, std::uint32_t victim, bool notify, bool setTarget);
    // Listens under record only where DecidesGame holds.
    void Register(const std::string& record);
};

class Condition_KillCreature : public Condition_KillBase {
public:
    explicit Condition_KillCreature(std::uint32_t id) : Condition_KillBase(id) {}
    const char* GetName() const override { return "Condition_KillCreature"; }
    void SerializeChildProperties(IOStream& stream) override;
    void GetReferences(std::vector<TriggerReference>& out) const override {
        out.push_back({false, "creatureRecord", mCreatureRecord});
    }
    // Satisfies on one kill; notify decides whether the deciding machine broadcasts it.
    void Satisfy(std::uint32_t killer, std::uint32_t victim, bool notify);

protected:
    std::string Describe() const override {
        return "Kill Creature " + Highlight(ShowRecordName(mCreatureRecord));
    }
    bool Matches(const GameEvent_CreatureDeath& event) const override;
    void SendKill(const GameEvent_CreatureDeath& event) override;
    void CountKill(const GameEvent_CreatureDeath& event) override;

private:
    std::string mCreatureRecord;
};

// Counts deaths of monsters whose proxy parent matches. It is met when the count equals the dying
// monster's sibling count, and it leaves the trigger's target untouched.
class Condition_KillAllCreaturesFromProxy : public Condition_KillBase {
public:
    explicit Condition_KillAllCreaturesFromProxy(std::uint32_t id) : Condition_KillBase(id) {}
    const char* GetName() const override { return "Condition_KillAllCreaturesFromProxy"; }
    void SerializeChildProperties(IOStream& stream) override;
    void StreamChildProperties(IOStream& stream) override;
    // Adds one kill, capped at the largest int, and satisfies when the count equals siblingCount.
    void Satisfy(int siblingCount, bool notify);
    int GetKillCount() const { return mKills; }

protected:
    std::string Describe() const override {
        return "Kill All Creatures From Proxy " + Highlight(ShowRecordName(mProxyRecord));
    }
    bool Matches(const GameEvent_CreatureDeath& event) const override;
    void SendKill(const GameEvent_CreatureDeath& event) override;
    void CountKill(const GameEvent_CreatureDeath& event) override;

private:
    std::string mProxyRecord;
    // Kills so far, saved with quest state; a negative value read back becomes zero.
    std::int32_t mKills = 0;
};

// Met once the kills reach mCreatureCount, and shows progress in the quest window.
class Condition_KillCreatureHerd : public Condition_KillBase {
public:
    explicit Condition_KillCreatureHerd(std::uint32_t id) : Condition_KillBase(id) {}
    const char* GetName() const override { return "Condition_KillCreatureHerd"; }
    void SerializeChildProperties(IOStream& stream) override;
    void GetReferences(std::vector<TriggerReference>& out) const override {
        out.push_back({false, "creatureRecord", mCreatureRecord});
    }
    void StreamChildProperties(IOStream& stream) override;
    void GetQuestInformation(std::vector<std::string>& lines) override;
    // Adds one kill, capped at the largest int, and satisfies once the total reaches
    // mCreatureCount.
    void Satisfy(std::uint32_t killer, std::uint32_t victim, bool notify);
    int GetKillCount() const { return mKills; }

protected:
    std::string Describe() const override {
        return "Player Kills " +
               Highlight(std::to_string(mCreatureCount) + " " + ShowRecordName(mCreatureRecord));
    }
    bool Matches(const GameEvent_CreatureDeath& event) const override;
    void SendKill(const GameEvent_CreatureDeath& event) override;
    void CountKill(const GameEvent_CreatureDeath& event) override;

private:
    std::string mCreatureRecord;
    // Target count from design data; at zero or below, the first kill meets it.
    std::int32_t mCreatureCount = 0;
    // Prefix for the progress line; when empty, no line is shown.
    std::string mQuestWindowDisplay;
    // Kills so far, saved with quest state; a negative value read back becomes zero.
    std::int32_t mKills = 0;
};

// Met when this machine's player starts a conversation with the named person, then announced by a
// delayed quest message.
class Condition_ConversationStart : public QuestCondition, public ConversationStartListener {
public:
    explicit Condition_ConversationStart(std::uint32_t id) : QuestCondition(id) {}
    const char* GetName() const override { return "Condition_ConversationStart"; }
    void SerializeChildProperties(IOStream& stream) override;
    void OnConversationBegin(const GameEvent_ConversationBegin& event) override;
    // The second argument is ignored; status is forwarded to the trigger's OnStatusChange.
    void Satisfy(std::uint32_t player, bool unused, bool status);

protected:
    std::string Describe() const override {
        return "On Interact with " + Highlight(ShowRecordName(mPersonRecord));
    }

private:
    std::string mPersonRecord;
};

// Token kinds name their token exactly (case matters).
class Condition_TokenBase : public QuestCondition {
public:
    using QuestCondition::QuestCondition;
    void SerializeChildProperties(IOStream& stream) override;
    // Exact string comparison against the stored name.
    bool ContainsToken(const char* token) const override { return mTokenName == token; }
    // Clears the name, so the condition no longer names the token.
    void RemoveTokenReferences(const char* token) override {
        if (mTokenName == token)
            mTokenName.clear();
    }

protected:
    std::string mTokenName;
};

// Polled: holds while the main player owns the token, or while it does not when negated.
class Condition_OwnsTriggerToken : public Condition_TokenBase {
public:
    using Condition_TokenBase::Condition_TokenBase;
    const char* GetName() const override { return "Condition_OwnsTriggerToken"; }
    void IsSatisfied(bool& result) override;

protected:
    std::string Describe() const override { return "Owns Token " + HighlightToken(mTokenName); }
};

// Event driven: met once, when any player gets the named token, who then becomes the target.
class Condition_GotToken : public Condition_TokenBase {
public:
    explicit Condition_GotToken(std::uint32_t id);
    const char* GetName() const override { return "Condition_GotToken"; }
    void OnGotToken(const GameEvent_GotToken& event);

protected:
    std::string Describe() const override { return "Got Token " + HighlightToken(mTokenName); }

private:
    ConditionEventHandler<Condition_GotToken, GameEvent_GotToken> mHandler;
};

// Items: one used or picked up, or one the trigger's target carries.
class Condition_ItemBase : public QuestCondition {
public:
    using QuestCondition::QuestCondition;
    void SerializeChildProperties(IOStream& stream) override;

protected:
    std::string Describe() const override { return Verb() + Highlight(ShowRecordName(mItem)); }
    // Text placed before the item name in Describe.
    virtual std::string Verb() const = 0;
    // Property name the item record is streamed under; Condition_CharacterHasItem overrides it.
    virtual const char* Key() const { return "itemRecord"; }

    // Record of the item to watch. When empty, the event kinds never fire and the polled kind
    // fails its check.
    std::string mItem;
};

class Condition_UseFixedItem : public Condition_ItemBase {
public:
    explicit Condition_UseFixedItem(std::uint32_t id);
    const char* GetName() const override { return "Condition_UseFixedItem"; }
    void OnFixedItemUse(const GameEvent_FixedItemUse& event);

protected:
    std::string Verb() const override { return "Use Item "; }

private:
    ConditionEventHandler<Condition_UseFixedItem, GameEvent_FixedItemUse> mHandler;
};

class Condition_PickupItem : public Condition_ItemBase {
public:
    explicit Condition_PickupItem(std::uint32_t id);
    const char* GetName() const override { return "Condition_PickupItem"; }
    void OnItemAdd(const GameEvent_ItemAdd& event);

protected:
    std::string Verb() const override { return "Picks Up Item "; }

private:
    ConditionEventHandler<Condition_PickupItem, GameEvent_ItemAdd> mHandler;
};

// Polled against the trigger's current target rather than the main player.
class Condition_CharacterHasItem : public Condition_ItemBase {
public:
    using Condition_ItemBase::Condition_ItemBase;
    const char* GetName() const override { return "Condition_CharacterHasItem"; }
    void IsSatisfied(bool& result) override;

protected:
    std::string Verb() const override { return "Has Item "; }
    const char* Key() const override { return "itemName"; }
};

// Met on the first pre-run event after creation; it reads no properties.
class Condition_OnLevelLoad : public QuestCondition {
public:
    explicit Condition_OnLevelLoad(std::uint32_t id);
    const char* GetName() const override { return "Condition_OnLevelLoad"; }
    void OnPreRun(const GameEvent_PreRun& event);

protected:
    std::string Describe() const override { return "On Game Level Load"; }

private:
    ConditionEventHandler<Condition_OnLevelLoad, GameEvent_PreRun> mHandler;
};

// Met when the quest named by the file completes, matched by quest handle.
class Condition_OnQuestComplete : public QuestCondition {
public:
    explicit Condition_OnQuestComplete(std::uint32_t id);
    const char* GetName() const override { return "Condition_OnQuestComplete"; }
    void SerializeChildProperties(IOStream& stream) override;
    void GetReferences(std::vector<TriggerReference>& out) const override {
        out.push_back({true, "questFile", mQuestFile});
    }
    void OnQuestComplete(const GameEvent_QuestComplete& event);

protected:
    std::string Describe() const override { return "Quest " + Highlight(mQuestFile) + " Complete"; }

private:
    std::string mQuestFile;
    ConditionEventHandler<Condition_OnQuestComplete, GameEvent_QuestComplete> mHandler;
};

// A named character, or a proxy's characters, finished what a quest asked of it.
class Condition_CompletedBase : public QuestCondition {
public:
    using QuestCondition::QuestCondition;
    void SerializeChildProperties(IOStream& stream) override;
    void GetReferences(std::vector<TriggerReference>& out) const override {
        out.push_back({false, "characterRecord", mCharacterRecord});
    }

protected:
    void OnEntityInitialUpdate(const GameEvent_GenericEntity& event);
    void OnCompleted(const std::string& objectName);

    std::string mCharacterRecord;
    // Ids placed by a matching proxy; OnCompleted also accepts completions from characters with
    // these ids' object names.
    std::vector<std::uint32_t> mBound;
};

// Both handlers feed the base: initial updates bind proxy children, and finished moves are matched
// by name.
class Condition_MoveCompleted : public Condition_CompletedBase {
public:
    explicit Condition_MoveCompleted(std::uint32_t id);
    const char* GetName() const override { return "Condition_MoveCompleted"; }
    void OnInitialUpdate(const GameEvent_GenericEntity& event) { OnEntityInitialUpdate(event); }
    void OnMoveCompleted(const GameEvent_MoveCompleted& event) { OnCompleted(event.objectName); }

protected:
    std::string Describe() const override { return "Move completed"; }

private:
    ConditionEventHandler<Condition_MoveCompleted, GameEvent_MoveCompleted> mHandler;
    ConditionEventHandler<Condition_MoveCompleted, GameEvent_GenericEntity> mInitialHandler;
};

// Both handlers feed the base: initial updates bind proxy children, and finished animations are
// matched by name.
class Condition_AnimationCompleted : public Condition_CompletedBase {
public:
    explicit Condition_AnimationCompleted(std::uint32_t id);
    const char* GetName() const override { return "Condition_AnimationCompleted"; }
    void OnInitialUpdate(const GameEvent_GenericEntity& event) { OnEntityInitialUpdate(event); }
    void OnAnimationCompleted(const GameEvent_AnimationCompleted& event) {
        OnCompleted(event.objectName);
    }

protected:
    std::string Describe() const override { return "Animation completed"; }

private:
    ConditionEventHandler<Condition_AnimationCompleted, GameEvent_AnimationCompleted> mHandler;
    ConditionEventHandler<Condition_AnimationCompleted, GameEvent_GenericEntity> mInitialHandler;
};

}  // namespace GAME
