/*
 * A quest step owns an ordered list of triggers and a separate completion trigger. Adopt wires
 * each listed trigger to the step, so that it is armed only while IsEnabled holds and reports its
 * firing to OnTriggerFired. Once every listed trigger has fired, the step fires its completion
 * trigger (ReFire when replaying), marks itself complete and tells its parent quest. Serialize
 * reads and writes the step's definition and rebuilds the enabling equation from its text, and
 * StreamProperties carries the per-trigger state in the same trigger order.
 */
#include "Game/quests/QuestStep.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/streams/IOStream.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/quests/ConditionId.h"
#include "Game/quests/Quest.h"
#include "Game/quests/QuestRepository.h"
#include "Game/rules/formulas/DesignerEquation_Boolean.h"

namespace GAME {

QuestStep::QuestStep(std::uint32_t id, Quest* parent)
    : mId(id), mParent(parent), mCompletion(Trigger::Spawn(0xFFFFFFFFu)) {
    // The completion trigger gets only its parent, not Adopt's functors, so its firing never
    // reaches OnTriggerFired.
    mCompletion->SetParent(this);
    GenerateEnablingEquation();
}

QuestStep::~QuestStep() = default;

std::uint32_t QuestStep::NextTriggerId() const {
    // The id depends on how many triggers the step holds at the moment, so it must be taken before
    // the new trigger is pushed.
    return QuestElementId(mId, mTriggers.size(), 8);
}

void QuestStep::Adopt(Trigger& trigger) {
    trigger.SetQuestTitle(mQuestTitle);
    // The captured this stays valid because the step owns every adopted trigger through mTriggers.
    trigger.SetArmingFunctor([this] { return IsEnabled(); });
    trigger.SetNotifyFiredFunctor([this](Trigger& fired) { OnTriggerFired(fired); });
    trigger.SetParent(this);
}

void QuestStep::SetEnablingTokenFunction(std::string text) {
    mEnablingFunction = std::move(text);
    GenerateEnablingEquation();
}

void QuestStep::GenerateEnablingEquation() {
    mEnabling = std::make_unique<DesignerEquation_Boolean>();
    // An empty function parses as "1", so such a step stays enabled until it completes.
    const std::string text = mEnablingFunction.empty() ? "1" : mEnablingFunction;
    if (!mEnabling->ParseEquation(text.c_str(), this, "enablingTokenFunction")) {
        // With no equation, IsEnabled is always false, so none of this step's triggers can arm.
        mEnabling.reset();
        gEngine->Log(1, "A quest step equation for Quest \"%s\" failed.  Quest will not function.",
                     mQuestTitle.c_str());
    }
}

void QuestStep::Serialize(IOStream& stream) {
    stream.BeginBlock("step");
    stream.BeginBlock("properties");
    stream.StreamString("name", mName);
    stream.StreamString("enablingTokenFunction", mEnablingFunction);
    if (stream.IsReading())
        GenerateEnablingEquation();
    stream.StreamString("nextTaskDescription", mNextTask);
    stream.EndBlock();

    stream.BeginBlock("triggers");
    int count = static_cast<int>(mTriggers.size());
    stream.StreamInt("max", count);
    if (stream.IsReading()) {
        bool capped = false;
        mTriggers.clear();
        // A negative count, or one too large for the bytes left in the stream, reads as no
        // triggers.
        if (count < 0 ||
            !stream.CheckCount("max", count,
                               IOStream::MinEntrySize(IOStream::Kind::Begin, "trigger")))
            count = 0;
        if (static_cast<std::size_t>(count) > kMaxTriggerElements) {
            gEngine->Log(1, "%s: step \"%s\": %d triggers, of which only the first %zu are read",
                         stream.GetName().c_str(), mName.c_str(), count, kMaxTriggerElements);
            count = static_cast<int>(kMaxTriggerElements);
            // A capped read leaves trigger entries in the stream, so the end-of-entries check
            // below is skipped.
            capped = true;
        }
        const std::string owner = "step \"" + mName + "\"";
        // Reading stops early when the next entry is not a trigger, leaving fewer triggers than
        // the count.
        for (int i = 0; i < count && EntryFollows(stream, "trigger", i, count, owner); ++i) {
            auto trigger = Trigger::Spawn(NextTriggerId());
            trigger->SetQuestTitle(mQuestTitle);
            trigger->Serialize(stream);
            Adopt(*trigger);
            mTriggers.push_back(std::move(trigger));
        }
        if (!capped)
            NoMoreEntries(stream, "trigger", count, owner);
    } else {
        // The count written above is mTriggers.size(), so exactly that many trigger entries follow
        // it.
        for (auto& trigger : mTriggers)
            trigger->Serialize(stream);
    }
    stream.EndBlock();

    stream.BeginBlock("completion");
    mCompletion->Serialize(stream);
    stream.EndBlock();
    stream.EndBlock();
}

void QuestStep::StreamProperties(IOStream& stream) {
    stream.BeginBlock("stepState");
    stream.BeginBlock("header");
    stream.StreamString("comments", mComments);
    stream.EndBlock();
    stream.BeginBlock("triggers");
    // No count is written here, so reading relies on the step having the same triggers, in the
    // same order, as when this was saved.
    for (auto& trigger : mTriggers)
        trigger->StreamProperties(stream);
    stream.EndBlock();
    stream.EndBlock();
}

Trigger* QuestStep::AddNewTrigger() {
    auto trigger = Trigger::Spawn(NextTriggerId());
    trigger->SetDisplayTag("New Trigger");
    Adopt(*trigger);
    mTriggers.push_back(std::move(trigger));
    return mTriggers.back().get();
}

void QuestStep::RemoveTrigger(std::size_t index) {
    if (index < mTriggers.size())
        mTriggers.erase(mTriggers.begin() + static_cast<std::ptrdiff_t>(index));
}

void QuestStep::MoveUp(std::size_t index) {
    // Reordering changes the index that each trigger reports to AddFiredTrigger.
    if (index > 0 && index < mTriggers.size())
        std::swap(mTriggers[index - 1], mTriggers[index]);
}

void QuestStep::MoveDown(std::size_t index) {
    if (index + 1 < mTriggers.size())
        std::swap(mTriggers[index], mTriggers[index + 1]);
}

int QuestStep::GetIdxOfTrigger(const Trigger* trigger) const {
    for (std::size_t i = 0; i < mTriggers.size(); ++i)
        if (mTriggers[i].get() == trigger)
            return static_cast<int>(i);
    // -1 also comes back for the completion trigger, which is never in mTriggers.
    return -1;
}

void QuestStep::GetActiveTriggers(std::vector<Trigger*>& out) const {
    for (const auto& trigger : mTriggers)
        if (trigger->IsActive())
            out.push_back(trigger.get());
}

bool QuestStep::IsEnabled() const {
    // The equation is evaluated on every call, so enabling follows its inputs as they change.
    return !mComplete && mEnabling && (*mEnabling)();
}

void QuestStep::OnTriggerFired(Trigger& trigger) {
    const int index = GetIdxOfTrigger(&trigger);
    if (index < 0)
        return;
    mParent->AddFiredTrigger(*this, index, trigger.GetTarget());
    // For example, with three triggers the step completes when the third one fires, whatever order
    // they fire in.
    const bool all = std::all_of(mTriggers.begin(), mTriggers.end(),
                                 [](const auto& each) { return each->HasFired(); });
    if (!all)
        return;
    if (trigger.IsReplaying())
        CompleteReplayed(true, true);
    else
        OnCompletion(true, true, true);
}

void QuestStep::CompleteReplayed(bool first, bool second) {
    // mCompleting blocks a second completion while the completion trigger is still firing, in case
    // its actions lead back here.
    if (mComplete || mCompleting)
        return;
    mCompleting = true;
    mCompletion->ReFire(gGameEngine ? gGameEngine->GetPlayerId() : 0);
    mCompleting = false;
    // mComplete is set only after the firing, so IsEnabled stays true while the completion trigger
    // runs.
    mComplete = true;
    mParent->SetSummaryTag(mNextTask);
    mParent->OnStepComplete(first, second);
}

void QuestStep::OnCompletion(bool fire, bool first, bool second) {
    if (mComplete || mCompleting)
        return;
    // With fire false the step is only marked complete: no firing, no summary tag, no notice to
    // the quest.
    if (fire) {
        mCompleting = true;
        mCompletion->SetTarget(gGameEngine ? gGameEngine->GetPlayerId() : 0);
        mCompletion->Fire(true);
        mCompleting = false;
    }
    mComplete = true;
    if (fire) {
        mParent->SetSummaryTag(mNextTask);
        mParent->OnStepComplete(first, second);
    }
}

void QuestStep::SetDirty() {
    // Any change to a step marks its quest both dirty and active.
    mParent->SetDirty(true);
    mParent->SetActive(true);
}

void QuestStep::FireAction(TriggerAction& action, std::uint32_t target) {
    mParent->FireAction(action, target);
}

bool QuestStep::IsHolding(const TriggerAction& action) const {
    return QuestRepository::Get()->IsHolding(action);
}

const Name& QuestStep::GetQuestHandle() const {
    return mParent->GetHandle();
}

void QuestStep::UpdateContainerUI(const std::string& description, const std::string& bulletPoint,
                                  bool complete, bool playSound, bool firstFire) {
    mParent->UpdateContainerUI(description, bulletPoint, complete, playSound, firstFire);
}

void QuestStep::UpdateDialogTab(const std::string& dialogPack) {
    mParent->UpdateDialogTab(dialogPack);
}

bool QuestStep::GetDesignerVariable(const char* name, bool& value) {
    const Player* player = gGameEngine ? gGameEngine->GetMainPlayer() : nullptr;
    // Having no player reads as false, and the call always returns true.
    value = player && player->HasToken(name);
    return true;
}

}  // namespace GAME
