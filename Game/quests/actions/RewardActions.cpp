/*
 * Implements the reward, item and token actions declared in RewardActions.h, together with free
 * functions that search all quests' triggers. RewardAction::Fire calls Grant. In single player,
 * Grant applies the amount through the subclass's GrantHere and announces it. In a network game it
 * builds a Bonus through GetBonus and FillBonus and hands it to SendQuestReward. Action_GiveItem
 * either asks by record name, when this machine is a networked client, or rolls the item itself
 * from a generator seeded by the new item's id. FindQuestAction is the shared walk behind the
 * offered-points totals and IsQuestGivenItem.
 */
#include "Game/quests/actions/RewardActions.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <memory>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/streams/IOStream.h"
#include "Engine/text/LocalizationManager.h"
#include "Engine/triggers/TriggerToken.h"
#include "Game/ai/controllers/ControllerCharacter.h"
#include "Game/ai/controllers/player/ControllerPlayer.h"
#include "Game/characters/CharacterEvents.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Bonus.h"
#include "Game/core/util/ServerObjectIds.h"
#include "Game/items/Item.h"
#include "Game/items/ItemReplicaInfo.h"
#include "Game/items/ItemSeed.h"
#include "Game/items/ItemText.h"
#include "Game/items/equipment/EquipManager.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/items/loot/LootBase.h"
#include "Game/quests/Quest.h"
#include "Game/quests/QuestRepository.h"
#include "Game/quests/QuestStep.h"
#include "Game/quests/actions/BoundAction.h"
#include "Game/quests/actions/FixedItemActions.h"
#include "Game/quests/actions/NpcActions.h"
#include "Game/quests/actions/QuestActionEvents.h"
#include "Game/quests/actions/QuestRewardGrant.h"
#include "Game/quests/conditions/QuestCondition.h"
#include "Game/skills/manager/SkillManager.h"

