/*
 * Implements the quest repository. Load reads each quest file the world names, and LoadQuest
 * parses the bytes, either property text or a binary stream, into a Quest whose id carries its
 * index in mQuests in the top byte. While a quest is read, its conditions and actions register
 * under record names in per-event registries. The seven game event listeners wired in the
 * constructor pass each event through Find to the matching registry and walk a copy of its list.
 * Update rebuilds the active trigger list from every quest, lets each trigger re-check, and fires
 * held actions unless holding is on. Fired-trigger records, satisfied condition ids and reward
 * announcements are kept, to be replayed, sent or simulated later.
 */
#include "Game/quests/QuestRepository.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>

#include "Engine/Engine.h"
#include "Engine/net/NetworkIndexTable.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/streams/IOStream.h"
#include "Engine/streams/PropertyText.h"
#include "Engine/streams/ReadRest.h"
#include "Engine/sys/Machine.h"
#include "Engine/text/Crc32.h"
#include "Engine/triggers/Trigger.h"
#include "Engine/world/World.h"
#include "Game/characters/CharacterEvents.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/GameEngine.h"
#include "Game/quests/Quest.h"
#include "Game/quests/QuestStateSaveThread.h"
#include "Game/quests/QuestStep.h"
#include "Game/quests/triggers/TriggerText.h"
#include "Game/world/proxies/Proxy.h"

namespace GAME {

namespace {

// The quest byte of an element id: the 257th quest would alias the first.
constexpr std::size_t kMaxQuests = 256;

// Returns false when the path is not a regular file or cannot be opened, and otherwise ReadRest's
// result, with `bytes` replaced by the file's contents. The error_code overload turns a filesystem
// error into "not a file" instead of a throw.
bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    bytes.clear();
    return ReadRest(in, bytes);
}

}  // namespace

QuestRepository::QuestRepository()
    : mConversationBeginListener("GameEvent_ConversationBegin", "QuestRepository"),
      mCompleteQuestNowListener("GameEvent_CompleteQuestNow", "QuestRepository"),
      mInitialUpdateListener("GameEvent_CreatureInitialUpdate", "QuestRepository"),
      mEnterVolumeListener("GameEvent_EnterBoundingVolume", "QuestRepository"),
      mGenericEntityListener("GameEvent_GenericEntityInitialUpdate", "QuestRepository"),
      mCreatureDeathListener("GameEvent_CreatureDeath", "QuestRepository"),
      mRewardListener("GameEvent_Reward", "QuestRepository") {
    // Each listener, named in the initialiser list after the event it hears, calls the matching
    // handler on this repository.
    mConversationBeginListener.SetOwner(this, &QuestRepository::OnConversationBegin);
    mCompleteQuestNowListener.SetOwner(this, &QuestRepository::OnCompleteQuestNow);
    mInitialUpdateListener.SetOwner(this, &QuestRepository::OnCreatureInitialUpdate);
    mEnterVolumeListener.SetOwner(this, &QuestRepository::OnEnterBoundingVolume);
    mGenericEntityListener.SetOwner(this, &QuestRepository::OnGenericEntityInitialUpdate);
    mCreatureDeathListener.SetOwner(this, &QuestRepository::OnCreatureDeath);
    mRewardListener.SetOwner(this, &QuestRepository::OnReward);
}

// A save in flight ends before the quests go, and the quests before the registries that point
// into them.
QuestRepository::~QuestRepository() {
    mSaveThread.reset();
    mQuests.clear();
}

QuestRepository* QuestRepository::Get() {
    return &Machine::Current().Get<QuestRepository>();
}

void QuestRepository::Destroy() {
    Machine::Current().Reset<QuestRepository>();
}

void QuestRepository::Load() {
    const World& world = World::Get();
    RecordDatabase& records = Singleton<RecordDatabase>::Get();
    for (std::size_t i = 0; i < world.GetNumQuestFiles(); ++i) {
        const std::string& path = world.GetQuestFile(i);
        // A quest already loaded under this path's handle is skipped, so calling Load again adds
        // only files not yet read.
        if (GetQuest(QuestHandleOf(path)))
            continue;
        std::filesystem::path file = records.ResolveFile(path);
        // When the record database cannot resolve the path, the path is taken relative to the data
        // root, or as given when there is no root.
        if (file.empty())
            file = records.GetDataRoot().empty() ? std::filesystem::path(path)
                                                 : records.GetDataRoot() / path;
        std::string bytes;
        if (!ReadWholeFile(file, bytes)) {
            // An unreadable file is logged and left out, and the remaining files still load.
            gEngine->Log(1, "Quest file %s cannot be read; its quest is left out", path.c_str());
            continue;
        }
        LoadQuest(path, bytes);
    }
    // References are checked only once every file is in, because a quest may name a quest from a
    // file read after it.
    ReportMissingReferences();
    // Builds the active trigger list now, so it is current before the first Update.
    RebuildActiveTriggers();
}

