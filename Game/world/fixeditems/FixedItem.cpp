/*
 * Implements the shared behaviour of placed usable objects: loading from a record, the replicated
 * state byte, saving and restoring, sounds on animation events, a controller, path obstacles and
 * per-party-member drops. A pending state comes from a restored save or applied replication data.
 * InitialUpdate passes it once to SetFixedItemState, which the kinds override. Until then it takes
 * precedence over the current state in replication and saves. Only the deciding machine gets a
 * controller, and it receives every state change, update and animation event. Obstacles are
 * rebuilt one update after a frame gap or a rebuild request.
 */
#include "Game/world/fixeditems/FixedItem.h"

#include <string>

#include "Engine/Engine.h"
#include "Engine/net/FrameStrikes.h"
#include "Engine/net/fields/NetPacketBuffer.h"
#include "Engine/records/LoadTable.h"
#include "Engine/streams/BinaryStream.h"
#include "Engine/sys/Machine.h"
#include "Engine/world/World.h"
#include "Engine/world/nav/DynamicObstacle.h"
#include "Game/core/GameEngine.h"
#include "Game/core/GameEvents.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/players/PartyManager.h"
#include "Game/quests/triggers/TriggerText.h"
#include "Game/world/fixeditems/FixedItemController.h"
#include "Game/world/fixeditems/FixedItemSkill.h"