namespace GAME {

// Every concrete action class of this file appears once here; the abstract RewardAction does not.
GAME_TRIGGER_ACTION_KIND(Action_GiveMoney)
GAME_TRIGGER_ACTION_KIND(Action_GiveExp)
GAME_TRIGGER_ACTION_KIND(Action_GiveAttributePoints)
GAME_TRIGGER_ACTION_KIND(Action_GiveSkillPoints)
GAME_TRIGGER_ACTION_KIND(Action_GiveItem)
GAME_TRIGGER_ACTION_KIND(Action_BestowTriggerToken)
GAME_TRIGGER_ACTION_KIND(Action_RemoveTriggerToken)
GAME_TRIGGER_ACTION_KIND(Action_RemoveItemFromInventory)

namespace {

// Copied into a fresh local before each roll, because GetLootName takes it by non-const reference;
// whatever a table does to it does not carry into the next roll.
constexpr int kLootDepth = 5;
// Item seeds are drawn between 0 and this bound.
constexpr int kMaxItemSeed = 10000;

// A target of 0 falls back to the local player id; if that is 0 too, it returns null without any
// lookup.
Character* Receiver(std::uint32_t target) {
    const std::uint32_t id = target ? target : LocalPlayerId();
    return id ? Objects().GetObject<Character>(id) : nullptr;
}

Player* LocalPlayer() {
    const std::uint32_t id = LocalPlayerId();
    return id ? Objects().GetObject<Player>(id) : nullptr;
}

// Example: amount 250 and text "Gold" give L"250 Gold".
std::wstring FormatReward(int amount, const std::wstring& text) {
    wchar_t buffer[512];
    std::swprintf(buffer, 512, L"%d %ls", amount, text.c_str());
    return buffer;
}

// An empty record or a failed table load yields an empty class. IsQuestLootTableClass rejects
// that, so RollQuestItem then uses the record itself as the item.
std::string RecordClass(const std::string& record) {
    ObjectManager& objects = Objects();
    if (record.empty() || !objects.LoadTableFile(record))
        return {};
    return objects.GetLoadTable(record).GetString("Class");
}

}  // namespace

// Search order: quests as the repository lists them, steps by index, and each step's completion
// trigger before its other triggers. Within a trigger, actions are checked by index, and the first
// match ends the whole walk. Null triggers and null actions are skipped.
TriggerAction* FindQuestAction(const std::function<bool(TriggerAction&)>& match) {
    auto find = [&match](const Trigger* trigger) -> TriggerAction* {
        for (std::size_t i = 0; trigger && i < trigger->GetNumActions(); ++i)
            if (TriggerAction* action = trigger->GetActionAtIdx(i); action && match(*action))
                return action;
        return nullptr;
    };
    for (const auto& quest : QuestRepository::Get()->GetQuests())
        for (std::size_t s = 0; s < quest->GetStepCount(); ++s) {
            const QuestStep& step = *quest->GetQuestStepAtIndx(s);
            if (TriggerAction* action = find(step.GetCompletionTrigger()))
                return action;
            for (std::size_t t = 0; t < step.GetTriggerCount(); ++t)
                if (TriggerAction* action = find(step.GetTriggerOfIdx(t)))
                    return action;
        }
    return nullptr;
}

namespace {
// Takes a pointer to a Bonus member so one walk serves both totals. The match never accepts, so
// FindQuestAction visits every action and the result is only what accumulates in total. The sum is
// 64-bit so many 32-bit amounts cannot wrap it.
std::uint64_t QuestPointsOffered(std::uint32_t Bonus::*points) {
    std::uint64_t total = 0;
    FindQuestAction([&total, points](TriggerAction& action) {
        // GetBonus resets this and returns false for amounts of zero or less, so those actions add
        // nothing.
        Bonus offered;
        if (const auto* reward = dynamic_cast<const RewardAction*>(&action);
            reward && reward->GetBonus(offered))
            total += offered.*points;
        return false;  // on to the next: every action counts
    });
    return total;
}
}  // namespace

std::uint64_t QuestAttributePointsOffered() {
    return QuestPointsOffered(&Bonus::attributePoints);
}

std::uint64_t QuestSkillPointsOffered() {
    return QuestPointsOffered(&Bonus::skillPoints);
}

bool IsQuestGivenItem(const std::string& record) {
    if (record.empty())
        return false;
    // Only what the quest gives at the game's difficulty: another difficulty's item is no reward
    // of this game.
    const auto index = static_cast<std::size_t>(QuestDifficulty());
    // Compares only the entry at the current difficulty index, through RecordNamesEqual.
    const auto names = [&record, index](const PerDifficulty<std::string>& items) {
        return RecordNamesEqual(items[index], record);
    };
    // One matching action anywhere makes FindQuestAction return non-null, so a single match
    // suffices.
    return FindQuestAction([&names](TriggerAction& action) {
               if (const auto* give = dynamic_cast<const Action_GiveItem*>(&action))
                   return names(give->GetItems());
               // A client asks for what an NPC or a chest was set to give it, or an NPC drops
               // for it, as well (Npc::DispenseItem, FixedItem::AskForQuestDrop).
               if (const auto* npc = dynamic_cast<const Action_DispenseItemFromNpc*>(&action))
                   return names(npc->GetItems());
               if (const auto* drop = dynamic_cast<const Action_DropItemFromNpc*>(&action))
                   return names(drop->GetItems());
               // The last kind ends the chain; any other action yields false, which keeps the walk
               // going.
               const auto* chest = dynamic_cast<const Action_DispenseItemFromChest*>(&action);
               return chest && names(chest->GetItems());
           }) != nullptr;
}

// Only these three class names count; any other class, including an empty one, makes RollQuestItem
// treat the record as the item itself.
bool IsQuestLootTableClass(const std::string& className) {
    return className == "LootMasterTable" || className == "LootItemTable_FixedWeight" ||
           className == "LootItemTable_DynWeight";
}

bool RollQuestItem(const std::string& record, RandomUniform& random, ItemReplicaInfo& out) {
    // Reset first, so a failed roll leaves no fields from an earlier call.
    out = ItemReplicaInfo();
    if (IsQuestLootTableClass(RecordClass(record))) {
        // If Create yields null, baseName stays empty and the function returns false.
        if (const std::unique_ptr<LootBase> table = LootBase::Create(record)) {
            int depth = kLootDepth;
            table->GetLootName(out.baseName, out.prefixName, out.suffixName, random, depth);
        }
    } else {
        out.baseName = record;
    }
    // Either path can end empty: a table that names nothing, or an empty record passed through the
    // else branch.
    if (out.baseName.empty())
        return false;
    // Drawn after the loot roll from the same generator, so the order of draws is fixed: table
    // first, seed second.
    out.seed = static_cast<std::uint32_t>(random.IGenerate(0, kMaxItemSeed));
    return true;
}

// Amounts

void RewardAction::SerializeChildProperties(IOStream& stream) {
    // The amount streams first, under the subclass's AmountName, before the shared reward
    // properties.
    StreamPerDifficulty(stream, AmountName(), mAmount);
    ActionRewardInterface::SerializeChildProperties(stream);
}

// Example: amount 3 with "tagRewardAttribute" gives "3 " followed by that tag's localized text.
std::wstring RewardAction::AmountText(const char* tag) const {
    return FormatReward(Amount(), LocalizeSimple(tag));
}

// Example: amount 0 or -5 returns false with the bonus left at its default. Amount 100 on
// Action_GiveMoney sets gold to 100 and returns true.
bool RewardAction::GetBonus(Bonus& bonus) const {
    bonus = Bonus();
    const int amount = Amount();
    if (amount <= 0)
        return false;
    return FillBonus(bonus, static_cast<std::uint32_t>(amount));
}

// A linear search over ids already recorded: each player enters the list at most once, so a second
// claim by the same player returns false. The list is never shrunk here.
bool RewardAction::TakeGrantFor(std::uint32_t player) {
    if (std::find(mGrantedTo.begin(), mGrantedTo.end(), player) != mGrantedTo.end())
        return false;
    mGrantedTo.push_back(player);
    return true;
}

void RewardAction::Grant(std::uint32_t target) {
    // Single player applies locally and announces only when a receiver is found. A network game
    // announces only after SendGrant succeeds, so an amount GetBonus declines announces nothing.
    if (!gEngine->IsNetworkEnabled()) {
        if (Character* receiver = Receiver(target)) {
            GrantHere(*receiver, Amount());
            Announce();
        }
        return;
    }
    if (SendGrant(target))
        Announce();
}

bool RewardAction::SendGrant(std::uint32_t target) {
    Bonus reward;
    // Short-circuits: SendQuestReward is not reached when GetBonus declines the amount.
    return GetBonus(reward) && SendQuestReward(target, reward);
}

// As the server's GetBonus, an amount of none or less grants nothing rather than wrapping into a
// fortune.
void Action_GiveMoney::GrantHere(Character& receiver, int amount) {
    if (amount <= 0)
        return;
    receiver.AddMoney(static_cast<std::uint32_t>(amount));
}

void Action_GiveExp::GrantHere(Character& receiver, int amount) {
    if (amount <= 0)
        return;
    receiver.ReceiveExperience(static_cast<std::uint32_t>(amount), false);
}

void Action_GiveAttributePoints::GrantHere(Character& receiver, int amount) {
    if (amount <= 0)
        return;
    receiver.GetExperienceLevelControl().AddModifierPoints(static_cast<std::uint32_t>(amount));
}

void Action_GiveSkillPoints::SerializeChildProperties(IOStream& stream) {
    // The skill record streams before the amount and the shared reward properties that the base
    // adds.
    stream.StreamString("skill", mSkill);
    RewardAction::SerializeChildProperties(stream);
}

void Action_GiveSkillPoints::Fire(std::uint32_t target, bool) {
    // Unlike the base Fire, an amount of exactly 0 skips Grant entirely; other amounts reach it.
    if (Amount() != 0)
        Grant(target);
}

bool Action_GiveSkillPoints::FillBonus(Bonus& bonus, std::uint32_t amount) const {
    // A named skill's levels travel as that many points, which the player's machine then spends
    // on the skill (QuestRewardGrant.h).
    bonus.skillPoints = amount;
    return true;
}

bool Action_GiveSkillPoints::SendGrant(std::uint32_t target) {
    if (!RewardAction::SendGrant(target))
        return false;
    // Registers the named skill only after the base grant has succeeded; with no skill named, the
    // points stay plain skill points.
    if (!mSkill.empty())
        AwaitQuestSkillPoints(LocalPlayerId(), mSkill, static_cast<std::uint32_t>(Amount()));
    return true;
}

void Action_GiveSkillPoints::GrantHere(Character& receiver, int amount) {
    // With no skill named, the points go to the pool and a PlayerSkillUp event carries the
    // receiver's id. With a skill named, that skill is raised directly, found by its record name.
    if (mSkill.empty()) {
        if (amount <= 0)
            return;
        receiver.GetExperienceLevelControl().AddSkillPoints(static_cast<std::uint32_t>(amount));
        GameEvent_CharacterId skillUp;
        skillUp.objectId = receiver.GetObjectId();
        SendGameEvent(skillUp, "PlayerSkillUp");
    } else {
        SkillManager& skills = receiver.GetSkillManager();
        skills.IncrementSkill(skills.FindSkillId(mSkill), amount);
    }
}

std::wstring Action_GiveSkillPoints::GetRewardDescription() {
    // With a skill named, the text is the skill's display name alone, without the amount; a skill
    // record that fails to load gives empty text.
    if (mSkill.empty())
        return AmountText("tagRewardSkill");
    ObjectManager& objects = Objects();
    if (!objects.LoadTableFile(mSkill))
        return {};
    return LocalizeSimple(objects.GetLoadTable(mSkill).GetString("skillDisplayName"));
}

// Items

void Action_GiveItem::SerializeChildProperties(IOStream& stream) {
    // Each difficulty's item record streams under "item".
    StreamPerDifficulty(stream, "item", mItem);
    ActionRewardInterface::SerializeChildProperties(stream);
}

void Action_GiveItem::Fire(std::uint32_t target, bool) {
    // The record is chosen at the current difficulty; an empty one means this difficulty gives
    // nothing.
    const std::string& record = mItem[static_cast<std::size_t>(QuestDifficulty())];
    if (record.empty() || !gGameEngine)
        return;
    const std::uint32_t receiver = target ? target : LocalPlayerId();
    // Another player's machine runs its own copy of the quest and asks for that player's item
    // itself: given from here too, the player would get it twice.
    if (gEngine->IsNetworkEnabled() && receiver != LocalPlayerId())
        return;
    const Player* local = LocalPlayer();
    // The item is placed at the local player's position even when it goes to a target; with no
    // local player, default WorldCoords are used.
    const WorldCoords where = local ? local->GetCoords() : WorldCoords();
    if (IsNetworkedClient()) {
        // The server rolls and makes the item; a client draws nothing and makes no ids, so that
        // its generator and id counter stay with the other machines'.
        ItemReplicaInfo request;
        request.baseName = record;
        gGameEngine->CreateItemForCharacter(receiver, where, request, nullptr);
        // Filled once, from the record's itemNameTag, and kept for later firings.
        if (mRewardText.empty()) {
            ObjectManager& objects = Objects();
            if (objects.LoadTableFile(record))
                mRewardText = LocalizeSimple(objects.GetLoadTable(record).GetString("itemNameTag"));
        }
        AnnounceReward(GetQuestHandle(), mRegion, mLocationTag, mTitleTag);
        return;
    }
    // Drawn from a generator of the item's own, seeded by its id: the deciding machine alone
    // rolls, and a draw from the root generator would put its game out of step with the others.
    const std::uint32_t id = gEngine->IsNetworkEnabled() ? CreateServerObjectId(ServerIdBand::Drops)
                                                         : Objects().CreateObjectID();
    RandomUniform random;
    SeedItemGenerator(random, id);
    ItemReplicaInfo replica;
    // An id of 0 or a roll that produces nothing ends the firing with no item and no announcement.
    if (id == 0 || !RollQuestItem(record, random, replica))
        return;
    replica.objectId = id;
    // Only set on this path; the client path leaves the previous value in place.
    mLastItemId = replica.objectId;
    // A sample item is built from the same replica only to read its description, then destroyed;
    // the receiver's item is created separately below.
    if (Item* sample = Item::CreateItem(replica)) {
        std::wstring text;
        sample->GetGameDescription(text);
        mRewardText = text;
        Objects().DestroyObjectEx(sample, "Game/TriggerActionGame", __LINE__);
    }
    gGameEngine->CreateItemForCharacter(receiver, where, replica, nullptr);
    AnnounceReward(GetQuestHandle(), mRegion, mLocationTag, mTitleTag);
}

// Tokens

void Action_BestowTriggerToken::SerializeChildProperties(IOStream& stream) {
    // Only the token name streams; Action_RemoveTriggerToken inherits this, so both kinds store
    // the same property.
    stream.StreamString("tokenName", mToken);
}

namespace {

// Null when there is no local player or its controller id does not resolve to a ControllerPlayer.
ControllerPlayer* LocalController() {
    Player* player = LocalPlayer();
    return player ? Objects().GetObject<ControllerPlayer>(player->GetControllerId()) : nullptr;
}

}  // namespace

// The target is ignored: the token goes to the local player's controller, and nothing happens
// without one.
void Action_BestowTriggerToken::Fire(std::uint32_t, bool) {
    if (ControllerPlayer* controller = LocalController())
        controller->BestowToken(TriggerToken(mToken));
}

void Action_RemoveTriggerToken::Fire(std::uint32_t, bool) {
    if (ControllerPlayer* controller = LocalController())
        controller->RemoveToken(TriggerToken(mToken));
}

// Taking an item back

void Action_RemoveItemFromInventory::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("itemName", mItemName);
}

