/*
 * Defines the entity actions' serialization, binding and Apply. Each SerializeChildProperties
 * streams the action's fields and then registers its names. The Bind* overrides decide which field
 * an arriving name fills: the bound list, a location id or the skill targets. Apply then commands
 * what is bound and clears mPending once its own completion rule is met. On a networked client,
 * characters other than the local player are skipped through LeftToServer. Kills, invincibility
 * and spawns return early unless DecidesGame() holds.
 */
#include "Game/quests/actions/EntityActions.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/net/NetworkIndexTable.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/streams/IOStream.h"
#include "Game/ai/controllers/ControllerAI.h"
#include "Game/characters/Character.h"
#include "Game/characters/CharacterEvents.h"
#include "Game/characters/anim/AnimationSet.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/net/commands/CharacterCommands.h"
#include "Game/core/util/ServerObjectIds.h"
#include "Game/quests/QuestObjects.h"
#include "Game/quests/conditions/QuestCondition.h"
#include "Game/world/proxies/Proxy.h"

namespace GAME {

GAME_TRIGGER_ACTION_KIND(Action_TaskCreatureToLocation)
GAME_TRIGGER_ACTION_KIND(Action_SpawnEntityAtLocation)
GAME_TRIGGER_ACTION_KIND(Action_KillCreature)
GAME_TRIGGER_ACTION_KIND(Action_SetCharacterInvincible)
GAME_TRIGGER_ACTION_KIND(Action_NpcPlayAnimation)
GAME_TRIGGER_ACTION_KIND(Action_HideNpc)
GAME_TRIGGER_ACTION_KIND(Action_ShowNpc)
GAME_TRIGGER_ACTION_KIND(Action_DisableProxy)
GAME_TRIGGER_ACTION_KIND(Action_FireSkill)

namespace {

// Text for the editor's Describe line, from the allowInterruptions flag.
const char* Interruptions(bool allow) {
    return allow ? "Allow Interruptions" : "Don't Allow Interruptions";
}

// A character the server decides is commanded by the server's own copy of the quest, which the
// other machines follow; a client's request for it would be refused. A client commands its own
// player itself.
bool LeftToServer(std::uint32_t character) {
    // Without networking this is always false, so every character is commanded locally.
    return IsNetworkedClient() && character != LocalPlayerId();
}

}  // namespace

// Sending a creature

void Action_TaskCreatureToLocation::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("creature", mCreature);
    stream.StreamString("location", mLocation);
    stream.StreamBool("fight", mFight);
    stream.StreamBool("canReFire", mCanReFire);
    // Both names go to both registries. BindCreature and BindEntity then compare the arriving name
    // with each field.
    Register(mCreature, true, true);
    Register(mLocation, true, true);
}

void Action_TaskCreatureToLocation::BindCreature(const std::string& name, std::uint32_t id) {
    // The two checks are independent, so a name equal to both fields binds the id and also sets
    // the location.
    if (!mCreature.empty() && RecordNamesEqual(name, mCreature))
        AddBound(id);
    if (!mLocation.empty() && RecordNamesEqual(name, mLocation))
        mLocationId = id;
}

void Action_TaskCreatureToLocation::BindEntity(const std::string& name, std::uint32_t id) {
    // Only a creature-name match reaches the base, which expands a spawn proxy into its primary
    // objects.
    if (!mLocation.empty() && RecordNamesEqual(name, mLocation))
        mLocationId = id;
    if (!mCreature.empty() && RecordNamesEqual(name, mCreature))
        BoundAction::BindEntity(name, id);
}

void Action_TaskCreatureToLocation::BindProxyObjects(const QuestNetMsg_ProxySpawn& message) {
    // Heard under the location's name too: a proxy standing for the place sends whom it made,
    // who are not the ones to go there.
    const std::string name = NetworkIndexTable::Get().NetworkIndexToString(message.proxyNameIndex);
    if (!mCreature.empty() && RecordNamesEqual(name, mCreature))
        mBound = message.primaryObjects;
}

