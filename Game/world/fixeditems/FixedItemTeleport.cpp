/*
 * Implements four fixed item kinds. Each drives a shared lock presentation made of open and closed
 * animations, sounds and effects. Teleports are either static boat portals, which lead to the
 * other member of their instance group after a confirmation activity, or player portals, which the
 * engine must validate and which only the owner's party may use. The end-game portal asks a
 * question and ends the game on a yes. Quest objects only report use while locked. Every kind
 * loads and preloads its presentation with the item, shows it silently in InitialUpdate and with
 * sound and effect on each SetLock.
 */
#include "Game/world/fixeditems/FixedItemTeleport.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/net/fields/NetPacketBuffer.h"
#include "Engine/records/LoadTable.h"
#include "Engine/text/LocalizationManager.h"
#include "Engine/world/InstanceGroupManager.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/core/ActivityManager.h"
#include "Game/core/GameConstants.h"
#include "Game/core/GameEngine.h"
#include "Game/core/GameEvents.h"
#include "Game/core/GameUIInterface.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/activities/TeleportConfirmActivity.h"
#include "Game/core/players/PartyManager.h"
#include "Game/world/effects/FxPak.h"

namespace GAME {

RTTI_IMPLEMENT(FixedItemTeleport, FixedItem)
RTTI_IMPLEMENT(FixedItemTyphonPortal, FixedItem)
RTTI_IMPLEMENT(FixedItemWell, FixedItem)
RTTI_IMPLEMENT(FixedItemQuestObject, FixedItem)

namespace {
// Dialogs, menus and the boat confirmation appear only when the user is this machine's own player
// and resolves to a Player object.
bool IsLocalPlayer(unsigned int user) {
    return gGameEngine && user != 0 && user == gGameEngine->GetPlayerId() &&
           Singleton<ObjectManager>::Get().GetObject<Player>(user) != nullptr;
}

void SendUseEvent(const FixedItem& item, unsigned int user) {
    GameEvent_FixedItemUse event;
    event.objectName = item.GetObjectName();
    event.userId = user;
    event.itemId = item.GetObjectId();
    SendGameEvent(event, "FixedItemUse");
}

WorldVec3 OnFloor(WorldVec3 point) {
    point.PutOnFloor();
    return point;
}
}  // namespace

// --- FixedItemLockPresentation ---

void FixedItemLockPresentation::Load(const LoadTable& table) {
    // An animation loads only when its name is set; its speed is read from the matching record
    // field.
    if (const std::string open = table.GetString("openAnimation"); !open.empty())
        mOpen.animation.Load(open, table.GetFloat("openAnimationSpeed"));
    if (const std::string closed = table.GetString("closedAnimation"); !closed.empty())
        mClosed.animation.Load(closed, table.GetFloat("closedAnimationSpeed"));
    mOpen.sound.Reset(GetSoundPakFromRecord(table, "openSound"));
    mClosed.sound.Reset(GetSoundPakFromRecord(table, "closedSound"));
    mOpen.fxPakName = table.GetString("openFxPakName");
    mClosed.fxPakName = table.GetString("closedFxPakName");
}

// Both sets are preloaded whether or not they have sounds; `now` is passed through to the sounds
// only.
void FixedItemLockPresentation::PreLoad(bool now) {
    for (Set* set : {&mOpen, &mClosed}) {
        set->animation.PreLoad();
        if (SoundPak* sound = set->sound.Get())
            sound->PreLoad(now);
    }
}

void FixedItemLockPresentation::PlaySoundAndFx(Actor& owner, Set& set) {
    if (SoundPak* sound = set.sound.Get())
        sound->Play(owner.GetPosition());
    // The sound plays even when the owner is not in the world; the effect needs both a pak name
    // and an owner in the world.
    if (set.fxPakName.empty() || !owner.IsInWorld())
        return;
    if (FxPak* pak = Singleton<ObjectManager>::Get().CreateObjectFromFile<FxPak>(set.fxPakName))
        World::Get().AddEntity(pak, owner.GetCoords(), true);
}

// The closed set is used when locked. On the first show only the animation plays, so a portal
// placed in the world makes no sound.
void FixedItemLockPresentation::Show(Actor& owner, bool locked, bool initial) {
    Set& set = locked ? mClosed : mOpen;
    set.animation.PlayOnce(owner);
    if (!initial)
        PlaySoundAndFx(owner, set);
}

void FixedItemLockPresentation::ShowPose(Actor& owner, bool locked, bool initial) {
    Set& set = locked ? mClosed : mOpen;
    // On the first show a quest object is posed with SetLastPose instead of playing the animation,
    // so it appears already in its state.
    if (initial) {
        set.animation.SetLastPose(owner);
        return;
    }
    set.animation.PlayOnce(owner);
    PlaySoundAndFx(owner, set);
}

// --- FixedItemTeleport ---

void FixedItemTeleport::Load(const LoadTable& table) {
    FixedItem::Load(table);
    mPresentation.Load(table);
    mStaticPortal = table.GetBool("staticPortal");
    // The text tag defaults to the boat question, and UseStaticPortal hands it to the confirmation
    // activity.
    mTextTag = table.GetString("textTag", "tagSBoatQuestion");
}

void FixedItemTeleport::PreLoad(bool now) {
    FixedItem::PreLoad(now);
    mPresentation.PreLoad(now);
}

void FixedItemTeleport::InitialUpdate() {
    FixedItem::InitialUpdate();
    mPresentation.Show(*this, IsLocked(), true);
}

void FixedItemTeleport::SetLock(bool locked) {
    FixedItem::SetLock(locked);
    mPresentation.Show(*this, locked, false);
}

void FixedItemTeleport::CreatePathObstacle() {
    // Only static portals block paths; a player portal removes any obstacle it has.
    if (mStaticPortal)
        FixedItem::CreatePathObstacle();
    else
        RemovePathObstacle();
}

bool FixedItemTeleport::IsOfInterest() const {
    // A locked portal stays of interest only when it has locked text to show.
    return !IsLocked() || !GetLockedTextTag().empty();
}

WorldVec3 FixedItemTeleport::GetMoveToPoint(unsigned int) const {
    return OnFloor(GetPosition());
}

void FixedItemTeleport::UpdateSelf(int elapsedMs) {
    FixedItem::UpdateSelf(elapsedMs);
    // Player portals are checked each update until the validation time passes the limit, and in
    // that update the portal is destroyed. Static portals are never checked.
    if (mStaticPortal || mValidationTime > kValidationLimitMs || !gGameEngine)
        return;
    // A successful check caches the owner's name for GetGameDescription and restarts the clock. It
    // unlocks the portal only if a failed check had locked it.
    if (gGameEngine->ValidateArtifactPortal(GetObjectId())) {
        if (const GameEngine::TeleportInfo* info = gGameEngine->GetTeleportInfo(GetObjectId()))
            mOwnerName = gGameEngine->GetPlayerName(info->owner);
        mValidationTime = 0;
        if (mLockedByValidation) {
            mLockedByValidation = false;
            SetLock(false);
        }
        return;
    }
    // The first failed check locks the portal only if it was unlocked, so a lock set elsewhere is
    // never lifted by a later successful check.
    if (mValidationTime == 0 && !IsLocked()) {
        mLockedByValidation = true;
        SetLock(true);
    }
    // Each failed update adds at least 1 ms and at most kValidationStepMs: a 0 ms frame still
    // counts 1 ms, and a long hitch cannot jump the portal past the limit in one step.
    mValidationTime += std::clamp(elapsedMs, 1, kValidationStepMs);
    if (mValidationTime <= kValidationLimitMs)
        return;
    // The portal is removed from the world before the object manager destroys it.
    World::Get().RemoveEntity(this);
    Singleton<ObjectManager>::Get().DestroyObjectEx(this, "Game/FixedItemTeleport", __LINE__);
}

void FixedItemTeleport::WriteReplicationData(NetPacketOutBuffer& out) {
    FixedItem::WriteReplicationData(out);
    const UniqueId& id = GetUniqueId();
    // Layout: a flag byte, then the four 32-bit id words only when the id is not null.
    // ReadReplicationData reads them in the same order.
    out.Write8(id.IsNull() ? 0 : 1);
    if (id.IsNull())
        return;
    for (int i = 0; i < 4; ++i)
        out.Write32(id.GetWord(i));
}

bool FixedItemTeleport::ReadReplicationData(NetPacketInBuffer& in) {
    if (!FixedItem::ReadReplicationData(in))
        return false;
    std::uint8_t has = 0;
    if (!in.Read8(has))
        return false;
    // The id is only stored here; ApplyReplicationData assigns it.
    mReceivedHasUniqueId = has != 0;
    if (!mReceivedHasUniqueId)
        return true;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t word = 0;
        if (!in.Read32(word))
            return false;
        mReceivedUniqueId.SetWord(i, word);
    }
    return true;
}

