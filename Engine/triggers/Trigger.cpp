/*
 * Reads and writes a trigger's definition and its play state, and decides when it fires.
 * SerializeElements serves both directions of one IOStream and makes elements by kind name through
 * the factories. OnStatusChange ANDs the conditions together and calls Fire, which runs the
 * actions through the container when there is one. ReFire replays the repeatable actions of an
 * earlier firing. StreamProperties expects the same elements in the same order as the definition
 * that was loaded.
 */
#include "Engine/triggers/Trigger.h"

#include <type_traits>

#include "Engine/Engine.h"
#include "Engine/streams/IOStream.h"
#include "Engine/triggers/TriggerFactory.h"

namespace GAME {

// The bases keep no properties of their own: a kind without any reads and writes nothing.
bool TriggerAction::ContainsToken(const char*) const {
    return false;
}
void TriggerAction::RemoveTokenReferences(const char*) {}
void TriggerAction::StreamChildProperties(IOStream&) {}
void TriggerAction::SerializeChildProperties(IOStream&) {}

void TriggerCondition::HandleEvent(const GameEvent*) {}
void TriggerCondition::GetQuestInformation(std::vector<std::string>&) {}
bool TriggerCondition::ContainsToken(const char*) const {
    return false;
}
void TriggerCondition::RemoveTokenReferences(const char*) {}
void TriggerCondition::StreamChildProperties(IOStream&) {}
void TriggerCondition::SerializeChildProperties(IOStream&) {}

namespace {

// Copies the flags out, lets the stream write them or overwrite them, then stores them back, so
// one body serves both reading and writing.
void StreamFlags(IOStream& stream, TriggerCondition& condition) {
    bool negated = condition.IsNegated();
    bool exclusive = condition.IsExclusive();
    bool optional = condition.IsOptional();
    stream.StreamBool("negated", negated);
    stream.StreamBool("exclusive", exclusive);
    stream.StreamBool("optional", optional);
    condition.SetNegated(negated);
    condition.SetExclusive(exclusive);
    condition.SetOptional(optional);
}
// Actions carry no flags, so the template can call StreamFlags for either element type.
void StreamFlags(IOStream&, TriggerAction&) {}

}  // namespace

// Writing always gets true. When reading, a failed stream is not logged again. Example: "max" 3
// with two blocks gives false at index 2, and the log reads "max is 3, but only 2".
bool EntryFollows(IOStream& stream, const char* entry, int index, int count,
                  const std::string& owner) {
    if (!stream.IsReading() || stream.HasBlockAhead(entry))
        return true;
    if (!stream.Failed())
        gEngine->Log(1, "%s: %s: \"max\" is %d, but only %d \"%s\" blocks follow",
                     stream.GetName().c_str(), owner.c_str(), count, index, entry);
    return false;
}

// Only reports the extra blocks. They are left unread in the stream, and EndBlock then closes the
// enclosing block.
void NoMoreEntries(IOStream& stream, const char* entry, int count, const std::string& owner) {
    if (stream.IsReading() && stream.HasBlockAhead(entry))
        gEngine->Log(1, "%s: %s: \"max\" is %d, but more \"%s\" blocks follow; they are not read",
                     stream.GetName().c_str(), owner.c_str(), count, entry);
}

template <class Element, class Factory>
void Trigger::SerializeElements(IOStream& stream, const char* block, const char* entry,
                                std::vector<std::unique_ptr<Element>>& elements, Factory& factory) {
    stream.BeginBlock(block);
    int count = static_cast<int>(elements.size());
    // Writing stores the vector's size. Reading overwrites `count` with the file's value.
    stream.StreamInt("max", count);
    const std::string owner = "trigger \"" + mDisplayTag + "\"";
    bool capped = false;
    if (stream.IsReading()) {
        elements.clear();
        // A negative count, or one that CheckCount rejects for this entry size, reads as zero
        // elements.
        if (count < 0 ||
            !stream.CheckCount("max", count, IOStream::MinEntrySize(IOStream::Kind::Begin, entry)))
            count = 0;
        // Example: "max" 300 reads 256 entries. NoMoreEntries is then skipped, since the excess
        // was already logged here.
        if (static_cast<std::size_t>(count) > kMaxTriggerElements) {
            gEngine->Log(1, "%s: trigger \"%s\": %d %s, of which only the first %zu are read",
                         stream.GetName().c_str(), mDisplayTag.c_str(), count, block,
                         kMaxTriggerElements);
            count = static_cast<int>(kMaxTriggerElements);
            capped = true;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (!EntryFollows(stream, entry, i, count, owner))
            break;
        stream.BeginBlock(entry);
        if (stream.IsReading()) {
            std::string kind;
            stream.StreamString("name", kind);
            // The id comes from the count of elements kept so far, so a skipped unknown kind
            // leaves no gap. With mId 0x0300, the third kept element gets 0x0302.
            std::unique_ptr<Element> element(factory.Create(kind, ElementId(elements.size())));
            if (!element) {
                gEngine->Log(1, "%s: trigger \"%s\": no %s kind is called \"%s\"; left out",
                             stream.GetName().c_str(), mDisplayTag.c_str(), entry, kind.c_str());
                // Marks the trigger so IsActive stays false, because firing without the missing
                // condition would come too early.
                if constexpr (std::is_same_v<Element, TriggerCondition>)
                    mMissingConditions = true;
                // Closes the entry block before skipping, so the nesting of the remaining blocks
                // stays balanced.
                stream.EndBlock();
                continue;
            }
            element->SetTrigger(this);
            StreamFlags(stream, *element);
            element->SerializeChildProperties(stream);
            elements.push_back(std::move(element));
        } else {
            // When writing, `count` equals the vector's size, so `i` is always in range.
            Element& element = *elements[static_cast<std::size_t>(i)];
            std::string kind = element.GetName();
            stream.StreamString("name", kind);
            StreamFlags(stream, element);
            element.SerializeChildProperties(stream);
        }
        stream.EndBlock();
    }
    if (!capped)
        NoMoreEntries(stream, entry, count, owner);
    stream.EndBlock();
}

void Trigger::Serialize(IOStream& stream) {
    stream.BeginBlock("trigger");
    stream.StreamString("displayTag", mDisplayTag);
    // Conditions come before actions in both directions; the file layout depends on that order.
    SerializeElements(stream, "conditions", "condition", mConditions,
                      TriggerConditionFactory::Get());
    SerializeElements(stream, "actions", "action", mActions, TriggerActionFactory::Get());
    stream.EndBlock();
}

void Trigger::StreamProperties(IOStream& stream) {
    stream.BeginBlock("trigger");
    stream.StreamBool("fired", mFired);
    stream.StreamUInt("target", mTarget);
    stream.StreamUInt("victim", mVictim);
    stream.BeginBlock("conditions");
    // Pairs state with elements by position only, so a state file is valid only for the same
    // definition.
    for (auto& condition : mConditions) {
        stream.BeginBlock("condition");
        bool satisfied = condition->GetSatisfied();
        stream.StreamBool("satisfied", satisfied);
        condition->SetSatisfied(satisfied);
        condition->StreamChildProperties(stream);
        stream.EndBlock();
    }
    stream.EndBlock();
    stream.BeginBlock("actions");
    for (auto& action : mActions) {
        stream.BeginBlock("action");
        action->StreamChildProperties(stream);
        stream.EndBlock();
    }
    stream.EndBlock();
    stream.EndBlock();
}

void Trigger::OnStatusChange(bool force) {
    if (!IsActive())
        return;
    // Starts true and each condition ANDs itself in, so a trigger with no conditions fires at
    // once.
    bool satisfied = true;
    for (auto& condition : mConditions)
        condition->IsSatisfied(satisfied);
    if (satisfied || force)
        Fire(true);
}

void Trigger::Fire(bool run) {
    // Marked fired even when `run` is false, which stops IsActive from firing it later.
    mFired = true;
    if (!run)
        return;
    // An action may load or unload what another reads: run them by index, in file order.
    for (std::size_t i = 0; i < mActions.size(); ++i) {
        // Through the container, if there is one, so it can hold the action back. Without one, the
        // action runs at once as a first firing.
        if (mParent)
            mParent->FireAction(*mActions[i], mTarget);
        else
            mActions[i]->Fire(mTarget, false);
    }
    // The notify callback runs only after every action has been passed on.
    if (mNotify)
        mNotify(*this);
}

void Trigger::ReFire(std::uint32_t target) {
    mFired = true;
    mTarget = target;
    // A replay runs only what may repeat: a reward, teleport or drop replayed at every load would
    // be given again each time.
    for (std::size_t i = 0; i < mActions.size(); ++i)
        if (mActions[i]->CanReFire() && !(mParent && mParent->IsHolding(*mActions[i])))
            mActions[i]->Fire(mTarget, true);
    // Set only while the callback runs, so IsReplaying is true just for what the container does in
    // response.
    mReplaying = true;
    if (mNotify)
        mNotify(*this);
    mReplaying = false;
}

TriggerCondition* Trigger::AddCondition(std::unique_ptr<TriggerCondition> condition) {
    // Returns nullptr for a null element, or once 256 are held, so no two elements get the same id
    // byte.
    if (!condition || mConditions.size() >= kMaxTriggerElements)
        return nullptr;
    condition->SetId(ElementId(mConditions.size()));
    condition->SetTrigger(this);
    mConditions.push_back(std::move(condition));
    return mConditions.back().get();
}

TriggerAction* Trigger::AddAction(std::unique_ptr<TriggerAction> action) {
    if (!action || mActions.size() >= kMaxTriggerElements)
        return nullptr;
    action->SetId(ElementId(mActions.size()));
    action->SetTrigger(this);
    mActions.push_back(std::move(action));
    return mActions.back().get();
}

bool Trigger::ContainsToken(const char* token) const {
    // Stops at the first element that names the token; conditions are checked before actions.
    for (const auto& condition : mConditions)
        if (condition->ContainsToken(token))
            return true;
    for (const auto& action : mActions)
        if (action->ContainsToken(token))
            return true;
    return false;
}

void Trigger::RemoveTokenReferences(const char* token) {
    for (auto& condition : mConditions)
        condition->RemoveTokenReferences(token);
    for (auto& action : mActions)
        action->RemoveTokenReferences(token);
}

void Trigger::GetQuestInformation(std::vector<std::string>& lines) const {
    // Only conditions add quest lines; actions contribute none.
    for (const auto& condition : mConditions)
        condition->GetQuestInformation(lines);
}

void Trigger::UpdateContainerUI(const std::string& description, const std::string& bulletPoint,
                                bool complete, bool playSound, bool firstFire) {
    // A trigger with no container updates no UI.
    if (mParent)
        mParent->UpdateContainerUI(description, bulletPoint, complete, playSound, firstFire);
}

void Trigger::UpdateDialogTab(const std::string& dialogPack) {
    if (mParent)
        mParent->UpdateDialogTab(dialogPack);
}

}  // namespace GAME
