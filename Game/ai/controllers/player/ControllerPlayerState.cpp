/*
 * Turns a click or hot-slot use into the next state of the player's machine. The Select and
 * Activate methods sort the click by what it is on. The Request methods pass it on only when the
 * state's traits (takesClicks, takesItems, interruptible) allow. The Default methods measure
 * distances and reach to choose between acting at once and walking first. Each choice ends in
 * SetState with the target id in the data's ally field (and, for skills, in enemy too), plus a
 * point to act at or walk to. Item, pet and relic uses are queued on the player as commands rather
 * than acted on here.
 */
#include "Game/ai/controllers/player/ControllerPlayerState.h"

#include <memory>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Game/characters/actions/InteractionActions.h"
#include "Game/characters/npc/Npc.h"
#include "Game/core/net/commands/ItemCommands.h"
#include "Game/items/Item.h"
#include "Game/items/hotslots/PlayerHotSlotCtrl.h"
#include "Game/quests/QuestObjects.h"
#include "Game/skills/SkillActivated.h"
#include "Game/skills/manager/SkillManager.h"
#include "Game/world/fixeditems/FixedItem.h"
#include "Game/world/strategic/StrategicMovementBase.h"

namespace GAME {

namespace {

// A click closer than this to the feet is no move.
constexpr float kMinimumMoveDistance = 1.6f;
// Tolerance passed to CanMoveTo whenever a point is tested for whether it can be walked to.
constexpr float kReachableDistance = 0.5f;
// Margin given to NearTarget: an NPC within it is talked to without walking.
constexpr float kNpcTalkMargin = 3.0f;
// Added to the player's extents and the item's bounding radius to make the pickup reach.
constexpr float kItemReachMargin = 1.0f;
// How far beyond reach a reachable spot may leave an item that is still picked up.
constexpr float kItemStretch = 6.0f;
// Radius passed to GetValidTarget when a skill checks its target against the click.
constexpr float kValidTargetRadius = 1.5f;

// Puts the object id in the ally field, with an optional point; without one the point is left
// default.
ControllerAIStateData ObjectData(std::uint32_t object, const WorldVec3& point = WorldVec3()) {
    return ControllerAIStateData({.ally = object, .point = point});
}

}  // namespace

// The distance checks below measure from the path position. A missing character gives a default
// point.
WorldVec3 ControllerPlayerState::MyPosition() {
    Player* self = GetCharacter();
    return self ? self->GetPathPosition() : WorldVec3();
}

bool ControllerPlayerState::Reachable(const WorldVec3& point) {
    Player* self = GetCharacter();
    return self && self->CanMoveTo(point, kReachableDistance);
}

Skill* ControllerPlayerState::CurrentSkill() const {
    return Objects().GetObject<Skill>(GetCurrentSkillID());
}

// Command selection.

bool ControllerPlayerState::SelectPrimaryAction(bool inPlace, bool second, const WorldVec3& point,
                                                unsigned& target) {
    Player* self = GetCharacter();
    if (!self)
        return false;
    // A click on an object goes to the handler for its kind, tested in this order. These branches
    // return false even when the handler sets a state. Character targets such as enemies fall
    // through to the skill step.
    if (target != 0) {
        if (Objects().GetObject<Npc>(target)) {
            RequestNpcAction(inPlace, second, point, target);
            return false;
        }
        if (Item* item = Objects().GetObject<Item>(target)) {
            RequestItemAction(inPlace, second, point, *item);
            return false;
        } else if (Objects().GetObject<FixedItem>(target)) {
            RequestFixedItemAction(inPlace, second, point, target);
            return false;
        } else if (Objects().GetObject<StrategicMovementBase>(target)) {
            RequestStrategicMovementAction(inPlace, second, point, target);
            return false;
        }
    }
    const PlayerHotSlotCtrl& slots = self->GetPlayerHotSlotCtrl();
    // An object target or an in-place click uses the primary slot's skill, unless the disable
    // override is set. A plain ground click skips skills and moves.
    if (!slots.GetDisableHotSlotsOverride() && (target != 0 || inPlace)) {
        const HotSlotOption* option = GetController()->GetPrimarySlotOption();
        const std::uint32_t skill = option ? option->GetSkillId() : 0;
        if (skill != 0) {
            if (RequestSkillAction(inPlace, second, skill, point, target))
                return false;
            // A refused slot skill falls back to the default skill. When that is refused too, the
            // click becomes a move.
            const std::uint32_t fallback = self->GetSkillManager().GetDefaultSkillId();
            if (RequestSkillAction(inPlace, second, fallback, point, target))
                return false;
        }
    }
    RequestMoveAction(inPlace, second, point);
    // True reports that the click fell through to a move, not that a move started: the move may be
    // too short, unreachable or refused by the state's traits.
    return true;
}

bool ControllerPlayerState::SelectSecondaryAction(bool inPlace, bool second, const WorldVec3& point,
                                                  unsigned& target) {
    Player* self = GetCharacter();
    if (!self || self->GetPlayerHotSlotCtrl().GetDisableHotSlotsOverride())
        return false;
    const HotSlotOption* option = GetController()->GetSecondarySlotOption();
    if (!option)
        return false;
    const std::uint32_t skill = option->GetSkillId();
    // Without a skill, only a potion slot that is ready does anything, and it is activated. The
    // secondary button never moves the player.
    if (skill == 0) {
        PlayerHotSlotCtrl& slots = self->GetPlayerHotSlotCtrl();
        if (option->GetType() == HotSlotOption::kPotion &&
            slots.GetSecondaryStatus() == HotSlotStatus_Ready)
            slots.ActivateSecondarySlot();
        return false;
    }
    if (RequestSkillAction(inPlace, second, skill, point, target))
        return false;
    // After a refusal, the default skill is tried only when the slot's skill asks for it through
    // UseDefaultWhenUnavailable.
    const auto* activated = Objects().GetObject<SkillActivated>(skill);
    if (activated && activated->UseDefaultWhenUnavailable())
        RequestSkillAction(inPlace, second, self->GetSkillManager().GetDefaultSkillId(), point,
                           target);
    // False whether or not a skill was taken, so HandleActionFromMouse reports every secondary
    // click as not taken.
    return false;
}

bool ControllerPlayerState::ActivateSuperSkill(bool inPlace, bool second, const WorldVec3& point,
                                               unsigned& target) {
    Player* self = GetCharacter();
    if (!self)
        return false;
    PlayerHotSlotCtrl& slots = self->GetPlayerHotSlotCtrl();
    // Acts only while some hot slot is activated. Its option is read with true, the same argument
    // GetPrimarySlotOption passes.
    if (slots.GetDisableHotSlotsOverride() || !slots.IsAnySlotActive())
        return false;
    const HotSlotOption* option = slots.GetActiveSlotOption(true);
    return option && RequestSkillAction(inPlace, second, option->GetSkillId(), point, target);
}

// Items, pets, relics and disabling events.

bool ControllerPlayerState::RequestUseItem(std::uint32_t id, bool flag) {
    // A state whose traits have takesItems false returns false and queues nothing; pets and relics
    // follow the same rule.
    return mTraits.takesItems && DefaultRequestUseItemAction(id, flag);
}

bool ControllerPlayerState::RequestReleasePet(std::uint32_t id) {
    return mTraits.takesItems && DefaultRequestReleasePetAction(id);
}

bool ControllerPlayerState::RequestUseRelic(std::uint32_t relicId, std::uint32_t itemId) {
    return mTraits.takesItems && DefaultRequestUseRelicAction(relicId, itemId);
}

void ControllerPlayerState::BeginImmobilize() {
    // A state that isn't interruptible ignores the start of a hold, and likewise of a trap or
    // stun.
    if (mTraits.interruptible)
        DefaultBeginImmobilizeAction();
}

void ControllerPlayerState::BeginTrap() {
    if (mTraits.interruptible)
        DefaultBeginTrapAction();
}

void ControllerPlayerState::BeginStun() {
    if (mTraits.interruptible)
        DefaultBeginStunAction();
}

// Id 0 or a missing player is refused. True means a command holding the player's id and the item
// id was enqueued, not that the item was used.
bool ControllerPlayerState::DefaultRequestUseItemAction(std::uint32_t id, bool flag) {
    Player* self = GetCharacter();
    if (id == 0 || !self)
        return false;
    self->Enqueue(std::make_unique<UseItemConfigCmd>(self->GetObjectId(), id, flag));
    return true;
}

bool ControllerPlayerState::DefaultRequestReleasePetAction(std::uint32_t id) {
    Player* self = GetCharacter();
    // Only a missing player refuses; the pet id is passed on as given.
    if (!self)
        return false;
    self->Enqueue(std::make_unique<ReleasePetConfigCmd>(self->GetObjectId(), id));
    return true;
}

bool ControllerPlayerState::DefaultRequestUseRelicAction(std::uint32_t relicId,
                                                         std::uint32_t itemId) {
    Player* self = GetCharacter();
    if (relicId == 0 || itemId == 0 || !self)
        return false;
    self->Enqueue(std::make_unique<UseRelicConfigCmd>(self->GetObjectId(), relicId, itemId));
    return true;
}

void ControllerPlayerState::EngageNpc(std::uint32_t npc, bool first, bool second) {
    // The controller receives the action with its parent id as the actor; PickupItem works the
    // same way.
    GetController()->HandleAction(
        std::make_unique<EngageNpcAction>(GetController()->GetParentId(), npc, first, second));
}

void ControllerPlayerState::PickupItem(std::uint32_t item) {
    GetController()->HandleAction(
        std::make_unique<PickUpAction>(GetController()->GetParentId(), item));
}

// Click requests: the defaults unless the state refuses clicks.

bool ControllerPlayerState::RequestSkillAction(bool inPlace, bool second, std::uint32_t skillId,
                                               const WorldVec3& point, std::uint32_t& target) {
    return mTraits.takesClicks &&
           DefaultRequestSkillAction(inPlace, second, skillId, point, target);
}

void ControllerPlayerState::RequestNpcAction(bool inPlace, bool second, const WorldVec3& point,
                                             std::uint32_t npc) {
    if (mTraits.takesClicks)
        DefaultRequestNpcAction(inPlace, second, point, npc);
}

void ControllerPlayerState::RequestItemAction(bool inPlace, bool second, const WorldVec3& point,
                                              Item& item) {
    if (mTraits.takesClicks)
        DefaultRequestItemAction(inPlace, second, point, item);
}

void ControllerPlayerState::RequestFixedItemAction(bool inPlace, bool second,
                                                   const WorldVec3& point,
                                                   std::uint32_t fixedItem) {
    if (mTraits.takesClicks)
        DefaultRequestFixedItemAction(inPlace, second, point, fixedItem);
}

void ControllerPlayerState::RequestStrategicMovementAction(bool inPlace, bool second,
                                                           const WorldVec3& point,
                                                           std::uint32_t object) {
    if (mTraits.takesClicks)
        DefaultRequestStrategicMovementAction(inPlace, second, point, object);
}

void ControllerPlayerState::RequestMoveAction(bool inPlace, bool second, const WorldVec3& point) {
    if (mTraits.takesClicks)
        DefaultRequestMoveAction(inPlace, second, point);
}

void ControllerPlayerState::DefaultRequestMoveAction(bool, bool, const WorldVec3& point) {
    // An invalid point does nothing. Example: a click 1.2 from the path position is below 1.6 and
    // ignored. One 5 away is walked to if reachable, else to the furthest point toward it, if that
    // is reachable.
    if (!point.IsValid() || MyPosition().DistanceTo(point) < kMinimumMoveDistance)
        return;
    if (Reachable(point)) {
        SetState("MoveTo", ControllerAIStateData({.point = point}));
        return;
    }
    const WorldVec3 furthest = GetCharacter()->GetFurthestMoveToPoint(point);
    if (furthest.IsValid() && Reachable(furthest))
        SetState("MoveTo", ControllerAIStateData({.point = furthest}));
}

void ControllerPlayerState::DefaultRequestNpcAction(bool, bool, const WorldVec3&,
                                                    std::uint32_t npc) {
    Player* self = GetCharacter();
    if (!self)
        return;
    // Within the talk margin the conversation starts at once. Otherwise the walk needs a valid,
    // reachable point beside the NPC's path position, or the click does nothing.
    if (self->NearTarget(npc, kNpcTalkMargin)) {
        SetState("TalkToNpc", ObjectData(npc));
        return;
    }
    const Character* other = FindCharacter(npc);
    if (!other)
        return;
    // Only a look: the walk's path updates take the slot on every machine alike.
    const WorldVec3 moveTo = self->GetMoveToPoint(npc, 0, other->GetPathPosition(), false);
    if (moveTo.IsValid() && Reachable(moveTo))
        SetState("MoveToNpc", ObjectData(npc, moveTo));
}

void ControllerPlayerState::DefaultRequestItemAction(bool, bool, const WorldVec3& point,
                                                     Item& item) {
    Player* self = GetCharacter();
    // An item that isn't in the world, such as one already picked up, ignores the click.
    if (!self || !item.IsInWorld())
        return;
    WorldVec3 itemPosition = item.GetCoords().GetPosition();
    // An item without a valid position is taken to lie at the clicked point; if both are invalid,
    // the click is logged and ignored.
    if (!itemPosition.IsValid())
        itemPosition = point;
    if (!itemPosition.IsValid()) {
        gEngine->Log(1,
                     "Player tried to pick up item when item and mouse position had no valid "
                     "region");
        return;
    }
    const std::uint32_t id = item.GetObjectId();
    // Example: extents 0.5, bounding radius 0.3 and margin 1 give a reach of 1.8, so an item 1.5
    // away is picked up where the player stands.
    const float reach = self->GetExtents() + item.GetBoundingRadius() + kItemReachMargin;
    const WorldVec3 mine = MyPosition();
    if (mine.DistanceTo(itemPosition) <= reach) {
        SetState("PickupItem", ObjectData(id));
        return;
    }
    // The walk ends at the item's move-to point, or, when that is invalid or unreachable, at the
    // furthest move-to point toward the item.
    WorldVec3 moveTo = self->GetMoveToPoint(id, 0, itemPosition);
    if (!moveTo.IsValid() || !Reachable(moveTo))
        moveTo = self->GetFurthestMoveToPoint(itemPosition);
    // A quest item is fetched however far it lies from where the walk can end.
    auto isQuestItem = [&item] { return item.IsA<QuestItem>(); };
    if (moveTo.IsValid()) {
        // Example: with reach 1.8, a walk end 7 from the item leaves 5.2 beyond reach, within the
        // 6 stretch. The player walks there, unless already within reach of that end, in which
        // case the pickup starts now. Beyond the stretch, only a quest item is walked to.
        if (moveTo.DistanceTo(itemPosition) - reach <= kItemStretch) {
            if (mine.DistanceTo(moveTo) < reach)
                SetState("PickupItem", ObjectData(id));
            else
                SetState("MoveToItem", ObjectData(id, moveTo));
        } else if (isQuestItem()) {
            SetState("MoveToItem", ObjectData(id, moveTo));
        }
        return;
    }
    // With no valid walk end at all, the pickup is tried from here when the item is within the
    // stretch or is a quest item.
    if (mine.DistanceTo(itemPosition) - reach <= kItemStretch || isQuestItem())
        SetState("PickupItem", ObjectData(id));
}

void ControllerPlayerState::DefaultRequestFixedItemAction(bool, bool, const WorldVec3&,
                                                          std::uint32_t fixedItem) {
    Player* self = GetCharacter();
    const FixedItem* item = Objects().GetObject<FixedItem>(fixedItem);
    // Nothing happens unless the fixed item exists and lets this player use it.
    if (!self || !item || !item->CanIUse(self->GetObjectId()))
        return;
    const WorldVec3 itemPosition = item->GetPosition();
    const WorldVec3 moveTo = self->GetMoveToPoint(fixedItem, 0, itemPosition);
    if (!moveTo.IsValid())
        return;
    const float reach = item->GetExtraReach();
    const WorldVec3 mine = MyPosition();
    const float toItem = mine.DistanceTo(itemPosition);
    // The item is used at once in two cases: the walk end is within the player's extents plus the
    // extra reach, or walking would not bring the player closer. Example: 4 away now, walk end 3.5
    // from the item, extra reach 1: 4.5 ≥ 4, so it is used from here.
    if (self->GetExtents() + reach >= mine.DistanceTo(moveTo) ||
        moveTo.DistanceTo(itemPosition) + reach >= toItem) {
        SetState("UseFixedItem", ObjectData(fixedItem));
        return;
    }
    // Otherwise the walk needs a reachable end; if there is none, the click does nothing.
    if (Reachable(moveTo))
        SetState("MoveToFixedItem", ObjectData(fixedItem, moveTo));
}

void ControllerPlayerState::DefaultRequestStrategicMovementAction(bool, bool, const WorldVec3&,
                                                                  std::uint32_t object) {
    Player* self = GetCharacter();
    const Entity* entity = Objects().GetObject<Entity>(object);
    if (!self || !entity)
        return;
    const WorldVec3 moveTo = self->GetMoveToPoint(object, 0, entity->GetCoords().GetPosition());
    if (!moveTo.IsValid())
        return;
    // Within the player's extents of the walk end the movement starts now; otherwise the player
    // walks there if it is reachable.
    if (self->GetExtents() >= MyPosition().DistanceTo(moveTo))
        SetState("DoStrategicMovement", ObjectData(object));
    else if (Reachable(moveTo))
        SetState("MoveToStrategicMovement", ObjectData(object, moveTo));
}

// Skills.

bool ControllerPlayerState::ChooseSkillTarget(std::uint32_t skillId, std::uint32_t& target) const {
    const auto* skill = Objects().GetObject<SkillActivated>(skillId);
    const ControllerPlayer* controller = GetController();
    // A missing skill counts as target type None, and like any other type without a case it keeps
    // the given target and accepts.
    switch (skill ? skill->GetTargetType() : SkillTargetType::None) {
        case SkillTargetType::Foe:
            // A foe skill with no enemy but an ally set is refused, and the target is cleared.
            // With neither set, target 0 goes on to SkillAccepts to judge.
            if (controller->GetCombatEnemy() == 0 && controller->GetCombatAlly() != 0) {
                target = 0;
                return false;
            }
            target = controller->GetCombatEnemy();
            return true;
        case SkillTargetType::Friend:
            // Friend and Self replace the clicked target with the ally id or the player's own id.
            target = controller->GetCombatAlly();
            return true;
        case SkillTargetType::Self:
            target = controller->GetParentId();
            return true;
        default:
            return true;
    }
}

bool ControllerPlayerState::SkillAccepts(std::uint32_t skillId, std::uint32_t& target,
                                         const WorldVec3& point, bool inPlace, bool voice) {
    auto* skill = Objects().GetObject<SkillActivated>(skillId);
    Player* self = GetCharacter();
    if (!skill || !self)
        return false;
    SkillReason reason = skill->GetReason();
    // Cooldown and low-mana voice lines play only for a skill that doesn't fall back to the
    // default skill, so a click that may fall back stays silent here.
    if (voice && !skill->UseDefaultWhenUnavailable()) {
        if (reason == SkillReason::CoolingDown)
            self->PlaySkillCooldownVox(skillId);
        else if (reason == SkillReason::NotEnoughMana)
            self->PlayNotEnoughManaVox(skillId);
    }
    // No valid target is the skill's third refusal.
    constexpr auto kNoValidTarget = static_cast<SkillReason>(3);
    // A failed target check overrides the skill's own reason; only Available accepts.
    if (!skill->GetValidTarget(*self, target, point, inPlace, kValidTargetRadius))
        reason = kNoValidTarget;
    return reason == SkillReason::Available;
}

ControllerPlayerState::SkillPlacement ControllerPlayerState::PlaceSkill(
    std::uint32_t skillId, std::uint32_t target, std::uint32_t givenTarget, const WorldVec3& point,
    bool clearNonCharacter, std::uint32_t& outTarget) {
    Player* self = GetCharacter();
    // The aim starts at the clicked point, and the walk end stays default until set below.
    SkillPlacement placement{point, WorldVec3()};
    outTarget = target;
    // A character target aims at its path position, and the walk ends at the skill's move-to point
    // for that character.
    if (const Character* character = FindCharacter(target)) {
        placement.aim = character->GetPathPosition();
        placement.moveTo = self->GetMoveToPoint(target, skillId, placement.aim, false);
        return placement;
    }
    // Otherwise the walk end comes from the first clicked character if there is one, else from the
    // clicked point with no object id.
    if (clearNonCharacter)
        outTarget = 0;
    if (const Character* given = FindCharacter(givenTarget))
        placement.moveTo =
            self->GetMoveToPoint(givenTarget, skillId, given->GetPathPosition(), false);
    else
        placement.moveTo = self->GetMoveToPoint(0, skillId, point);
    return placement;
}

bool ControllerPlayerState::SkillReaches(std::uint32_t skillId, std::uint32_t target,
                                         const WorldVec3& aim, const WorldVec3& moveTo) {
    Player* self = GetCharacter();
    const WorldVec3 mine = MyPosition();
    // Reach is the skill's target distance plus the use tolerance for the target. The skill
    // reaches when the aim lies inside it, or when the walk end already lies within the player's
    // extents. Example: distance 2 plus tolerance 0.5 against an aim 2.3 away gives 2.5 > 2.3, so
    // there is no walk.
    const float reach = Character::GetTargetDistance(self->GetObjectId(), target, skillId) +
                        GetSkillUseTolerance(target);
    return reach > mine.DistanceTo(aim) || self->GetExtents() > mine.DistanceTo(moveTo);
}

bool ControllerPlayerState::DefaultRequestSkillAction(bool inPlace, bool, std::uint32_t skillId,
                                                      const WorldVec3& point,
                                                      std::uint32_t& target) {
    Player* self = GetCharacter();
    if (!self || !Objects().GetObject<SkillActivated>(skillId))
        return false;
    // The clicked target is saved before ChooseSkillTarget may replace it, so PlaceSkill can still
    // walk toward a clicked character.
    const std::uint32_t given = target;
    if (!ChooseSkillTarget(skillId, target))
        return false;
    if (!SkillAccepts(skillId, target, point, inPlace, true))
        return false;
    // Any skill other than the default resets the skill voice lines.
    if (skillId != self->GetSkillManager().GetDefaultSkillId())
        self->ResetSkillVox();
    const SkillPlacement place = PlaceSkill(skillId, target, given, point, false, target);
    // Without a walk end the skill has no placement, and the click is not taken.
    if (!place.moveTo.IsValid())
        return false;
    // In place or within reach, the skill is used now, with the chosen target as both enemy and
    // ally. Otherwise the walk starts if its end is reachable, and the clicked point is kept as
    // the controller's target point.
    if (inPlace || SkillReaches(skillId, target, place.aim, place.moveTo)) {
        SetState("UseSkill",
                 ControllerAIStateData(
                     {.enemy = target, .ally = target, .skill = skillId, .point = place.aim}));
    } else if (Reachable(place.moveTo)) {
        GetController()->SetTargetPoint(point);
        SetState("MoveToUseSkill",
                 ControllerAIStateData(
                     {.enemy = target, .ally = target, .skill = skillId, .point = place.moveTo}));
    }
    // Out of reach with no way there the click is still taken: it repeats, it never becomes a move.
    GetController()->SetMouseRepeat(target, place.aim);
    return true;
}

}  // namespace GAME