void FixedItemTeleport::ApplyReplicationData() {
    FixedItem::ApplyReplicationData();
    if (mReceivedHasUniqueId)
        SetUniqueId(mReceivedUniqueId);
}

std::wstring FixedItemTeleport::GetGameDescription(bool forMap) const {
    // Player portals show the owner's current name from the engine's teleport info, and fall back
    // to the name cached by the last successful check.
    if (mStaticPortal)
        return FixedItem::GetGameDescription(forMap);
    std::wstring owner = mOwnerName;
    if (gGameEngine)
        if (const GameEngine::TeleportInfo* info = gGameEngine->GetTeleportInfo(GetObjectId()))
            owner = gGameEngine->GetPlayerName(info->owner);
    return LocalizationManager::Instance().Format("tagPlayerPortal", owner);
}

void FixedItemTeleport::RequestToUse(unsigned int user) {
    // A locked portal only plays the locked sound; no use event is sent.
    if (IsLocked()) {
        PlayLockedSound();
        return;
    }
    SendUseEvent(*this, user);
    // The use event goes out before the kind is checked. A static portal then acts only for this
    // machine's own player.
    if (mStaticPortal) {
        if (IsLocalPlayer(user))
            UseStaticPortal();
        return;
    }
    if (!gGameEngine)
        return;
    const GameEngine::TeleportInfo* info = gGameEngine->GetTeleportInfo(GetObjectId());
    const PartyManager* parties = gGameEngine->GetPartyManager();
    // The teleport menu opens only for the local player in the same party as the portal's owner.
    // Any other local player gets the portal error message, and other users get nothing.
    if (info && parties && parties->AreInPartyTogether(info->owner, user) && IsLocalPlayer(user)) {
        GameEvent_ActivateTeleportMenu event;
        event.objectId = GetObjectId();
        SendGameEvent(event, "ActivateTeleportMenu");
    } else if (IsLocalPlayer(user)) {
        gGameEngine->GetDialogManager().AddDialog(kDialogTypeMessage, false,
                                                  kDialogPartyRemoteMessage,
                                                  std::string("tagPortalError"), true, 0, true);
    }
}