void Action_TaskCreatureToLocation::Apply() {
    // With no creature named, the local player is the one sent. If LocalPlayerId() is 0, AddBound
    // drops it and the next check leaves the action pending.
    if (mBound.empty() && mCreature.empty())
        AddBound(LocalPlayerId());
    if (mBound.empty())
        return;
    // With no location named, the destination is the local player's position, while the move
    // command still receives mLocationId, which stays 0 then.
    const std::uint32_t destinationId = mLocation.empty() ? LocalPlayerId() : mLocationId;
    const Entity* destination =
        destinationId ? Objects().GetObject<Entity>(destinationId) : nullptr;
    if (!destination)
        return;  // pending until the location shows up
    const WorldVec3 position = destination->GetPosition();
    for (std::uint32_t id : mBound) {
        Character* creature = Objects().GetObject<Character>(id);
        // Missing characters and those left to the server are skipped, yet mPending is still
        // cleared below: a found destination is enough to finish.
        if (creature && !LeftToServer(id))
            creature->QuestCommandMove(mLocationId, position, mFight);
    }
    mPending = false;
}

// Spawning at a quest location

void Action_SpawnEntityAtLocation::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("entity", mEntity);
    stream.StreamString("location", mLocation);
    // Only the location is registered. The entity to spawn is a record name passed to
    // CreateEntity, never bound.
    Register(mLocation, false, true);
}

void Action_SpawnEntityAtLocation::BindEntity(const std::string& name, std::uint32_t id) {
    if (!mLocation.empty() && RecordNamesEqual(name, mLocation))
        mLocationId = id;
}

void Action_SpawnEntityAtLocation::Apply() {
    // The location must resolve as a QuestLocation; until it does, Apply returns with the action
    // still pending.
    const auto* location = mLocationId ? Objects().GetObject<QuestLocation>(mLocationId) : nullptr;
    if (mEntity.empty() || !location)
        return;
    // The server makes it for every machine, under an id of its own band.
    if (DecidesGame() && gGameEngine) {
        // Networked games draw the id from the server's Drops band; single-player uses the object
        // manager's next id.
        const std::uint32_t id = gEngine->IsNetworkEnabled()
                                     ? CreateServerObjectId(ServerIdBand::Drops)
                                     : Objects().CreateObjectID();
        // An id of 0 spawns nothing, and a machine that does not decide spawns nothing either.
        // Both still clear mPending below.
        if (id != 0)
            gGameEngine->CreateEntity(location->GetCoords(), mEntity, id);
    }
    mPending = false;
}

// Killing

void Action_KillCreature::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("creatureRecord", mCreature);
    stream.StreamBool("canReFire", mCanReFire);
    // Only the entity registry hears this name; creatures of the name are bound through OnSpawn
    // instead.
    Register(mCreature, false, true);
}

void Action_KillCreature::OnSpawn(const GameEvent_CreatureSpawn& event) {
    // Binding before calling the base makes the base find the id in mBound and rerun Apply for
    // that creature alone.
    if (!mCreature.empty() && RecordNamesEqual(event.objectName, mCreature))
        AddBound(event.objectId);
    CreatureAction::OnSpawn(event);
}

void Action_KillCreature::Apply() {
    // A death is the server's to decide; its own copy of the quest kills for every machine.
    if (!DecidesGame())
        return;
    bool waiting = false;
    bool killed = false;
    for (std::uint32_t id : mBound) {
        const Character* creature = UpCharacter(id, waiting);
        auto* controller =
            creature ? Objects().GetObject<ControllerCombat>(creature->GetControllerId()) : nullptr;
        if (!controller)
            continue;
        controller->KillMe();
        killed = true;
    }
    // The action stays pending until something was killed and nothing was waiting. With {5, 9}
    // bound and 9 not up, 5 dies and the action stays pending; 9's spawn later reruns Apply for 9
    // alone.
    if (killed && !waiting)
        mPending = false;
}