void QuestRepository::ReportMissingReferences() const {
    RecordDatabase& records = Singleton<RecordDatabase>::Get();
    std::vector<TriggerReference> references;
    // Each element's references go into the one shared vector and are checked straight away, so
    // each log line names the element that made it. Clearing the vector after each check keeps the
    // elements apart.
    auto check = [&](const Quest& quest, const char* kind) {
        for (const TriggerReference& ref : references) {
            // An empty name is not a reference. A quest reference is present when a quest of that
            // handle is loaded; a record reference is present when the record database loads it.
            if (ref.name.empty() ||
                (ref.quest ? GetQuest(QuestHandleOf(ref.name)) != nullptr : records.Load(ref.name)))
                continue;
            gEngine->Log(
                1, "Quest file %s: quest \"%s\": %s \"%s\" names %s \"%s\", which is not loaded",
                quest.GetPath().c_str(), quest.GetName().c_str(), kind, ref.key,
                ref.quest ? "quest file" : "record", ref.name.c_str());
        }
        references.clear();
    };
    auto checkTrigger = [&](const Quest& quest, const Trigger& trigger) {
        for (std::size_t i = 0; i < trigger.GetNumConditions(); ++i) {
            trigger.GetConditionAtIdx(i)->GetReferences(references);
            check(quest, trigger.GetConditionAtIdx(i)->GetName());
        }
        for (std::size_t i = 0; i < trigger.GetNumActions(); ++i) {
            trigger.GetActionAtIdx(i)->GetReferences(references);
            check(quest, trigger.GetActionAtIdx(i)->GetName());
        }
    };
    for (const auto& quest : mQuests)
        for (std::size_t s = 0; s < quest->GetStepCount(); ++s) {
            const QuestStep& step = *quest->GetQuestStepAtIndx(s);
            for (std::size_t t = 0; t < step.GetTriggerCount(); ++t)
                checkTrigger(*quest, *step.GetTriggerOfIdx(t));
            // The step's completion trigger is checked as well as its ordinary triggers.
            checkTrigger(*quest, *step.GetCompletionTrigger());
        }
}

Quest* QuestRepository::LoadQuest(const std::string& path, std::string_view bytes) {
    const Name handle = QuestHandleOf(path);
    // A second load of an already loaded handle returns null without reading the bytes.
    if (GetQuest(handle))
        return nullptr;
    // Quest indices 0 to 255 fit the top byte that the shift below gives each quest.
    if (mQuests.size() >= kMaxQuests) {
        gEngine->Log(1, "Quest file %s: a world holds at most %zu quests; left out", path.c_str(),
                     kMaxQuests);
        return nullptr;
    }
    std::unique_ptr<IOStream> stream;
    // The first non-blank byte picks the reader: '[' or '{' means property text, and anything
    // else, including an all-blank file, means a binary property stream.
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && (bytes[first] == '[' || bytes[first] == '{')) {
        std::string error;
        stream = ReadPropertyText(bytes, path, error);
        if (!stream) {
            gEngine->Log(1, "Quest file %s", error.c_str());
            return nullptr;
        }
    } else {
        // The binary stream gets its own copy of the bytes, and the path as its name.
        stream = std::make_unique<IOStream>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        stream->SetName(path);
    }
    // Every key is optional to the reader: an empty file would make a quest of no steps under
    // this handle, and a save would then drop the character's state of the real one.
    if (IOStream probe = *stream; !probe.BeginBlock("quest") && !probe.Failed()) {
        gEngine->Log(1, "Quest file %s has no \"quest\" block; left out", path.c_str());
        return nullptr;
    }
    // The index in mQuests becomes the top byte of the quest's base id; for example, the fourth
    // quest gets 3 << 24 = 0x03000000. FindConditionById and FindActionById index mQuests with the
    // quest part of an id.
    auto quest = std::make_unique<Quest>(static_cast<std::uint32_t>(mQuests.size()) << 24);
    // The CRC covers the file bytes as given, before parsing.
    quest->SetCrc(Crc32(bytes));
    quest->Serialize(*stream);
    if (stream->Failed()) {
        gEngine->Log(1, "Quest file %s holds no readable quest; left out", path.c_str());
        // Conditions and actions may have registered while Serialize read them. Their entries are
        // dropped before the unique_ptr deletes the quest on return, so no registry keeps a
        // pointer into it.
        ForgetListenersOf(*quest);
        return nullptr;
    }
    quest->SetHandle(handle, path);
    // Records the state bytes of the quest as just read as its saved state.
    quest->SetSavedState(QuestStateBytes(*quest));
    mQuests.push_back(std::move(quest));
    return mQuests.back().get();
}

