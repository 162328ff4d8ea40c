#include "Game/items/ItemNetworkCreation.h"

#include <cmath>

#include "Engine/Engine.h"
#include "Engine/net/FrameStrikes.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/sys/RandomUniform.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/items/Item.h"
#include "Game/items/ItemCharacterServices.h"
#include "Game/items/ItemSeed.h"

namespace GAME {

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kDropRadius = 0.5f;
constexpr float kDropHeight = 1.0f;
constexpr float kDropLift = 4.0f;
constexpr float kMaxSpin = 8.0f;
constexpr int kDroppedPhysics = 2;
}  // namespace

Item* CreateItemFromRequest(std::uint32_t character, const WorldCoords& where,
                            const ItemReplicaInfo& record, std::wstring* nameOut) {
    Item* item = Item::CreateItem(record);
    if (!item)
        return nullptr;
    if (nameOut)
        item->GetGameDescription(*nameOut);
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    if (character != 0) {
        // The server makes the item as the request comes, the clients as its news comes: every
        // machine gives it at the same point, or a ring put straight onto a finger would raise
        // the wearer's life there a step before here.
        const std::uint32_t id = item->GetObjectId();
        FrameStrikes::RunOrHold(character, [character, id] {
            ObjectManager& table = Singleton<ObjectManager>::Get();
            Item* made = table.GetObject<Item>(id);
            if (!made)
                return;
            Character* receiver = table.GetObject<Character>(character);
            if (receiver && ItemCharacterServices::Get().GiveItemToCharacter(*receiver, *made))
                return;
            if (!receiver)
                gEngine->Log(1, "GameEngine: Unable to resolve character (%d) to give item (%d)",
                             static_cast<int>(character), static_cast<int>(id));
            table.DestroyObjectEx(made, "Game/ItemNetworkCreation", __LINE__);
        });
        // Alone the give has run, and may have destroyed the item.
        return objects.GetObject<Item>(id);
    }

    RandomUniform random;
    SeedItemGenerator(random, item->GetReplicaInfo().seed);
    const float theta = random.FGenerate(0.0f, kTwoPi);
    const Vec3 offset(kDropRadius * std::cos(theta), kDropHeight, kDropRadius * std::sin(theta));
    const float phi = random.FGenerate(0.0f, kTwoPi);
    Coords placed = Coords::FromAxisAngle(Vec3(0.0f, 1.0f, 0.0f), phi);
    placed.origin = where.coords.origin + offset;
    // A headless item has no pose to reset: it is dropped with the physics of a loose object.
    item->SetPhysicsType(kDroppedPhysics);
    // A place in no region of this world is logged by the world; nothing else would take the item.
    if (!World::Get().AddEntity(item, WorldCoords(where.region, placed), true)) {
        objects.DestroyObjectEx(item, "Game/ItemNetworkCreation", __LINE__);
        return nullptr;
    }
    Vec3 linear = where.coords.zAxis;
    linear.y += kDropLift;
    const float spinX = random.FGenerate(-kMaxSpin, kMaxSpin);
    const float spinY = random.FGenerate(-kMaxSpin, kMaxSpin);
    const float spinZ = random.FGenerate(-kMaxSpin, kMaxSpin);
    item->SetVelocities(linear, Vec3(spinX, spinY, spinZ));
    item->SetDropSoundToPlay();
    return item;
}

}  // namespace GAME