// Invincibility

void Action_SetCharacterInvincible::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("npc", mNpc);
    stream.StreamBool("invincible", mInvincible);
    stream.StreamBool("canReFire", mCanReFire);
    Register(mNpc, true, true);
}

void Action_SetCharacterInvincible::Fire(std::uint32_t, bool reFire) {
    // The re-fire rule is checked here, so FirePending is passed true and does not check again.
    if (reFire && !mCanReFire)
        return;
    // With no npc named, the local player is the target. It is added only while nothing is bound.
    if (mNpc.empty() && mBound.empty())
        AddBound(LocalPlayerId());
    FirePending(reFire, true);
}

void Action_SetCharacterInvincible::Apply() {
    // Invincibility is the server's word alone (clients' commands for it are refused).
    if (!DecidesGame())
        return;
    bool waiting = false;
    bool made = false;
    for (std::uint32_t id : mBound) {
        Character* character = UpCharacter(id, waiting);
        const auto* controller =
            character ? Objects().GetObject<ControllerAI>(character->GetControllerId()) : nullptr;
        // Only characters whose ControllerAI has a nonzero parent id get the command; the rest are
        // skipped.
        if (!controller || controller->GetParentId() == 0)
            continue;
        character->Enqueue(std::make_unique<SetInvincibleConfigCmd>(id, mInvincible));
        made = true;
    }
    if (made && !waiting)
        mPending = false;
}

// Animations and skills

void Action_NpcPlayAnimation::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("npc", mNpc);
    stream.StreamInt("animation", mAnimation);
    stream.StreamBool("allowInterruptions", mAllowInterruptions);
    stream.StreamBool("looping", mLooping);
    Register(mNpc, true, true);
}

std::string Action_NpcPlayAnimation::Describe() const {
    // The stored int is cast to AnimationSet_Type to get its text.
    return "Npc " + Highlight(ShowRecordName(mNpc)) + " play animation " +
           Highlight(AnimationSet::GetAnimTypeAsText(static_cast<AnimationSet_Type>(mAnimation))) +
           " and " + Highlight(Interruptions(mAllowInterruptions));
}

void Action_NpcPlayAnimation::Apply() {
    for (std::uint32_t id : mBound) {
        Character* character = Objects().GetObject<Character>(id);
        if (character && !LeftToServer(id))
            character->QuestCommandPlayAnimation(static_cast<AnimationSet_Type>(mAnimation),
                                                 mLooping, mAllowInterruptions);
    }
    // Any bound id clears mPending, even if every character was skipped.
    if (!mBound.empty())
        mPending = false;
}

void Action_FireSkill::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("skill", mSkill);
    stream.StreamString("source", mSource);
    stream.StreamString("target", mTarget);
    stream.StreamBool("allowInterruptions", mAllowInterruptions);
    Register(mSource, true, true);
    Register(mTarget, true, true);
}

std::string Action_FireSkill::Describe() const {
    return "Fire Skill " + Highlight(ShowRecordName(mSkill)) + " from " +
           Highlight(ShowRecordName(mSource)) + " to " + Highlight(ShowRecordName(mTarget)) +
           " and " + Highlight(Interruptions(mAllowInterruptions));
}

void Action_FireSkill::BindCreature(const std::string& name, std::uint32_t id) {
    // Source and target are matched separately, so one name in both fields puts the id in both
    // lists.
    if (!mSource.empty() && RecordNamesEqual(name, mSource))
        AddBound(id);
    if (!mTarget.empty() && RecordNamesEqual(name, mTarget) &&
        std::find(mTargets.begin(), mTargets.end(), id) == mTargets.end())
        mTargets.push_back(id);
}

