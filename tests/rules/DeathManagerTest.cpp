// A character's death handlers: the list's life cycle, the effect at the body, and the actor
// spawned under the id the deciding machine reserved, alike on every machine.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/object/ObjectManager.h"
#include "Game/core/GameEngine.h"
#include "Game/rules/death/DeathManager.h"
#include "Game/rules/death/PlayEffectDeathHandler.h"
#include "Game/rules/death/SpawnActorDeathHandler.h"
#include "characters/CharacterTestSupport.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Holds a character with a death manager the test owns, separate from any manager the character
// builds from its record; effect points into a handler owned by that manager, so it stays valid
// only while manager lives.
struct Death {
    Character* character = nullptr;
    std::unique_ptr<DeathManager> manager;
    PlayEffectDeathHandler* effect = nullptr;
};

// The list is built in a fixed order, effect handler first and spawn handler second, and the one
// id CreateObjectIds reserves is the one the spawn handler uses.
Death MakeDeath() {
    Death death;
    death.character = MakeCharacter("Records/Characters/Spawner.dbr");
    death.manager = std::make_unique<DeathManager>(death.character);
    auto effect = std::make_unique<PlayEffectDeathHandler>(death.character);
    death.effect = effect.get();
    death.manager->AddHandler(std::move(effect));
    death.manager->AddHandler(std::make_unique<SpawnActorDeathHandler>(death.character));
    return death;
}

// Each call stores a new Name in a function-static vector and returns a reference to it, so the
// reference outlives the call even if the manager keeps it; the vector grows by one entry per
// call.
const Name& Callback(const char* text) {
    static std::vector<std::unique_ptr<Name>> names;
    names.push_back(std::make_unique<Name>(Name::Create(text)));
    return *names.back();
}

// Yields null when no Character has that id, which is how the tests tell that a spawn has not
// happened yet.
Character* Spawned(std::uint32_t id) {
    return Singleton<ObjectManager>::Get().GetObject<Character>(id);
}

TEST(DeathManager, HandlersRunFromExecuteToPostProcessOnTheirEvents) {
    TestMachine tm;
    InitializeObjects();
    Death death = MakeDeath();
    ASSERT_NE(death.character, nullptr);
    DeathManager& manager = *death.manager;
    EXPECT_FALSE(manager.IsFinished());
    EXPECT_FALSE(manager.IsRunning());  // a living character's frame skips it

    const std::vector<std::uint32_t> ids = manager.CreateObjectIds();
    ASSERT_EQ(ids.size(), 1u);
    // An empty list is refused because the spawn handler needs one id.
    EXPECT_FALSE(manager.SetObjectIds({}));  // too short: refused
    // An id in use (here the body's own) spawns nothing and leaves the body alone.
    ASSERT_TRUE(manager.SetObjectIds({death.character->GetObjectId()}));
    manager.AnimationCallback(Callback("spawnDeathActor"));
    EXPECT_EQ(Spawned(death.character->GetObjectId()), death.character);
    EXPECT_EQ(death.character->GetObjectName(), "Records/Characters/Spawner.dbr");
    // The reserved ids replace the body's id before Execute starts the list.
    ASSERT_TRUE(manager.SetObjectIds(ids));
    manager.Execute();
    // The effect plays at the body and its handler is done; the spawn waits for its callback.
    auto* emitter =
        Singleton<ObjectManager>::Get().GetObject<EffectEntity>(death.effect->GetEffectId());
    ASSERT_NE(emitter, nullptr);
    EXPECT_TRUE(emitter->IsEmitting());
    EXPECT_EQ(emitter->GetAttachParentId(), death.character->GetObjectId());
    EXPECT_EQ(Spawned(ids[0]), nullptr);
    EXPECT_TRUE(manager.IsRunning());
    // 100 ms of update finishes nothing, since the spawn handler still waits for its callback.
    manager.Update(100);
    EXPECT_FALSE(manager.IsFinished());

    // This callback spawns the record's actor under ids[0], with its spawn point at the body's
    // region origin.
    manager.AnimationCallback(Callback("spawnDeathActor"));
    Character* spawned = Spawned(ids[0]);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->GetObjectName(), "Records/Characters/Brute.dbr");
    EXPECT_EQ(spawned->GetSpawnPoint().GetRegionCoords().origin,
              death.character->GetCoords().GetRegionCoords().origin);
    EXPECT_FALSE(manager.IsFinished());
    // "End" finishes the spawn handler, the last one still waiting, so the whole list reports
    // finished.
    manager.AnimationCallback(Callback("End"));
    EXPECT_TRUE(manager.IsFinished());
    // PostProcess ends the cycle by clearing both finished and running; Reset afterwards leaves
    // both false as well.
    manager.PostProcess();
    EXPECT_FALSE(manager.IsFinished());
    EXPECT_FALSE(manager.IsRunning());
    manager.Reset();
    EXPECT_FALSE(manager.IsFinished());
    EXPECT_FALSE(manager.IsRunning());
    // The respawn took the first death's effect off the body: one effect per death, not more.
    const std::uint32_t firstEffect = death.effect->GetEffectId();
    EXPECT_EQ(Singleton<ObjectManager>::Get().GetObject<EffectEntity>(firstEffect), nullptr);
    EXPECT_TRUE(death.character->GetAttachedChildren().empty());
    // Execute after Reset runs the list again and attaches one new effect, which is then the
    // body's only child.
    manager.Execute();
    EXPECT_TRUE(manager.IsRunning());
    EXPECT_FALSE(manager.IsFinished());  // the spawn handler waits for "End" again
    EXPECT_EQ(death.character->GetAttachedChildren(),
              std::vector<std::uint32_t>{death.effect->GetEffectId()});
    ShutdownObjects();
}