void QuestRepository::Reset() {
    // Waits until every requested save is written before anything is cleared.
    WaitDone();
    mQuests.clear();
    mFiredTriggers.clear();
    mActiveTriggers.clear();
    mActiveQuests.clear();
    mSatisfied.clear();
    mBadQuests.clear();
    mStateDir.clear();
    mProxySpawns.clear();
    mDelayedActions.clear();
    mDelayedMessages.clear();
    mDelayActions = false;
    mRewards.clear();
    mConversationStart.clear();
    mCompleteQuestNow.clear();
    mCreatureInitialUpdate.clear();
    mEnterBoundingVolume.clear();
    mGenericEntityInitialUpdate.clear();
    mCreatureDeath.clear();
    // QuestReset goes out only after every list and registry is empty.
    SendGameEvent(GameEvent_QuestReset(), "QuestReset");
}

void QuestRepository::Update(int) {
    // A firing can arm or close other triggers: the list is made before any fires and stays
    // as it is until the next frame.
    RebuildActiveTriggers();
    for (std::size_t i = 0; i < mActiveTriggers.size(); ++i)
        mActiveTriggers[i]->OnStatusChange(false);
    // While holding is on, queued actions wait for FlushDelayedActions.
    if (!mDelayActions)
        FireDelayedActions();
}

void QuestRepository::RebuildActiveTriggers() {
    mActiveTriggers.clear();
    for (const auto& quest : mQuests)
        quest->GetActiveTriggers(mActiveTriggers);
}

Quest* QuestRepository::GetQuest(const Name& handle) const {
    // A linear search over at most 256 quests; returns null when no quest has the handle.
    for (const auto& quest : mQuests)
        if (quest->GetHandle() == handle)
            return quest.get();
    return nullptr;
}

bool QuestRepository::IsQuestActive(const Name& handle) const {
    const Quest* quest = GetQuest(handle);
    // Returns false for an unknown handle as well as for an inactive quest.
    return quest && quest->IsActive();
}

void QuestRepository::AddActiveQuest(const Name& handle) {
    // Each handle is kept once, in the order it was first added.
    if (std::find(mActiveQuests.begin(), mActiveQuests.end(), handle) == mActiveQuests.end())
        mActiveQuests.push_back(handle);
}

TriggerAction* QuestRepository::FindActionById(std::uint32_t id) const {
    // Actions use the same id layout as conditions, with the condition field giving the action's
    // index in the trigger.
    const ConditionId at = ConditionId::FromWord(id);
    // Only the quest index is bounds-checked here. For the step, trigger and element indices, a
    // null from a getter ends the lookup.
    if (at.quest >= mQuests.size())
        return nullptr;
    const QuestStep* step = mQuests[at.quest]->GetQuestStepAtIndx(at.step);
    const Trigger* trigger = step ? step->GetTriggerOfIdx(at.trigger) : nullptr;
    return trigger ? trigger->GetActionAtIdx(at.condition) : nullptr;
}

TriggerCondition* QuestRepository::FindConditionById(ConditionId id) const {
    if (id.quest >= mQuests.size())
        return nullptr;
    const QuestStep* step = mQuests[id.quest]->GetQuestStepAtIndx(id.step);
    const Trigger* trigger = step ? step->GetTriggerOfIdx(id.trigger) : nullptr;
    return trigger ? trigger->GetConditionAtIdx(id.condition) : nullptr;
}

