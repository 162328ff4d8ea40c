/*
 * Drives a scripted two-player trade from whichever side this machine plays: host 1 asks and host
 * 2 answers, each advancing through Step. A stage value (Waiting, Asked, Offered, Accepted,
 * Closed, Done) moves at most one stage per call, working through the game's TradeManager: an
 * invitation, at most one item and some gold laid in the window, an acceptance, then a report.
 * Near the ask frame each side also puts a skill on an empty hot slot. What each side gave and was
 * offered is recorded, so that Report can check the gold afterwards. Every line goes to mLog with
 * a time stamp.
 */
#include "Host/net/TradeDriver.h"

#include <algorithm>
#include <memory>

#include "Engine/object/ObjectManager.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/controllers/player/ControllerPlayer.h"
#include "Game/characters/Player.h"
#include "Game/core/GameConstants.h"
#include "Game/core/GameEngine.h"
#include "Game/items/ItemEquipment.h"
#include "Game/items/cursor/CursorHandlerHotSlotOption.h"
#include "Game/items/cursor/CursorHandlerItemMove.h"
#include "Game/items/equipment/EquipmentCtrl.h"
#include "Game/items/hotslots/PlayerHotSlotCtrl.h"
#include "Game/items/inventory/PlayerInventoryCtrl.h"
#include "Game/items/market/TradeManager.h"
#include "Game/items/oneshot/OneShot.h"
#include "Game/skills/manager/SkillManager.h"
#include "Host/PrintableText.h"
#include "Host/net/NetPlayers.h"
#include "Host/play/PlayEventLog.h"
#include "Host/play/PlaySession.h"