namespace GAME {

RTTI_IMPLEMENT(FixedItem, Actor)

namespace {
// The state uses the low seven bits and the lock the top bit. For example, state 3 while locked
// sends 0x83. A saved state above 0x7F is refused on restore.
constexpr std::uint8_t kStateBits = 0x7F;
constexpr std::uint8_t kLockBit = 0x80;
}  // namespace

FixedItem::FixedItem() : mTeam(TeamManager::DefaultMonsterTeam()) {}

FixedItem::~FixedItem() {
    // Obstacles are detached before the item goes, so no navigation polygon stays closed.
    RemovePathObstacle();
    // Attached and never in the world: nothing else would ever free it.
    mActiveEffect.DeleteFx();
}

void FixedItem::Load(const LoadTable& table) {
    Actor::Load(table);
    mReward.Load(table);
    if (const std::string mesh = table.GetString("mesh"); !mesh.empty())
        SetMesh(mesh);
    mDescriptionTag = table.GetString("description");
    if (const std::string skill = table.GetString("skillName"); !skill.empty()) {
        // Anything but a skill emitter is destroyed at once; the item then has none.
        FixedItemSkill* made =
            Singleton<ObjectManager>::Get().CreateObjectFromFile<FixedItemSkill>(skill);
        if (!made)
            gEngine->Log(1, "FixedItem %s: \"skillName\" %s is not a fixed item skill",
                         GetObjectName().c_str(), skill.c_str());
        // Reset runs even when creation failed, so any earlier skill is replaced by none.
        mSkill.Reset(made);
        if (made)
            made->AssignParent(this);
    }
    // Seconds become milliseconds: 2.5 gives 2500. A zero result becomes 1, so the delay is never
    // zero.
    mSkillDelay = SaturatedInt(table.GetFloat("skillDelay") * 1000.0f);
    if (mSkillDelay == 0)
        mSkillDelay = 1;
    if (const std::string effect = table.GetString("activeEffectName"); !effect.empty())
        mActiveEffect.LoadFX(effect, this);
    // Record keys sound1 to sound5 fill slots 0 to 4. InitialUpdate registers them under animation
    // events with the same names.
    for (int i = 0; i < kSoundCount; ++i) {
        const std::string key = "sound" + std::to_string(i + 1);
        mSoundNames[i] = table.GetString(key.c_str());
    }
    mLocked = table.GetBool("locked");
    mLockedSound.Reset(GetSoundPakFromRecord(table, "lockedSound"));
    mLockedTextTag = table.GetString("lockedTextTag");
    // A record without the entry leaves the drop name as it was.
    if (const std::string drop = table.GetString("perPartyMemberDropItemName"); !drop.empty())
        mDropPerPartyMemberItem.baseName = drop;
}

void FixedItem::PreLoad(bool now) {
    Actor::PreLoad(now);
    if (FixedItemSkill* skill = mSkill.Get())
        skill->PreLoad();
    if (SoundPak* sound = mLockedSound.Get())
        sound->PreLoad(now);
    mAnimationSounds.PreLoad();
}

bool FixedItem::IsDecidingMachine() {
    return gGameEngine && gGameEngine->IsServerOrSingle();
}

void FixedItem::InitialUpdate() {
    Actor::InitialUpdate();
    if (mPendingState != FixedItemState_None) {
        const FixedItem_State pending = mPendingState;
        // The pending state is cleared before the call, so it is applied only once.
        mPendingState = FixedItemState_None;
        SetFixedItemState(pending, 0, true, false);
    }
    for (int i = 0; i < kSoundCount; ++i) {
        const std::string event = "sound" + std::to_string(i + 1);
        mAnimationSounds.AddSound(Name::Create(event), mSoundNames[i], 100.0f);
    }
    mUpdateTimer.Start();
    // Seeding the last frame makes the first UpdateSelf see a gap of one step, not a skipped
    // stretch.
    mLastFrame = gEngine->GetGameTime();
    GameEvent_FixedItemSpawn event;
    event.objectName = GetObjectName();
    event.itemId = GetObjectId();
    SendGameEvent(event, "FixedItemSpawn");
}

void FixedItem::InstallController(std::unique_ptr<FixedItemController> controller) {
    // The old controller is released even when the new one is refused, so a non-deciding machine
    // or a null argument leaves none.
    mController.reset();
    if (!IsDecidingMachine() || !controller)
        return;
    mController = std::move(controller);
    mController->SetParent(this);
    mController->LoadFromDatabase(GetObjectName());
    // The controller gets the current state before its InitialUpdate runs.
    mController->SetFixedItemState(mState);
    mController->InitialUpdate();
}

void FixedItem::UpdateSelf(int elapsedMs) {
    // A gap of more than one frame since this item's last update (it was not updated while far
    // away) rebuilds its obstacles once it is back.
    const std::uint64_t now = gEngine->GetGameTime();
    // With a frame step of 33, a last frame of 1000 and now 1100, the gap of 100 counts as
    // skipped. The next update at 1133 has a gap of 33, which does not.
    const bool skipped = now - mLastFrame > gEngine->GetFrameStep();
    mLastFrame = now;
    Actor::UpdateSelf(elapsedMs);
    mUpdateTimer.Update();
    // Auras and the controller use the timer's elapsed time, not the `elapsedMs` argument.
    mElapsedMs = static_cast<int>(mUpdateTimer.GetElapsedTime());
    mAuras.Update(*this, mElapsedMs);
    if (mController)
        mController->Update(mElapsedMs);
    // A gap or a request sets the countdown to 1. The next update without either lowers it to 0
    // and rebuilds, so the rebuild waits one update. A new gap in between restarts the wait.
    if (skipped || mObstacleRebuild) {
        mObstacleCountdown = 1;
        mObstacleRebuild = false;
    } else if (mObstacleCountdown >= 1 && --mObstacleCountdown == 0) {
        RebuildPathObstacle();
    }
}

void FixedItem::AnimationCallback(int channel, const Name& event) {
    Actor::AnimationCallback(channel, event);
    mAnimationSounds.Play(*this, event, nullptr);
    if (mController)
        mController->AnimationCallback(channel, event);
}

void FixedItem::SetCurrentState(FixedItem_State state) {
    mState = state;
    if (mController)
        mController->SetFixedItemState(state);
}

void FixedItem::WriteReplicationData(NetPacketOutBuffer& out) {
    // Clients get the pending state when set, so a state not yet applied is the one replicated.
    const FixedItem_State state = mPendingState != FixedItemState_None ? mPendingState : mState;
    out.Write8(static_cast<std::uint8_t>((state & kStateBits) | (mLocked ? kLockBit : 0)));
}

bool FixedItem::ReadReplicationData(NetPacketInBuffer& in) {
    std::uint8_t byte = 0;
    if (!in.Read8(byte))
        return false;
    // Reading only stores the values; ApplyReplicationData commits them. A failed read leaves the
    // earlier received values.
    mReceivedState = byte & kStateBits;
    mReceivedLock = (byte & kLockBit) != 0;
    mReceived = true;
    return true;
}

void FixedItem::ApplyReplicationData() {
    // Nothing is applied before a byte has been read. After that, each call reapplies the last
    // byte received.
    if (!mReceived)
        return;
    mLocked = mReceivedLock;
    mPendingState = static_cast<FixedItem_State>(mReceivedState);
}

FixedItem_State FixedItem::GetStateToSave() const {
    return mPendingState != FixedItemState_None ? mPendingState : mState;
}

void FixedItem::SaveState(BinaryWriter& writer) {
    Actor::SaveState(writer);
    // Writes the state, the lock and the drop in the order RestoreState reads them.
    writer.WriteUInt32(GetStateToSave());
    writer.WriteBool(mLocked);
    mDropPerPartyMemberItem.SaveState(writer);
}

void FixedItem::RestoreState(BinaryReader& reader) {
    Actor::RestoreState(reader);
    std::uint32_t state = 0;
    bool locked = false;
    // The drop is read into a copy, so a failed read leaves the member untouched.
    ItemReplicaInfo drop = mDropPerPartyMemberItem;
    // All or nothing: a short or damaged record leaves the item as its level placed it.
    if (!reader.ReadUInt32(state) || !reader.ReadBool(locked) || !drop.RestoreState(reader) ||
        state > kStateBits) {
        // Only an out-of-range state is refused. A failed first read leaves `state` at 0, so it is
        // not refused.
        if (state > kStateBits)
            reader.Refuse("the state");
        gEngine->Log(1, "FixedItem: saved state of %s (%u) is unreadable; kept as placed",
                     GetObjectName().c_str(), GetObjectId());
        return;
    }
    // Stored as pending, so InitialUpdate applies it.
    mPendingState = static_cast<FixedItem_State>(state);
    mLocked = locked;
    mDropPerPartyMemberItem = drop;
}

void FixedItem::SetDropPerPartyMemberItem(const ItemReplicaInfo& item) {
    mDropPerPartyMemberItem = item;
}

void FixedItem::AskForQuestDrop(unsigned int user) const {
    // Every machine runs its own player's quests and only the server makes loot, from its own
    // copy: a drop a client's quest set never reached it, so the client asks for its player's
    // item as for any quest's item. The record's own drop the server makes itself.
    const std::string& drop = mDropPerPartyMemberItem.baseName;
    // Only a client asks. An empty drop name or a missing game engine asks for nothing.
    if (drop.empty() || !gGameEngine || IsDecidingMachine())
        return;
    const LoadTable record = Singleton<ObjectManager>::Get().GetLoadTable(GetObjectName());
    // A drop equal to the record's own is one the server already makes.
    if (RecordNamesEqual(record.GetString("perPartyMemberDropItemName"), drop))
        return;
    const std::uint32_t player = gGameEngine->GetPlayerId();
    const PartyManager* parties = gGameEngine->GetPartyManager();
    // Only a user who is this machine's player, or in a party with them, makes it ask.
    if (user != player && !(parties && parties->AreInPartyTogether(user, player)))
        return;
    ItemReplicaInfo item;
    item.baseName = drop;
    gGameEngine->CreateItemForCharacter(player, GetLootDropCoords(), item, nullptr);
}

bool FixedItem::DropsShareOf(unsigned int player, const WorldCoords& where,
                             const std::string& record) {
    constexpr float kLootPointReach = 1.0f;
    // Only the deciding machine answers. A missing region or empty record gives false.
    if (!where.region || record.empty() || !gGameEngine || !IsDecidingMachine())
        return false;
    World& world = World::Get();
    std::vector<Entity*> near;
    world.GetEntitiesInSphere(near, where.region, Sphere{where.coords.origin, kLootPointReach});
    const PartyManager* parties = gGameEngine->GetPartyManager();
    for (Entity* entity : near) {
        const auto* chest = dynamic_cast<const FixedItem*>(entity);
        const unsigned int toucher =
            chest && chest->mController ? chest->mController->GetToucherId() : 0;
        if (toucher == 0 || !RecordNamesEqual(chest->mDropPerPartyMemberItem.baseName, record) ||
            world.GetDistanceSquared(chest->GetLootDropCoords(), where) >
                kLootPointReach * kLootPointReach)
            continue;
        if (toucher == player || (parties && parties->AreInPartyTogether(toucher, player)))
            return true;
    }
    return false;
}

void FixedItem::DropAdditionalItems(const ItemReplicaInfo& item, unsigned int count) {
    if (mController)
        mController->DropAdditionalItems(item, count);
}

WorldCoords FixedItem::GetLootDropCoords() const {
    return GetAttachedCoords("SpawnPoint");
}

FixedItemSkill* FixedItem::GetSkill() const {
    return mSkill.Get();
}

void FixedItem::PlayLockedSound() {
    if (SoundPak* sound = mLockedSound.Get())
        sound->Play(GetPosition());
}

void FixedItem::PlaySkillWarningFx() {
    if (FixedItemSkill* skill = mSkill.Get())
        skill->PlayWarningFx();
}

void FixedItem::CreatePathObstacle() {
    RemovePathObstacle();
    // The obstacles come from the mesh's hit boxes; the headless engine's meshes have none, so
    // a fixed item closes no path here.
}

void FixedItem::RebuildPathObstacle() {
    const std::uint32_t id = GetObjectId();
    // The closure captures the id, not the pointer. When it runs, an item destroyed in the
    // meantime is not found and nothing is built.
    FrameStrikes::RunOrHold(id, [id] {
        if (auto* item = Singleton<ObjectManager>::Get().GetObject<FixedItem>(id))
            item->CreatePathObstacle();
    });
}

void FixedItem::AddPathObstacle(const OrientedBox& box) {
    // An item outside the world adds no obstacle.
    if (!IsInWorld())
        return;
    auto obstacle = std::make_unique<DynamicObstacle>();
    // An obstacle whose creation fails is dropped, not kept.
    if (!obstacle->Create(GetRegion(), box))
        return;
    obstacle->Attach();
    mObstacles.push_back(std::move(obstacle));
}

void FixedItem::RemovePathObstacle() {
    for (auto& obstacle : mObstacles)
        obstacle->Detach();
    mObstacles.clear();
}

void FixedItem::DebugRender() const {
    for (const auto& obstacle : mObstacles)
        obstacle->DebugRender();
}

}  // namespace GAME