void FixedItemTeleport::UseStaticPortal() {
    // The destination is the other member of the portal's first instance group.
    UniqueId destination;
    {
        // The group lock is held only while the groups are read; it is released before the world
        // lookup and the activity.
        GroupListLock lock;
        InstanceGroupManager& groups = *InstanceGroupManager::Get();
        std::vector<std::string> names;
        groups.GetGroupsThatContain(GetUniqueId(), names);
        if (names.empty()) {
            gEngine->Log(2, "Requested to use a boat that was not in a group with a destination.");
            return;
        }
        std::vector<UniqueId> members;
        // Only the first group name returned is used. Its first member other than this portal is
        // the destination, and a group holding only this portal ends the use silently.
        if (const InstanceGroup* group = groups.GetGroup(names.front()))
            group->FillIdList(members);
        const auto other = std::find_if(members.begin(), members.end(),
                                        [&](const UniqueId& id) { return id != GetUniqueId(); });
        if (other == members.end())
            return;
        destination = *other;
    }
    WorldVec3 where;
    // The destination must resolve to a world position; otherwise the use is logged and dropped.
    if (!World::Get().GetInstanceWorldPosition(destination, where)) {
        gEngine->Log(1, "FixedItemTeleport %s: the destination %s of its group is not in the world",
                     GetObjectName().c_str(), destination.ToString().c_str());
        return;
    }
    auto* confirm = new TeleportConfirmActivity();
    // The confirmation activity gets the text tag and the destination position.
    confirm->Set(mTextTag, where);
    ActivityManager::Get()->InstallActivity(confirm);
}

