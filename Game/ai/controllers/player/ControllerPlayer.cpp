/*
 * Ties a player's controller to its state machine and its bag. Mouse and hot-slot commands pass
 * the character and held-button checks here, then go to the executing player state, which picks
 * and sets the next state. The bag is owned through a unique pointer, pointed back at this
 * controller, and reattached to the player on attach, hand-over and adoption. Death runs through
 * DeathUpdate, which starts one respawn activity per death and waits for both it and the
 * configured delay before RespawnMe moves the player to "Respawning". Three deques queue text,
 * item and NPC-chat entries; readers peek at the front and pop.
 */
#include "Game/ai/controllers/player/ControllerPlayer.h"

#include <memory>

#include "Engine/Engine.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"
#include "Engine/world/World.h"
#include "Game/ai/controllers/player/ControllerPlayerDisabledStates.h"
#include "Game/ai/controllers/player/ControllerPlayerMoveStates.h"
#include "Game/ai/controllers/player/ControllerPlayerStates.h"
#include "Game/characters/Player.h"
#include "Game/characters/actions/CharacterActionHandler.h"
#include "Game/characters/monster/Monster.h"
#include "Game/characters/npc/Npc.h"
#include "Game/core/ActivityManager.h"
#include "Game/core/GameEngine.h"
#include "Game/core/activities/RespawnActivity.h"
#include "Game/core/net/GameEngineServicesModules.h"
#include "Game/core/net/commands/CharacterCommands.h"
#include "Game/core/players/Team.h"
#include "Game/items/hotslots/PlayerHotSlotCtrl.h"
#include "Game/items/inventory/PlayerInventoryCtrl.h"
#include "Game/skills/manager/SkillManager.h"

