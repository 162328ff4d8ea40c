#pragma once
// Spawns the character's "actor to spawn on death" at its spot, at once or on the death
// animation's "spawnDeathActor" callback, under the id reserved for it.
#include "Game/rules/death/DeathHandler.h"

namespace GAME {

class SpawnActorDeathHandler : public DeathHandler {
public:
    using DeathHandler::DeathHandler;

    void Execute() override;
    void AnimationCallback(const Name& name) override;
    // A rag doll's death has no "End", nor the callback the spawn may wait for: its physics
    // coming to rest ends it, spawning what is still owed.
    void ExternalEvent(const Name& name) override;
    void Reset() override;
    bool NeedsObjectId() const override { return true; }
    void SetObjectId(std::uint32_t id) override { mObjectId = id; }
    virtual void SpawnActor();

private:
    std::uint32_t mObjectId = 0;
    // This death waits for the callback and it has not come.
    bool mSpawnOwed = false;
};

}  // namespace GAME
