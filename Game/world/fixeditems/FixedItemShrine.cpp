/*
 * Plays and tracks a shrine's six states: FixedItemShrine shows each state's animation, sound and
 * effect pak and moves its attached effects, while FixedItemShrineController keeps the timing. A
 * touch on an idle, unlocked shrine enqueues the idle-to-active change, drops loot and runs the
 * skill. Update then samples targets around the shrine at each sample period until the active time
 * runs out, rests dormant and, unless the shrine serves once, returns to idle. The controller
 * never sets the item state directly: each change is enqueued on the shrine as a config command. A
 * transition state ends when its clip's end event arrives in AnimationCallback.
 */
#include "Game/world/fixeditems/FixedItemShrine.h"

#include <memory>

#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/object/MinimapGameNugget.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/characters/actions/ActionSupport.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/world/effects/FxMesh.h"
#include "Game/world/effects/FxPak.h"

namespace GAME {

RTTI_IMPLEMENT(FixedItemShrine, FixedItem)

namespace {
// The keys of the six presentations, from idle to dormant-to-idle.
constexpr const char* kSetKeys[6] = {"idle",    "idleToActive", "active", "activeToDormant",
                                     "dormant", "dormantToIdle"};
// The map entry kind of a shrine.
constexpr int kShrineMapKind = 5;
constexpr unsigned int kShrineTutorialPage = 5;

// Converts a record value in seconds to milliseconds, saturating to int; 2.5 gives 2500.
int SecondsToMs(const LoadTable& table, const char* key) {
    return SaturatedInt(table.GetFloat(key) * 1000.0f);
}
}  // namespace

FixedItemShrine::FixedItemShrine() = default;

FixedItemShrine::~FixedItemShrine() = default;

// For each state, keys are built from its prefix, so "idleToActive" reads "idleToActiveAnimation",
// "idleToActiveSound" and so on. mSets follows the state order, which is what lets Set() index it
// by state minus FixedItemState_ShrineIdle.
void FixedItemShrine::Load(const LoadTable& table) {
    FixedItem::Load(table);
    for (int i = 0; i < 6; ++i) {
        const std::string key = kSetKeys[i];
        Presentation& set = mSets[i];
        // An animation is loaded only when named; the sound and pak name are always read, so a
        // missing key leaves them empty.
        if (const std::string anim = table.GetString((key + "Animation").c_str()); !anim.empty())
            set.animation.Load(anim, table.GetFloat((key + "AnimationSpeed").c_str()));
        set.sound.Reset(GetSoundPakFromRecord(table, (key + "Sound").c_str()));
        set.fxPakName = table.GetString((key + "FxPakName").c_str());
    }
    // The order of both arrays follows the Effect enum: idle looping, dormant-to-idle, active
    // one-shot.
    mEffectNames = {table.GetString("IdleLoopingEffect"), table.GetString("DormantToIdleEffect"),
                    table.GetString("ActiveOneShotEffect")};
    mAttachPoints = {table.GetString("IdleLoopingAttachment"),
                     table.GetString("DormantToIdleAttachment"),
                     table.GetString("ActiveOneShotAttachment")};
    mActiveMeshFx = table.GetString("ActiveMeshFX");
}

void FixedItemShrine::PreLoad(bool now) {
    FixedItem::PreLoad(now);
    for (Presentation& set : mSets) {
        set.animation.PreLoad();
        // States without a sound pak are skipped.
        if (SoundPak* sound = set.sound.Get())
            sound->PreLoad(now);
    }
}

void FixedItemShrine::InitialUpdate() {
    FixedItem::InitialUpdate();
    // A shrine with no restored state starts idle with initial set, so no sound or pak plays at
    // load. This happens before the controller is installed.
    if (GetCurrentState() == FixedItemState_None)
        SetFixedItemState(FixedItemState_ShrineIdle, 0, true, true);
    InstallController(std::make_unique<FixedItemShrineController>());
}

bool FixedItemShrine::IsOfInterest() const {
    if (GetCurrentState() != FixedItemState_ShrineIdle)
        return false;
    // Offered only while idle, and when locked only if there is a locked text to show.
    return !IsLocked() || !GetLockedTextTag().empty();
}

void FixedItemShrine::RequestToUse(unsigned int user) {
    FixedItem::RequestToUse(user);
    // The base request always runs; a locked shrine additionally plays the locked voice line, and
    // only when the user is a Player.
    if (!IsLocked())
        return;
    if (Player* player = Singleton<ObjectManager>::Get().GetObject<Player>(user))
        player->PlayLockedShrineVox();
}

void FixedItemShrine::AppendDetailMapData(std::vector<MinimapGameNugget>& out) const {
    MinimapGameNugget& entry = out.emplace_back();
    entry.kind = kShrineMapKind;
    entry.label = GetGameDescription(false);
    entry.position = GetPosition();
    // The entry's vector is the z axis of the shrine's coordinates.
    entry.vector = GetCoords().coords.zAxis;
}

void FixedItemShrine::SetFixedItemState(FixedItem_State state, unsigned int instigator,
                                        bool initial, bool) {
    // The instigator is recorded even when the state below is rejected.
    mActivator = instigator;
    // Another kind's state (a damaged saved record) is no phase of a shrine: it stays as it is,
    // a restored one idle as placed.
    if (state == GetCurrentState() || state < FixedItemState_ShrineIdle ||
        state > FixedItemState_ShrineDormantToIdle)
        return;
    SetCurrentState(state);
    // Idle-side states start the idle effects and active-side states start the active effect. The
    // active-to-dormant and dormant states only release the held effects.
    switch (state) {
        case FixedItemState_ShrineIdle:
            GoIdle(initial);
            StartIdleEffect();
            break;
        case FixedItemState_ShrineIdleToActive:
            GoIdleToActive(initial);
            StartActiveEffect();
            break;
        case FixedItemState_ShrineActive:
            GoActive(initial);
            StartActiveEffect();
            break;
        case FixedItemState_ShrineActiveToDormant:
            GoActiveToDormant(initial);
            PlaceEffectsInWorld();
            break;
        case FixedItemState_ShrineDormant:
            GoDormant(initial);
            PlaceEffectsInWorld();
            break;
        case FixedItemState_ShrineDormantToIdle:
            GoDormantToIdle(initial);
            StartIdleEffect();
            break;
        default:
            break;
    }
}

// Returns whether the clip started. On an initial (restored) change only the animation runs, with
// no sound or pak. A pak is spawned only while the shrine is in the world.
bool FixedItemShrine::PlayAnimationAndFX(bool initial, Presentation& set, bool loop) {
    const bool played = set.animation.Play(*this, Name(), mPlaySpeed, loop, 0);
    if (initial || !played)
        return played;
    if (SoundPak* sound = set.sound.Get())
        sound->Play(GetPosition());
    if (!set.fxPakName.empty() && IsInWorld())
        if (FxPak* pak = Singleton<ObjectManager>::Get().CreateObjectFromFile<FxPak>(set.fxPakName))
            World::Get().AddEntity(pak, GetCoords(), true);
    return true;
}

void FixedItemShrine::GoIdle(bool initial) {
    PlayAnimationAndFX(initial, Set(FixedItemState_ShrineIdle), true);
}

// A transition restored part way has no clip running whose end would finish it: the shrine
// stands at once where it was heading (left in it, one on its way back to idle would never be
// offered for use again).
void FixedItemShrine::GoIdleToActive(bool initial) {
    // When the clip starts, AnimationCallback finishes the change at its end event; otherwise, or
    // when restoring, the shrine jumps straight to active.
    if (!initial && PlayAnimationAndFX(false, Set(FixedItemState_ShrineIdleToActive), false))
        return;
    SetCurrentState(FixedItemState_ShrineActive);
    GoActive(initial);
}

// The tutorial page is unlocked on every entry into active, restored or live. Only a live
// activation starts the active effect and notifies the activator's allies, while the skill warning
// fx always plays.
void FixedItemShrine::GoActive(bool initial) {
    if (gGameEngine)
        gGameEngine->UnlockTutorialPage(kShrineTutorialPage, true);
    PlayAnimationAndFX(initial, Set(FixedItemState_ShrineActive), true);
    if (!initial) {
        GetActiveEffect().StartFx();
        NotifyAllies(mActivator);
    }
    PlaySkillWarningFx();
}

void FixedItemShrine::GoActiveToDormant(bool initial) {
    if (!initial && PlayAnimationAndFX(false, Set(FixedItemState_ShrineActiveToDormant), false))
        return;
    SetCurrentState(FixedItemState_ShrineDormant);
    GoDormant(initial);
}

void FixedItemShrine::GoDormant(bool initial) {
    PlayAnimationAndFX(initial, Set(FixedItemState_ShrineDormant), true);
    // Only a live change stops the active effect; a restored dormant shrine leaves it as it is.
    if (!initial)
        GetActiveEffect().StopFx();
}

void FixedItemShrine::GoDormantToIdle(bool initial) {
    if (!initial && PlayAnimationAndFX(false, Set(FixedItemState_ShrineDormantToIdle), false))
        return;
    SetCurrentState(FixedItemState_ShrineIdle);
    GoIdle(initial);
}

// Only the end event advances anything, and only from the three transition states. End events
// reaching a looping state are ignored.
void FixedItemShrine::AnimationCallback(int channel, const Name& event) {
    FixedItem::AnimationCallback(channel, event);
    if (event != action_support::EndEvent())
        return;
    switch (GetCurrentState()) {
        case FixedItemState_ShrineIdleToActive:
            SetCurrentState(FixedItemState_ShrineActive);
            GoActive(false);
            break;
        case FixedItemState_ShrineActiveToDormant:
            SetCurrentState(FixedItemState_ShrineDormant);
            GoDormant(false);
            break;
        case FixedItemState_ShrineDormantToIdle:
            SetCurrentState(FixedItemState_ShrineIdle);
            GoIdle(false);
            break;
        default:
            break;
    }
}

// Counts the effect slots currently holding an effect, at most three.
std::size_t FixedItemShrine::GetAttachedEffectCount() const {
    std::size_t count = 0;
    for (const auto& effect : mEffects)
        count += effect.Get() ? 1 : 0;
    return count;
}

void FixedItemShrine::PlaceEffectsInWorld() {
    for (auto& held : mEffects) {
        // Release empties the slot before the effect is detached, so after this loop all three
        // slots are empty.
        EffectEntity* effect = held.Release();
        if (!effect)
            continue;
        // Left where the shrine stands, to finish there.
        effect->StopEmitting();
        Detach(effect);
        if (IsInWorld())
            effect->AddToWorld(GetCoords(), true);
        else
            Singleton<ObjectManager>::Get().DestroyObjectEx(effect, "Game/FixedItemShrine", 0);
    }
}

// Replaces the slot's content. It attaches at identity offset, at the named attach point, or with
// no point when none is configured.
void FixedItemShrine::StartAttachedEffect(Effect which) {
    if (mEffectNames[which].empty())
        return;
    auto* effect =
        Singleton<ObjectManager>::Get().CreateObjectFromFile<EffectEntity>(mEffectNames[which]);
    if (!effect)
        return;
    mEffects[which].Reset(effect);
    effect->StartEmitting();
    Attach(effect, Coords::Identity(),
           mAttachPoints[which].empty() ? nullptr : mAttachPoints[which].c_str());
}

void FixedItemShrine::StartIdleEffect() {
    // Held effects are released first so the idle effects never stack on the previous ones.
    PlaceEffectsInWorld();
    StartAttachedEffect(IdleLooping);
    StartAttachedEffect(DormantToIdle);
}

void FixedItemShrine::StartActiveEffect() {
    PlaceEffectsInWorld();
    StartAttachedEffect(ActiveOneShot);
    if (mActiveMeshFx.empty() || !IsInWorld())
        return;
    // The mesh fx is not held by the shrine: it is placed in the world and started, and only while
    // the shrine is in the world.
    if (auto* mesh = Singleton<ObjectManager>::Get().CreateObjectFromFile<FxMesh>(mActiveMeshFx)) {
        mesh->AddToWorld(GetCoords());
        mesh->Start();
    }
}

// --- FixedItemShrineController ---

void FixedItemShrineController::LoadFromDatabase(const std::string& record) {
    // All three times are kept in milliseconds; the radius is used as read.
    FixedItemController::LoadFromDatabase(record);
    const LoadTable table = Singleton<ObjectManager>::Get().GetLoadTable(record);
    mOneTimeUse = table.GetBool("oneTimeUse");
    mActiveTime = SecondsToMs(table, "shrineActiveTime");
    mDormantTime = SecondsToMs(table, "shrineDormantTime");
    mSampleTime = SecondsToMs(table, "shrineSampleTime");
    mRadius = table.GetFloat("shrineRadius");
}

void FixedItemShrineController::InitialUpdate() {
    // Each transition counts as the phase it leads to. The timers are not restored and stay 0, so
    // a restored active shrine samples once and turns dormant on its first Update. Any other item
    // state leaves the phase None, which TouchedByActor never accepts.
    switch (GetItemState()) {
        case FixedItemState_ShrineIdle:
        case FixedItemState_ShrineDormantToIdle:
            mState = Idle;
            break;
        case FixedItemState_ShrineIdleToActive:
        case FixedItemState_ShrineActive:
            mState = Active;
            break;
        case FixedItemState_ShrineActiveToDormant:
        case FixedItemState_ShrineDormant:
            mState = Dormant;
            break;
        default:
            break;
    }
}

void FixedItemShrineController::Enqueue(FixedItem_State state) {
    FixedItem* shrine = GetParent();
    // Only the idle-to-active change carries the activator; every other change sends 0.
    shrine->Enqueue(std::make_unique<FixedItemStateChangeConfigCmd>(
        shrine->GetObjectId(), state, state == FixedItemState_ShrineIdleToActive ? mActivator : 0,
        true));
}

bool FixedItemShrineController::TouchedByActor() {
    FixedItem* shrine = GetParent();
    // Accepted only while idle, with a parent, and unlocked.
    if (mState != Idle || !shrine || shrine->IsLocked())
        return false;
    // Zeroing the sample timer makes the next Update sample at once. The phase and timers are set
    // before the enqueue and before the loot and skill run.
    mSampleTimer = 0;
    mState = Active;
    mPhaseTimer = mActiveTime;
    mActivator = GetToucherId();
    Enqueue(FixedItemState_ShrineIdleToActive);
    LoadDropLoot();
    RunSkill();
    return true;
}

void FixedItemShrineController::Update(int ms) {
    FixedItemController::Update(ms);
    if (!GetParent())
        return;
    // Timers count down only while positive and may overshoot below zero. With an active time of
    // 3000 and 1000 ms updates, the timer goes 2000, 1000, 0, and the phase ends on the third
    // update.
    if (mPhaseTimer > 0)
        mPhaseTimer -= ms;
    if (mSampleTimer > 0)
        mSampleTimer -= ms;
    // With a sample time of 0, every Update while active samples.
    if (mState == Active && mSampleTimer < 1) {
        mSampleTimer = mSampleTime;
        Sample();
    }
    if (mPhaseTimer >= 1)
        return;
    if (mState == Active) {
        mState = Dormant;
        mPhaseTimer = mDormantTime;
        mActivator = 0;
        Enqueue(FixedItemState_ShrineActiveToDormant);
    } else if (mState == Dormant && !mOneTimeUse) {
        mState = Idle;
        Enqueue(FixedItemState_ShrineDormantToIdle);
    }
}

void FixedItemShrineController::Sample() {
    FixedItem* shrine = GetParent();
    const Character* activator = Singleton<ObjectManager>::Get().GetObject<Character>(mActivator);
    // If the activator no longer exists, no target command is sent for this sample.
    if (!activator || !gGameEngine)
        return;
    std::vector<std::uint32_t> targets;
    // Targets are those on the activator's team within mRadius of the shrine, not of the
    // activator.
    gGameEngine->GetTargetsInRadius(activator->GetTeam(), shrine->GetPosition(), mRadius, targets,
                                    0, true);
    shrine->Enqueue(std::make_unique<FixedItemTargetConfigCmd>(
        shrine->GetObjectId(), mActivator,
        std::vector<unsigned int>(targets.begin(), targets.end())));
}

}  // namespace GAME
