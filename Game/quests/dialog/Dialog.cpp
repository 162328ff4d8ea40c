/*
 * Plays one spoken line: a localized text tag plus an optional audio file at a set volume. Speak
 * starts the sound, or a silent countdown when there is none. Update must then run each frame to
 * notice the end. That end, or a Stop, reports once through the stored callback. mBaseVolume keeps
 * the loaded volume, so fades scale from it and not from the last faded value.
 */
#include "Game/quests/dialog/Dialog.h"

#include <utility>

#include "Engine/records/LoadTable.h"
#include "Engine/text/LocalizationManager.h"

namespace GAME {

Dialog::Dialog(const std::string& textTag, const std::string& audioFile, float volume)
    : mTextTag(textTag), mAudioFile(audioFile), mVolume(volume), mBaseVolume(volume) {}

Dialog::~Dialog() {
    SoundManager::Get().Unload(mSound);
}

Dialog* Dialog::Create(const LoadTable& record, const std::string& textKey,
                       const std::string& soundKey, const std::string& volumeKey) {
    const std::string text = record.GetString(textKey.c_str());
    const std::string sound = record.GetString(soundKey.c_str());
    // Neither key set means no line, so callers must accept null; a missing volume key gives 0.
    if (text.empty() && sound.empty())
        return nullptr;
    return new Dialog(text, sound, record.GetFloat(volumeKey.c_str(), 0.0f));
}

void Dialog::Speak(VoidCallbackFunctor* onComplete) {
    // A second Speak while the sound still plays is ignored and keeps the first callback.
    if (mSpeaking)
        return;
    mPlaybackTime = -1;
    mOnComplete = onComplete;
    if (!mAudioFile.empty()) {
        SoundManager& sounds = SoundManager::Get();
        sounds.Unload(mSound);
        sounds.Load(mSound, mAudioFile);
        sounds.SetVolume(mSound, mVolume);
        sounds.Play2D(mSound);
        mPlaybackTime = mSound.length;
        // A sound length of -1 counts as not speaking, so the line falls back to the silent
        // countdown below.
        mSpeaking = mPlaybackTime != -1;
    } else {
        mSpeaking = false;
    }
    // Each saying lasts its silent time: a line said again without a Reset (a pack's only
    // greeting, its irritation line) would otherwise end at its first update.
    if (!mSpeaking)
        mSilentTimer = kSilentTimeMs;
    mPlayed = true;
}

void Dialog::Update(int elapsedMs) {
    bool over = false;
    if (!mSpeaking) {
        mSilentTimer -= elapsedMs;
        over = mSilentTimer < 1;
    } else {
        over = !SoundManager::Get().IsPlaying(mSound);
    }
    if (over && mOnComplete)
        OnDialogComplete();
}

void Dialog::Stop() {
    if (mSpeaking)
        SoundManager::Get().FadeOut(mSound, 100);
    OnDialogComplete();
}

void Dialog::OnDialogComplete() {
    mSpeaking = false;
    // A line reports its end once: the caller may be gone after hearing it.
    if (VoidCallbackFunctor* onComplete = std::exchange(mOnComplete, nullptr))
        (*onComplete)(0);
}

void Dialog::SetVolumeFade(float fade) {
    // For example, a fade of 0.5 on a base of 0.8 gives 0.4; the base is untouched, so repeated
    // fades never compound.
    mVolume = fade * mBaseVolume;
    SoundManager::Get().SetVolume(mSound, mVolume);
}

void Dialog::SetVolume(float volume) {
    // The sound manager is not told here; the new volume reaches the sound on the next Speak or
    // fade.
    mVolume = volume;
    mBaseVolume = volume;
}

void Dialog::Reset() {
    mPlaybackTime = -1;
    mPlayed = false;
    mSilentTimer = kSilentTimeMs;
}

std::wstring Dialog::GetText() const {
    LocalizationManager& texts = LocalizationManager::Instance();
    return texts.Format("SimpleStringFormat", texts.GetText(mTextTag));
}

}  // namespace GAME
