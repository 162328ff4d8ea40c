/*
 * Spawns the character's death actor once per death, either at once in Execute or, for a character
 * that waits, on the spawn callback or when a rag doll's physics comes to rest. mSpawnOwed marks a
 * spawn still outstanding so that the rest event can make it up. The handler finishes on the
 * animation's End or on physics completion.
 */
#include "Game/rules/death/SpawnActorDeathHandler.h"

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/rules/death/DeathNames.h"

namespace GAME {

void SpawnActorDeathHandler::Execute() {
    mFinished = false;
    // A spawn is owed only when there is a character and it waits for the callback; any other
    // character spawns right below.
    mSpawnOwed = mCharacter && mCharacter->ShouldWaitForCallbackToSpawn();
    if (mCharacter && !mSpawnOwed)
        SpawnActor();
}

void SpawnActorDeathHandler::AnimationCallback(const Name& name) {
    if (mCharacter && mCharacter->ShouldWaitForCallbackToSpawn() &&
        name == DeathNames::SpawnDeathActor()) {
        // Cleared before spawning so a later PhysicsComplete does not spawn a second actor for the
        // same death.
        mSpawnOwed = false;
        SpawnActor();
    }
    if (name == DeathNames::End())
        Finish();
}

void SpawnActorDeathHandler::ExternalEvent(const Name& name) {
    if (name != DeathNames::PhysicsComplete())
        return;
    if (mSpawnOwed) {
        mSpawnOwed = false;
        SpawnActor();
    }
    Finish();
}

void SpawnActorDeathHandler::Reset() {
    DeathHandler::Reset();
    mSpawnOwed = false;
}

void SpawnActorDeathHandler::SpawnActor() {
    // Without a reserved id, meaning SetObjectId was never given a nonzero one, nothing is
    // spawned.
    if (!mCharacter || mObjectId == 0)
        return;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // Creating under an id in use would destroy its object (perhaps the dead body itself).
    if (objects.GetObject(mObjectId)) {
        gEngine->Log(1, "SpawnActorDeathHandler: %s: object id %u is in use, %s not spawned",
                     mCharacter->GetObjectName().c_str(), mObjectId,
                     mCharacter->GetActorToSpawnOnDeath().c_str());
        return;
    }
    auto* actor =
        objects.CreateObjectFromFile<Character>(mCharacter->GetActorToSpawnOnDeath(), mObjectId);
    if (!actor)
        return;
    actor->SetSpawnPoint(mCharacter->GetCoords());
    World::Get().AddEntity(actor, actor->GetSpawnPoint(), true);
}

}  // namespace GAME
