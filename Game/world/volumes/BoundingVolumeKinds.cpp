/*
 * Gives bounding volumes effects for the local player. The daylight volume, when the controlling
 * player enters or leaves it, switches the day/night cycle off and takes forced updates. In those
 * updates it sets the start time by lerping from start hour to end hour over the player's greatest
 * distance from the centre, and it lets go once that distance passes the radius. A shared holder
 * count restores the cycle's earlier setting only when the last overlapping volume lets go. The
 * playlist volume loads its non-empty playlists, the one-shot volume plays its sound once and then
 * asks for its own removal, and the wind volume renews its grass wind each update and removes it
 * when destroyed.
 */
#include "Game/world/volumes/BoundingVolumeKinds.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/environment/GrassWind.h"
#include "Engine/media/sound/Jukebox.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/DayNightManager.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/rules/death/DeathRemovals.h"

namespace GAME {

RTTI_IMPLEMENT(BoundingVolumeLerpDaylight, BoundingVolume)
RTTI_IMPLEMENT(BoundingVolumeChangePlaylist, BoundingVolume)
RTTI_IMPLEMENT(BoundingVolumeSoundFxOneShot, BoundingVolume)
RTTI_IMPLEMENT(BoundingVolumeWind, BoundingVolume)

namespace {

bool IsVolumesLocalPlayer(std::uint32_t id) {
    // An id of 0 never matches, whatever the engine's player id is.
    return gGameEngine && id != 0 && gGameEngine->GetPlayerId() == id;
}

// The day/night cycle as it was before the first of the machine's daylight volumes took it over:
// overlapping volumes hand it back in any order, and only the last one gives it back.
struct DaylightHold {
    int holders = 0;
    bool wasEnabled = false;
};

}  // namespace

// Lerp daylight

BoundingVolumeLerpDaylight::~BoundingVolumeLerpDaylight() {
    // Destroying an active volume gives back its hold, so the shared count does not stay raised.
    if (mActive)
        Deactivate();
}

void BoundingVolumeLerpDaylight::Load(const LoadTable& table) {
    BoundingVolume::Load(table);
    mStartHour = table.GetFloat("startHour", 0.0f);
    mEndHour = table.GetFloat("endHour", 0.0f);
    mRadiusToEndHour = table.GetFloat("radiusToEndHour", 0.0f);
}

void BoundingVolumeLerpDaylight::OnEnterAction(std::uint32_t id) {
    BoundingVolume::OnEnterAction(id);
    // Leaving calls this as well, so crossing the edge in either direction starts the lerp.
    TryActivate(id);
}

void BoundingVolumeLerpDaylight::OnExitAction(std::uint32_t id) {
    BoundingVolume::OnExitAction(id);
    TryActivate(id);
}

void BoundingVolumeLerpDaylight::TryActivate(std::uint32_t id) {
    if (mActive)
        return;
    const Player* player = Objects().GetObject<Player>(id);
    // Only the controlling character activates the volume; any other id is ignored.
    if (!player || !player->IsControllingCharacter())
        return;
    DayNightManager& dayNight = Singleton<DayNightManager>::Get();
    mActive = true;
    // Post-increment: only the first holder records whether the cycle was on.
    if (DaylightHold& hold = Singleton<DaylightHold>::Get(); hold.holders++ == 0)
        hold.wasEnabled = dayNight.IsEnabled();
    dayNight.Enable(false);
    // Stays registered for forced updates until Deactivate unregisters it.
    gEngine->RegisterForForcedUpdates(GetObjectId());
    // Each walk away from the centre starts over.
    mGreatestDistance = 0.0f;
}

void BoundingVolumeLerpDaylight::Deactivate() {
    gEngine->UnregisterForForcedUpdates(GetObjectId());
    // The last holder to let go restores the setting the first one recorded.
    if (DaylightHold& hold = Singleton<DaylightHold>::Get(); --hold.holders == 0)
        Singleton<DayNightManager>::Get().Enable(hold.wasEnabled);
    mActive = false;
}

void BoundingVolumeLerpDaylight::UpdateSelf(int elapsedMs) {
    BoundingVolume::UpdateSelf(elapsedMs);
    if (!mActive)
        return;
    // Distance is measured to the main player, not to the id that entered.
    const Player* player = gGameEngine ? gGameEngine->GetMainPlayer() : nullptr;
    if (!player) {
        Deactivate();
        return;
    }
    // The greatest distance never shrinks, so walking back toward the centre does not rewind the
    // hour.
    mGreatestDistance =
        std::max(mGreatestDistance, GetPosition().DistanceTo(player->GetPosition()));
    if (mGreatestDistance > mRadiusToEndHour) {
        Deactivate();
        return;
    }
    // No distance to lerp over: the player stands at the centre, where the day ends.
    const float share = mRadiusToEndHour > 0.0f ? mGreatestDistance / mRadiusToEndHour : 1.0f;
    // For example, start 3, end 23, radius 20 and greatest distance 5 give a share of 0.25 and a
    // start time of 3 + 20 * 0.25 = 8.
    Singleton<DayNightManager>::Get().SetStartTime(mStartHour + (mEndHour - mStartHour) * share);
}

// Change playlist

void BoundingVolumeChangePlaylist::Load(const LoadTable& table) {
    BoundingVolume::Load(table);
    mAmbientPlaylist = table.GetString("ambientPlaylist");
    mMusicPlaylist = table.GetString("musicPlaylist");
}

void BoundingVolumeChangePlaylist::OnEnterAction(std::uint32_t id) {
    BoundingVolume::OnEnterAction(id);
    // Only the local player's entering changes playlists.
    if (!IsVolumesLocalPlayer(id))
        return;
    Jukebox& jukebox = *gGameEngine->GetJukebox();
    // An empty name keeps the current playlist of that kind.
    if (!mAmbientPlaylist.empty())
        jukebox.LoadAmbientPlaylist(mAmbientPlaylist, false);
    if (!mMusicPlaylist.empty())
        jukebox.LoadMusicPlaylist(mMusicPlaylist);
}

// One-shot sound

void BoundingVolumeSoundFxOneShot::Load(const LoadTable& table) {
    BoundingVolume::Load(table);
    mSoundPak = table.GetString("soundPak");
}

void BoundingVolumeSoundFxOneShot::OnEnterAction(std::uint32_t id) {
    BoundingVolume::OnEnterAction(id);
    // mPlayed is set first, so the sound plays at most once even while removal is pending.
    if (mPlayed || !IsVolumesLocalPlayer(id))
        return;
    mPlayed = true;
    ObjectManager& objects = Objects();
    // The sound object is made, played and destroyed in one step.
    if (auto* sound = objects.CreateObjectFromFile<SoundPak>(mSoundPak)) {
        sound->Play(GetPosition());
        objects.DestroyObjectEx(sound, "Game/BoundingVolumeSoundFxOneShot", __LINE__);
    }
    // Still inside its own update here: the frame's step removes and destroys it afterwards.
    Singleton<DeathRemovals>::Get().Request(*this);
}

// Wind

BoundingVolumeWind::~BoundingVolumeWind() {
    // The grass wind is keyed by this object's id.
    GrassWindField::Get().Remove(GetObjectId());
}

void BoundingVolumeWind::UpdateSelf(int elapsedMs) {
    BoundingVolume::UpdateSelf(elapsedMs);
    mPosition = GetPosition();
    // While the wind is on, it is renewed every update at the cached position, with strength equal
    // to the direction's length; the default (5, 0) gives 5.
    if (mWindOn)
        World::Get().CreateGrassWind(GetObjectId(), mDirection.Length(), GetRadius(), mPosition,
                                     mDirection, GetRegion());
}

}  // namespace GAME
