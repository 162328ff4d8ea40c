/*
 * Gives a fixed item its skill. The base loads a warning and an activation sound and effect, and
 * plays them at the owning item's position with its rotation cleared. The buff variant picks
 * characters within a radius, or just the user, and gives each one a level-1 buff. The spawn
 * variant reserves an object id in GetTargets and later creates the monster under it in
 * ProcessTargetResults. Every variant's ProcessTargetResults first runs the base, so the
 * activation presentation plays even when there are no targets. AssignParent must have been called
 * first; without a parent, PlayFx and the spawn return early.
 */
#include "Game/world/fixeditems/FixedItemSkill.h"

#include "Engine/Engine.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/World.h"
#include "Game/ai/monster/ControllerMonster.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/util/ServerObjectIds.h"
#include "Game/skills/manager/SkillBuffTransfer.h"
#include "Game/world/effects/FxPak.h"
#include "Game/world/fixeditems/FixedItem.h"

namespace GAME {

RTTI_IMPLEMENT(FixedItemSkill, Object)
RTTI_IMPLEMENT(FixedItemSkill_Buff, FixedItemSkill)
RTTI_IMPLEMENT(FixedItemSkill_SpawnMonster, FixedItemSkill)

namespace {
// Converts record seconds to the millisecond ints the skills store, held within the int range, as
// with the bolt lifetimes: 2.5 s gives 2500 ms.
int SecondsToMs(float seconds) {
    return SaturatedInt(seconds * 1000.0f);
}
}  // namespace

// --- FixedItemSkill ---

void FixedItemSkill::Load(const LoadTable& table) {
    Object::Load(table);
    mWarningSound.Reset(GetSoundPakFromRecord(table, "skillWarningSound"));
    mActivateSound.Reset(GetSoundPakFromRecord(table, "skillActivateSound"));
    mWarningFxPak = table.GetString("skillWarningFxPak");
    mActivateFxPak = table.GetString("skillActivateFxPak");
}

// The base has no targets, so its ProcessTargetResults receives an empty list and only plays the
// activation presentation.
void FixedItemSkill::GetTargets(unsigned int, std::vector<unsigned int>&) const {}

void FixedItemSkill::ProcessTargetResults(unsigned int, const std::vector<unsigned int>&) {
    PlayActiveFx();
}

void FixedItemSkill::PlayFx(const std::string& pak, SoundPak* sound) {
    // Without a parent there is no position, so neither the effect nor the sound plays.
    if (!mParent)
        return;
    // At the item's position, the rotation cleared.
    const WorldCoords where(mParent->GetRegion(),
                            Coords::FromOrigin(mParent->GetCoords().coords.origin));
    // An empty pak name skips only the visual effect; the sound below still plays at the same
    // spot.
    if (!pak.empty())
        if (FxPak* effect = Singleton<ObjectManager>::Get().CreateObjectFromFile<FxPak>(pak))
            World::Get().AddEntity(effect, where, true);
    if (sound)
        sound->Play(where.GetPosition());
}

void FixedItemSkill::PlayWarningFx() {
    PlayFx(mWarningFxPak, mWarningSound.Get());
}

void FixedItemSkill::PlayActiveFx() {
    PlayFx(mActivateFxPak, mActivateSound.Get());
}

// Only the two sounds are preloaded, with PreLoad(false); the effect paks are created from file
// when played.
void FixedItemSkill::PreLoad() {
    if (SoundPak* sound = mWarningSound.Get())
        sound->PreLoad(false);
    if (SoundPak* sound = mActivateSound.Get())
        sound->PreLoad(false);
}

// --- FixedItemSkill_Buff ---

void FixedItemSkill_Buff::Load(const LoadTable& table) {
    FixedItemSkill::Load(table);
    mBuffSkillName = table.GetString("buffSkillName");
    mTargetRadius = table.GetFloat("targetRadius");
    mActiveDurationMs = SecondsToMs(table.GetFloat("skillActiveDuration"));
    // A duration that reads as 0 (missing or zero) becomes 1000 ms. A negative one is kept, and
    // GetBuffTimeToLive turns it into 0, a buff that lasts for good.
    if (mActiveDurationMs == 0)
        mActiveDurationMs = 1000;
}

void FixedItemSkill_Buff::GetTargets(unsigned int user, std::vector<unsigned int>& targets) const {
    const Character* character = Singleton<ObjectManager>::Get().GetObject<Character>(user);
    // With a positive radius, a parent and an engine, the targets are what GetTargetsInRadius
    // finds around the item for the user's team. If the user is not a character, nothing is added,
    // not even the user. In every other case the user alone is the target.
    if (mTargetRadius > 0.0f && GetParent() && gGameEngine) {
        if (character)
            gGameEngine->GetTargetsInRadius(character->GetTeam(), GetParent()->GetPosition(),
                                            mTargetRadius, targets, 0, true);
        return;
    }
    targets.push_back(user);
}

void FixedItemSkill_Buff::ProcessTargetResults(unsigned int user,
                                               const std::vector<unsigned int>& targets) {
    FixedItemSkill::ProcessTargetResults(user, targets);
    SkillBuffTransfer transfer;
    transfer.buffName = mBuffSkillName;
    transfer.level = 1;
    // GetBuffTimeToLive never returns a negative value, so this cast cannot wrap.
    transfer.timeToLive = static_cast<std::uint32_t>(GetBuffTimeToLive());
    // The caster is the item itself, or 0 when it has no parent.
    transfer.casterId = GetParent() ? GetParent()->GetObjectId() : 0;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // Ids that no longer resolve to a character on this machine are skipped.
    for (const unsigned int id : targets)
        if (Character* character = objects.GetObject<Character>(id))
            character->ControllerAddSkillBuff(transfer, {}, false);
}

// --- FixedItemSkill_SpawnMonster ---

void FixedItemSkill_SpawnMonster::Load(const LoadTable& table) {
    FixedItemSkill::Load(table);
    mMonsterName = table.GetString("monsterName");
    // A timeToLive of 0 leaves the monster without a set lifetime (see the check at the spawn).
    mTimeToLiveMs = SecondsToMs(table.GetFloat("timeToLive"));
}

void FixedItemSkill_SpawnMonster::GetTargets(unsigned int,
                                             std::vector<unsigned int>& targets) const {
    // The id is chosen here, on the deciding machine, from the band only it draws from: every
    // machine then makes the same monster under it.
    if (mMonsterName.empty())
        return;
    // An id of 0 means none was obtained. The list then stays empty and nothing is spawned.
    if (const std::uint32_t id = CreateServerObjectId(ServerIdBand::Drops); id != 0)
        targets.push_back(id);
}

void FixedItemSkill_SpawnMonster::ProcessTargetResults(unsigned int user,
                                                       const std::vector<unsigned int>& targets) {
    FixedItemSkill::ProcessTargetResults(user, targets);
    if (mMonsterName.empty() || !GetParent())
        return;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (const unsigned int id : targets) {
        // Creating under an id in use would destroy what holds it.
        if (id == 0 || objects.GetObject(id)) {
            gEngine->Log(1, "FixedItemSkill_SpawnMonster %s: id %u is in use, %s not spawned",
                         GetObjectName().c_str(), id, mMonsterName.c_str());
            continue;
        }
        // Creating the monster under the id chosen on the deciding machine gives every machine the
        // same object id for it.
        auto* monster = objects.CreateObjectFromFile<Monster>(mMonsterName, id);
        if (!monster)
            continue;
        if (mTimeToLiveMs > 0)
            monster->SetLifetime(mTimeToLiveMs);
        // The spawn point and the world placement both use the item's full coordinates, rotation
        // included.
        monster->SetSpawnPoint(GetParent()->GetCoords());
        World::Get().AddEntity(monster, GetParent()->GetCoords(), true);
        // The user becomes the monster's most hated enemy, so the monster turns on whoever opened
        // the item.
        if (ControllerMonster* controller = monster->GetMonsterController())
            controller->SetMostHatedEnemy(user);
    }
}

}  // namespace GAME
