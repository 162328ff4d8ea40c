/*
 * Drives the sample campaign as a fixed list of steps, producing one host click per call while the
 * player works through them in order. Next runs every frame: it answers pending teleport
 * questions, tests the current step with IsDone, and ends it through Finish when reached or when
 * its frame budget runs out. It then either hands the click to the fallback driver (fights,
 * guarding, a missing boss) or aims at the step's target through ClickFor and ClickOn. Begin and
 * Finish bracket each step, and state carries across steps: the Bind step sets mHome for the Fight
 * step, and PickUp sets mPickedUp for Equip. Once the last step ends, the fallback drives alone.
 */
#include "Host/play/drivers/CampaignDriver.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/controllers/player/ControllerPlayer.h"
#include "Game/characters/Player.h"
#include "Game/characters/npc/Npc.h"
#include "Game/core/GameConstants.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Team.h"
#include "Game/items/Item.h"
#include "Game/items/cursor/CursorHandlerItemMove.h"
#include "Game/items/equipment/EquipLocations.h"
#include "Game/items/equipment/EquipManager.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/items/inventory/PlayerInventoryCtrl.h"
#include "Game/quests/DialogManager.h"
#include "Game/quests/Quest.h"
#include "Game/quests/QuestRepository.h"
#include "Game/quests/triggers/TriggerText.h"
#include "Game/world/fixeditems/FixedItem.h"
#include "Game/world/fixeditems/FixedItemContainer.h"
#include "Host/PrintableText.h"
#include "Host/play/HostSaves.h"
#include "Host/play/PlayEventLog.h"
#include "Host/play/drivers/MarketDriver.h"
#include "Host/play/drivers/SkillDriver.h"
#include "Host/play/drivers/TeleportMenu.h"

