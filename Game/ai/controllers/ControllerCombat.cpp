/*
 * Adds death, show and hide events, and status effects to the character controller. Each Update
 * checks the character's life after the character update and calls KillMe at zero or below.
 * KillMe, only off the client, runs the gold generator, marks the character Dying, handles a
 * DieAction carrying the death manager's object ids and raises CreatureStartDeath. The Begin and
 * End status pairs act only on the stub of a player controlled elsewhere.
 */
#include "Game/ai/controllers/ControllerCombat.h"

#include <memory>

#include "Engine/Engine.h"
#include "Engine/sys/RecycledBlocks.h"
#include "Engine/text/Name.h"
#include "Game/characters/Character.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/characters/actions/LifeActions.h"
#include "Game/characters/actions/StatusActions.h"
#include "Game/core/GameEngine.h"
#include "Game/core/GameEvents.h"
#include "Game/core/net/commands/CharacterCommands.h"
#include "Game/items/ItemReplicaInfo.h"
#include "Game/items/loot/GoldGenerator.h"
#include "Game/items/loot/LootDrop.h"
#include "Game/items/loot/LootRecordCache.h"
#include "Game/rules/death/DeathManager.h"

namespace GAME {

RTTI_IMPLEMENT(ControllerCombat, ControllerCharacter)

ControllerCombat::ControllerCombat() = default;
ControllerCombat::~ControllerCombat() = default;

void ControllerCombat::Update(int ms) {
    ControllerCharacter::Update(ms);
    Character* character = GetParentCharacter();
    // A missing, dead or invincible character skips both the low-health sound and the death check.
    if (!character || !character->IsAlive() || character->IsInvincible())
        return;
    character->PlayLowHealthSoundIfNeeded(character->GetCurrentLife());
    // Exactly 0.0 life counts as death.
    if (character->GetCurrentLife() <= 0.0f)
        KillMe();
}

void ControllerCombat::HandleEvent(const Name& name) {
    static const Name kShow = Name::Create("show");
    static const Name kHide = Name::Create("hide");
    if (name != kShow && name != kHide)
        return;
    if (Character* character = GetParentCharacter())
        character->Enqueue(std::make_unique<ShowCharacterConfigCmd>(GetParentId(), name == kShow));
}

void ControllerCombat::KillMe() {
    Character* character = GetParentCharacter();
    if (!character || !character->IsAlive())
        return;
    // The server decides every death, a client's own player's too; its DiePacket comes back.
    if (gEngine->IsClient())
        return;
    // Non-player characters never die this way; the class may not be built in this library.
    if (const RTTI_ClassInfo* npc = Character::classInfo.FindByName("Npc");
        npc && character->IsA(*npc))
        return;
    // Gold drops before the Dying state is set and before the DieAction.
    RunGoldGenerator(*character);
    character->SetLifeState(Character_LifeState::Dying);
    std::vector<std::uint32_t> ids;
    if (const DeathManager* deaths = character->GetDeathManager())
        ids = deaths->CreateObjectIds();
    // HandleAction also sends the DieAction to the peers.
    HandleAction(std::make_unique<DieAction>(GetParentId(), std::move(ids)));
    GameEvent_CreatureStartDeath event;
    event.objectId = GetParentId();
    SendGameEvent(event, "CreatureStartDeath");
}

void ControllerCombat::BeginStun() {
    // Begin goes through LocalHandleAction, so the status action runs here and is not sent to
    // peers.
    if (StandsInForPlayer())
        LocalHandleAction(std::make_unique<TakeStunAction>(GetParentId()));
}
void ControllerCombat::EndStun() {
    // End releases the effect on the character directly instead of through an action.
    if (Character* character = StandsInForPlayer() ? GetParentCharacter() : nullptr)
        character->ReleaseStun();
}
void ControllerCombat::BeginImmobilize() {
    if (StandsInForPlayer())
        LocalHandleAction(std::make_unique<ImmobilizeAction>(GetParentId()));
}
void ControllerCombat::EndImmobilize() {
    if (Character* character = StandsInForPlayer() ? GetParentCharacter() : nullptr)
        character->ReleaseImmobilize();
}
void ControllerCombat::BeginTrap() {
    if (StandsInForPlayer())
        LocalHandleAction(std::make_unique<TakeTrapAction>(GetParentId()));
}
void ControllerCombat::EndTrap() {
    if (Character* character = StandsInForPlayer() ? GetParentCharacter() : nullptr)
        character->ReleaseTrap();
}

void ControllerCombat::RunGoldGenerator(Character& character) {
    // The !(> 0) form also rejects a NaN chance, as well as zero and negatives.
    if (character.GetGoldGenerator().empty() || !(character.GetGoldGeneratorChance() > 0.0f))
        return;
    GoldGenerator* generator =
        LootRecordCache::Get().UseGoldGenerator(character.GetGoldGenerator());
    if (!generator)
        return;
    generator->SetChance(character.GetGoldGeneratorChance());
    generator->SetGeneratorLevel(static_cast<float>(character.GetCharLevel()));
    generator->SetMonsterExperience(static_cast<float>(character.GetExperiencePoints()));
    // A pet's kill is its owner's: the player level is his, not the pet's.
    const std::uint32_t attackerId = character.GetAttackerId();
    const Character* attacker =
        FindCharacter(gGameEngine ? gGameEngine->GetMasterAttacker(attackerId) : attackerId);
    generator->SetPlayerLevel(attacker ? static_cast<float>(attacker->GetCharLevel()) : 0.0f);
    // The vector comes from the recycled pool and is given back after each pile is dropped at the
    // character's coordinates.
    std::vector<ItemReplicaInfo> piles = RecycledVectors<ItemReplicaInfo>::Take();
    generator->RunGenerator(piles);
    for (const ItemReplicaInfo& pile : piles)
        DropLootRecord(character.GetCoords(), pile);
    RecycledVectors<ItemReplicaInfo>::Give(piles);
}

}  // namespace GAME