// --- FixedItemTyphonPortal ---

void FixedItemTyphonPortal::Load(const LoadTable& table) {
    FixedItem::Load(table);
    mPresentation.Load(table);
}

void FixedItemTyphonPortal::PreLoad(bool now) {
    FixedItem::PreLoad(now);
    mPresentation.PreLoad(now);
}

void FixedItemTyphonPortal::InitialUpdate() {
    FixedItem::InitialUpdate();
    mPresentation.Show(*this, IsLocked(), true);
}

void FixedItemTyphonPortal::SetLock(bool locked) {
    FixedItem::SetLock(locked);
    mPresentation.Show(*this, locked, false);
}

void FixedItemTyphonPortal::RequestToUse(unsigned int user) {
    if (IsLocked()) {
        PlayLockedSound();
        return;
    }
    // The question is asked only for this machine's own player.
    if (!IsLocalPlayer(user))
        return;
    const char* question =
        gGameEngine->GetPlayerUnlockedLevel() ? "TagPortalEndGame" : "tagTyphonUGPortalToOlympus";
    // A use while asked asks anew: an answer to the earlier question, taken later, would end the
    // game (or not) without one to this.
    gGameEngine->GetDialogManager().WithdrawDialogsFor(kDialogPartyEndGamePortal);
    gGameEngine->GetDialogManager().AddDialog(kDialogTypeQuestion, false, kDialogPartyEndGamePortal,
                                              std::string(question), true, 0, true);
    // Makes UpdateSelf poll for the answer.
    mWaiting = true;
}

void FixedItemTyphonPortal::UpdateSelf(int elapsedMs) {
    FixedItem::UpdateSelf(elapsedMs);
    if (!mWaiting || !gGameEngine)
        return;
    DialogManager& dialogs = gGameEngine->GetDialogManager();
    // With no response yet, polling continues next update.
    if (dialogs.GetNumResponsesFor(kDialogPartyEndGamePortal) == 0)
        return;
    mWaiting = false;
    // Only answer 1 ends the game; any other answer clears the wait and nothing happens. The game
    // is saved, then marked completed, then the UI ends it.
    if (dialogs.GetResponseFor(kDialogPartyEndGamePortal).answer != 1)
        return;
    gGameEngine->AutoSave();
    gGameEngine->SetPlayerCompletedLevel(true);
    if (GameUIInterface* ui = gGameEngine->GetUI())
        ui->EndGame();
}

WorldVec3 FixedItemTyphonPortal::GetMoveToPoint(unsigned int user) const {
    const Character* character = Singleton<ObjectManager>::Get().GetObject<Character>(user);
    // Without a character the default WorldVec3 is returned.
    if (!character)
        return WorldVec3();
    const WorldVec3 here = GetPosition();
    Vec3 toward = here.VectorTo(character->GetPosition());
    const float length = toward.Length();
    WorldVec3 point = here;
    // The point lies on the line toward the character, at bounding radius + extra reach + the
    // character's extents from the portal. With 2 + 1 + 0.5 and the character 10 away, toward is
    // scaled by 3.5 / 10, so the point is 3.5 from the portal. A character exactly on the portal
    // gets the portal's own position.
    if (length > 0.0f)
        point.Translate(
            toward * ((GetBoundingRadius() + GetExtraReach() + character->GetExtents()) / length));
    return OnFloor(point);
}

// --- FixedItemQuestObject ---

void FixedItemQuestObject::Load(const LoadTable& table) {
    FixedItem::Load(table);
    mPresentation.Load(table);
}

void FixedItemQuestObject::PreLoad(bool now) {
    FixedItem::PreLoad(now);
    mPresentation.PreLoad(now);
}

void FixedItemQuestObject::InitialUpdate() {
    FixedItem::InitialUpdate();
    mPresentation.ShowPose(*this, IsLocked(), true);
}

void FixedItemQuestObject::SetLock(bool locked) {
    FixedItem::SetLock(locked);
    mPresentation.ShowPose(*this, locked, false);
}

void FixedItemQuestObject::RequestToUse(unsigned int user) {
    // Only a locked quest object reports its use; an unlocked one ignores it and plays no locked
    // sound.
    if (IsLocked())
        SendUseEvent(*this, user);
}

}  // namespace GAME
