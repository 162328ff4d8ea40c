/*
 * A tile that is either dormant or active, loaded from a record with a mesh, two animations,
 * looped and one-shot sounds and an optional light. InitialUpdate picks the first state (editor,
 * no map data, or one derived from the player), and SetState carries out each change: it switches
 * the looped sounds, plays the matching animation, destroys attachments on going dormant and
 * creates the light on going active. Each update offers nearby players to
 * InstallOnPlayerProximity, and only the local player's success activates the tile. While active,
 * the light fades in and the state is re-derived every kRecheckMs. Only the state is saved, and it
 * is restored with fast set, which silences transition and event sounds until the animation's end
 * event.
 */
#include "Game/world/strategic/StrategicMovementBase.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/object/MinimapGameNugget.h"
#include "Engine/records/LoadTable.h"
#include "Engine/streams/BinaryStream.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/characters/actions/ActionSupport.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/util/ServerObjectIds.h"
#include "Game/items/ItemText.h"

namespace GAME {

RTTI_IMPLEMENT(StrategicMovementBase, Tile)

StrategicMovementBase::StrategicMovementBase() = default;

StrategicMovementBase::~StrategicMovementBase() = default;

void StrategicMovementBase::Load(const LoadTable& table) {
    Tile::Load(table);
    // An empty mesh string leaves whatever mesh Tile::Load set.
    if (const std::string mesh = table.GetString("mesh"); !mesh.empty())
        SetMesh(mesh);
    mDescriptionTag = table.GetString("description");
    mBindDistance = table.GetFloat("bindDistance");
    // Keys are numbered from 1, so slot 0 reads "sound1"; AnimationCallback matches event names
    // with the same numbering.
    for (int i = 0; i < kSoundCount; ++i) {
        const std::string key = "sound" + std::to_string(i + 1);
        mEventSounds[i].Reset(GetSoundPakFromRecord(table, key.c_str()));
    }
    if (const std::string dormant = table.GetString("dormantAnimation"); !dormant.empty())
        mDormantAnimation.Load(dormant, table.GetFloat("dormantAnimationSpeed"));
    if (const std::string active = table.GetString("activeAnimation"); !active.empty())
        mActiveAnimation.Load(active, table.GetFloat("activeAnimationSpeed"));
    mDormantSound.Reset(GetSoundPakFromRecord(table, "dormantSound"));
    mDormantToActiveSound.Reset(GetSoundPakFromRecord(table, "dormantToActiveSound"));
    mActiveSound.Reset(GetSoundPakFromRecord(table, "activeSound"));
    mLightName = table.GetString("lightName");
    mLightAttachPoint = table.GetString("lightAttachPointName");
    // Converts seconds to whole milliseconds, kept at least 1 so the division in FadeInLight is
    // never by zero; for example 0.5 s gives 500, and 0 gives 1.
    mLightFadeInMs = std::max(1, SaturatedInt(table.GetFloat("lightFadeInTime") * 1000.0f));
}

void StrategicMovementBase::PreLoad(bool now) {
    Tile::PreLoad(now);
    mDormantAnimation.PreLoad();
    mActiveAnimation.PreLoad();
    // Only the three state sounds are preloaded here, and null packs are skipped.
    for (SoundPak* sound : {mDormantSound.Get(), mDormantToActiveSound.Get(), mActiveSound.Get()})
        if (sound)
            sound->PreLoad(now);
}

// Null unless a game engine exists and its main player is in the world.
Player* StrategicMovementBase::LocalPlayer() {
    Player* player = gGameEngine ? gGameEngine->GetMainPlayer() : nullptr;
    return player && player->IsInWorld() ? player : nullptr;
}

// An object that needs map data qualifies only once the world has it placed inside a region; any
// other object always qualifies.
bool StrategicMovementBase::QualifyMapData() const {
    if (!mRequiresMapData)
        return true;
    const Entity* placed = World::Get().FindPlacedEntity(GetUniqueId());
    return placed && placed->GetRegion() != nullptr;
}

std::wstring StrategicMovementBase::GetGameDescription(bool forMap) const {
    // The "^y" prefix goes only on the map's text.
    return (forMap ? L"^y" : L"") + LocalizeSimple(mDescriptionTag);
}

// Every player is sent to the object's own position; the player id is not used.
WorldVec3 StrategicMovementBase::GetMoveToPoint(unsigned int) const {
    return GetPosition();
}

void StrategicMovementBase::InitialUpdate() {
    Tile::InitialUpdate();
    mUpdateTimer.Start();
    // Editor and missing map data each force a state, so the check below resolves the state from
    // the player only when neither applied.
    if (gEngine->IsEditor())
        SetState(StrategicMovementState_Editor, true);
    else if (!QualifyMapData())
        SetState(StrategicMovementState_NoMapData, true);
    if (mState == StrategicMovementState_Undetermined)
        SetState(DetermineStateFromPlayer(), true);
    // SetState with fast set leaves the looped sound silent, so the loop for whichever state this
    // ends in is started here.
    if (mState == StrategicMovementState_Active) {
        if (SoundPak* sound = mActiveSound.Get())
            sound->Play(GetPosition(), true);
    } else if (mState == StrategicMovementState_Dormant) {
        if (SoundPak* sound = mDormantSound.Get())
            sound->Play(GetPosition(), true);
    }
}

void StrategicMovementBase::SetState(StrategicMovementBaseState state, bool fast) {
    // Setting the current state again does nothing, so the periodic recheck does not restart
    // animations or sounds.
    if (state == mState)
        return;
    mState = state;
    // While set, AnimationCallback skips event sounds until the animation's end event clears it.
    mFastForward = fast;
    const float speed = fast ? mFastSpeed : mNormalSpeed;
    if (state == StrategicMovementState_Dormant) {
        if (SoundPak* sound = mActiveSound.Get())
            sound->Stop();
        // Going dormant drops the light and destroys every attached child.
        RemoveAndDestroyAttachments();
        mDormantAnimation.Play(*this, Name(), speed, true, 0);
        if (!fast)
            if (SoundPak* sound = mDormantSound.Get())
                sound->Play(GetPosition(), true);
    } else if (state == StrategicMovementState_Active) {
        if (SoundPak* sound = mDormantSound.Get())
            sound->FadeLastPlayedSound(static_cast<float>(mDormantSoundFadeMs));
        mActiveAnimation.Play(*this, Name(), speed, false, 0);
        if (!fast) {
            if (SoundPak* sound = mDormantToActiveSound.Get())
                sound->Play(GetPosition());
            if (SoundPak* sound = mActiveSound.Get())
                sound->Play(GetPosition(), true);
        }
        // Each activation restarts the fade, which FadeInLight counts down.
        mLightFadeRemaining = mLightFadeInMs;
        // An existing light is kept, so there is at most one, and none is made without a light
        // name; a new light starts at intensity 0 and is attached at the named point, or with a
        // null point when the name is empty.
        if (!mLight.Get() && !mLightName.empty())
            // Each machine lights it for its own player: an id of the shared counter would put
            // the objects every machine makes later under other ids here.
            if (auto* light = Singleton<ObjectManager>::Get().CreateObjectFromFile<Light>(
                    mLightName, CreateServerObjectId(ServerIdBand::Presentation))) {
                mLight.Reset(light);
                light->SetIntensity(0.0f);
                Attach(light, Coords::Identity(),
                       mLightAttachPoint.empty() ? nullptr : mLightAttachPoint.c_str());
            }
    } else {
        // Any other state (editor, no map data, undetermined) holds the dormant animation's last
        // pose.
        mDormantAnimation.SetLastPose(*this);
    }
}

void StrategicMovementBase::RemoveAndDestroyAttachments() {
    // The light is one of the attached children destroyed below, so the handle lets go of it
    // first.
    mLight.Release();
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // The ids are taken into a local vector before any detaching, so the loop never walks the list
    // it changes.
    const std::vector<std::uint32_t> children = GetAttachedChildren();
    for (const std::uint32_t id : children)
        if (Entity* child = objects.GetObject<Entity>(id)) {
            Detach(child);
            objects.DestroyObjectEx(child, "Game/StrategicMovementBase", __LINE__);
        }
}

void StrategicMovementBase::AnimationCallback(int channel, const Name& event) {
    Tile::AnimationCallback(channel, event);
    // The end event ends fast forward, so later event sounds play again.
    if (event == action_support::EndEvent()) {
        mFastForward = false;
        return;
    }
    if (mFastForward)
        return;
    // An event named "soundN" plays slot N-1, so "sound2" plays mEventSounds[1]; only the first
    // match is handled.
    for (int i = 0; i < kSoundCount; ++i) {
        const std::string name = "sound" + std::to_string(i + 1);
        if (event == Name::Create(name)) {
            if (SoundPak* sound = mEventSounds[i].Get())
                sound->Play(GetPosition());
            return;
        }
    }
}

void StrategicMovementBase::UpdateSelf(int elapsedMs) {
    Tile::UpdateSelf(elapsedMs);
    mUpdateTimer.Update();
    // The fade and the recheck both use this timer's elapsed time, not the elapsedMs argument.
    mElapsedMs = static_cast<int>(mUpdateTimer.GetElapsedTime());
    switch (mState) {
        case StrategicMovementState_Dormant:
            ActivateFromNearbyPlayers();
            break;
        case StrategicMovementState_Active:
            ActivateFromNearbyPlayers();
            FadeInLight();
            // While active, the state is re-derived every kRecheckMs without fast, so going
            // dormant again plays its sounds.
            mRecheckTimer -= mElapsedMs;
            if (mRecheckTimer <= 0) {
                mRecheckTimer = kRecheckMs;
                SetState(DetermineStateFromPlayer(), false);
            }
            break;
        case StrategicMovementState_Undetermined:
            // An undetermined state keeps the fast-forward flag it already has.
            SetState(DetermineStateFromPlayer(), mFastForward);
            break;
        default:
            break;
    }
}

void StrategicMovementBase::ActivateFromNearbyPlayers() {
    if (!IsInWorld())
        return;
    mNearby.clear();
    World::Get().GetEntitiesInSphere(mNearby, GetRegion(),
                                     Sphere{GetCoords().coords.origin, mBindDistance},
                                     EntityListType::Actors);
    // Every machine records what each player found (a respawn then comes back at the same
    // place on all of them); how the object looks follows this machine's own player.
    const bool active = mState == StrategicMovementState_Active;
    for (Entity* entity : mNearby) {
        if (!entity->IsA<Player>())
            continue;
        auto& player = static_cast<Player&>(*entity);
        const bool own = player.IsControllingCharacter();
        // While active, the local player is not offered again, but other players still are.
        if (active && own)
            continue;
        // Every other player is offered too, but only the local player's success changes the
        // state.
        if (InstallOnPlayerProximity(player) && own)
            SetState(StrategicMovementState_Active, false);
    }
}

void StrategicMovementBase::FadeInLight() {
    Light* light = mLight.Get();
    // Nothing happens once the fade is over or when there is no light.
    if (mLightFadeRemaining <= 0 || !light)
        return;
    mLightFadeRemaining -= mElapsedMs;
    // Intensity is 1 minus the share of the fade left, with the remainder floored at 0; for
    // example, with a total of 500 ms and 300 left it is 0.4, and past the end it is 1.0.
    light->SetIntensity(1.0f - static_cast<float>(std::max(mLightFadeRemaining, 0)) /
                                   static_cast<float>(mLightFadeInMs));
}

void StrategicMovementBase::SaveState(BinaryWriter& writer) {
    Tile::SaveState(writer);
    writer.WriteUInt32(mState);
}

void StrategicMovementBase::RestoreState(BinaryReader& reader) {
    Tile::RestoreState(reader);
    std::uint32_t state = 0;
    // A failed read or a value above StrategicMovementState_Active is rejected, and the state set
    // at placement stays.
    if (!reader.ReadUInt32(state) || state > StrategicMovementState_Active) {
        gEngine->Log(1,
                     "StrategicMovementBase: saved state of %s (%u) is unreadable; kept as placed",
                     GetObjectName().c_str(), GetObjectId());
        return;
    }
    // Fast set: the restored state takes fast speed and skips the transition sounds.
    SetState(static_cast<StrategicMovementBaseState>(state), true);
}

void StrategicMovementBase::AppendMapEntry(std::vector<MinimapGameNugget>& out, int kind) const {
    MinimapGameNugget& entry = out.emplace_back();
    entry.kind = kind;
    entry.label = GetGameDescription(false);
    entry.position = GetPosition();
    // The entry's direction is the object's z axis.
    entry.vector = GetCoords().coords.zAxis;
}

}  // namespace GAME
