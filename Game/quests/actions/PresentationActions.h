/*
 * Declares QuestAction subclasses that differ from their base in three ways: which replay and
 * delay permissions they grant, which fields they stream, and the text Describe shows for them.
 * Two small bases, ReplayedQuestAction and DelayedQuestAction, override only those permissions, so
 * a concrete action's permissions follow from the base it derives from. PlaylistAction adds one
 * shared record field and its streaming for the three playlist kinds. Every concrete class returns
 * its own class name from GetName and declares Fire, which receives the target id and whether this
 * is a re-fire.
 */
#pragma once
// The quest actions that act on what the player sees and hears rather than on the world: fades,
// shakes, a teleport, the time of day, music and sounds, a debug line, the tutorial, and the
// quest's own map marker, dialog tab and journal. Most only send an event for the host.
#include <cstdint>
#include <string>

#include "Game/quests/actions/QuestAction.h"

namespace GAME {

// The kinds that may run again when their trigger is replayed.
class ReplayedQuestAction : public QuestAction {
public:
    using QuestAction::QuestAction;
    // Replaying implies delaying here: both permissions are granted together. The map marker,
    // dialog tab, journal and complete-quest actions derive from this base.
    bool CanReFire() const override { return true; }
    bool CanDelay() const override { return true; }
};

// The kinds that may wait for a conversation to end.
class DelayedQuestAction : public QuestAction {
public:
    using QuestAction::QuestAction;
    // Only the delay permission changes; CanReFire keeps whatever QuestAction returns.
    bool CanDelay() const override { return true; }
};

// Its screen-fade fields are in seconds as floats, while GameEvent_ScreenFade carries its
// durations as whole milliseconds.
class Action_ScreenFade : public DelayedQuestAction {
public:
    using DelayedQuestAction::DelayedQuestAction;
    const char* GetName() const override { return "Action_ScreenFade"; }
    void Fire(std::uint32_t target, bool reFire) override;
    void SerializeChildProperties(IOStream& stream) override;

protected:
    std::string Describe() const override { return "Screen Fade"; }

private:
    // Both durations start at zero and keep that value until SerializeChildProperties streams
    // values in.
    float mFadeSecs = 0.0f;
    float mBlackoutSecs = 0.0f;
};

// The target position and region are stored as separate fields rather than as one coordinate
// object.
class Action_TeleportPlayer : public DelayedQuestAction {
public:
    using DelayedQuestAction::DelayedQuestAction;
    const char* GetName() const override { return "Action_TeleportPlayer"; }
    void Fire(std::uint32_t target, bool reFire) override;
    void SerializeChildProperties(IOStream& stream) override;

protected:
    std::string Describe() const override;

private:
    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
    // It starts at -1 rather than 0, so a region that was never streamed in stays distinguishable
    // from region 0.
    int mRegionId = -1;
};

// Derives straight from QuestAction, so whether it may re-fire or delay is QuestAction's default.
class Action_SetTimeOfDay : public QuestAction {
public:
    using QuestAction::QuestAction;
    const char* GetName() const override { return "Action_SetTimeOfDay"; }
    void Fire(std::uint32_t target, bool reFire) override;
    void SerializeChildProperties(IOStream& stream) override;

protected:
    std::string Describe() const override;

private:
    float mTimeOfDay = 0.0f;
    // An int rather than a bool, starting at 1, so progression counts as enabled before any
    // property is streamed in.
    int mEnableTimeProgression = 1;
};

class Action_ScreenShake : public QuestAction {
public:
    using QuestAction::QuestAction;
    const char* GetName() const override { return "Action_ScreenShake"; }
    void Fire(std::uint32_t target, bool reFire) override;
    void SerializeChildProperties(IOStream& stream) override;

protected:
    // Example: mAmplitude 5 and mDuration 300 read "Screen Shake 5 amplitude for 300ms", with "5
    // amplitude " and "300ms" highlighted. The space before "for" comes from inside the first
    // highlighted piece.
    std::string Describe() const override {
        return "Screen Shake " + Highlight(std::to_string(mAmplitude) + " amplitude ") + "for " +
               Highlight(std::to_string(mDuration) + "ms");
    }

private:
    // Describe reads this as milliseconds and appends "ms" to it.
    int mDuration = 0;
    int mAmplitude = 0;
};

// The three kinds that name a playlist.
class PlaylistAction : public DelayedQuestAction {
public:
    using DelayedQuestAction::DelayedQuestAction;
    // Streams mPlaylist once for all three subclasses; none of them overrides this.
    void SerializeChildProperties(IOStream& stream) override;

protected:
    // Protected so each subclass's Describe can show it through ShowRecordName.
    std::string mPlaylist;
};

class Action_LoadAmbientPlaylist : public PlaylistAction {
public:
    using PlaylistAction::PlaylistAction;
    const char* GetName() const override { return "Action_LoadAmbientPlaylist"; }
    void Fire(std::uint32_t target, bool reFire) override;

protected:
    std::string Describe() const override {
        return "Load Ambient Playlist " + Highlight(ShowRecordName(mPlaylist));
    }
};

class Action_LoadMusicPlaylist : public PlaylistAction {
public:
    using PlaylistAction::PlaylistAction;
    const char* GetName() const override { return "Action_LoadMusicPlaylist"; }
    void Fire(std::uint32_t target, bool reFire) override;

protected:
    std::string Describe() const override {
        return "Load Music Playlist " + Highlight(ShowRecordName(mPlaylist));
    }
};

// Describe labels this kind "Play Music Event" rather than echoing its class name.
class Action_LoadEventMusic : public PlaylistAction {
public:
    using PlaylistAction::PlaylistAction;
    const char* GetName() const override { return "Action_LoadEventMusic"; }
    void Fire(std::uint32_t target, bool reFire) override;

protected:
    std::string Describe() const override {
        return "Play Music Event " + Highlight(ShowRecordName(mPlaylist));
    }
};

// Has no SerializeChildProperties override and no fields of its own, so it streams nothing beyond
// what its bases stream.
class Action_FadeInMusic : public DelayedQuestAction {
public:
    using DelayedQuestAction::DelayedQuestAction;
    const char* GetName() const override { return "Action_FadeInMusic"; }
    void Fire(std::uint32_t target, bool reFire) override;

protected:
    std::string Describe() const override { return "Fade In Music"; }
};

class Action_FadeOutMusic : public DelayedQuestAction {
public:
    using DelayedQuestAction::DelayedQuestAction;
    const char* GetName() const override { return "Action_FadeOutMusic"; }
    void Fire(std::uint32_t target, bool reFire) override;

protected:
    std::string Describe() const override { return "Fade Out Music"; }
};

// The only music-fade kind here that carries a parameter, a float time streamed by its own
// SerializeChildProperties.
class Action_FadeOutEventMusic : public DelayedQuestAction {
public:
    using DelayedQuestAction::DelayedQuestAction;
    const char* GetName() const override { return "Action_FadeOutEventMusic"; }
    void Fire(std::uint32_t target, bool reFire) override;
    void SerializeChildProperties(IOStream& stream) override;

protected:
    std::string Describe() const override { return "Fade Out Event Music"; }

private:
    float mTimeInSecs = 0.0f;
};

// Its sound pack is made at the first firing and kept for the later ones: one pack per action,
// destroyed with it.
class Action_PlaySoundEffect : public DelayedQuestAction {
public:
    using DelayedQuestAction::DelayedQuestAction;
    ~Action_PlaySoundEffect() override;
    const char* GetName() const override { return "Action_PlaySoundEffect"; }
    void Fire(std::uint32_t target, bool reFire) override;
    void SerializeChildProperties(IOStream& stream) override;
    // mSoundPakId starts at 0, which this returns until something assigns the field.
    std::uint32_t GetSoundPakId() const { return mSoundPakId; }

protected:
    std::string Describe() const override {
        return "Play Sound Effect " + Highlight(ShowRecordName(mSoundEffect));
    }

private:
    std::string mSoundEffect;
    std::uint32_t mSoundPakId = 0;
};

// Derives straight from QuestAction, so it gets neither the delay nor the re-fire override.
class Action_DebugText : public QuestAction {
public:
    using QuestAction::QuestAction;
    const char* GetName() const override { return "Action_DebugText"; }
    void Fire(std::uint32_t target, bool reFire) override;
    void SerializeChildProperties(IOStream& stream) override;

protected:
    // The text is shown as stored, without ShowRecordName, unlike the kinds that name a record.
    std::string Describe() const override { return "Display Debug Text " + Highlight(mText); }

private:
    std::string mText;
};

class Action_SendTutorialEvent : public DelayedQuestAction {
public:
    using DelayedQuestAction::DelayedQuestAction;
    const char* GetName() const override { return "Action_SendTutorialEvent"; }
    void Fire(std::uint32_t target, bool reFire) override;
    void SerializeChildProperties(IOStream& stream) override;

protected:
    std::string Describe() const override {
        // Example: mIndex 3 reads "Send Index 3 to tutorial system", with "3" highlighted.
        return "Send Index " + Highlight(std::to_string(mIndex)) + " to tutorial system";
    }

private:
    int mIndex = 0;
};

class Action_UpdateMapMarker : public ReplayedQuestAction {
public:
    // The constructor is written out to set the inherited mMarkerFlag. The map marker and dialog
    // tab kinds do this, while Action_UpdateJournalEntry, also replayed, inherits its constructor
    // and leaves the flag as QuestAction sets it.
    explicit Action_UpdateMapMarker(std::uint32_t id) : ReplayedQuestAction(id) {
        mMarkerFlag = true;
    }
    const char* GetName() const override { return "Action_UpdateMapMarker"; }
    void Fire(std::uint32_t target, bool reFire) override;
    void SerializeChildProperties(IOStream& stream) override;

protected:
    std::string Describe() const override { return "Update This Quest's Map Marker"; }

private:
    std::string mDescriptionTag;
    std::string mBulletPointTag;
    bool mDoComplete = false;
    bool mDoSound = true;
};

class Action_ClearMapMarker : public ReplayedQuestAction {
public:
    // Sets the same inherited flag as Action_UpdateMapMarker.
    explicit Action_ClearMapMarker(std::uint32_t id) : ReplayedQuestAction(id) {
        mMarkerFlag = true;
    }
    const char* GetName() const override { return "Action_ClearMapMarker"; }
    void Fire(std::uint32_t target, bool reFire) override;
    void SerializeChildProperties(IOStream& stream) override;

protected:
    std::string Describe() const override { return "Clear This Quest's Map Marker"; }

private:
    bool mDoSound = true;
};

class Action_UpdateDialogTab : public ReplayedQuestAction {
public:
    // Sets the same inherited flag as the map marker kinds.
    explicit Action_UpdateDialogTab(std::uint32_t id) : ReplayedQuestAction(id) {
        mMarkerFlag = true;
    }
    const char* GetName() const override { return "Action_UpdateDialogTab"; }
    void Fire(std::uint32_t target, bool reFire) override;
    void SerializeChildProperties(IOStream& stream) override;

protected:
    std::string Describe() const override {
        return "Update This Quest's Dialog Tab to " + Highlight(ShowRecordName(mDialogPak));
    }

private:
    std::string mDialogPak;
};

class Action_UpdateJournalEntry : public ReplayedQuestAction {
public:
    using ReplayedQuestAction::ReplayedQuestAction;
    const char* GetName() const override { return "Action_UpdateJournalEntry"; }
    void Fire(std::uint32_t target, bool reFire) override;
    void SerializeChildProperties(IOStream& stream) override;

protected:
    std::string Describe() const override {
        return Highlight(mDoComplete ? "Complete" : "Add") + " Journal Entry in Region #" +
               Highlight(std::to_string(mRegion));
    }

private:
    // Starts at 1, matching GameEvent_UpdateJournal's region default. Example: mRegion 2 with
    // mDoComplete true reads "Complete Journal Entry in Region #2", with "Complete" and "2"
    // highlighted.
    int mRegion = 1;
    std::string mLocationTag;
    std::string mTitleTag;
    std::string mFullTextTag;
    // mDoComplete starts false and mDoSound true, the same defaults as the journal event's
    // complete and playSound fields.
    bool mDoComplete = false;
    bool mDoSound = true;
};

// Keeps QuestAction's permissions, unlike Action_CompleteQuestNow, which may re-fire and delay.
class Action_BestowQuest : public QuestAction {
public:
    using QuestAction::QuestAction;
    const char* GetName() const override { return "Action_BestowQuest"; }
    void Fire(std::uint32_t target, bool reFire) override;
    void SerializeChildProperties(IOStream& stream) override;
    // Appends exactly one reference, named "questFile", to whatever the vector already holds.
    void GetReferences(std::vector<TriggerReference>& out) const override {
        out.push_back({true, "questFile", mQuestFile});
    }

protected:
    std::string Describe() const override { return "Bestow Quest"; }
    // Protected here, while Action_CompleteQuestNow keeps its own copy of this field private.
    std::string mQuestFile;
};

class Action_CompleteQuestNow : public ReplayedQuestAction {
public:
    using ReplayedQuestAction::ReplayedQuestAction;
    const char* GetName() const override { return "Action_CompleteQuestNow"; }
    void Fire(std::uint32_t target, bool reFire) override;
    void SerializeChildProperties(IOStream& stream) override;
    void GetReferences(std::vector<TriggerReference>& out) const override {
        out.push_back({true, "questFile", mQuestFile});
    }

protected:
    std::string Describe() const override { return "Complete Quest Now"; }

private:
    std::string mQuestFile;
};

}  // namespace GAME
