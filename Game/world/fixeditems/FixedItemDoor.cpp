/*
 * Implements doors. FixedItemDoorBase holds the record settings, sounds and loops, the one-way
 * test, the standing point and the state change. FixedItemDoor animates its open and close, while
 * FixedItemDoorSwapping swaps meshes and rebuilds the obstacle. On the owning machine
 * FixedItemDoorController opens a closed door on a touch and closes an open one unless it is
 * open-only. It also auto-closes when no character is near, enqueuing each decision as a
 * state-change command. SetFixedItemState applies the command on every machine, fading the old
 * loop, playing sound and effect and calling the kind's Open or Close.
 */
#include "Game/world/fixeditems/FixedItemDoor.h"

#include "Engine/Engine.h"
#include "Engine/media/graphics/GraphicsMeshInstance.h"
#include "Engine/records/LoadTable.h"
#include "Engine/streams/BinaryStream.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/characters/actions/ActionSupport.h"
#include "Game/core/ObjectLookup.h"
#include "Game/world/effects/FxPak.h"

namespace GAME {

RTTI_IMPLEMENT(FixedItemDoorBase, FixedItem)
RTTI_IMPLEMENT(FixedItemDoor, FixedItemDoorBase)
RTTI_IMPLEMENT(FixedItemDoorSwapping, FixedItemDoorBase)

namespace {
// How tall and how deep the closed door's obstacle is (the headless meshes have no hit boxes).
constexpr float kObstacleHalfHeight = 2.0f;
constexpr float kObstacleHalfDepth = 0.5f;
}  // namespace

FixedItemDoorBase::FixedItemDoorBase() = default;

FixedItemDoorBase::~FixedItemDoorBase() = default;

void FixedItemDoorBase::Load(const LoadTable& table) {
    FixedItem::Load(table);
    mOpenSound.Reset(GetSoundPakFromRecord(table, "openSound"));
    mCloseSound.Reset(GetSoundPakFromRecord(table, "closeSound"));
    mOpenFxPakName = table.GetString("openFxPakName");
    mCloseFxPakName = table.GetString("closeFxPakName");
    mOpenSoundLoop.Reset(GetSoundPakFromRecord(table, "openSoundLoop"));
    mClosedSoundLoop.Reset(GetSoundPakFromRecord(table, "closedSoundLoop"));
    // Fade times fall back to kDefaultFadeMs. The obstacle half width falls back to the bounding
    // radius.
    mOpenSoundFadeMs = table.GetInt("openSoundFadeTime", kDefaultFadeMs);
    mClosedSoundFadeMs = table.GetInt("closedSoundFadeTime", kDefaultFadeMs);
    mOpenOnly = table.GetBool("openOnly");
    mAutoClose = table.GetBool("autoClose");
    mOneWay = table.GetBool("oneWayDoor");
    mReverseOneWay = table.GetBool("reverseOneWayDirection");
    mObstacleHalfWidth = table.GetFloat("obstacleHalfWidth", GetBoundingRadius());
}

void FixedItemDoorBase::PreLoad(bool now) {
    FixedItem::PreLoad(now);
    for (SoundPak* sound :
         {mOpenSound.Get(), mCloseSound.Get(), mOpenSoundLoop.Get(), mClosedSoundLoop.Get()})
        if (sound)
            sound->PreLoad(now);
}

void FixedItemDoorBase::InitialUpdate() {
    FixedItem::InitialUpdate();
    if (GetCurrentState() == FixedItemState_None) {
        // Only a door without a restored state is set closed here, in its closed pose.
        SetFixedItemState(FixedItemState_DoorClosed, 0, true, true);
        StartLoop(mClosedSoundLoop.Get());
    }
    InstallController(std::make_unique<FixedItemDoorController>());
}

void FixedItemDoorBase::SaveState(BinaryWriter& writer) {
    FixedItem::SaveState(writer);
    // Saved because a DoorOpenNoAutoClose command can switch auto-close off after the record was
    // loaded.
    writer.WriteBool(mAutoClose);
}

void FixedItemDoorBase::RestoreState(BinaryReader& reader) {
    FixedItem::RestoreState(reader);
    std::uint32_t autoClose = 0;
    // A missing word is logged and leaves the value from the record.
    if (!reader.ReadUInt32(autoClose)) {
        gEngine->Log(1, "FixedItemDoor: saved state of %s (%u) lacks its auto-close word",
                     GetObjectName().c_str(), GetObjectId());
        return;
    }
    mAutoClose = autoClose != 0;
}

bool FixedItemDoorBase::IsOfInterest() const {
    // An open-only door that is no longer closed draws no interest.
    if (mOpenOnly && GetCurrentState() != FixedItemState_DoorClosed)
        return false;
    // A locked door draws interest only when it has locked text to show.
    return !IsLocked() || !GetLockedTextTag().empty();
}

bool FixedItemDoorBase::IsAlternateLock(unsigned int user) const {
    if (!mOneWay)
        return false;
    const Character* character = Singleton<ObjectManager>::Get().GetObject<Character>(user);
    // An unknown user counts as locked.
    if (!character)
        return true;
    WorldCoords coords = character->GetCoords();
    const bool inFront = IsCharacterInFront(coords);
    // Unreversed, a character behind the door is locked out; reversed, one in front is.
    return mReverseOneWay ? inFront : !inFront;
}

void FixedItemDoorBase::RequestToUse(unsigned int user) {
    FixedItem::RequestToUse(user);
    // The base request always goes out. A locked door, or one reached from the wrong side, also
    // makes a player say its locked-door line.
    if (!IsLocked() && !IsAlternateLock(user))
        return;
    if (Player* player = Singleton<ObjectManager>::Get().GetObject<Player>(user))
        player->PlayLockedDoorVox();
}

float FixedItemDoorBase::GetStandingDistance(float userRadius) const {
    // Example: for a user radius of 0.5, a door without a mesh gives 3.5; with a mesh of bounding
    // radius 2 it also gives 3.5.
    if (!GetMeshInstance().HasMesh())
        return userRadius + 3.0f;
    // The mesh's depth is its bounding radius here: the headless meshes have no boxes.
    return userRadius + GetBoundingRadius() + 1.0f;
}

WorldVec3 FixedItemDoorBase::GetMoveToPoint(unsigned int user) const {
    auto* character = Singleton<ObjectManager>::Get().GetObject<Character>(user);
    // Without a character or mesh, the door's own position is used.
    if (!character || !GetMeshInstance().HasMesh())
        return GetPosition();
    WorldCoords coords = character->GetCoords();
    // The offset runs along the door's z axis and is flipped to the side the user stands on.
    Vec3 offset = GetCoords().coords.zAxis * GetStandingDistance(character->GetExtents());
    if (!IsCharacterInFront(coords))
        offset = offset * -1.0f;
    WorldVec3 point = GetPosition();
    point.Translate(offset);
    // A side nobody can stand on gives no point: the caller walks nowhere.
    return character->CanMoveTo(point, 0.5f) ? point : WorldVec3();
}

void FixedItemDoorBase::SetFixedItemState(FixedItem_State state, unsigned int instigator,
                                          bool initial, bool flag) {
    // This is mapped before the unchanged-state test, so a repeated command to an open door still
    // turns auto-close off.
    if (state == FixedItemState_DoorOpenNoAutoClose) {
        state = FixedItemState_DoorOpen;
        mAutoClose = false;
    }
    // Another kind's state (a damaged saved record) would leave a door its controller cannot
    // move: it stays as it is, a restored one closed as placed.
    if (state == GetCurrentState() ||
        (state != FixedItemState_DoorClosed && state != FixedItemState_DoorOpen))
        return;
    // Only the loop of the state being left is faded: the open loop when leaving open, otherwise
    // the closed loop.
    if (GetCurrentState() == FixedItemState_DoorOpen) {
        if (SoundPak* loop = mOpenSoundLoop.Get())
            loop->FadeLastPlayedSound(static_cast<float>(mOpenSoundFadeMs));
    } else if (SoundPak* loop = mClosedSoundLoop.Get()) {
        loop->FadeLastPlayedSound(static_cast<float>(mClosedSoundFadeMs));
    }
    SetCurrentState(state);
    if (state == FixedItemState_DoorOpen) {
        // A restored open sets the final pose and returns before any sound, effect, ally notice or
        // loop.
        if (initial) {
            InstantaneousOpen();
            return;
        }
        // flag gates only the one-shot sounds and the loops; the animation and the effect run
        // regardless.
        if (flag)
            if (SoundPak* sound = mOpenSound.Get())
                sound->Play(GetPosition());
        Open();
        CreateFxPak(mOpenFxPakName);
        NotifyAllies(instigator);
        if (flag)
            StartLoop(mOpenSoundLoop.Get());
    } else if (state == FixedItemState_DoorClosed) {
        if (initial) {
            InstantaneousClose();
        } else {
            if (flag)
                if (SoundPak* sound = mCloseSound.Get())
                    sound->Play(GetPosition());
            Close();
            CreateFxPak(mCloseFxPakName);
        }
        // The closed loop starts after both a played and a restored close when flag is set.
        if (flag)
            StartLoop(mClosedSoundLoop.Get());
    }
}

void FixedItemDoorBase::CreatePathObstacle() {
    // The obstacle is removed first, so an open door always ends without one.
    RemovePathObstacle();
    if (GetCurrentState() != FixedItemState_DoorClosed || mObstacleHalfWidth <= 0.0f)
        return;
    // The box is built around the door's own coords: full width twice the half width, 4 tall and 1
    // deep.
    AddPathObstacle(OrientedBox{GetCoords().coords,
                                Vec3{mObstacleHalfWidth, kObstacleHalfHeight, kObstacleHalfDepth}});
}

void FixedItemDoorBase::CreateFxPak(const std::string& name) {
    // Skipped for an empty name or a door that is out of the world.
    if (name.empty() || !IsInWorld())
        return;
    if (FxPak* pak = Singleton<ObjectManager>::Get().CreateObjectFromFile<FxPak>(name))
        World::Get().AddEntity(pak, GetCoords(), true);
}

void FixedItemDoorBase::StartLoop(SoundPak* loop) {
    if (loop)
        loop->Play(GetPosition(), true);
}

// --- FixedItemDoor ---

void FixedItemDoor::Load(const LoadTable& table) {
    FixedItemDoorBase::Load(table);
    if (const std::string open = table.GetString("openAnimation"); !open.empty())
        mOpenAnimation.Load(open, table.GetFloat("openAnimationSpeed"));
    if (const std::string close = table.GetString("closeAnimation"); !close.empty())
        mCloseAnimation.Load(close, table.GetFloat("closeAnimationSpeed"));
}

void FixedItemDoor::PreLoad(bool now) {
    FixedItemDoorBase::PreLoad(now);
    mOpenAnimation.PreLoad();
    mCloseAnimation.PreLoad();
}

void FixedItemDoor::AnimationCallback(int channel, const Name& event) {
    FixedItem::AnimationCallback(channel, event);
    // Every animation event, the clip's end included, rebuilds the obstacle to match the door's
    // current state.
    RebuildPathObstacle();
}

void FixedItemDoor::Open() {
    // Without an animation nothing calls back: the way opens at once.
    if (!mOpenAnimation.PlayOnce(*this))
        RebuildPathObstacle();
    // The skill warning plays only on a played open.
    PlaySkillWarningFx();
}

void FixedItemDoor::InstantaneousOpen() {
    // The clip's last frame is shown at once, and a rebuild is requested instead of waiting for a
    // callback.
    mOpenAnimation.SetLastPose(*this);
    RequestObstacleRebuild();
}

void FixedItemDoor::Close() {
    if (!mCloseAnimation.PlayOnce(*this))
        RebuildPathObstacle();
}

void FixedItemDoor::InstantaneousClose() {
    mCloseAnimation.SetLastPose(*this);
    RequestObstacleRebuild();
}

// --- FixedItemDoorSwapping ---

void FixedItemDoorSwapping::Load(const LoadTable& table) {
    FixedItemDoorBase::Load(table);
    // The mesh as loaded stands in for either the open mesh or the closed mesh when the record
    // names none.
    mLoadedMesh = GetMeshInstance().GetMesh();
    mOpenMesh = table.GetString("openMesh", mLoadedMesh);
    mClosedMesh = table.GetString("closedMesh", mLoadedMesh);
}

void FixedItemDoorSwapping::PreLoad(bool now) {
    // Nothing of its own to preload: the meshes are set by name.
    FixedItemDoorBase::PreLoad(now);
}

void FixedItemDoorSwapping::Open() {
    SetMesh(mOpenMesh);
    // The open mesh leaves the way free (the closed one's obstacle would stay otherwise).
    RebuildPathObstacle();
}

void FixedItemDoorSwapping::InstantaneousOpen() {
    SetMesh(mOpenMesh);
    // The open state is already set, so this only removes the old obstacle.
    CreatePathObstacle();
}

void FixedItemDoorSwapping::Close() {
    SetMesh(mClosedMesh);
    RebuildPathObstacle();
}

void FixedItemDoorSwapping::InstantaneousClose() {
    SetMesh(mClosedMesh);
    // The closed state is already set, so this builds the box straight away.
    CreatePathObstacle();
}

// --- FixedItemDoorController ---

void FixedItemDoorController::LoadFromDatabase(const std::string& record) {
    FixedItemController::LoadFromDatabase(record);
    // Read again from the same record so the controller refuses a closing touch on an open-only
    // door.
    mOpenOnly = Singleton<ObjectManager>::Get().GetLoadTable(record).GetBool("openOnly");
}

void FixedItemDoorController::InitialUpdate() {
    // Remembered so Update can spot later changes to the item's state.
    mSeenState = GetItemState();
    FollowItemState();
}

void FixedItemDoorController::FollowItemState() {
    if (mSeenState == FixedItemState_DoorOpen)
        mState = Opened;
    else if (mSeenState == FixedItemState_DoorClosed)
        mState = Closed;
}

bool FixedItemDoorController::TouchedByActor() {
    FixedItem* door = GetParent();
    // A locked door, or one touched from the wrong side, refuses any touch, so the previous
    // toucher is restored.
    if (!door || door->IsLocked() || door->IsAlternateLock(GetToucherId()))
        return false;
    if (mState == Closed) {
        mState = Opening;
        door->Enqueue(std::make_unique<FixedItemStateChangeConfigCmd>(
            door->GetObjectId(), FixedItemState_DoorOpen, GetToucherId(), true));
        return true;
    }
    // Opening and Closing refuse touches until their state settles.
    if (mState == Opened && !mOpenOnly) {
        mState = Closing;
        // A close carries no instigator, unlike an open.
        door->Enqueue(std::make_unique<FixedItemStateChangeConfigCmd>(
            door->GetObjectId(), FixedItemState_DoorClosed, 0, true));
        return true;
    }
    return false;
}

void FixedItemDoorController::AnimationCallback(int, const Name& event) {
    if (event != action_support::EndEvent())
        return;
    if (mState == Opening)
        mState = Opened;
    else if (mState == Closing)
        mState = Closed;
}

void FixedItemDoorController::Update(int ms) {
    // The skill timer runs first, as every kind needs.
    FixedItemController::Update(ms);
    FixedItem* door = GetParent();
    if (!door)
        return;
    // Any change of the item's state, its own commands included, sets mState at once. So a door
    // becomes Opened as soon as its open command is applied.
    if (GetItemState() != mSeenState) {
        mSeenState = GetItemState();
        FollowItemState();
    }
    if (mState != Opened || !door->IsAutoCloseEnabled())
        return;
    // Example: extra reach 1 and bounding radius 2 give a standing distance of 1 + 2 + 1 = 4, so
    // the radius is 1 + 8 = 9.
    const float radius = door->GetExtraReach() + 2.0f * door->GetStandingDistance(1.0f);
    if (AnyCharacterNear(radius))
        return;
    // Closing stops this from enqueuing again until the closed state is seen.
    mState = Closing;
    door->Enqueue(std::make_unique<FixedItemStateChangeConfigCmd>(
        door->GetObjectId(), FixedItemState_DoorClosed, 0, true));
}

bool FixedItemDoorController::AnyCharacterNear(float radius) const {
    const FixedItem* door = GetParent();
    // A door out of the world sees nobody near, so auto-close goes ahead.
    if (!door->IsInWorld())
        return false;
    mNearby.clear();
    World::Get().GetEntitiesInSphere(mNearby, door->GetRegion(),
                                     Sphere{door->GetCoords().coords.origin, radius},
                                     EntityListType::Actors);
    for (const Entity* entity : mNearby)
        if (entity->IsA<Character>())
            return true;
    return false;
}

}  // namespace GAME