namespace GAME {

namespace {
// A click from this near counts as touching the thing (talking, using); the step then waits
// for the game's answer and touches again only after a while.
constexpr float kTouchReach = 4.0f;
// Game-time milliseconds: after a touch at 12000 ms, ClickFor leaves the same target alone until
// 17000 ms.
constexpr std::uint64_t kRetouchMs = 5000;
// A foe this near is fought before the step goes on.
constexpr float kGuardRadius = 7.0f;
// The first fight keeps to the cave's mouth around the respawn shrine, so the lair's boss waits
// for the portal.
constexpr float kMouthRadius = 15.0f;
// Skills there are cast only at foes this near, so a javelin does not wake the lair beyond.
constexpr float kMouthCastRadius = 10.0f;
// How far past a door the player walks once it is open, and how near that counts as through.
constexpr float kPastDoor = 3.0f;
// IsDone for a Door step needs the player within this distance of mPast, the point kPastDoor
// beyond the door.
constexpr float kThroughDoor = 1.5f;
// Matched against object names with RecordNamesEqual; the blade serves PickUp and Equip, the
// villager serves TakeQuest and ReportBack, and the travel stone serves Touch and both Travel
// steps.
constexpr const char* kBlade = "Records/Items/Weapons/HollowBlade.dbr";
constexpr const char* kMaren = "Records/Characters/Npcs/Villager.dbr";
constexpr const char* kTravelStone = "Records/Objects/Shrines/TravelStone.dbr";
// Kept as a Step's extra for Travel steps; Begin parses it with UniqueId::FromString and hands it
// to the teleport menu's Prefer.
constexpr const char* kVillageStone = "5a7e0002000000000000000000000003";
constexpr const char* kDeepStone = "5a7e0002000000000000000000000002";

// An Npc takes its name from HostSaves; an Item or FixedItem takes its game description; anything
// else, or an empty description, falls back to the record's stem.
std::string NameOf(const Entity& entity) {
    if (const auto* npc = dynamic_cast<const Npc*>(&entity))
        return HostSaves::NpcName(*npc);
    std::wstring text;
    if (const auto* item = dynamic_cast<const Item*>(&entity))
        item->GetGameDescription(text);
    else if (const auto* fixed = dynamic_cast<const FixedItem*>(&entity))
        text = fixed->GetGameDescription(false);
    return text.empty() ? PlayEventLog::RecordStem(entity.GetObjectName()) : PlainItemText(text);
}

// With true it asks whether any quest in the repository is complete, with false whether any is
// active; an empty repository gives false.
bool AnyQuest(bool complete) {
    for (const auto& quest : QuestRepository::Get()->GetQuests())
        if (complete ? quest->IsComplete() : quest->IsActive())
            return true;
    return false;
}

// Refills the caller's buffer and stops at the first living Character, other than the player, that
// the team manager calls a foe; with no region it finds nothing.
bool FoeNear(Player& player, const WorldVec3& around, float radius, std::vector<Entity*>& nearby) {
    nearby.clear();
    if (!around.region)
        return false;
    World::Get().GetEntitiesInSphere(nearby, around.region, Sphere{around.local, radius},
                                     EntityListType::Actors);
    TeamManager* teams = gGameEngine->GetTeamManager();
    for (Entity* entity : nearby) {
        const auto* character =
            entity->IsA(Character::classInfo) ? static_cast<Character*>(entity) : nullptr;
        if (character && character != &player && character->IsAlive() &&
            teams->IsFoe(&player, character))
            return true;
    }
    return false;
}
}  // namespace

// Built once on first call. Each Step holds its act, target record, goal text, frame budget and
// extra (a stone id for Travel, the reward record for ReportBack). The order matters: Bind must
// come before Fight, which needs mHome, and PickUp before Equip, which needs mPickedUp.
const std::vector<CampaignDriver::Step>& CampaignDriver::SampleSteps() {
    static const std::vector<Step> steps = {
        {Act::PickUp, kBlade, "pick up the blade lying in the grass", 600, ""},
        {Act::Equip, kBlade, "wield the better blade", 30, ""},
        {Act::TakeQuest, kMaren, "talk to Maren the Herbwife and take up her quest", 900, ""},
        {Act::Trade, "Records/Characters/Npcs/Merchant.dbr",
         "buy and sell at Oswin the Pedlar's stall", 900, ""},
        {Act::Touch, kTravelStone, "touch the village's travel stone", 600, ""},
        {Act::Guide, "Records/Characters/Npcs/CaveGuide.dbr",
         "ask Wulf the Cave Guide the way down to the cave", 900, ""},
        {Act::Bind, "Records/Objects/Shrines/Waystone.dbr",
         "touch the Waystone: it is where you come back after a fall", 600, ""},
        {Act::Door, "Records/Objects/Doors/CaveDoor.dbr", "open the cave door and go through it",
         1500, ""},
        {Act::Fight, "", "fight through the cave: thin out the boars, loot, open the chests", 4500,
         ""},
        {Act::Touch, "Records/Objects/Shrines/DeepStone.dbr",
         "touch the Deep Stone on the way to the Beastcaller's lair", 900, ""},
        {Act::Travel, kTravelStone, "take the travel stone back to the village", 600,
         kVillageStone},
        {Act::ReportBack, kMaren, "go back to Maren the Herbwife for the reward", 900,
         "Records/Items/Armor/HerbwifeRing.dbr"},
        {Act::Travel, kTravelStone, "step through the village stone to the Deep Stone", 600,
         kDeepStone},
        {Act::Boss, "Records/Creatures/Beastcaller.dbr", "fight the Beastcaller in its lair", 3000,
         ""},
        {Act::Boss, "Records/Creatures/Shaman.dbr", "face the Shaman in the wolves' den", 3000, ""},
        {Act::Fall, "",
         "fight on in the den until its beasts have brought you down; rise at the Waystone", 1800,
         ""},
    };
    return steps;
}

// The fallback driver neither touches travel stones nor makes small talk, so stones are touched
// only by the Touch and Travel steps.
CampaignDriver::CampaignDriver(PlayEventLog& log, HostSaves& ui, const std::vector<Step>& steps)
    : mLog(log), mUi(ui), mSteps(steps) {
    mFallback.SetTravelStones(false);
    mFallback.SetSmallTalk(false);
}

// Without a game root there is nothing to play, and no click.
std::optional<HostClick> CampaignDriver::Next(Player& player, int frame, std::uint64_t gameTimeMs) {
    if (!gGameEngine)
        return std::nullopt;
    AnswerDialogs();
    // Recomputed on every call: zero and false unless a branch below sets them for the current
    // state.
    mCastRadius = 0.0f;
    mCallPet = false;
    // After the last step the fallback drives alone, with the full fight radius and the pet, and
    // stays quiet while a skill is being cast.
    if (mStep >= mSteps.size()) {
        mCastRadius = SkillDriver::kFightRadius;
        mCallPet = true;
        return SkillDriver::IsCasting(player) ? std::nullopt
                                              : mFallback.Next(player, frame, gameTimeMs);
    }
    // Begin runs on the first call after Finish has cleared mBegun, so each step starts one call
    // after the previous one ends.
    if (!mBegun)
        Begin(player, frame);
    // The done test comes before the timeout. A step finished here leaves mBegun false, so this
    // call returns no click at the check below.
    if (IsDone(player))
        Finish(player, frame, true);
    else if (frame - mStepFrame > mSteps[mStep].frames ||
             // No reward waits for a quest not done (in a network game others' kills may have
             // won the fight for this player).
             (mSteps[mStep].act == Act::ReportBack && !AnyQuest(true)))
        Finish(player, frame, false);
    if (mStep >= mSteps.size() || !mBegun)
        return std::nullopt;
    const Act act = mSteps[mStep].act;
    // A travel is a way out of a fight: the stone is touched whoever follows.
    const bool brawl = act == Act::Boss || act == Act::Fall;
    // Quiet steps such as talking or touching give way to the fallback while a foe stands within
    // kGuardRadius. Fights already use the fallback, and Travel steps ignore foes.
    const bool guard = act != Act::Fight && !brawl && act != Act::Travel &&
                       FoeNear(player, player.GetPosition(), kGuardRadius, mNearby);
    // Bosses and the den cast at kFightRadius, the mouth fight at kMouthCastRadius, a guarding
    // step at kGuardRadius, and anything else not at all.
    mCastRadius = brawl               ? SkillDriver::kFightRadius
                  : act == Act::Fight ? kMouthCastRadius
                  : guard             ? kGuardRadius
                                      : 0.0f;
    mCallPet = brawl;
    if (mCastRadius > 0.0f && SkillDriver::IsCasting(player))
        // As a person waits for a spell to leave the hand: a click now would break it off.
        return std::nullopt;
    // A Boss step whose boss is not in the player's region falls back to ordinary roaming and
    // fighting.
    if (act == Act::Fight || act == Act::Fall || guard ||
        (act == Act::Boss && !FindNearest(player, mSteps[mStep].record))) {
        std::optional<HostClick> click = mFallback.Next(player, frame, gameTimeMs);
        // Only the mouth fight is leashed, and only once Bind has set mHome: a fallback click more
        // than kMouthRadius from the shrine becomes a walk back to it.
        if (click && act == Act::Fight && mHome.region &&
            mHome.DistanceTo(WorldVec3(World::Get().GetRegion(click->region), click->point)) >
                kMouthRadius)
            // Beyond the cave's mouth: back toward the shrine instead.
            return HostClick{frame, 0, mHome.region->GetName(), mHome.local, 0};
        return click;
    }
    // Step clicks are spaced by ClickDriver::kIntervalMs of game time.
    if (gameTimeMs < mNextClickMs)
        return std::nullopt;
    mNextClickMs = gameTimeMs + ClickDriver::kIntervalMs;
    // The interval is used up even when a dead or absent player gets no click.
    if (!player.IsAlive() || !player.IsInWorld())
        return std::nullopt;
    return ClickFor(player, frame);
}

// Resets the per-step touch state and records the log's death count and the starting region; Guide
// and Travel steps are done once the player leaves that region.
void CampaignDriver::Begin(Player& player, int frame) {
    const Step& step = mSteps[mStep];
    mBegun = true;
    mStepFrame = frame;
    mTouched = false;
    mTouchedMs = 0;
    mTarget = 0;
    mDeathsAtStart = mLog.GetDeaths();
    mStartRegion = player.GetPosition().region;
    mLog.PrintStamped("campaign " + std::to_string(mStep + 1) + "/" +
                      std::to_string(mSteps.size()) + ": " + step.goal);
    // The UI answers conversations only while a quest is being taken or handed in.
    mUi.SetConversationAnswer(step.act == Act::TakeQuest || step.act == Act::ReportBack);
    if (TeleportMenu* menu = mLog.GetTeleportMenu()) {
        UniqueId stone;
        // For every other step Prefer receives a default UniqueId.
        if (step.act == Act::Travel)
            stone.FromString(step.extra);
        menu->Prefer(stone);
    }
    // Uses the id that PickUp found in the bag; when that step failed the id is 0, and Equip
    // prints that nothing better is carried.
    if (step.act == Act::Equip)
        Equip(player, mPickedUp, EquipmentCtrlLocation::HandRight);
    if (step.act == Act::Door)
        if (Entity* door = FindNearest(player, step.record)) {
            // Straight on through the door, away from where the player stands.
            const WorldVec3 at = door->GetPosition();
            // Only the horizontal direction counts. With the player at (0,0,0) and the door at
            // (4,1,0), away is (4,0,0), its length 4, and mPast lands at the door plus (3,0,0).
            Vec3 away = player.GetPosition().VectorTo(at);
            away.y = 0.0f;
            const float length = away.Length();
            mPast = at;
            // If the player stands exactly on the door, mPast is the door's own position.
            if (length > 0.0f)
                mPast.Translate(away * (kPastDoor / length));
        }
}

// Only reached steps count toward mStepsDone.
void CampaignDriver::Finish(Player& player, int frame, bool reached) {
    if (reached) {
        ++mStepsDone;
        if (mSteps[mStep].act == Act::Touch)
            mLog.PrintStamped("the stone knows you: travel stones can bring you back here");
        if (mSteps[mStep].act == Act::ReportBack && !mRewardWorn)
            // Picked up straight onto a free finger.
            for (const EquipManagerContainer& entry : player.GetEquipManager().GetAttachedItems())
                if (const Item* item =
                        Singleton<ObjectManager>::Get().GetObject<Item>(entry.itemId);
                    item && RecordNamesEqual(item->GetObjectName(), mSteps[mStep].extra))
                    mLog.PrintStamped("you wear " + NameOf(*item));
    } else {
        // Counts 30 frames to a second: 901 frames print as 30 s.
        mLog.PrintStamped("campaign: no luck with \"" + std::string(mSteps[mStep].goal) +
                          "\" after " + std::to_string((frame - mStepFrame) / 30) +
                          " s; on to the next step");
    }
    // Conversation answering is switched off between steps; Begin turns it on again where needed.
    mUi.SetConversationAnswer(false);
    ++mStep;
    mBegun = false;
    // Printed once, on the call that moves past the last step.
    if (mStep == mSteps.size())
        mLog.PrintStamped("campaign over: " + std::to_string(mStepsDone) + " of " +
                          std::to_string(mSteps.size()) + " steps reached");
}

// A chest counts while it is of interest, unlocked and a container. An item counts while it lies
// in the world, can be picked up, and is in mHome's region within kMouthRadius. Overwrites
// mNearby.
bool CampaignDriver::LeftToLoot() {
    // Loot lying and unlocked chests still closed near the shrine.
    mNearby.clear();
    World::Get().GetEntitiesInSphere(mNearby, mHome.region, Sphere{mHome.local, kMouthRadius},
                                     EntityListType::Actors);
    for (const Entity* entity : mNearby)
        if (const auto* chest = dynamic_cast<const FixedItem*>(entity);
            chest && chest->IsOfInterest() && !chest->IsLocked() &&
            chest->IsA<FixedItemContainer>())
            return true;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (const std::uint32_t id : objects.GetObjectIds()) {
        const Item* item = objects.GetObject<Item>(id);
        if (item && item->IsInWorld() && item->IsPickupOk() &&
            item->GetCoords().GetPosition().region == mHome.region &&
            mHome.DistanceTo(item->GetCoords().GetPosition()) <= kMouthRadius)
            return true;
    }
    return false;
}

bool CampaignDriver::IsDone(Player& player) {
    const Step& step = mSteps[mStep];
    switch (step.act) {
        case Act::PickUp: {
            // Only the bag is searched for the id, but worn copies count too. When the item no
            // longer lies in the player's region, another player holding it also ends the step.
            mPickedUp = Carried(player, step.record);
            if (mPickedUp != 0 || player.GetEquipManager().HasItem(std::string(step.record)))
                return true;
            // In a network game the one item lying there goes to the first player to reach it:
            // once another carries it, the step is done for every player.
            const Player* first = nullptr;
            const Item* taken = FindNearest(player, step.record)
                                    ? nullptr
                                    : OtherHolder(player, step.record, first);
            if (taken)
                mLog.PrintStamped(PrintableName(*first) + " was first to " + NameOf(*taken) +
                                  ": it is theirs, and the step done");
            return taken != nullptr;
        }
        // The equip attempt already happened in Begin, so the step ends on its first check
        // whatever the result.
        case Act::Equip:
            return true;
        case Act::TakeQuest:
            return AnyQuest(false);
        case Act::Trade:
            return mMarket && mMarket->IsDone();
        // Needs both a touch from within kTouchReach, recorded by ClickOn, and the stone's id
        // among the player's known teleport targets.
        case Act::Touch: {
            const Entity* stone = FindNearest(player, step.record);
            return mTouched && stone && player.IsTeleportUIDKnown(stone->GetUniqueId());
        }
        case Act::Guide:
        case Act::Travel:
            return player.IsAlive() && player.IsInWorld() &&
                   player.GetPosition().region != mStartRegion;
        // mHome follows the nearest shrine on every check; the step ends once that shrine is the
        // player's respawn point.
        case Act::Bind: {
            const Entity* shrine = FindNearest(player, step.record);
            if (shrine)
                mHome = shrine->GetPosition();
            return shrine && player.IsCurrentRespawnPoint(shrine->GetUniqueId());
        }
        // An open door is one no longer of interest, and the player must also have reached mPast.
        case Act::Door: {
            const auto* door = dynamic_cast<const FixedItem*>(FindNearest(player, step.record));
            return door && !door->IsOfInterest() &&
                   player.GetPosition().DistanceTo(mPast) <= kThroughDoor;
        }
        // Not done while the player is dead, a foe stands near the shrine, or loot remains; a
        // completed quest ends it, otherwise only kills by other players do.
        case Act::Fight: {
            if (!player.IsAlive() || player.GetCurrentLife() <= 0.0f ||
                FoeNear(player, mHome, kMouthRadius, mNearby) || LeftToLoot())
                return false;
            if (AnyQuest(true))
                return true;
            // In a network game the boars at the cave's mouth are everyone's: when the others'
            // blows felled them before this player's could, the ground clear ends the fight too.
            if (mLog.GetOthersKills() == 0)
                return false;
            mLog.PrintStamped("the others thinned the boars before you could: the fight is won");
            return true;
        }
        // mRewardWorn keeps the equip to a single attempt; the step ends when the reward is in the
        // bag or worn.
        case Act::ReportBack: {
            const std::uint32_t reward = Carried(player, step.extra);
            if (reward != 0 && !mRewardWorn) {
                mRewardWorn = true;
                Equip(player, reward, EquipmentCtrlLocation::Finger1);
            }
            return reward != 0 || player.GetEquipManager().HasItem(std::string(step.extra));
        }
        // Counts every death the log has seen during the run, not only those since this step
        // began.
        case Act::Fall:
            // A fall in the fights before counts: the den has brought the player down once.
            return mLog.GetDeaths() > 0 && player.IsAlive() && player.IsInWorld() &&
                   player.GetCurrentLife() > 0.0f;
        // A boss that is dead, or not found in the player's region, counts as beaten.
        case Act::Boss: {
            const auto* boss = dynamic_cast<const Character*>(FindNearest(player, step.record));
            return !boss || !boss->IsAlive();
        }
    }
    return false;
}

// Equip needs no click. A reward lying nearby takes precedence over the quest giver, and an open
// door is walked through.
std::optional<HostClick> CampaignDriver::ClickFor(Player& player, int frame) {
    const Step& step = mSteps[mStep];
    if (step.act == Act::Equip)
        return std::nullopt;
    Entity* target = FindNearest(player, step.record);
    // The reward lies where the quest giver dropped it: picked up before anything else.
    if (step.act == Act::ReportBack)
        if (Entity* reward = FindNearest(player, step.extra))
            target = reward;
    const auto* fixed = dynamic_cast<const FixedItem*>(target);
    if (step.act == Act::Door && fixed && !fixed->IsOfInterest()) {
        // Open: on through it.
        return HostClick{frame, 0, mPast.region->GetName(), mPast.local, 0};
    }
    if (!target)
        return std::nullopt;
    const std::uint64_t now = gEngine->GetGameTime();
    // Within kRetouchMs of touching the same object, no new click is sent while the game answers.
    if (mTouched && target->GetObjectId() == mTarget && now < mTouchedMs + kRetouchMs)
        return std::nullopt;
    return ClickOn(player, *target, frame);
}

// Clicks the target's object id at its position; the touch is recorded only from within
// kTouchReach.
std::optional<HostClick> CampaignDriver::ClickOn(Player& player, Entity& target, int frame) {
    const WorldVec3 at = target.GetPosition();
    if (player.GetPosition().DistanceTo(at) <= kTouchReach) {
        mTouched = true;
        mTouchedMs = gEngine->GetGameTime();
        mTarget = target.GetObjectId();
    }
    return HostClick{frame, target.GetObjectId(), at.region->GetName(), at.local, 0};
}

// Searches the player's region only, among objects in the world whose record matches. The strict
// comparison keeps the first id on ties. Returns null when nothing matches.
Entity* CampaignDriver::FindNearest(const Player& player, const char* record) const {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const WorldVec3 from = player.GetPosition();
    Entity* nearest = nullptr;
    float nearestDistance = 0.0f;
    // By id: ties go to the older object, the same on every machine.
    for (const std::uint32_t id : objects.GetObjectIds()) {
        auto* entity = objects.GetObject<Entity>(id);
        if (!entity || !entity->IsInWorld() || !RecordNamesEqual(entity->GetObjectName(), record))
            continue;
        const WorldVec3 at = entity->GetPosition();
        if (at.region != from.region)
            continue;
        const float distance = from.DistanceTo(at);
        if (!nearest || distance < nearestDistance) {
            nearest = entity;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Returns the first other player, in id order, whose inventory list or worn items hold the record;
// holder is written only when something is found.
const Item* CampaignDriver::OtherHolder(const Player& player, const char* record,
                                        const Player*& holder) const {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (const std::uint32_t id : objects.GetObjectIds()) {
        const auto* other = objects.GetObject<Player>(id);
        if (!other || other == &player)
            continue;
        const auto ofRecord = [&](std::uint32_t item) {
            const auto* found = objects.GetObject<Item>(item);
            return found && RecordNamesEqual(found->GetObjectName(), record) ? found : nullptr;
        };
        const Item* found = nullptr;
        for (const std::uint32_t item : other->GetInventory().GetInventoryItems())
            found = found ? found : ofRecord(item);
        for (const EquipManagerContainer& entry : other->GetEquipManager().GetAttachedItems())
            found = found ? found : ofRecord(entry.itemId);
        if (found) {
            holder = other;
            return found;
        }
    }
    return nullptr;
}

// Walks the sacks of the player's ControllerPlayer and returns the first matching id, or 0 when
// there is no controller or no match. Worn items are not searched.
std::uint32_t CampaignDriver::Carried(const Player& player, const char* record) const {
    const auto* controller = FindController<ControllerPlayer>(player);
    if (!controller)
        return 0;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const PlayerInventoryCtrl& bag = controller->GetInventoryCtrl();
    for (std::uint32_t sack = 0; sack < bag.GetNumberOfSacks(); ++sack)
        for (const auto& [id, rect] : bag.GetInventoryInSack(static_cast<int>(sack)))
            if (const Item* item = objects.GetObject<Item>(id);
                item && RecordNamesEqual(item->GetObjectName(), record))
                return id;
    return 0;
}

// Equips only what is still in the bag. After a successful PrimaryEquipActivate the cursor's id
// names the item it displaced, which the message reports as going into the bag.
void CampaignDriver::Equip(Player& player, std::uint32_t id, EquipmentCtrlLocation location) {
    const Item* item = Singleton<ObjectManager>::Get().GetObject<Item>(id);
    if (!item || !Carried(player, item->GetObjectName().c_str())) {
        mLog.PrintStamped("you carry nothing better to put on");
        return;
    }
    const std::string name = NameOf(*item);
    CursorHandlerItemMove cursor;
    cursor.SetPlayer(&player);
    cursor.SetId(id);
    if (!cursor.PrimaryEquipActivate(location)) {
        cursor.Cancel();
        mLog.PrintStamped("you cannot put on " + name + " yet; it stays in the bag");
        return;
    }
    const Item* old = Singleton<ObjectManager>::Get().GetObject<Item>(cursor.GetId());
    const std::string oldName = old ? NameOf(*old) : std::string();
    cursor.Cancel();
    mLog.PrintStamped("you put on " + name +
                      (oldName.empty() ? std::string() : "; " + oldName + " goes into the bag"));
}

// Counts teleport questions in the dialog list and answers only those beyond the count seen last
// call. With two seen before and three now, only the third is answered, with yes during a Guide
// step and no otherwise.
void CampaignDriver::AnswerDialogs() {
    DialogManager& dialogs = gGameEngine->GetDialogManager();
    int questions = 0;
    for (const DialogManager::Dialog& dialog : dialogs.GetDialogs()) {
        if (dialog.party != static_cast<DialogManager::InterestedParty>(kDialogPartyTeleport) ||
            dialog.type != static_cast<DialogManager::DialogType>(kDialogTypeQuestion))
            continue;
        if (++questions <= mTeleportQuestions)
            continue;
        // The way offered is taken while the campaign asks for it; otherwise declined.
        const bool yes = mStep < mSteps.size() && mSteps[mStep].act == Act::Guide;
        mLog.PrintStamped("asked \"" + PrintableText(dialog.text) + "\": you say " +
                          (yes ? "yes" : "no"));
        dialogs.AddResponse(static_cast<DialogManager::InterestedParty>(kDialogPartyTeleport), yes);
    }
    mTeleportQuestions = questions;
}

// Quests count when complete and not unsolvable; items are counted across all sacks, and gold and
// items print as 0 when there is no player.
void CampaignDriver::PrintSummary(std::FILE* out, const Player* player) const {
    std::fprintf(out, "gamehost: campaign: %zu of %zu steps done\n", mStepsDone, mSteps.size());
    int quests = 0;
    for (const auto& quest : QuestRepository::Get()->GetQuests())
        quests += quest->IsComplete() && !quest->IsUnsolvable() ? 1 : 0;
    std::size_t carried = 0;
    if (const auto* controller = player ? FindController<ControllerPlayer>(*player) : nullptr)
        for (std::uint32_t sack = 0; sack < controller->GetInventoryCtrl().GetNumberOfSacks();
             ++sack)
            carried +=
                controller->GetInventoryCtrl().GetInventoryInSack(static_cast<int>(sack)).size();
    std::fprintf(out, "gamehost: quests done %d, gold %u, items %zu, bosses killed %d\n", quests,
                 player ? player->GetMoney() : 0u, carried, mLog.GetBossKills());
}

}  // namespace GAME