void QuestRepository::ForgetListenersOf(const Quest& quest) {
    // What its conditions and actions registered while read goes with them.
    std::set<const void*> elements;
    auto collect = [&elements](const Trigger& trigger) {
        // Each loop runs until the getter returns null, so no count is needed.
        for (std::size_t i = 0; const TriggerCondition* c = trigger.GetConditionAtIdx(i); ++i)
            elements.insert(dynamic_cast<const void*>(c));
        for (std::size_t i = 0; const TriggerAction* a = trigger.GetActionAtIdx(i); ++i)
            elements.insert(dynamic_cast<const void*>(a));
    };
    // Steps are likewise walked until the getter returns null.
    for (std::size_t s = 0; const QuestStep* step = quest.GetQuestStepAtIndx(s); ++s) {
        for (std::size_t t = 0; t < step->GetTriggerCount(); ++t)
            collect(*step->GetTriggerOfIdx(t));
        collect(*step->GetCompletionTrigger());
    }
    auto forget = [&elements](auto& registry) {
        for (auto& entry : registry)
            std::erase_if(entry.second, [&elements](const auto* listener) {
                return elements.count(dynamic_cast<const void*>(listener)) != 0;
            });
    };
    forget(mConversationStart);
    forget(mCreatureInitialUpdate);
    forget(mEnterBoundingVolume);
    forget(mGenericEntityInitialUpdate);
    forget(mCreatureDeath);
}

std::size_t QuestRepository::GetListenerCount() const {
    std::size_t count = 0;
    auto add = [&count](const auto& registry) {
        for (const auto& entry : registry)
            count += entry.second.size();
    };
    add(mConversationStart);
    add(mCompleteQuestNow);
    add(mCreatureInitialUpdate);
    add(mEnterBoundingVolume);
    add(mGenericEntityInitialUpdate);
    add(mCreatureDeath);
    return count;
}

