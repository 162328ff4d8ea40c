/*
 * Gathers one NPC's lines from a record: a default line, up to four numbered lines and an optional
 * irritation line. Speak picks one, stores it as mCurrent and starts it with the pack's own
 * callback. Update, Stop, fade and text queries are forwarded to mCurrent. When the line ends,
 * OnDialogComplete clears mCurrent and passes the end on to the caller. Each time every numbered
 * line has been heard, the irritation counter drops. At 0 the irritation line plays instead.
 */
#include "Game/quests/dialog/NpcDialogPak.h"

#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"
#include "Game/quests/dialog/Dialog.h"
#include "Game/quests/dialog/DialogRandom.h"

namespace GAME {

NpcDialogPak::NpcDialogPak() = default;
NpcDialogPak::~NpcDialogPak() = default;

NpcDialogPak* NpcDialogPak::Spawn(const std::string& record) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    if (record.empty() || !objects.LoadTableFile(record))
        return nullptr;
    auto* pack = new NpcDialogPak();
    pack->Load(objects.GetLoadTable(record));
    return pack;
}

void NpcDialogPak::Load(const LoadTable& record) {
    // The default is added first so AddDialog makes it mDefault; if its keys are empty, the first
    // numbered line present takes that place.
    AddDialog(Dialog::Create(record, "defaultDialogTextTag", "defaultDialogSoundFile",
                             "defaultDialogSoundVolume"));
    mIrritation.reset(Dialog::Create(record, "irritationDialogTextTag", "irritationDialogSoundFile",
                                     "irritationDialogVolume"));
    // Round trips are read only when an irritation line exists; otherwise the counters keep their
    // current values.
    if (mIrritation)
        SetIrritationRoundTrips(record.GetInt("irritationRoundTrips", 0));
    for (int n = 1; n <= 4; ++n) {
        const std::string number = std::to_string(n);
        AddDialog(Dialog::Create(record, "dialogTextTag" + number, "dialogSoundFile" + number,
                                 "dialogSoundVolume" + number));
    }
    mShortGreetingTimerTime = record.GetInt("shortGreetingTimerTime", 0);
    mResetDistance = record.GetFloat("resetDistance", 0.0f);
}

void NpcDialogPak::AddDialog(Dialog* dialog) {
    if (!dialog)
        return;
    if (!mDefault)
        mDefault.reset(dialog);
    else
        mNumbered.emplace_back(dialog);
}

void NpcDialogPak::SetIrritationRoundTrips(int roundTrips) {
    mIrritationCounter = roundTrips;
    mIrritationStart = roundTrips;
}

Dialog* NpcDialogPak::GetPrimaryDialog() const {
    if (mDefault)
        return mDefault.get();
    return mNumbered.empty() ? nullptr : mNumbered.front().get();
}

VoidCallbackFunctor* NpcDialogPak::BeginSpeaking(VoidCallbackFunctor* onComplete) {
    mOnComplete = onComplete;
    // The returned functor calls back into this pack, so the pack must outlive the line it starts;
    // it is replaced only when no line is current.
    mOwnCallback = std::make_unique<MemberCallbackFunctor<NpcDialogPak>>(
        this, &NpcDialogPak::OnDialogComplete);
    return mOwnCallback.get();
}

void NpcDialogPak::Speak(VoidCallbackFunctor* onComplete) {
    // While a line is current, Speak is ignored and the new callback is not stored.
    if (mCurrent)
        return;
    VoidCallbackFunctor* own = BeginSpeaking(onComplete);
    Dialog* chosen = nullptr;
    // The default plays first until heard. A pack holding only a default repeats it. Otherwise an
    // unheard numbered line is drawn at random. With no numbered lines left, the irritation line
    // plays.
    if (mDefault && !mDefault->HasBeenPlayed()) {
        chosen = mDefault.get();
    } else if (mDefault && mNumbered.empty() && !mIrritation) {
        chosen = mDefault.get();
    } else if (!mNumbered.empty()) {
        std::vector<Dialog*> candidates;
        for (const auto& dialog : mNumbered)
            if (!dialog->HasBeenPlayed())
                candidates.push_back(dialog.get());
        if (candidates.empty()) {
            // Held: a record's round trips may start it at the bottom of the range.
            if (mIrritationCounter != -1)
                mIrritationCounter = SaturatedInt(std::int64_t{mIrritationCounter} - 1);
            for (const auto& dialog : mNumbered) {
                dialog->Reset();
                candidates.push_back(dialog.get());
            }
        }
        // For example, with 2 round trips and 3 numbered lines, the 7th pick finds all heard,
        // drops the counter to 0 and plays the irritation line; it keeps doing so until Reset or
        // ResetIrritation.
        if (mIrritationCounter == 0 && mIrritation) {
            chosen = mIrritation.get();
            mIrritated = true;
        } else {
            const int count = static_cast<int>(candidates.size());
            // candidates is never empty here: the reset loop refills it from the non-empty
            // mNumbered.
            chosen = candidates[static_cast<std::size_t>(DialogRandom::RandomInt(0, count - 1))];
        }
    } else if (mIrritation) {
        chosen = mIrritation.get();
    }
    // With no lines at all, chosen stays null, nothing plays and the caller's callback is never
    // called.
    mCurrent = chosen;
    if (chosen)
        chosen->Speak(own);
}

void NpcDialogPak::OnDialogComplete() {
    mCurrent = nullptr;
    // The caller may let go of the pack when it hears the end: nothing of it is touched after.
    if (VoidCallbackFunctor* onComplete = std::exchange(mOnComplete, nullptr))
        (*onComplete)(0);
}

void NpcDialogPak::ResetIrritation() {
    mIrritationCounter = mIrritationStart;
    mIrritated = false;
    // With no numbered lines, the default is marked unheard so it leads again.
    if (mNumbered.empty() && mDefault)
        mDefault->SetHasBeenPlayed(false);
}

void NpcDialogPak::Reset() {
    // Reset does not stop the current line; it only restores the counter and every line's heard
    // flag and silent timer.
    mIrritationCounter = mIrritationStart;
    mIrritated = false;
    if (mDefault)
        mDefault->Reset();
    for (const auto& dialog : mNumbered)
        dialog->Reset();
}

void NpcDialogPak::Update(int elapsedMs) {
    if (mCurrent)
        mCurrent->Update(elapsedMs);
}

void NpcDialogPak::Stop() {
    if (mCurrent)
        mCurrent->Stop();
}

void NpcDialogPak::SetVolumeFade(float fade) {
    if (mCurrent)
        mCurrent->SetVolumeFade(fade);
}

std::wstring NpcDialogPak::GetText() const {
    return mCurrent ? mCurrent->GetText() : std::wstring();
}

int NpcDialogPak::GetPlaybackTime() const {
    return mCurrent ? mCurrent->GetPlaybackTime() : -1;
}

// False during a silent line even though mCurrent is set; GetText still returns its text then.
bool NpcDialogPak::IsSpeaking() const {
    return mCurrent && mCurrent->IsSpeaking();
}

}  // namespace GAME