namespace GAME {

namespace {

// Frames the asker waits after laying its offer before it accepts. The answerer accepts only once
// the asker has finalized, so its acceptance comes after this one.
constexpr int kAcceptDelayFrames = 5;
// Frames Report waits after the window closes before it reads the gold, leaving time for the moved
// gold to arrive.
constexpr int kReportDelayFrames = 3;

// An item's description by object id, with its colour codes stripped; "?" when the id names no
// item.
std::string ItemName(std::uint32_t id) {
    const Item* item = Singleton<ObjectManager>::Get().GetObject<Item>(id);
    if (!item)
        return "?";
    std::wstring name;
    item->GetGameDescription(name);
    return PlainItemText(name);
}

// Dereferenced unchecked. Step returns before any stepping when there is no game engine, so every
// caller below runs with one.
TradeManager& Trades() {
    return *gGameEngine->GetTradeManager();
}

}  // namespace

// Calls are ignored once Done, for any host number other than 1 or 2, and while the partner is not
// among the players. A partner who drops out pauses the exchange where it stands rather than
// ending it.
void TradeDriver::Step(Player& own, int host, int frame,
                       const std::vector<std::uint32_t>& players) {
    if (mStage == Stage::Done || (host != 1 && host != 2) || !gGameEngine)
        return;
    // The partner is the other of the two hosts: 3 - 1 gives 2, and 3 - 2 gives 1.
    mPartner = NetPlayerId(3 - host);
    if (std::find(players.begin(), players.end(), mPartner) == players.end())
        return;
    if (host == 1)
        StepAsker(own, frame);
    else
        StepAnswerer(own, frame);
}

void TradeDriver::StepAsker(Player& own, int frame) {
    TradeManager& trades = Trades();
    switch (mStage) {
        case Stage::Waiting:
            // Nothing happens before the ask frame or while the trade manager refuses to trade;
            // the hot slot is filled in the same call as the invitation.
            if (frame < kAskFrame || !trades.AbleToTrade())
                return;
            FillHotSlot(own);
            trades.HandleInitiateTradeOutbound(mPartner, true);
            mLog.PrintStamped("you ask " + Name(mPartner) + " to trade");
            mStage = Stage::Asked;
            return;
        case Stage::Asked: {
            // If the window is inactive but the request is still pending, keep waiting. If it is
            // inactive and no longer requesting, the partner declined.
            if (!trades.GetIsTradeActive()) {
                if (!trades.IsRequesting()) {
                    mLog.PrintStamped(Name(mPartner) + " will not trade");
                    mStage = Stage::Done;
                }
                return;
            }
            // Gold is read before any is set aside, so Report can compare against it.
            mGoldBefore = own.GetMoney();
            if (const std::uint32_t item = OfferFromBag(own))
                mItemsGiven.push_back(ItemName(item));
            // Up to kAskerGold is offered, never more than is held: a player holding 30 gold under
            // a larger limit offers 30.
            mGoldGiven = std::min(own.GetMoney(), kAskerGold);
            if (mGoldGiven > 0)
                trades.HandleSetGoldAmountOutbound(mGoldGiven);
            // With no item and no gold, the asker closes the window itself rather than wait for an
            // acceptance that would move nothing.
            if (mItemsGiven.empty() && mGoldGiven == 0) {
                mLog.PrintStamped("you have nothing to trade: you close the window");
                trades.HandleCancelTradeOutbound(mPartner);
                mStage = Stage::Done;
                return;
            }
            mLog.PrintStamped("you lay " + Offer(mItemsGiven, mGoldGiven) +
                              " in the trade window for " + Name(mPartner));
            mStage = Stage::Offered;
            mStageFrame = frame;
            return;
        }
        case Stage::Offered:
            // While the window stays open, wait kAcceptDelayFrames after the offer. If the partner
            // closed the window meanwhile, skip accepting and go straight to reporting.
            if (trades.GetIsTradeActive() && frame < mStageFrame + kAcceptDelayFrames)
                return;
            if (trades.GetIsTradeActive())
                Accept(own);
            mStage = Stage::Accepted;
            return;
        // Both Accepted and Closed land here.
        default:
            Report(own, frame);
            return;
    }
}

void TradeDriver::StepAnswerer(Player& own, int frame) {
    TradeManager& trades = Trades();
    switch (mStage) {
        case Stage::Waiting:
            // The answerer fills the hot slot only on the ask frame exactly, whatever happens with
            // the invitation.
            if (frame == kAskFrame)
                FillHotSlot(own);
            // Waits for an invitation from this partner in particular; one from anyone else is
            // left unanswered.
            if (trades.GetPendingInvitation() != mPartner)
                return;
            mLog.PrintStamped(Name(mPartner) + " asks you to trade: you say yes");
            // Answers the party-trade dialog with response 1, which is printed as a yes.
            gGameEngine->GetDialogManager().AddResponse(kDialogPartyTrade, 1);
            mStage = Stage::Asked;
            return;
        case Stage::Asked:
            if (!trades.GetIsTradeActive())
                return;
            mGoldBefore = own.GetMoney();
            if (const std::uint32_t item = OfferFromBag(own))
                mItemsGiven.push_back(ItemName(item));
            mGoldGiven = std::min(own.GetMoney(), kAnswererGold);
            if (mGoldGiven > 0)
                trades.HandleSetGoldAmountOutbound(mGoldGiven);
            // Unlike the asker, an answerer with nothing to give stays in the trade and only
            // receives.
            if (mGoldGiven > 0 || !mItemsGiven.empty())
                mLog.PrintStamped("you lay " + Offer(mItemsGiven, mGoldGiven) +
                                  " in the trade window for " + Name(mPartner));
            mStage = Stage::Offered;
            return;
        case Stage::Offered:
            // Accepts only after the asker has finalized its side, or goes on at once if the
            // window closed.
            if (trades.GetIsTradeActive() && !trades.GetHisTradeState().finalized)
                return;
            if (trades.GetIsTradeActive())
                Accept(own);
            mStage = Stage::Accepted;
            return;
        default:
            Report(own, frame);
            return;
    }
}

// Puts a skill, or failing that a copy of the health-potion option, into the first empty hot slot.
// Does nothing when every slot is taken.
void TradeDriver::FillHotSlot(Player& own) {
    PlayerHotSlotCtrl& bar = own.GetPlayerHotSlotCtrl();
    // kSlots doubles as "no empty slot found". The scan records the first empty index and every
    // skill id already shown.
    std::size_t slot = PlayerHotSlotCtrl::kSlots;
    std::vector<std::uint32_t> onBar;
    for (std::size_t i = 0; i < PlayerHotSlotCtrl::kSlots; ++i) {
        if (const HotSlotOption* option = bar.GetHotSlotOption(i))
            onBar.push_back(option->GetSkillId());
        else if (slot == PlayerHotSlotCtrl::kSlots)
            slot = i;
    }
    if (slot == PlayerHotSlotCtrl::kSlots)
        return;
    // A skill not on the bar yet, else the first one (a bar may show a skill twice).
    std::unique_ptr<CursorHandlerHotSlotOption> chosen;
    for (std::uint32_t skill : own.GetSkillManager().GetSkillList()) {
        // The bar's own drag: the skill on the cursor, dropped on the slot, the cursor empty.
        auto drag = std::make_unique<CursorHandlerHotSlotOption>();
        drag->SetPlayer(&own);
        drag->SetId(skill);
        std::wstring name;
        // A skill whose option does not validate, or has no display name, is skipped.
        if (drag->GetOption() && drag->GetOption()->Validate())
            drag->GetOption()->GetDisplayName(name);
        if (name.empty())
            continue;
        const bool fresh = std::find(onBar.begin(), onBar.end(), skill) == onBar.end();
        // The first usable skill is kept as a fallback, then replaced by the first one not on the
        // bar, which also ends the search. With skill A on the bar and B not, B is chosen.
        if (!chosen || fresh)
            chosen = std::move(drag);
        if (fresh)
            break;
    }
    // Without a skill learned yet: the health potions, which a bar may show twice as well.
    if (!chosen) {
        // Falls back to a clone of whatever sits in the potion slot; when that slot is empty,
        // nothing is placed.
        const HotSlotOption* potions = bar.GetHotSlotOption(PlayerHotSlotCtrl::kHealthPotionSlot);
        if (!potions)
            return;
        chosen = std::make_unique<CursorHandlerHotSlotOption>();
        chosen->SetPlayer(&own);
        chosen->SetOption(potions->Clone());
    }
    std::wstring name;
    chosen->GetOption()->GetDisplayName(name);
    if (name.empty())
        name = L"the health potions";
    // The option is handed to the bar and the cursor's pointer is cleared, so the cursor is left
    // holding nothing, as after a drop.
    bar.SetHotSlot(slot, chosen->GetOption());
    chosen->SetOption(nullptr);
    mLog.PrintStamped("you drag " + PrintableText(name) + " to hot slot " +
                      std::to_string(slot + 1));
}

// Lays one item in the trade window and returns its id. Returns 0 when nothing could be placed or
// the player has no ControllerPlayer.
std::uint32_t TradeDriver::OfferFromBag(Player& own) {
    auto* controller = FindController<ControllerPlayer>(own);
    if (!controller)
        return 0;
    PlayerInventoryCtrl& bag = controller->GetInventoryCtrl();
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // From the bag a piece of equipment first, then anything but a potion, then anything.
    std::uint32_t pick = 0;
    // The lower rank wins, and ties keep the earliest item in sack order: equipment ranks 0, other
    // items 1, potions 2. An id with no item ranks 3 and so never beats the starting value. A bag
    // holding a potion and then a sword picks the sword.
    int rank = 3;
    for (std::uint32_t sack = 0; sack < bag.GetNumberOfSacks(); ++sack)
        for (const auto& [id, rect] : bag.GetInventoryInSack(static_cast<int>(sack))) {
            const Item* item = objects.GetObject<Item>(id);
            const int itemRank = !item                          ? 3
                                 : item->IsA<ItemEquipment>()   ? 0
                                 : !item->IsA<OneShot_Potion>() ? 1
                                                                : 2;
            if (itemRank < rank) {
                rank = itemRank;
                pick = id;
            }
        }
    CursorHandlerItemMove cursor;
    cursor.SetPlayer(&own);
    EquipmentCtrl& worn = controller->GetEquipmentCtrl();
    // Only when the bag has no equipment: the first worn item in Finger1, Finger2, Neck order is
    // lifted onto the cursor and takes precedence over the bag pick.
    if (rank != 0) {
        // No piece of equipment in the bag: a ring or amulet worn comes off into the window.
        for (EquipmentCtrlLocation jewelry :
             {EquipmentCtrlLocation::Finger1, EquipmentCtrlLocation::Finger2,
              EquipmentCtrlLocation::Neck})
            if (const std::uint32_t id = worn.GetItem(jewelry)) {
                cursor.SetEquipId(jewelry, id);
                mLog.PrintStamped("you take off " + ItemName(id));
                break;
            }
    }
    if (cursor.GetId() == 0 && pick == 0)
        return 0;
    // Otherwise the bag's pick goes on the cursor.
    if (cursor.GetId() == 0)
        cursor.SetId(pick);
    // Where it fits a place the player wears something, it goes on, and what comes off is
    // offered instead.
    for (std::uint32_t place = 1; rank == 0 && place <= 9; ++place) {
        const auto location = static_cast<EquipmentCtrlLocation>(place);
        bool flag = false;
        if (worn.GetItem(location) == 0 || cursor.IsEquipConflict(location, flag))
            continue;
        // The name is taken before the swap, because afterwards the cursor holds the other item.
        const std::string putOn = ItemName(pick);
        if (cursor.PrimaryEquipActivate(location) && cursor.GetId() != 0) {
            mLog.PrintStamped("you put on " + putOn + "; " + ItemName(cursor.GetId()) +
                              " comes off");
            break;
        }
    }
    const std::uint32_t offered = cursor.GetId();
    // The cursor's item goes into the trade window. A failed placement returns 0, so nothing is
    // recorded as given.
    if (offered == 0 || !cursor.PrimaryTradeActivate())
        return 0;
    return offered;
}

// Records the partner's side as it stands at this moment, item names and gold, then finalizes
// ours. These recorded amounts feed Report's gold check.
void TradeDriver::Accept(Player&) {
    const TradeState& his = Trades().GetHisTradeState();
    for (const auto& [id, rect] : his.sack.GetInventory())
        mItemsOffered.push_back(ItemName(id));
    mGoldOffered = his.goldAmount;
    mLog.PrintStamped(Name(mPartner) + " offers " + Offer(mItemsOffered, mGoldOffered) +
                      ": you accept");
    Trades().HandleFinalizeTradeOutbound();
}

// Takes at least two calls. In Accepted it waits for the window to close and stamps the frame. In
// Closed it waits kReportDelayFrames, then compares gold and ends in Done.
void TradeDriver::Report(Player& own, int frame) {
    if (mStage == Stage::Accepted) {
        if (Trades().GetIsTradeActive())
            return;
        mStage = Stage::Closed;
        mStageFrame = frame;
        return;
    }
    // The server's word (the items and gold it moved) comes within a frame or two.
    if (frame < mStageFrame + kReportDelayFrames)
        return;
    const std::uint32_t gold = own.GetMoney();
    // The trade went through when gold now plus gold given equals gold before plus gold offered.
    // With 100 before, 50 given and 20 offered, 70 now passes, since 70 + 50 == 100 + 20.
    if (gold + mGoldGiven == mGoldBefore + mGoldOffered)
        mLog.PrintStamped("the trade with " + Name(mPartner) + " is done: you give " +
                          Offer(mItemsGiven, mGoldGiven) + " and receive " +
                          Offer(mItemsOffered, mGoldOffered) + "; your gold goes from " +
                          std::to_string(mGoldBefore) + " to " + std::to_string(gold));
    else
        mLog.PrintStamped("the trade with " + Name(mPartner) + " came to nothing");
    mStage = Stage::Done;
}

// A player absent from the object manager is named "another player".
std::string TradeDriver::Name(std::uint32_t player) const {
    const Player* found = Singleton<ObjectManager>::Get().GetObject<Player>(player);
    return found ? PrintableName(*found) : "another player";
}

// Joins item names with commas and appends the gold with "and". Gold is left out only when it is
// zero and there are items. So Sword and Ring with 30 gold give "Sword, Ring and 30 gold", and an
// empty offer gives "0 gold".
std::string TradeDriver::Offer(const std::vector<std::string>& items, std::uint32_t gold) const {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    if (gold > 0 || text.empty())
        text += (text.empty() ? "" : " and ") + std::to_string(gold) + " gold";
    return text;
}

}  // namespace GAME