// The target is ignored and the local player is searched. Equipped item ids are gathered first,
// then inventory item ids are appended to the same list.
void Action_RemoveItemFromInventory::Fire(std::uint32_t, bool) {
    Player* player = LocalPlayer();
    if (!player || mItemName.empty())
        return;
    std::vector<std::uint32_t> matching;
    std::vector<std::uint32_t> worn;
    player->GetEquipManager().GetAllAttachedItems(worn);
    worn.insert(worn.end(), player->GetInventory().GetInventoryItems().begin(),
                player->GetInventory().GetInventoryItems().end());
    for (std::uint32_t id : worn) {
        const Item* item = Objects().GetObject<Item>(id);
        // Matched by record name, so every copy of the record the player has is removed, not just
        // one.
        if (item && RecordNamesEqual(item->GetObjectName(), mItemName))
            matching.push_back(id);
    }
    // Through the player's removal command: every machine takes the item off the player and
    // destroys it, rather than this machine alone leaving it behind unowned.
    auto* controller = Objects().GetObject<ControllerCharacter>(player->GetControllerId());
    // Ids are collected before any removal, so taking items off does not disturb the list being
    // walked.
    for (std::uint32_t id : matching) {
        if (controller)
            controller->SendRemoveItemFromInventory(id);
        else if (Item* item = Objects().GetObject<Item>(id)) {
            player->TakeItemFromCharacter(id);
            Objects().DestroyObjectEx(item, "Game/TriggerActionGame", __LINE__);
        }
    }
}

}  // namespace GAME
