/*
 * Reads and writes a quest and its steps, keeps the steps in order, and relays the steps' progress
 * to the quest repository and to game events. Serialize handles the authored quest, steps
 * included, while StreamProperties handles the play state. Steps report back through
 * AddFiredTrigger and OnStepComplete. The quest becomes active on the first completed step and
 * complete once every step is. ForceCompleteNow and SetUnsolvable drive every step to completion
 * from outside.
 */
#include "Game/quests/Quest.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/streams/IOStream.h"
#include "Game/quests/ConditionId.h"
#include "Game/quests/QuestEvents.h"
#include "Game/quests/QuestRepository.h"
#include "Game/quests/QuestStep.h"

namespace GAME {

// Folds the path byte by byte, changing ASCII letters only: "Quests/Act1/A.qst" becomes
// "quests\act1\a.qst".
Name QuestHandleOf(std::string_view path) {
    std::string text(path);
    for (char& c : text)
        c = c == '/' ? '\\' : (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    return Name::Create(text);
}

Quest::Quest(std::uint32_t id) : mId(id) {}

Quest::~Quest() = default;

void Quest::Serialize(IOStream& stream) {
    stream.BeginBlock("quest");
    stream.StreamString("title", mTitle);
    stream.StreamString("rewardItemTag", mRewardItemTag[0]);
    // Index 0 is the Normal reward, streamed under the plain keys, so the loop below starts at 1.
    stream.StreamInt("rewardGold", mRewardGold[0]);
    stream.StreamInt("rewardXP", mRewardExperience[0]);
    stream.StreamInt("rewardSkill", mRewardSkillPoints);
    stream.StreamInt("rewardAttr", mRewardAttributePoints);
    // The harder difficulties' rewards carry the names their fields had in the editor.
    static constexpr const char* kKeys[kDifficulties][3] = {
        {},
        {"this->rewardItemTag[1]", "this->rewardGold[1]", "this->rewardXP[1]"},
        {"this->rewardItemTag[2]", "this->rewardGold[2]", "this->rewardXP[2]"}};
    for (int difficulty = 1; difficulty < kDifficulties; ++difficulty) {
        stream.StreamString(kKeys[difficulty][0], mRewardItemTag[difficulty]);
        stream.StreamInt(kKeys[difficulty][1], mRewardGold[difficulty]);
        stream.StreamInt(kKeys[difficulty][2], mRewardExperience[difficulty]);
    }
    stream.EndBlock();

    // Absent, the quest loads with no steps; its author hears of it.
    if (!stream.BeginBlock("steps") && stream.IsReading() && !stream.Failed())
        gEngine->Log(1, "%s: quest \"%s\" has no \"steps\" block; it is loaded with no steps",
                     stream.GetName().c_str(), mTitle.c_str());
    // When writing, this streams the current step count. When reading, it replaces the count with
    // the file's and rebuilds the steps from scratch.
    int count = static_cast<int>(mSteps.size());
    stream.StreamInt("max", count);
    if (stream.IsReading()) {
        bool capped = false;
        mSteps.clear();
        // A negative count, or one larger than the remaining data could hold at the smallest step
        // entry, reads as no steps.
        if (count < 0 ||
            !stream.CheckCount("max", count, IOStream::MinEntrySize(IOStream::Kind::Begin, "step")))
            count = 0;
        if (static_cast<std::size_t>(count) > kMaxTriggerElements) {
            gEngine->Log(1, "%s: quest \"%s\": %d steps, of which only the first %zu are read",
                         stream.GetName().c_str(), mTitle.c_str(), count, kMaxTriggerElements);
            count = static_cast<int>(kMaxTriggerElements);
            capped = true;
        }
        const std::string owner = "quest \"" + mTitle + "\"";
        // The loop also stops as soon as no further step entry follows, which can leave fewer
        // steps than the count.
        for (int i = 0; i < count && EntryFollows(stream, "step", i, count, owner); ++i) {
            QuestStep* step = AddNewQuestStep();
            step->SetQuestTitle(mTitle);
            step->Serialize(stream);
        }
        // The check for stray entries past the count runs only when the count was not cut down.
        if (!capped)
            NoMoreEntries(stream, "step", count, owner);
    } else {
        for (auto& step : mSteps)
            step->Serialize(stream);
    }
    stream.EndBlock();
}

void Quest::StreamProperties(IOStream& stream) {
    stream.BeginBlock("questState");
    stream.BeginBlock("header");
    stream.StreamString("comments", mComments);
    stream.StreamBool("active", mActive);
    stream.EndBlock();
    stream.BeginBlock("steps");
    for (auto& step : mSteps)
        step->StreamProperties(stream);
    stream.EndBlock();
    stream.EndBlock();
    // Dirty is cleared after both reading and writing, since the state in memory then matches the
    // stream.
    mDirty = false;
}

QuestStep* Quest::AddNewQuestStep() {
    mSteps.push_back(std::make_unique<QuestStep>(QuestElementId(mId, mSteps.size(), 16), this));
    return mSteps.back().get();
}

void Quest::RemoveQuestStep(std::size_t index) {
    if (index < mSteps.size())
        mSteps.erase(mSteps.begin() + static_cast<std::ptrdiff_t>(index));
}

void Quest::MoveUp(std::size_t index) {
    if (index > 0 && index < mSteps.size())
        std::swap(mSteps[index - 1], mSteps[index]);
}

void Quest::MoveDown(std::size_t index) {
    if (index + 1 < mSteps.size())
        std::swap(mSteps[index], mSteps[index + 1]);
}

QuestStep* Quest::GetQuestStepAtIndx(std::size_t index) const {
    return index < mSteps.size() ? mSteps[index].get() : nullptr;
}

int Quest::GetIdxOfQuestStep(const QuestStep* step) const {
    for (std::size_t i = 0; i < mSteps.size(); ++i)
        if (mSteps[i].get() == step)
            return static_cast<int>(i);
    return -1;
}

void Quest::GetActiveTriggers(std::vector<Trigger*>& out) const {
    for (const auto& step : mSteps)
        step->GetActiveTriggers(out);
}

void Quest::SetHandle(const Name& handle, std::string path) {
    mHandle = handle;
    mPath = std::move(path);
    QuestRepository::Get()->AddCompleteQuestNow(mHandle, this);
}

const std::string& Quest::GetRewardItemTag(int difficulty) const {
    // Index maps any difficulty outside 0..2 to 0, so these accessors never read past the arrays.
    return mRewardItemTag[Index(difficulty)];
}
int Quest::GetRewardGold(int difficulty) const {
    return mRewardGold[Index(difficulty)];
}
int Quest::GetRewardExperience(int difficulty) const {
    return mRewardExperience[Index(difficulty)];
}
void Quest::SetReward(int difficulty, std::string itemTag, int gold, int experience) {
    const int i = Index(difficulty);
    mRewardItemTag[i] = std::move(itemTag);
    mRewardGold[i] = gold;
    mRewardExperience[i] = experience;
}

bool Quest::ContainsToken(const char* token) const {
    for (const auto& step : mSteps) {
        // Looks through every trigger and the completion trigger of each step, and returns at the
        // first match.
        for (std::size_t i = 0; i < step->GetTriggerCount(); ++i)
            if (step->GetTriggerOfIdx(i)->ContainsToken(token))
                return true;
        if (step->GetCompletionTrigger()->ContainsToken(token))
            return true;
    }
    return false;
}

void Quest::RemoveTokenReferences(const char* token) {
    for (auto& step : mSteps) {
        for (std::size_t i = 0; i < step->GetTriggerCount(); ++i)
            step->GetTriggerOfIdx(i)->RemoveTokenReferences(token);
        step->GetCompletionTrigger()->RemoveTokenReferences(token);
    }
}

void Quest::UpdateContainerUI(const std::string& description, const std::string& bulletPoint,
                              bool complete, bool playSound, bool firstFire) {
    GameEvent_UpdateMapMarker event;
    event.handle = mHandle;
    event.description = description;
    event.bulletPoint = bulletPoint;
    event.complete = complete;
    event.playSound = playSound;
    event.firstFire = firstFire;
    SendGameEvent(event, "UpdateMapMarker");
}

void Quest::UpdateDialogTab(const std::string& dialogPack) {
    GameEvent_UpdateDialogTab event;
    event.handle = mHandle;
    event.dialogPack = dialogPack;
    SendGameEvent(event, "UpdateDialogTab");
}

void Quest::FireAction(TriggerAction& action, std::uint32_t target) {
    QuestRepository::Get()->FireAction(action, target);
}

void Quest::AddFiredTrigger(const QuestStep& step, int triggerIndex, std::uint32_t target) {
    mDirty = true;
    // The step is recorded by its current position in the quest; a step that is not in this quest
    // gives -1.
    QuestRepository::Get()->AddTrigger(mHandle, GetIdxOfQuestStep(&step), triggerIndex, target);
}

void Quest::OnStepComplete(bool first, bool second) {
    mDirty = true;
    // Only the first completion activates the quest and sends InheritQuest.
    if (!mActive) {
        GameEvent_QuestHandle inherit;
        inherit.handle = mHandle;
        SendGameEvent(inherit, "InheritQuest");
        mActive = true;
    }
    // OnQuestComplete is reached only once every step reports complete.
    if (std::all_of(mSteps.begin(), mSteps.end(), [](const auto& s) { return s->IsComplete(); }))
        OnQuestComplete(first, second);
}

void Quest::OnQuestComplete(bool first, bool second) {
    mComplete = true;
    GameEvent_QuestComplete event;
    event.handle = mHandle;
    event.first = first;
    event.second = second;
    SendGameEvent(event, "QuestComplete");
}

void Quest::ForceCompleteNow(bool first, bool second) {
    // Both flags clear: the action that completes the quest is replayed from a saved game, and
    // the steps' completions paid out when it first fired.
    const bool replayed = !first && !second;
    // By index: a completion may reach back into the quest (an action completing another step).
    for (std::size_t i = 0; i < mSteps.size(); ++i) {
        QuestStep& step = *mSteps[i];
        if (replayed)
            step.CompleteReplayed(first, second);
        else
            step.OnCompletion(true, first, second);
        // After the step completes, each of its triggers is fired with false.
        for (std::size_t t = 0; t < step.GetTriggerCount(); ++t)
            step.GetTriggerOfIdx(t)->Fire(false);
    }
}

void Quest::OnCompleteQuestNow(const GameEvent_CompleteQuestNow& event) {
    // The event's name goes through QuestHandleOf, so any spelling of the quest's path matches.
    if (QuestHandleOf(event.name) == mHandle)
        ForceCompleteNow(event.first, event.second);
}

void Quest::SetUnsolvable() {
    // Runs once: a second call returns before touching any step or sending any event.
    if (mUnsolvable)
        return;
    mUnsolvable = true;
    mDirty = true;
    // The quest counts as both active and complete, and is marked dirty.
    mActive = true;
    mComplete = true;
    for (std::size_t i = 0; i < mSteps.size(); ++i) {
        QuestStep& step = *mSteps[i];
        // Every step completes with all flags false. The quest then sends QuestUnsolvable rather
        // than calling OnQuestComplete itself.
        step.OnCompletion(false, false, false);
        for (std::size_t t = 0; t < step.GetTriggerCount(); ++t)
            step.GetTriggerOfIdx(t)->Fire(false);
    }
    GameEvent_QuestHandle event;
    event.handle = mHandle;
    SendGameEvent(event, "QuestUnsolvable");
}

}  // namespace GAME
