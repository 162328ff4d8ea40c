/*
 * Implements the chest fixed item and its controller. Load reads the chest's animations, open
 * sound, effect names, path setting and radius-lock settings from the record. InitialUpdate
 * settles a fresh chest as closed and installs the controller. On the owning machine the
 * controller takes a touch only while ClosedReady, enqueues an open state-change command and arms
 * the skill timer, then rolls the loot when the open clip reaches "lootGen". SetFixedItemState
 * applies that command on every machine, running Open or, for a restored chest, only the final
 * pose. Each update re-tests the radius lock and keeps the lock effect in step with IsLocked.
 */
#include "Game/world/fixeditems/FixedItemContainer.h"

#include <memory>

#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/characters/actions/ActionSupport.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/GameEvents.h"
#include "Game/core/ObjectLookup.h"
#include "Game/world/effects/FxPak.h"

namespace GAME {

RTTI_IMPLEMENT(FixedItemContainer, FixedItem)

namespace {
// The open clip's loot event, created once on first call and compared by both the chest and its
// controller.
const Name& LootGenEvent() {
    static const Name name = Name::Create("lootGen");
    return name;
}
}  // namespace

FixedItemContainer::FixedItemContainer() = default;

FixedItemContainer::~FixedItemContainer() = default;

// An exact, case-sensitive match gives the index, "Common" 0 through "Boss" 3; any other name,
// empty included, gives kNeverLocked. For example "Hero" gives 2, so a living monster of
// classification 2 or 3 in range keeps the chest locked.
int FixedItemContainer::ResolveLockedClassification(const std::string& name) {
    static constexpr const char* kNames[] = {"Common", "Champion", "Hero", "Boss"};
    for (int i = 0; i < 4; ++i)
        if (name == kNames[i])
            return i;
    return kNeverLocked;
}

void FixedItemContainer::Load(const LoadTable& table) {
    FixedItem::Load(table);
    if (const std::string idle = table.GetString("idleAnimation"); !idle.empty())
        mIdleAnimation.Load(idle, table.GetFloat("idleAnimationSpeed"));
    if (const std::string open = table.GetString("openAnimation"); !open.empty())
        mOpenAnimation.Load(open, table.GetFloat("openAnimationSpeed"));
    mOpenSound.Reset(GetSoundPakFromRecord(table, "openSound"));
    mOpenFxPakName = table.GetString("openFxPakName");
    mPathableWhenOpen = table.GetBool("pathableWhenOpen");
    mLockedRadius = table.GetFloat("LockedRadius");
    // A radius of zero, or a missing field, leaves the chest without monster checks.
    mRadiusLockEnabled = mLockedRadius > 0.0001f;
    mLockedClassification = ResolveLockedClassification(table.GetString("LockedClassification"));
    mLockedEffectName = table.GetString("LockedEffect");
}

void FixedItemContainer::PreLoad(bool now) {
    FixedItem::PreLoad(now);
    mIdleAnimation.PreLoad();
    mOpenAnimation.PreLoad();
    if (SoundPak* sound = mOpenSound.Get())
        sound->PreLoad(now);
}

void FixedItemContainer::InitialUpdate() {
    FixedItem::InitialUpdate();
    // Only a chest with no restored state is set closed here, which also sets its idle pose.
    if (GetCurrentState() == FixedItemState_None)
        SetFixedItemState(FixedItemState_ContainerClosed, 0, true, true);
    // A chest restored open frees its path; SetFixedItemState returns early on an unchanged state,
    // so it does not do this.
    if (GetCurrentState() == FixedItemState_ContainerOpen && mPathableWhenOpen)
        RemovePathObstacle();
    InstallController(std::make_unique<FixedItemContainerController>());
}

bool FixedItemContainer::IsOfInterest() const {
    // An opened chest is spent and draws no interest.
    return GetCurrentState() == FixedItemState_ContainerClosed;
}

void FixedItemContainer::RequestToUse(unsigned int user) {
    // The base request always goes out; a locked chest also makes a player user say its
    // locked-chest line, and other users get nothing.
    FixedItem::RequestToUse(user);
    if (!IsLocked())
        return;
    if (Player* player = Singleton<ObjectManager>::Get().GetObject<Player>(user))
        player->PlayLockedChestVox();
}

void FixedItemContainer::SetFixedItemState(FixedItem_State state, unsigned int instigator,
                                           bool initial, bool) {
    // Another kind's state (a damaged saved record) would leave a chest its controller cannot
    // open: it stays as it is, a restored one closed as placed.
    if (state == GetCurrentState() ||
        (state != FixedItemState_ContainerClosed && state != FixedItemState_ContainerOpen))
        return;
    SetCurrentState(state);
    if (state == FixedItemState_ContainerOpen) {
        if (initial) {
            // Restored open: the open pose at once, without sound, effect or loot.
            mRadiusLockActive = false;
            mOpenAnimation.SetLastPose(*this);
        } else {
            // Kept for Open, which credits allies, the quest drop and the use event to this user.
            mInstigator = instigator;
            Open();
        }
        // Both a played and a restored open free the path when the record sets pathableWhenOpen.
        if (mPathableWhenOpen)
            RemovePathObstacle();
    } else if (state == FixedItemState_ContainerClosed && initial) {
        mIdleAnimation.SetLastPose(*this);
    }
}

void FixedItemContainer::Open() {
    // Opening ends the radius lock for good, because UpdateSelf checks it only while
    // mRadiusLockActive is set.
    mRadiusLockActive = false;
    if (SoundPak* sound = mOpenSound.Get())
        sound->Play(GetPosition());
    // Loot is ahead until AnimationCallback sees lootGen or the clip's end; if PlayOnce returns
    // false, the flag stays clear.
    mLootAhead = mOpenAnimation.PlayOnce(*this);
    if (!mOpenFxPakName.empty())
        if (FxPak* pak =
                Singleton<ObjectManager>::Get().CreateObjectFromFile<FxPak>(mOpenFxPakName))
            World::Get().AddEntity(pak, GetCoords(), true);
    NotifyAllies(mInstigator);
    AskForQuestDrop(mInstigator);
    PlaySkillWarningFx();
    GameEvent_FixedItemUse event;
    event.objectName = GetObjectName();
    event.userId = mInstigator;
    event.itemId = GetObjectId();
    SendGameEvent(event, "FixedItemUse");
}

void FixedItemContainer::AnimationCallback(int channel, const Name& event) {
    FixedItem::AnimationCallback(channel, event);
    // The end event also clears it, so a clip without lootGen does not leave the chest saved as
    // closed for ever.
    if (event == LootGenEvent() || event == action_support::EndEvent())
        mLootAhead = false;
}

FixedItem_State FixedItemContainer::GetStateToSave() const {
    // Saved open before its clip reached the loot, a chest would come back opened and never
    // drop it: it is saved as not yet opened, to be opened again.
    if (mLootAhead && GetCurrentState() == FixedItemState_ContainerOpen)
        return FixedItemState_ContainerClosed;
    return FixedItem::GetStateToSave();
}

void FixedItemContainer::UpdateSelf(int elapsedMs) {
    FixedItem::UpdateSelf(elapsedMs);
    UpdateLockEffect();
    if (mRadiusLockEnabled && mRadiusLockActive) {
        // The countdown starts at 0, so the first update checks at once. After that, with 16 ms
        // frames, a check runs about every 32nd frame (kRadiusCheckMs is 500). Any qualifying
        // monster in range locks the chest and none unlocks it.
        mRadiusCheckCountdown -= elapsedMs;
        if (mRadiusCheckCountdown < 1) {
            SetLock(!CheckRadiusClear());
            mRadiusCheckCountdown = kRadiusCheckMs;
        }
    }
    // The countdown of kLightFadeMs (8000 ms) runs only once the chest is open. When it drops
    // below 1, every attached effect stops emitting and fades its light. The countdown then stays
    // at or below 0, so this runs once.
    if (GetCurrentState() == FixedItemState_ContainerOpen && mLightFadeCountdown > 0) {
        mLightFadeCountdown -= GetElapsedMs();
        if (mLightFadeCountdown < 1) {
            ObjectManager& objects = Singleton<ObjectManager>::Get();
            for (const std::uint32_t id : GetAttachedChildren())
                if (auto* effect = objects.GetObject<EffectEntity>(id)) {
                    effect->StopEmitting();
                    effect->FadeLight();
                }
        }
    }
}

void FixedItemContainer::UpdateLockEffect() {
    EffectEntity* effect = mLockEffect.Get();
    // An unlock detaches the effect, leaves it where the chest stands and gives up ownership of
    // it. A lock creates the named effect once and attaches it at the chest's origin.
    if (!IsLocked() && effect) {
        // Left in the world where the chest stands, to fade there.
        Detach(effect);
        effect->StopEmitting();
        effect->AddToWorld(GetCoords(), true);
        mLockEffect.Release();
    } else if (IsLocked() && !effect && !mLockedEffectName.empty()) {
        effect =
            Singleton<ObjectManager>::Get().CreateObjectFromFile<EffectEntity>(mLockedEffectName);
        // A failed creation is tried again on the next update.
        if (!effect)
            return;
        mLockEffect.Reset(effect);
        effect->StartEmitting();
        Attach(effect, Coords::Identity(), nullptr);
    }
}

bool FixedItemContainer::CheckRadiusClear() const {
    // A chest out of the world counts as clear, so it unlocks.
    if (!IsInWorld())
        return true;
    std::vector<Entity*>& nearby = mNearby;
    nearby.clear();
    World::Get().GetEntitiesInSphere(nearby, GetRegion(),
                                     Sphere{GetCoords().coords.origin, mLockedRadius},
                                     EntityListType::Actors);
    // Only a living Monster whose classification index reaches mLockedClassification holds the
    // lock; other actors and dead monsters are skipped.
    for (const Entity* entity : nearby) {
        if (!entity->IsA<Monster>())
            continue;
        const auto& monster = static_cast<const Monster&>(*entity);
        if (monster.IsAlive() &&
            static_cast<int>(monster.GetClassification()) >= mLockedClassification)
            return false;
    }
    return true;
}

// --- FixedItemContainerController ---

void FixedItemContainerController::InitialUpdate() {
    // Mirrors the item's state. Any other state leaves None, in which every touch is refused.
    if (GetItemState() == FixedItemState_ContainerOpen)
        mState = Opened;
    else if (GetItemState() == FixedItemState_ContainerClosed)
        mState = ClosedReady;
}

bool FixedItemContainerController::TouchedByActor() {
    FixedItem* chest = GetParent();
    // Only a closed, unlocked chest takes a touch.
    if (mState != ClosedReady || !chest || chest->IsLocked())
        return false;
    // Moving to Opening now refuses a second touch that comes before the command is applied.
    mState = Opening;
    chest->Enqueue(std::make_unique<FixedItemStateChangeConfigCmd>(
        chest->GetObjectId(), FixedItemState_ContainerOpen, GetToucherId(), true));
    RunSkill();
    return true;
}

void FixedItemContainerController::AnimationCallback(int, const Name& event) {
    // Loot is rolled only while Opening, so a chest restored open never drops again. Opened then
    // refuses every touch.
    if (mState != Opening)
        return;
    if (event == action_support::EndEvent())
        mState = Opened;
    else if (event == LootGenEvent())
        LoadDropLoot();
}

}  // namespace GAME