TEST(DeathManager, ARemovedBodyTakesItsDeathEffectAlong) {
    TestMachine tm;
    InitializeObjects();
    Character* body = MakeCharacter("Records/Characters/Spawner.dbr");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->GetDeathManager(), nullptr);
    // Execute on the manager built from the record attaches the death effect as a child of the
    // body.
    body->GetDeathManager()->Execute();
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    std::uint32_t effect = 0;
    for (std::uint32_t id : body->GetAttachedChildren())
        if (objects.GetObject<EffectEntity>(id))
            effect = id;
    ASSERT_NE(effect, 0u);
    // Destroying the body also destroys the attached effect.
    objects.DestroyObject(body);
    EXPECT_EQ(objects.GetObject(effect), nullptr);
    ShutdownObjects();
}

TEST(DeathManager, ReservedIdsSpawnTheSameActorIdOnEveryMachine) {
    // The two machines run in turn: ids and deciderSpawn carry the decider's results to the peer,
    // as a die packet would carry them.
    TestMachine decider;
    TestMachine peer;
    std::vector<std::uint32_t> ids;
    std::uint32_t deciderSpawn = 0;
    ON_MACHINE(decider) {
        InitializeObjects();
        Death death = MakeDeath();
        ids = death.manager->CreateObjectIds();
        ASSERT_TRUE(death.manager->SetObjectIds(ids));
        death.manager->Execute();
        death.manager->AnimationCallback(Callback("spawnDeathActor"));
        // deciderSpawn stays 0 if nothing spawned under the reserved id, which the last check
        // reports.
        if (Spawned(ids.at(0)))
            deciderSpawn = ids[0];
        ShutdownObjects();
    }
    ON_MACHINE(peer) {
        InitializeObjects();
        Death death = MakeDeath();
        // The peer's own next ids differ: the actor spawns under the carried id.
        for (int i = 0; i < 3; ++i)
            Singleton<ObjectManager>::Get().CreateObjectID();
        // The carried ids override the peer's own allocation, so the actor lands under the
        // decider's id.
        ASSERT_TRUE(death.manager->SetObjectIds(ids));
        death.manager->Execute();
        death.manager->AnimationCallback(Callback("spawnDeathActor"));
        Character* spawned = Spawned(deciderSpawn);
        ASSERT_NE(spawned, nullptr);
        EXPECT_EQ(spawned->GetObjectName(), "Records/Characters/Brute.dbr");
        ShutdownObjects();
    }
    // Checked after both machines so that a failed decider spawn shows up as its own failure, not
    // only as the peer's failed lookup of id 0.
    EXPECT_NE(deciderSpawn, 0u);
}

}  // namespace
}  // namespace GAME::test