template <class Listener>
void QuestRepository::AddOnce(Registry<Listener>& registry, const std::string& name,
                              Listener* listener) {
    // A null listener or an empty name registers nothing.
    if (!listener || name.empty())
        return;
    // The name is stored under RecordNameKey, the key form Find builds too, so a registration and
    // its lookup agree.
    std::vector<Listener*>& listeners = registry[RecordNameKey(name)];
    // Registering the same listener under the same name again is ignored.
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

template <class Listener>
const std::vector<Listener*>* QuestRepository::Find(const Registry<Listener>& registry,
                                                    std::string_view name) {
    // Asked at every death and entry: the key is built in storage kept per thread.
    thread_local std::string key;
    RecordNameKey(name, key);
    const auto it = registry.find(key);
    // A name whose list is empty counts as unregistered, the same as an unknown name.
    return it == registry.end() || it->second.empty() ? nullptr : &it->second;
}

void QuestRepository::AddConversationStart(const std::string& name,
                                           ConversationStartListener* listener) {
    AddOnce(mConversationStart, name, listener);
}
void QuestRepository::AddEnterBoundingVolume(const std::string& name,
                                             EnterVolumeListener* listener) {
    AddOnce(mEnterBoundingVolume, name, listener);
}
void QuestRepository::AddCreatureInitialUpdate(const std::string& name,
                                               CreatureInitialUpdateListener* listener) {
    AddOnce(mCreatureInitialUpdate, name, listener);
}
void QuestRepository::AddGenericEntityInitialUpdate(const std::string& name,
                                                    GenericEntityInitialUpdateListener* listener) {
    AddOnce(mGenericEntityInitialUpdate, name, listener);
}
void QuestRepository::AddCreatureDeath(const std::string& name, CreatureDeathListener* listener) {
    AddOnce(mCreatureDeath, name, listener);
}
void QuestRepository::AddCompleteQuestNow(const Name& handle, Quest* quest) {
    AddOnce(mCompleteQuestNow, handle.str(), quest);
}

// Each handler walks a copy: a listener may register others while it handles the event.
void QuestRepository::OnConversationBegin(const GameEvent_ConversationBegin& event) {
    if (const auto* listeners = Find(mConversationStart, event.name))
        for (ConversationStartListener* listener : std::vector(*listeners))
            listener->OnConversationBegin(event);
}

void QuestRepository::OnEnterBoundingVolume(const GameEvent_BoundingVolume& event) {
    const Object* volume = Singleton<ObjectManager>::Get().GetObject(event.volumeId);
    // The registry is keyed by the volume's object name, so an event whose volume no longer exists
    // is dropped.
    if (!volume)
        return;
    if (const auto* listeners = Find(mEnterBoundingVolume, volume->GetObjectName()))
        for (EnterVolumeListener* listener : std::vector(*listeners))
            listener->OnEnterBoundingVolume(event);
}

void QuestRepository::OnCompleteQuestNow(const GameEvent_CompleteQuestNow& event) {
    if (const auto* quests = Find(mCompleteQuestNow, event.name))
        for (Quest* quest : std::vector(*quests))
            quest->OnCompleteQuestNow(event);
}

void QuestRepository::OnCreatureInitialUpdate(const GameEvent_CreatureInitialUpdate& event) {
    if (const auto* listeners = Find(mCreatureInitialUpdate, event.objectName))
        for (CreatureInitialUpdateListener* listener : std::vector(*listeners))
            listener->OnCreatureInitialUpdate(event);
}

void QuestRepository::OnCreatureDeath(const GameEvent_CreatureDeath& event) {
    const auto* listeners = Find(mCreatureDeath, event.objectName);
    // The proxy's name is tried only when the monster's own name has no listeners.
    if (!listeners) {
        // A monster a proxy made answers to the proxy's name too.
        if (const Monster* monster =
                Singleton<ObjectManager>::Get().GetObject<Monster>(event.objectId))
            listeners = Find(mCreatureDeath, monster->GetProxyParent());
    }
    if (listeners)
        for (CreatureDeathListener* listener : std::vector(*listeners))
            listener->OnCreatureDeath(event);
}

void QuestRepository::OnGenericEntityInitialUpdate(const GameEvent_GenericEntity& event) {
    const auto* listeners = Find(mGenericEntityInitialUpdate, event.objectName);
    if (!listeners)
        return;
    // Only a server or single-player game sends proxy spawns; a client receives them in
    // OnGenericEntityInitialUpdate_Net.
    const bool deciding = gGameEngine && gGameEngine->IsServerOrSingle();
    for (GenericEntityInitialUpdateListener* listener : std::vector(*listeners)) {
        listener->OnGenericEntityInitialUpdate(event);
        // Looked up again: a listener may have ended the proxy.
        if (deciding)
            if (auto* proxy = Singleton<ObjectManager>::Get().GetObject<Proxy>(event.objectId))
                SendProxySpawn(*proxy);
    }
}

void QuestRepository::OnGenericEntityInitialUpdate_Net(const QuestNetMsg_ProxySpawn& message) {
    // The proxy's name arrives as a network index and is turned back into a name through the
    // level's table.
    const std::string proxyName =
        NetworkIndexTable::Get().NetworkIndexToString(message.proxyNameIndex);
    if (proxyName.empty()) {
        gEngine->Log(1,
                     "QuestRepository: a proxy spawn names network index %u, which no record "
                     "of this level has",
                     message.proxyNameIndex);
        return;
    }
    if (const auto* listeners = Find(mGenericEntityInitialUpdate, proxyName))
        for (GenericEntityInitialUpdateListener* listener : std::vector(*listeners))
            listener->OnGenericEntityInitialUpdate_Net(message);
}

void QuestRepository::OnReward(const GameEvent_Reward& event) {
    // Simulated events come from SimulateRewards. Skipping them keeps a replay from adding the
    // same rewards a second time.
    if (event.simulated)
        return;
    mRewards.push_back({event.handle, event.region, event.locationTag, event.titleTag, event.text});
}

void QuestRepository::SimulateRewards() {
    // Walks a copy because each SendGameEvent reaches OnReward on this same repository, which
    // drops the event as simulated.
    for (const QuestRepositoryReward& reward : std::vector(mRewards)) {
        GameEvent_Reward event;
        event.handle = reward.questHandle;
        event.region = reward.region;
        event.locationTag = reward.locationTag;
        event.titleTag = reward.titleTag;
        event.text = reward.text;
        event.simulated = true;
        SendGameEvent(event, "Reward");
    }
}

void QuestRepository::AddTrigger(const Name& handle, int stepIdx, int triggerIdx,
                                 std::uint32_t target) {
    const FiredTriggerRecord record{handle, stepIdx, triggerIdx, target};
    // A record is kept once per quest, step, trigger and target; records that differ only in
    // target are both kept.
    if (std::find(mFiredTriggers.begin(), mFiredTriggers.end(), record) == mFiredTriggers.end())
        mFiredTriggers.push_back(record);
}

void QuestRepository::FireTriggers() {
    // Replaying appends nothing new (the records are there), but walk a copy all the same.
    for (const FiredTriggerRecord& record : std::vector(mFiredTriggers)) {
        Quest* quest = GetQuest(record.questHandle);
        if (!quest)
            continue;
        // The quest is made active before its trigger refires.
        quest->SetActive(true);
        // A negative or out-of-range index gives no trigger, so the record fires nothing, though
        // its quest is still set active.
        QuestStep* step = record.stepIdx >= 0
                              ? quest->GetQuestStepAtIndx(static_cast<std::size_t>(record.stepIdx))
                              : nullptr;
        Trigger* trigger = step && record.triggerIdx >= 0
                               ? step->GetTriggerOfIdx(static_cast<std::size_t>(record.triggerIdx))
                               : nullptr;
        if (trigger)
            trigger->ReFire(record.target);
    }
    // Refiring can change which triggers are armed, so the list is rebuilt.
    RebuildActiveTriggers();
}

void QuestRepository::FireAction(TriggerAction& action, std::uint32_t target) {
    // An action is held only while holding is on and it reports that it can wait; otherwise it
    // fires at once.
    if (mDelayActions && action.CanDelay())
        mDelayedActions.push_back({&action, target});
    else
        action.Fire(target, false);
}

bool QuestRepository::IsHolding(const TriggerAction& action) const {
    // Compares addresses, so it tells whether this very action object is queued.
    return std::any_of(mDelayedActions.begin(), mDelayedActions.end(),
                       [&action](const DelayedAction& held) { return held.action == &action; });
}

void QuestRepository::FlushDelayedActions() {
    // Holding is switched off first, so the actions fired from the queue, and any they fire in
    // turn, run at once instead of queueing again.
    mDelayActions = false;
    FireDelayedActions();
}

void QuestRepository::FireDelayedActions() {
    // An action may hold back another while it runs: take the queue first.
    std::vector<DelayedAction> queue;
    queue.swap(mDelayedActions);
    for (const DelayedAction& delayed : queue)
        delayed.action->Fire(delayed.target, false);
    // Held network messages go out after the held actions, in the order they were held.
    std::vector<DelayedMessage> messages;
    messages.swap(mDelayedMessages);
    for (const DelayedMessage& delayed : messages)
        SendNetMsg(delayed.message, delayed.target);
}

void QuestRepository::RecvConditionSet(const std::vector<std::uint32_t>& words) {
    // Words are decoded into ids and merged into the set; a duplicate leaves the set unchanged.
    for (std::uint32_t word : words)
        mSatisfied.insert(ConditionId::FromWord(word));
    // Passing true spares optional exclusive conditions when deciding which quests become
    // unsolvable.
    DetectUnsolvableQuests(true);
}

void QuestRepository::DetectUnsolvableQuests(bool checkExclusive) {
    for (const ConditionId id : std::vector(mSatisfied.begin(), mSatisfied.end())) {
        const TriggerCondition* condition = FindConditionById(id);
        if (!condition)
            continue;  // an id from another world's quests, or from a forged packet
        Quest& quest = *mQuests[id.quest];
        // An exclusive condition whose id is in the satisfied set but which is not satisfied
        // locally makes its quest unsolvable. With checkExclusive true, an optional condition is
        // spared; with false, it counts too. A quest that is already unsolvable is not set again.
        if (condition->IsExclusive() && !condition->GetSatisfied() &&
            (!condition->IsOptional() || !checkExclusive) && !quest.IsUnsolvable())
            quest.SetUnsolvable();
    }
}

void QuestRepository::CompleteCondition(const std::string& text) {
    std::uint32_t word = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // The 0x or 0X prefix is stripped only when a digit follows it. For example, "0x" alone is
    // parsed as-is, stops at 'x' after the "0", and is rejected below.
    if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X'))
        first += 2;
    const auto [end, error] = std::from_chars(first, last, word, 16);
    // Rejects trailing text and an empty string. For example, "12g" stops at 'g' and is rejected,
    // while "ff" gives the word 0xFF. More than eight significant digits overflow the 32-bit word
    // and fail too.
    if (error != std::errc() || end != last || first == last) {
        gEngine->Log(1, "CompleteCondition: \"%s\" is not a hexadecimal condition id",
                     text.c_str());
        return;
    }
    // The id then takes the same path as a condition set received from another machine.
    RecvConditionSet({word});
}

void QuestRepository::BadQuestState(Quest& quest) {
    // Marked dirty, so the quest counts as changed at the next save.
    quest.SetDirty(true);
    // Each bad quest's handle is listed once, however often its state is found bad.
    if (std::find(mBadQuests.begin(), mBadQuests.end(), quest.GetHandle()) == mBadQuests.end())
        mBadQuests.push_back(quest.GetHandle());
    GameEvent_QuestUpdate event;
    event.value = 1;
    SendGameEvent(event, "QuestUpdate");
}

}  // namespace GAME