namespace GAME {

RTTI_IMPLEMENT(ControllerPlayer, ControllerAI)

ControllerPlayer::ControllerPlayer() : mInventoryCtrl(std::make_unique<PlayerInventoryCtrl>()) {
    // The bag needs its controller from the start. Its parent player is set only in
    // PostParentAttached and when a bag is swapped in.
    mInventoryCtrl->SetController(this);
}
ControllerPlayer::~ControllerPlayer() = default;

Player* ControllerPlayer::GetPlayer() const {
    // The parent is looked up by id on every call, so this is null whenever the parent object is
    // gone or is not a Player; every caller below checks for that.
    return Singleton<ObjectManager>::Get().GetObject<Player>(GetParentId());
}

void ControllerPlayer::Load(const LoadTable& table) {
    ControllerAI::Load(table);
    // The table gives seconds, defaulting to 0, which means no extra wait. The value is stored in
    // milliseconds so DeathUpdate can count it down by each update's ms.
    mDeathDelay = SecondsToMilliseconds(table.GetFloat("controllerDeathDelay", 0.0f));
}

void ControllerPlayer::PostParentAttached() {
    // The equipment and the bag both get whatever GetPlayer returns, null included.
    GetEquipmentCtrl().SetParent(GetPlayer());
    mInventoryCtrl->SetParent(GetPlayer());
}

void ControllerPlayer::Update(int ms) {
    ControllerAI::Update(ms);
    mInventoryCtrl->Update(ms);
}

// Hands the current bag to the caller and leaves a newly made one wired to this controller and the
// player. mInventoryCtrl therefore stays non-null, which GetInventoryCtrl and Update rely on when
// they dereference it.
std::unique_ptr<PlayerInventoryCtrl> ControllerPlayer::TakeInventoryCtrl() {
    auto bag = std::move(mInventoryCtrl);
    mInventoryCtrl = std::make_unique<PlayerInventoryCtrl>();
    mInventoryCtrl->SetController(this);
    mInventoryCtrl->SetParent(GetPlayer());
    return bag;
}

void ControllerPlayer::AdoptInventoryCtrl(std::unique_ptr<PlayerInventoryCtrl> bag) {
    // A null bag is ignored, so the current one stays and mInventoryCtrl is never left null;
    // otherwise the bag in place before is destroyed by the assignment.
    if (!bag)
        return;
    mInventoryCtrl = std::move(bag);
    mInventoryCtrl->SetController(this);
    mInventoryCtrl->SetParent(GetPlayer());
}

namespace {

template <class State>
constexpr ControllerAIStateKind MakeState = AIStateKindOf<State, ControllerPlayer>();

struct StateEntry {
    AIStateKey key;
    ControllerAIStateKind kind;
};

// In the order of registration; "Dead" is a second dying state.
const StateEntry kStates[] = {
    {"Startup", MakeState<ControllerPlayerStateStartup>},
    {"Idle", MakeState<ControllerPlayerStateIdle>},
    {"LongIdle", MakeState<ControllerPlayerStateLongIdle>},
    {"MoveTo", MakeState<ControllerPlayerStateMoveTo>},
    {"MoveToNpc", MakeState<ControllerPlayerStateMoveToNpc>},
    {"TalkToNpc", MakeState<ControllerPlayerStateTalkToNpc>},
    {"MoveToItem", MakeState<ControllerPlayerStateMoveToItem>},
    {"PickupItem", MakeState<ControllerPlayerStatePickupItem>},
    {"MoveToFixedItem", MakeState<ControllerPlayerStateMoveToFixedItem>},
    {"UseFixedItem", MakeState<ControllerPlayerStateUseFixedItem>},
    {"MoveToUseSkill", MakeState<ControllerPlayerStateMoveToUseSkill>},
    {"UseSkill", MakeState<ControllerPlayerStateUseSkill>},
    {"MoveToStrategicMovement", MakeState<ControllerPlayerStateMoveToStrategicMovement>},
    {"DoStrategicMovement", MakeState<ControllerPlayerStateDoStrategicMovement>},
    {"Dying", MakeState<ControllerPlayerStateDying>},
    {"Dead", MakeState<ControllerPlayerStateDying>},
    {"Immobilized", MakeState<ControllerPlayerStateImmobilized>},
    {"Stunned", MakeState<ControllerPlayerStateStunned>},
    {"Trapped", MakeState<ControllerPlayerStateTrapped>},
    {"UseSkillWhileTrapped", MakeState<ControllerPlayerStateUseSkillWhileTrapped>},
    {"Respawning", MakeState<ControllerPlayerStateRespawning>},
};

}  // namespace

void ControllerPlayer::RegisterStates() {
    for (const StateEntry& entry : kStates)
        AddState(entry.key, entry.kind);
}

void ControllerPlayer::InitializeStates() {
    // A player that is missing, or already dead when the states start, goes straight to the dead
    // state instead of running the startup state.
    const Player* player = GetPlayer();
    SetState(player && player->IsAlive() ? AIStateId::Startup : AIStateId::Dead,
             ControllerAIStateData());
}

ControllerPlayerState* ControllerPlayer::GetPlayerState() const {
    // Null before the first update, while the pre-start state runs.
    return dynamic_cast<ControllerPlayerState*>(GetExecutingState());
}

// Mouse and hot-slot commands.

bool ControllerPlayer::HandleActionFromMouse(bool primary, bool inPlace, bool second, bool repeat,
                                             const WorldVec3& point, std::uint32_t& target) {
    // Without a character nothing is done, and target is left as it came in.
    const Character* character = GetParentCharacter();
    if (!character)
        return false;
    // A dead or teleporting player loses the held-button memory and reports no target, so a repeat
    // after revival or arrival starts fresh.
    if (!character->IsAlive() || character->IsTeleporting()) {
        mMouseRepeatTarget = 0;
        target = 0;
        return false;
    }
    // Stored so the states can tell a repeat from a fresh click through IsCommandRepeated.
    mCommandRepeated = repeat;
    WorldVec3 working = point;
    // A repeat with a remembered target replays the first click: its target and point replace the
    // ones under the cursor. The target becomes both enemy and ally, so ChooseSkillTarget finds it
    // whatever the skill's target type. A remembered target that has died ends the repeat.
    if (repeat && mMouseRepeatTarget != 0) {
        const Character* repeated =
            Singleton<ObjectManager>::Get().GetObject<Character>(mMouseRepeatTarget);
        if (repeated && !repeated->IsAlive()) {
            mMouseRepeatTarget = 0;
            target = 0;
            return false;
        }
        target = mMouseRepeatTarget;
        mCombatEnemy = mMouseRepeatTarget;
        mCombatAlly = mMouseRepeatTarget;
        working = mMouseRepeatPoint;
    }
    // A fresh click forgets the memory. DefaultRequestSkillAction sets it again when a skill takes
    // the click.
    if (!repeat) {
        mMouseRepeatTarget = 0;
        mMouseRepeatPoint = WorldVec3();
    }
    ControllerPlayerState* state = GetPlayerState();
    if (!state)
        return false;
    // An activated hot slot's skill takes the click ahead of either button's own action; only when
    // it is refused does the button decide.
    if (state->ActivateSuperSkill(inPlace, second, working, target))
        return true;
    return primary ? state->SelectPrimaryAction(inPlace, second, working, target)
                   : state->SelectSecondaryAction(inPlace, second, working, target);
}

// Goes straight to the state's skill request, without the life, teleport and repeat checks that
// HandleActionFromMouse makes.
bool ControllerPlayer::SendSkillAction(Character*, bool inPlace, bool second, std::uint32_t skillId,
                                       const WorldVec3& point, std::uint32_t& target) {
    ControllerPlayerState* state = GetPlayerState();
    return state && state->RequestSkillAction(inPlace, second, skillId, point, target);
}

HotSlotOption* ControllerPlayer::GetPrimarySlotOption() const {
    Player* player = GetPlayer();
    return player ? player->GetPlayerHotSlotCtrl().GetActiveSlotOption(true) : nullptr;
}

HotSlotOption* ControllerPlayer::GetSecondarySlotOption() const {
    Player* player = GetPlayer();
    return player ? player->GetPlayerHotSlotCtrl().GetActiveSlotOption(false) : nullptr;
}

bool ControllerPlayer::UseItem(std::uint32_t itemId, bool flag) {
    // A sale waiting for the server keeps the item in the bag, but the server takes it as it
    // buys it: used meanwhile, it would pay here and be refused there.
    GameEngineClientServicesModule* client =
        gGameEngine ? gGameEngine->GetClientServices() : nullptr;
    if (client && client->IsSaleAwaited(itemId))
        return false;
    ControllerPlayerState* state = GetPlayerState();
    return state && state->RequestUseItem(itemId, flag);
}

bool ControllerPlayer::UsesItems() const {
    const ControllerPlayerState* state = GetPlayerState();
    return state && state->TakesItems();
}

bool ControllerPlayer::ReleasePet(std::uint32_t petId) {
    ControllerPlayerState* state = GetPlayerState();
    return state && state->RequestReleasePet(petId);
}

bool ControllerPlayer::UseRelic(std::uint32_t relicId, std::uint32_t itemId) {
    ControllerPlayerState* state = GetPlayerState();
    return state && state->RequestUseRelic(relicId, itemId);
}

bool ControllerPlayer::HandlePetAction(Character& player, bool, bool, const WorldVec3& point,
                                       std::uint32_t& target) {
    // With no pet selected there is nothing to order. A click on the pet itself returns early, so
    // the selection is kept rather than spent.
    if (mPet == 0 || target == mPet)
        return false;
    // A selection serves one command.
    const std::uint32_t petId = mPet;
    mPet = 0;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    Monster* pet = objects.GetObject<Monster>(petId);
    // The selection is already spent here, even when the pet is gone or belongs to another master.
    if (!pet || pet->GetMasterId() != player.GetObjectId())
        return false;
    if (SoundPak* sound = pet->GetPetAttackSound())
        sound->Play(pet->GetPosition());
    // The orders go on the player (its machine may command it); the pet obeys its leader only.
    const TeamManager* teams = gGameEngine ? gGameEngine->GetTeamManager() : nullptr;
    // A foe monster under the cursor becomes an attack order. Anything else sends the pet to the
    // clicked point: an empty click, a friendly monster, a non-monster, or a missing team manager.
    if (objects.GetObject<Monster>(target) && teams && teams->IsFoe(player.GetObjectId(), target)) {
        player.Enqueue(
            std::make_unique<RequestAllyAttackConfigCmd>(petId, player.GetObjectId(), target));
        return true;
    }
    player.Enqueue(std::make_unique<RequestAllyMoveConfigCmd>(petId, player.GetObjectId(), point));
    return true;
}

bool ControllerPlayer::GiveItemToPlayer(std::uint32_t itemId) {
    // Id 0 is refused before the equipment or the bag sees it.
    if (itemId == 0)
        return false;
    // The equipment gets the first try through AutoInsertItem; only when it refuses does the item
    // go to the bag.
    if (GetEquipmentCtrl().AutoInsertItem(itemId))
        return true;
    return mInventoryCtrl->AddItem(itemId, true);
}

void ControllerPlayer::ClearTarget() {
    SetState("Idle", ControllerAIStateData());
    mCombatEnemy = 0;
    mMouseRepeatTarget = 0;
    mTargetPoint = WorldVec3();
    mMouseRepeatPoint = WorldVec3();
}

unsigned ControllerPlayer::CheckAction(CharacterActionType type) {
    Character* character = GetParentCharacter();
    // Without a character every action is denied.
    if (!character)
        return Deny;
    const CharacterActionHandler& handler = character->GetActionHandler();
    // With no action running every action is allowed. Otherwise the engine decides from the pair
    // of requested and running action types, both passed as unsigned.
    if (!handler.IsActive())
        return Allow;
    return gGameEngine->CheckPlayerAction(static_cast<unsigned>(type),
                                          static_cast<unsigned>(handler.GetActionType()));
}

void ControllerPlayer::FaceTarget(std::uint32_t id) {
    Character* self = GetParentCharacter();
    const Character* other = Singleton<ObjectManager>::Get().GetObject<Character>(id);
    // If either character is missing, or the target is the player itself, the coordinates are left
    // untouched; looking at oneself has no direction.
    if (!self || !other || self == other)
        return;
    WorldCoords coords = self->GetCoords();
    const Vec3 from = coords.GetWorldCoords().origin;
    Vec3 to = other->GetCoords().GetWorldCoords().origin;
    // Looking level: no lean toward a target above or below.
    to.y = from.y;
    // Only the rotation is taken from LookAt. The saved origin of coords.coords is put back, so
    // the character turns in place and does not move.
    const Vec3 origin = coords.coords.origin;
    coords.coords = Coords::LookAt(from, to, Vec3(0.0f, 1.0f, 0.0f));
    coords.coords.origin = origin;
    World::Get().SetCoords(self, coords);
}

void ControllerPlayer::ChatWithNPC(std::uint32_t npcId) {
    // Id 0 skips the lookup. The NPC is given this controller's parent id as the one it converses
    // with.
    Npc* npc = npcId != 0 ? Singleton<ObjectManager>::Get().GetObject<Npc>(npcId) : nullptr;
    if (npc)
        npc->Converse(GetParentId());
}

void ControllerPlayer::BestowToken(const TriggerToken& token) {
    if (Player* player = GetPlayer())
        player->BestowToken(token);
}

void ControllerPlayer::RemoveToken(const TriggerToken& token) {
    if (Player* player = GetPlayer())
        player->RemoveToken(token);
}

// Life cycle.

void ControllerPlayer::BeginStun() {
    // Each stun, hold and trap hook is forwarded to the executing state, whose traits decide
    // whether the begin event interrupts it.
    GetExecutingState()->BeginStun();
}
void ControllerPlayer::EndStun() {
    GetExecutingState()->EndStun();
}
void ControllerPlayer::BeginImmobilize() {
    GetExecutingState()->BeginImmobilize();
}
void ControllerPlayer::EndImmobilize() {
    GetExecutingState()->EndImmobilize();
}
void ControllerPlayer::BeginTrap() {
    GetExecutingState()->BeginTrap();
}
void ControllerPlayer::EndTrap() {
    GetExecutingState()->EndTrap();
}

void ControllerPlayer::CharacterIsDying() {
    // The base class runs first; then the machine switches to "Dying", whatever state was
    // executing.
    ControllerAI::CharacterIsDying();
    SetState("Dying", ControllerAIStateData());
}

void ControllerPlayer::CharacterIsDead() {
    ControllerAI::CharacterIsDead();
    // The teleport destroyed is looked up by the engine's player id, not by this controller's
    // parent id.
    gGameEngine->DestroyFixedItemTeleport(gGameEngine->GetPlayerId());
}

void ControllerPlayer::DeathUpdate(int ms) {
    const Character* character = GetParentCharacter();
    // Runs only once the life state is Dead, so nothing happens during Dying.
    if (!character || character->GetLifeState() != Character_LifeState::Dead)
        return;
    // Zero means no respawn has started yet, so the activity starts once per death and the
    // countdown restarts with it. Without a player nothing starts, and the next update tries
    // again.
    if (mRespawnActivity == 0) {
        if (Player* player = GetPlayer()) {
            mRespawnActivity = gGameEngine->StartRespawnForLocalPlayer(
                player->GetClosestRespawnPoint().GetPosition());
            // The configured delay runs alongside the respawn activity.
            mDeathCountdown = mDeathDelay;
        }
    }
    const auto* activity =
        dynamic_cast<const RespawnActivity*>(ActivityManager::Get()->GetActivity(mRespawnActivity));
    // Example: with a 3000 ms delay and 16 ms updates, the countdown first drops to zero or below
    // on the 188th call, including the call that started the activity (3000 - 3008 = -8). The
    // player respawns then, or later if the activity is still running.
    mDeathCountdown -= ms;
    // A completed activity is soon deleted, so a missing one may still owe the death delay.
    if ((activity && !activity->IsComplete()) || mDeathCountdown > 0)
        return;
    RespawnMe();
    // Clearing the id lets a later death start a new activity.
    mRespawnActivity = 0;
}

void ControllerPlayer::RespawnMe() {
    // Does nothing without the player. The life state is set before the machine enters
    // "Respawning".
    if (Player* player = GetPlayer()) {
        player->SetLifeState(Character_LifeState::Respawning);
        SetState("Respawning", ControllerAIStateData());
    }
}

// Mailboxes.

void ControllerPlayer::SetUserText(const std::string& text, int time) {
    // Empty text or a non-positive time is dropped, so every queued entry has text and a positive
    // time.
    if (!text.empty() && time > 0)
        mUserTextMailbox.push_back({text, time});
}

const std::string& ControllerPlayer::GetMailboxUserText() const {
    // mEmptyText is a member, so the returned reference stays valid after the call even when the
    // queue is empty.
    return mUserTextMailbox.empty() ? mEmptyText : mUserTextMailbox.front().text;
}

int ControllerPlayer::GetMailboxUserTextTime() const {
    return mUserTextMailbox.empty() ? 0 : mUserTextMailbox.front().time;
}

void ControllerPlayer::PopUserText() {
    if (!mUserTextMailbox.empty())
        mUserTextMailbox.pop_front();
}

std::uint32_t ControllerPlayer::GetMailboxItem() const {
    return mItemMailbox.empty() ? 0 : mItemMailbox.front();
}

void ControllerPlayer::PopMailboxItem() {
    if (!mItemMailbox.empty())
        mItemMailbox.pop_front();
}

std::uint32_t ControllerPlayer::GetMailboxNpcChat() const {
    return mNpcChatMailbox.empty() ? 0 : mNpcChatMailbox.front();
}

void ControllerPlayer::PopMailboxNpcChat() {
    if (!mNpcChatMailbox.empty())
        mNpcChatMailbox.pop_front();
}

}  // namespace GAME
