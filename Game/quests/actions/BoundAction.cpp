/*
 * Implements the binding path that every BoundAction shares. Register puts each non-empty name on
 * the quest repository's lists. The repository's callbacks (creature update, generic entity
 * update, or networked proxy-spawn message) feed the Bind* hooks, then Rebind, which applies again
 * only while mPending is set. FirePending is how a firing enters this path: it sets the flag and
 * applies at once. CreatureAction adds a spawn handler that reruns Apply for just the spawned
 * creature, using mSpawned, which UpCharacter reads.
 */
#include "Game/quests/actions/BoundAction.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/streams/IOStream.h"
#include "Game/characters/Character.h"
#include "Game/characters/CharacterEvents.h"
#include "Game/core/ObjectLookup.h"
#include "Game/quests/QuestRepository.h"
#include "Game/quests/conditions/QuestCondition.h"
#include "Game/world/proxies/Proxy.h"

namespace GAME {

bool IsNetworkedClient() {
    // Networking must be on and DecidesGame() false; with networking off this is false whatever
    // DecidesGame() returns.
    return gEngine->IsNetworkEnabled() && !DecidesGame();
}

void BoundAction::StreamChildProperties(IOStream& stream) {
    stream.StreamBool("isPendingFire", mPending);
}

void BoundAction::Register(const std::string& name, bool creatures, bool entities) {
    // An empty name registers nothing, so an unset field never hears of initial updates.
    if (name.empty())
        return;
    QuestRepository& quests = *QuestRepository::Get();
    if (creatures)
        quests.AddCreatureInitialUpdate(name, this);
    if (entities)
        quests.AddGenericEntityInitialUpdate(name, this);
}

void BoundAction::AddBound(std::uint32_t id) {
    // Id 0 is never bound and duplicates are skipped: binding 7, 7, 0 in turn leaves {7}.
    if (id != 0 && std::find(mBound.begin(), mBound.end(), id) == mBound.end())
        mBound.push_back(id);
}

void BoundAction::OnCreatureInitialUpdate(const GameEvent_CreatureInitialUpdate& event) {
    BindCreature(event.objectName, event.objectId);
    Rebind();
}

void BoundAction::OnGenericEntityInitialUpdate(const GameEvent_GenericEntity& event) {
    BindEntity(event.objectName, event.objectId);
    Rebind();
}

void BoundAction::OnGenericEntityInitialUpdate_Net(const QuestNetMsg_ProxySpawn& message) {
    BindProxyObjects(message);
    Rebind();
}

void BoundAction::BindCreature(const std::string&, std::uint32_t id) {
    AddBound(id);
}

void BoundAction::BindEntity(const std::string&, std::uint32_t id) {
    if (auto* proxy = dynamic_cast<Proxy*>(Objects().GetObject(id))) {
        std::vector<std::uint32_t> objects;
        proxy->GetPrimaryObjects(objects);
        for (std::uint32_t object : objects)
            AddBound(object);
        return;
    }
    AddBound(id);
}

void BoundAction::BindProxyObjects(const QuestNetMsg_ProxySpawn& message) {
    // The message's list replaces the bound ids outright, dropping any bound earlier from local
    // updates.
    mBound = message.primaryObjects;
}

void BoundAction::FirePending(bool reFire, bool canReFire) {
    // A re-fire that may not repeat leaves mPending and the effect untouched.
    if (reFire && !canReFire)
        return;
    mPending = true;
    Apply();
}

CreatureAction::CreatureAction(std::uint32_t id)
    : BoundAction(id), mSpawnHandler("GameEvent_CreatureSpawn", "Action") {
    mSpawnHandler.SetOwner(this, &CreatureAction::OnSpawn);
}

void CreatureAction::OnSpawn(const GameEvent_CreatureSpawn& event) {
    if (std::find(mBound.begin(), mBound.end(), event.objectId) == mBound.end())
        return;
    // The others had the command when it found them up; given again, a skill would go twice.
    mSpawned = event.objectId;
    // While mSpawned is set, UpCharacter hands Apply only that creature. It is reset to 0
    // afterwards so later applies see every bound id again.
    Rebind();
    mSpawned = 0;
}

Character* CreatureAction::UpCharacter(std::uint32_t id, bool& waiting) const {
    Character* character = Objects().GetObject<Character>(id);
    // A character still before its initial update is skipped and reported through waiting, so
    // Apply can stay pending for it.
    if (character && !character->HasDoneInitialUpdate()) {
        waiting = true;
        return nullptr;
    }
    // With mSpawned 0 every found character qualifies; during a spawn only that id does. A missing
    // object returns null without setting waiting.
    return mSpawned == 0 || id == mSpawned ? character : nullptr;
}

}  // namespace GAME