void Action_FireSkill::BindEntity(const std::string& name, std::uint32_t id) {
    // A proxy's primary objects each go through BindCreature under the proxy's name, so the name
    // decides source or target.
    if (auto* proxy = dynamic_cast<Proxy*>(Objects().GetObject(id))) {
        std::vector<std::uint32_t> objects;
        proxy->GetPrimaryObjects(objects);
        for (std::uint32_t object : objects)
            BindCreature(name, object);
        return;
    }
    BindCreature(name, id);
}

void Action_FireSkill::BindProxyObjects(const QuestNetMsg_ProxySpawn& message) {
    // The proxy's name says which list its objects replace.
    const std::string name = NetworkIndexTable::Get().NetworkIndexToString(message.proxyNameIndex);
    // An empty name can match no field.
    if (name.empty())
        return;
    if (!mSource.empty() && RecordNamesEqual(name, mSource))
        mBound = message.primaryObjects;
    if (!mTarget.empty() && RecordNamesEqual(name, mTarget))
        mTargets = message.primaryObjects;
}

void Action_FireSkill::Fire(std::uint32_t, bool reFire) {
    // An empty source makes the local player the caster (AddBound drops id 0). An empty target
    // adds the local player to the targets, skipping 0 and duplicates.
    if (mSource.empty())
        AddBound(LocalPlayerId());
    if (mTarget.empty() && LocalPlayerId() != 0 &&
        std::find(mTargets.begin(), mTargets.end(), LocalPlayerId()) == mTargets.end())
        mTargets.push_back(LocalPlayerId());
    // Passing true lets every re-fire repeat.
    FirePending(reFire, true);
}

void Action_FireSkill::Apply() {
    // At least one source and one target are needed; otherwise the action stays pending.
    if (mBound.empty() || mTargets.empty())
        return;
    for (std::uint32_t source : mBound) {
        Character* character = Objects().GetObject<Character>(source);
        if (!character || LeftToServer(source))
            continue;
        // Each source uses the skill on each target: 2 sources and 3 targets make 6 commands.
        for (std::uint32_t target : mTargets)
            character->QuestCommandUseSkill(mSkill, target, mAllowInterruptions);
    }
    // mPending is cleared even when every source was skipped.
    mPending = false;
}

// Visibility

void NpcVisibilityAction::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("npc", mNpc);
    stream.StreamBool("canReFire", mCanReFire);
    // Only the creature registry; BindEntity is empty for these actions.
    Register(mNpc, true, false);
}

void NpcVisibilityAction::BindCreature(const std::string& name, std::uint32_t id) {
    // assign keeps only the latest creature of the name, so a second one of that name replaces the
    // first.
    if (!mNpc.empty() && RecordNamesEqual(name, mNpc))
        mBound.assign(1, id);
}

void NpcVisibilityAction::Apply() {
    // Only the first bound id is used, and it must resolve as an Actor.
    Actor* actor = mBound.empty() ? nullptr : Objects().GetObject<Actor>(mBound.front());
    if (!actor)
        return;
    actor->SetVisibility(Visible());
    mPending = false;
}

// Proxies

void Action_DisableProxy::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("proxy", mProxy);
    // Only the entity registry hears the proxy's name.
    Register(mProxy, false, true);
}

void Action_DisableProxy::BindEntity(const std::string& name, std::uint32_t id) {
    if (!mProxy.empty() && RecordNamesEqual(name, mProxy))
        mBound.assign(1, id);
}

void Action_DisableProxy::BindProxyObjects(const QuestNetMsg_ProxySpawn& message) {
    // Any proxy-spawn message heard replaces the target with that message's proxy id; no name is
    // compared.
    mBound.assign(1, message.proxyId);
}

void Action_DisableProxy::Apply() {
    auto* proxy =
        mBound.empty() ? nullptr : dynamic_cast<Proxy*>(Objects().GetObject(mBound.front()));
    if (!proxy)
        return;
    // A client's copy only settles: the server disables the proxy for everyone.
    if (!(gEngine->IsNetworkEnabled() && !gEngine->IsServer()))
        proxy->Disable();
    mPending = false;
}

}  // namespace GAME
