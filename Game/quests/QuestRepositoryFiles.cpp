#include <algorithm>
#include <cstdio>

#include "Engine/Engine.h"
#include "Engine/streams/BinaryStream.h"
#include "Engine/streams/IOStream.h"
#include "Engine/text/Crc32.h"
#include "Engine/triggers/Trigger.h"
#include "Game/quests/Quest.h"
#include "Game/quests/QuestRepository.h"
#include "Game/quests/QuestStateSaveThread.h"
#include "Game/quests/QuestStep.h"

namespace GAME {

namespace {
bool HasQuestCrc(const std::vector<std::uint8_t>& bytes) {
    IOStream stream(bytes);
    std::uint32_t crc = 0;
    return stream.BeginBlock("quest") && stream.StreamUInt("crcFile", crc);
}

// The writer never writes a negative count: read as none, it would have the next save drop
// every record of the list.
bool CountIsSound(IOStream& stream, const char* key, int count) {
    if (count >= 0)
        return stream.CheckCount(key, count, 16);
    stream.Fail(key, "a negative count");
    return false;
}
}  // namespace

std::string QuestStateFileName(const Quest& quest) {
    // Four words of the handle's text, so that any spelling of a quest's path finds one file.
    const std::string& text = quest.GetHandle().str();
    char name[40];
    std::snprintf(name, sizeof name, "%08x%08x%08x%08x.que", Crc32(text.data(), text.size(), 0),
                  Crc32(text.data(), text.size(), 1), Crc32(text.data(), text.size(), 2),
                  Crc32(text.data(), text.size(), 3));
    return name;
}

bool QuestRepository::StreamQuestState(IOStream& stream, Quest& quest) {
    stream.BeginBlock("quest");
    std::uint32_t crc = quest.GetCrc();
    const bool found = stream.StreamUInt("crcFile", crc);
    const bool matches = !stream.IsReading() || (found && crc == quest.GetCrc());
    if (matches)
        quest.StreamProperties(stream);
    stream.EndBlock();
    return matches && !stream.Failed();
}

void QuestRepository::StreamProperties(IOStream& stream) {
    const bool reading = stream.IsReading();
    auto isBad = [this](const Name& handle) {
        return std::find(mBadQuests.begin(), mBadQuests.end(), handle) != mBadQuests.end();
    };
    // Every key is optional to the reader: an empty file would read as nothing fired at all.
    if (!stream.BeginBlock("firedTriggers") && reading)
        stream.Fail("firedTriggers", "missing, so this is no quest state file");
    int count = static_cast<int>(mFiredTriggers.size());
    stream.StreamInt("numberOfTriggers", count);
    std::vector<FiredTriggerRecord> triggers;
    if (reading && !CountIsSound(stream, "numberOfTriggers", count))
        count = 0;
    for (int i = 0; i < count; ++i) {
        FiredTriggerRecord record = reading ? FiredTriggerRecord{} : mFiredTriggers[i];
        std::string name = record.questHandle.str();
        stream.StreamString("questName", name);
        stream.StreamInt("stepIdx", record.stepIdx);
        stream.StreamInt("triggerIdx", record.triggerIdx);
        stream.StreamUInt("target", record.target);
        record.questHandle = Name::Create(name);
        if (reading && !isBad(record.questHandle) &&
            std::find(triggers.begin(), triggers.end(), record) == triggers.end())
            triggers.push_back(record);
    }
    stream.EndBlock();

    if (!stream.BeginBlock("rewards") && reading)
        stream.Fail("rewards", "missing, so this is no quest state file");
    count = static_cast<int>(mRewards.size());
    stream.StreamInt("numRewards", count);
    std::vector<QuestRepositoryReward> rewards;
    if (reading && !CountIsSound(stream, "numRewards", count))
        count = 0;
    for (int i = 0; i < count; ++i) {
        QuestRepositoryReward reward = reading ? QuestRepositoryReward{} : mRewards[i];
        std::string name = reward.questHandle.str();
        stream.StreamString("questName", name);
        stream.StreamInt("region", reward.region);
        stream.StreamString("locationTag", reward.locationTag);
        stream.StreamString("titleTag", reward.titleTag);
        stream.StreamWString("text", reward.text);
        reward.questHandle = Name::Create(name);
        if (reading && !isBad(reward.questHandle))
            rewards.push_back(std::move(reward));
    }
    stream.EndBlock();
    if (reading && !stream.Failed()) {
        mFiredTriggers = std::move(triggers);
        mRewards = std::move(rewards);
        RebuildActiveTriggers();
    }
    StreamHeldActions(stream, mFiredTriggers);
}

bool QuestRepository::LocateAction(const TriggerAction& action, HeldActionRecord& at) const {
    const Trigger* trigger = action.GetTrigger();
    for (const auto& quest : mQuests)
        for (std::size_t s = 0; s < quest->GetStepCount(); ++s) {
            const QuestStep& step = *quest->GetQuestStepAtIndx(s);
            const int index = step.GetIdxOfTrigger(trigger);  // -1: the step's completion
            if (index < 0 && step.GetCompletionTrigger() != trigger)
                continue;
            for (std::size_t a = 0; const TriggerAction* each = trigger->GetActionAtIdx(a); ++a)
                if (each == &action) {
                    at.trigger = {quest->GetHandle(), static_cast<int>(s), index, 0};
                    at.actionIdx = static_cast<int>(a);
                    return true;
                }
            return false;
        }
    return false;
}

void QuestRepository::StreamHeldActions(IOStream& stream,
                                        const std::vector<FiredTriggerRecord>& fired) {
    // The trigger of an action held back by a conversation is saved as fired, and its replay
    // runs only what may repeat, and that as a repeat (a quest completed by one pays nothing):
    // each is held again after the load, and the replay leaves it to that first firing.
    const bool reading = stream.IsReading();
    std::vector<HeldActionRecord> held;
    if (!reading)
        for (const DelayedAction& delayed : mDelayedActions) {
            HeldActionRecord at;
            if (LocateAction(*delayed.action, at)) {
                at.trigger.target = delayed.target;
                held.push_back(at);
            }
        }
    // Files written before held actions were saved have no such block: nothing is owed.
    stream.BeginBlock("heldActions");
    int count = static_cast<int>(held.size());
    stream.StreamInt("numberOfActions", count);
    if (reading && !CountIsSound(stream, "numberOfActions", count))
        count = 0;
    auto hasFired = [&fired](const Name& handle, int step, int trigger) {
        return std::any_of(fired.begin(), fired.end(), [&](const FiredTriggerRecord& each) {
            return each.questHandle == handle && each.stepIdx == step && each.triggerIdx == trigger;
        });
    };
    std::vector<DelayedAction> restored;
    for (int i = 0; i < count; ++i) {
        HeldActionRecord at = reading ? HeldActionRecord{} : held[static_cast<std::size_t>(i)];
        std::string name = at.trigger.questHandle.str();
        stream.StreamString("questName", name);
        stream.StreamInt("stepIdx", at.trigger.stepIdx);
        stream.StreamInt("triggerIdx", at.trigger.triggerIdx);
        stream.StreamInt("actionIdx", at.actionIdx);
        stream.StreamUInt("target", at.trigger.target);
        if (!reading)
            continue;
        // Owed only for a trigger saved as fired (a completion: every trigger of its step), so
        // an edited file cannot pay for what was never done.
        const Quest* quest = GetQuest(Name::Create(name));
        const QuestStep* step =
            quest && at.trigger.stepIdx >= 0
                ? quest->GetQuestStepAtIndx(static_cast<std::size_t>(at.trigger.stepIdx))
                : nullptr;
        if (!step || at.actionIdx < 0)
            continue;
        const Trigger* trigger = nullptr;
        bool owed = true;
        if (at.trigger.triggerIdx == -1) {
            trigger = step->GetCompletionTrigger();
            for (std::size_t t = 0; owed && t < step->GetTriggerCount(); ++t)
                owed = hasFired(quest->GetHandle(), at.trigger.stepIdx, static_cast<int>(t));
        } else if (at.trigger.triggerIdx >= 0) {
            trigger = step->GetTriggerOfIdx(static_cast<std::size_t>(at.trigger.triggerIdx));
            owed = hasFired(quest->GetHandle(), at.trigger.stepIdx, at.trigger.triggerIdx);
        }
        TriggerAction* action =
            trigger ? trigger->GetActionAtIdx(static_cast<std::size_t>(at.actionIdx)) : nullptr;
        if (owed && action)
            restored.push_back({action, at.trigger.target});
    }
    stream.EndBlock();
    if (reading && !stream.Failed())
        mDelayedActions = std::move(restored);
}

bool QuestRepository::LoadQuestState(const std::filesystem::path& dir, const std::string& file) {
    WaitDone();
    mStateDir = dir;
    bool damaged = false;
    for (const auto& quest : mQuests) {
        const std::filesystem::path path = dir / QuestStateFileName(*quest);
        auto stream = IOStream::OpenForReading(path);
        if (stream && StreamQuestState(*stream, *quest)) {
            quest->SetSavedState(QuestStateBytes(*quest));
            continue;
        }
        // A state written for another version of the quest file is dropped and the quest begun
        // anew; one that cannot be read would be saved over as never begun.
        if (stream && (stream->Failed() || !HasQuestCrc(stream->GetBytes()))) {
            gEngine->Log(1, "Quest state file %s of \"%s\" is damaged.", path.c_str(),
                         quest->GetHandle().str().c_str());
            damaged = true;
        }
        BadQuestState(*quest);
    }
    auto stream = IOStream::OpenForReading(dir / file);
    if (!stream)
        return false;
    StreamProperties(*stream);
    return !stream->Failed() && !damaged;
}

std::vector<std::uint8_t> QuestRepository::QuestStateBytes(Quest& quest) {
    const bool dirty = quest.IsDirty();
    IOStream stream;
    StreamQuestState(stream, quest);
    quest.SetDirty(dirty);
    return stream.GetBytes();
}

std::vector<QuestFileSnapshot> QuestRepository::TakeSnapshot(const std::filesystem::path& dir,
                                                             const std::string& file) {
    std::vector<QuestFileSnapshot> files;
    // A folder not read from nor written to before may hold another game's state files.
    std::error_code ec;
    const bool sameDir =
        dir == mStateDir || (mStateDir.empty() && !std::filesystem::exists(dir, ec));
    mStateDir = dir;
    for (const auto& quest : mQuests) {
        std::vector<std::uint8_t> bytes = QuestStateBytes(*quest);
        // Not every change marks its quest dirty (a condition satisfied while its trigger waits
        // for another, a kill count, an action's pending flag): a state that differs from its
        // file is written too.
        if (sameDir && !quest->IsDirty() && bytes == quest->GetSavedState())
            continue;
        quest->SetDirty(false);
        quest->SetSavedState(bytes);
        files.push_back({dir / QuestStateFileName(*quest), std::move(bytes)});
    }
    if (!file.empty()) {
        IOStream stream;
        StreamProperties(stream);
        files.push_back({dir / file, stream.GetBytes()});
    }
    return files;
}

bool QuestRepository::SaveQuestState(const std::filesystem::path& dir, const std::string& file,
                                     bool background) {
    if (dir.empty())
        return false;
    // An older request still being written in the background would otherwise land after what
    // is written here and leave its state in the files.
    if (!background)
        WaitDone();
    if (mSaveThread)
        MarkUnwritten(mSaveThread->TakeUnwritten());
    std::vector<QuestFileSnapshot> files = TakeSnapshot(dir, file);
    if (background) {
        if (!mSaveThread)
            mSaveThread = std::make_unique<QuestStateSaveThread>();
        mSaveThread->RequestSave(std::move(files));
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::vector<std::filesystem::path> unwritten;
    for (const QuestFileSnapshot& snapshot : files)
        if (!WriteFileAtomically(snapshot.path, snapshot.bytes.data(), snapshot.bytes.size())) {
            gEngine->Log(1, "Quest state file %s could not be written", snapshot.path.c_str());
            unwritten.push_back(snapshot.path);
        }
    MarkUnwritten(unwritten);
    return unwritten.empty();
}

void QuestRepository::MarkUnwritten(const std::vector<std::filesystem::path>& paths) {
    for (const std::filesystem::path& path : paths)
        for (const auto& quest : mQuests)
            if (path.filename() == QuestStateFileName(*quest))
                quest->SetDirty(true);
}

void QuestRepository::WaitDone() {
    if (mSaveThread)
        mSaveThread->WaitDone();
}

}  // namespace GAME
