/*
 * Keeps the server's view of player-to-player trades and vets each trade packet before it is
 * forwarded. Two maps hold the state: asked records one pending question per asker, and trades
 * holds open trades keyed by the ordered pair (smaller id, larger id), so either order of the two
 * players finds the same trade. Initiate and cancel steps only change that state; gold, add and
 * remove steps change the sender's Offer and clear both acceptances. When a finalize leaves both
 * accepted, Finalize checks both offers again and either moves the items and gold itself or tells
 * both sides the trade was cancelled; either way the trade is closed.
 */
#include "Game/items/market/TradeBook.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "Engine/Engine.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Engine/object/ObjectManager.h"
#include "Game/characters/Player.h"
#include "Game/core/GameConstants.h"
#include "Game/core/GameEngine.h"
#include "Game/core/net/GameEngineInboundInterface.h"
#include "Game/core/net/GameEngineNetworkInterfacePackets.h"
#include "Game/core/net/GameEngineOutboundInterface.h"
#include "Game/core/net/commands/ItemCommands.h"
#include "Game/core/util/ServerObjectIds.h"
#include "Game/items/Item.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/items/market/TradeManager.h"

namespace GAME {

namespace {

// A grid place in the trade window; anything else is no place a window has.
constexpr float kMaxGridCell = 64.0f;

// Id 0 yields null without a lookup.
Player* FindPlayer(std::uint32_t id) {
    return id ? Singleton<ObjectManager>::Get().GetObject<Player>(id) : nullptr;
}

// Carried, and not worn: what a player can lay in the trade window.
bool Holds(const Player& player, std::uint32_t item) {
    // Worn items count as not held, even though the inventory also reports them.
    return player.GetInventory().IsItemInInventory(item) && !player.GetEquipManager().HasItem(item);
}

// The checks run in this order, and the first one that fails gives the reason.
const char* PartiesRefusal(std::uint32_t sender, std::uint32_t receiver, int host) {
    if (HostOfPlayer(sender) != host)
        return "the sender is not the machine's own player";
    if (sender == receiver)
        return "a trade with oneself";
    if (!FindPlayer(sender) || !FindPlayer(receiver))
        return "no such player in the game";
    return nullptr;
}

}  // namespace

const char* TradeBook::Vet(NetPacket& packet, int host) {
    switch (packet.GetType()) {
        case PacketType::TradeInitiatePacket: {
            auto& step = static_cast<TradeInitiatePacket&>(packet);
            const char* refusal = PartiesRefusal(step.sender, step.receiver, host);
            // Initiate returns null on every path, so an accepted initiate is always forwarded,
            // whether it asked, answered or found both players busy.
            return refusal ? refusal : Initiate(step.sender, step.receiver);
        }
        case PacketType::TradeCancelPacket: {
            // A cancel needs no open trade: it also withdraws or refuses a question.
            auto& step = static_cast<TradeCancelPacket&>(packet);
            if (HostOfPlayer(step.sender) != host)
                return "the sender is not the machine's own player";
            // Drops any question or trade between the two, in either direction; one that matches
            // nothing is still forwarded.
            Cancel(step.sender, step.receiver);
            return nullptr;
        }
        default:
            break;
    }
    // The offer steps: within an open trade only.
    std::uint32_t sender = 0, receiver = 0;
    switch (packet.GetType()) {
        case PacketType::TradeFinalizePacket:
            sender = static_cast<TradeFinalizePacket&>(packet).sender;
            receiver = static_cast<TradeFinalizePacket&>(packet).receiver;
            break;
        case PacketType::TradeSetGoldPacket:
            sender = static_cast<TradeSetGoldPacket&>(packet).sender;
            receiver = static_cast<TradeSetGoldPacket&>(packet).receiver;
            break;
        case PacketType::TradeAddItemPacket:
            sender = static_cast<TradeAddItemPacket&>(packet).sender;
            receiver = static_cast<TradeAddItemPacket&>(packet).receiver;
            break;
        case PacketType::TradeRemoveItemPacket:
            sender = static_cast<TradeRemoveItemPacket&>(packet).sender;
            receiver = static_cast<TradeRemoveItemPacket&>(packet).receiver;
            break;
        default:
            return "not a trade step";
    }
    if (const char* refusal = PartiesRefusal(sender, receiver, host))
        return refusal;
    // Find uses min/max, so the same trade is found whichever of the two sends.
    Trade* trade = Find(sender, receiver);
    if (!trade)
        return "no open trade between the two";
    if (packet.GetType() == PacketType::TradeFinalizePacket)
        return Finalize(*trade, sender);

    Offer& offer = OfferOf(*trade, sender);
    // PartiesRefusal has already confirmed this player exists, so the dereference is not of null.
    const Player& player = *FindPlayer(sender);
    switch (packet.GetType()) {
        case PacketType::TradeSetGoldPacket: {
            const std::uint32_t amount = static_cast<TradeSetGoldPacket&>(packet).goldAmount;
            // Checked against current money only; nothing is taken until Finalize, which checks
            // again.
            if (amount > player.GetMoney())
                return "more gold than the player has";
            offer.gold = amount;
            break;
        }
        case PacketType::TradeAddItemPacket: {
            auto& step = static_cast<TradeAddItemPacket&>(packet);
            const std::uint32_t id = step.item.objectId;
            const Item* item = Singleton<ObjectManager>::Get().GetObject<Item>(id);
            if (!item || !Holds(player, id))
                return "an item the player does not carry";
            if (offer.items.count(id))
                return "an item offered already";
            // A slot with a NaN fails IsFinite, which matters because every range comparison with
            // NaN is false; (64, 64) passes and (64.5, 0) is refused.
            const Vec2& slot = step.slot;
            if (!IsFinite(slot.x) || !IsFinite(slot.y) || slot.x < 0.0f || slot.y < 0.0f ||
                slot.x > kMaxGridCell || slot.y > kMaxGridCell)
                return "a place outside the trade window";
            // The partner sees the item as the server has it, whatever the record said.
            item->GetItemReplicaInfo(step.item);
            offer.items.insert(id);
            // Kept so that CheckOffer can refuse an item that has changed since it was offered.
            offer.records[id] = step.item;
            break;
        }
        case PacketType::TradeRemoveItemPacket: {
            const std::uint32_t id = static_cast<TradeRemoveItemPacket&>(packet).itemId;
            // erase returns 0 for an id that was never offered, and in that case nothing is
            // changed.
            if (offer.items.erase(id) == 0)
                return "an item not in the offer";
            offer.records.erase(id);
            break;
        }
        default:
            break;
    }
    // Any change of either offer takes back both acceptances.
    trade->firstOffer.accepted = false;
    trade->secondOffer.accepted = false;
    return nullptr;
}

void TradeBook::ForgetHost(int host) {
    // A question or trade is dropped if either of its players belongs to the host that left.
    std::erase_if(asked, [host](const auto& question) {
        return HostOfPlayer(question.first) == host || HostOfPlayer(question.second) == host;
    });
    std::erase_if(trades, [host](const auto& trade) {
        return HostOfPlayer(trade.first.first) == host || HostOfPlayer(trade.first.second) == host;
    });
}

// Example: A asks B, which records asked[A] = B. When B then initiates toward A, the question A→B
// is found and is an answer, so the trade opens. An initiate between two players who already trade
// changes nothing.
const char* TradeBook::Initiate(std::uint32_t sender, std::uint32_t receiver) {
    if (Find(sender, receiver))
        return nullptr;
    const auto question = asked.find(receiver);
    if (question == asked.end() || question->second != sender) {
        // A new question; an earlier one of the asker is withdrawn.
        asked[sender] = receiver;
        return nullptr;
    }
    // The answer to the receiver's question (or both asked each other): the trade opens,
    // unless one of them trades already (that machine answers busy).
    asked.erase(question);
    // Checked with count first, so operator[] never inserts an empty question.
    if (asked.count(sender) && asked[sender] == receiver)
        asked.erase(sender);
    // Both questions are already gone, so a busy player's answer ends the exchange without any
    // trade.
    if (FindOf(sender) || FindOf(receiver))
        return nullptr;
    Trade trade;
    trade.first = std::min(sender, receiver);
    trade.second = std::max(sender, receiver);
    trades[{trade.first, trade.second}] = trade;
    return nullptr;
}

void TradeBook::Cancel(std::uint32_t sender, std::uint32_t receiver) {
    // Both directions, so either side's cancel withdraws its own question or refuses the other's.
    for (const auto& [asker, askee] : {std::pair{sender, receiver}, std::pair{receiver, sender}}) {
        const auto question = asked.find(asker);
        if (question != asked.end() && question->second == askee)
            asked.erase(question);
    }
    trades.erase({std::min(sender, receiver), std::max(sender, receiver)});
}

const char* TradeBook::Finalize(Trade& trade, std::uint32_t sender) {
    OfferOf(trade, sender).accepted = true;
    if (!trade.firstOffer.accepted || !trade.secondOffer.accepted)
        return nullptr;
    // Both offers are checked before anything moves, so a failure leaves both players as they
    // were.
    const char* missing = CheckOffer(trade.first, trade.firstOffer);
    if (!missing)
        missing = CheckOffer(trade.second, trade.secondOffer);
    if (missing) {
        gEngine->Log(1, "TradeBook: the trade between players %u and %u cannot complete: %s",
                     trade.first, trade.second, missing);
        TellCancelled(trade);
        Close(trade);
        return "the trade cannot complete";
    }
    // Items move before the gold is settled.
    MoveItems(trade.first, trade.firstOffer, trade.second);
    MoveItems(trade.second, trade.secondOffer, trade.first);
    // Example: first offers 100 and second offers 30, so firstGain = 30 − 100 = −70; first loses
    // 70 and second gains 70. The 64-bit subtraction keeps the unsigned values from wrapping.
    const std::int64_t firstGain =
        static_cast<std::int64_t>(trade.secondOffer.gold) - trade.firstOffer.gold;
    ChangeGold(trade.first, firstGain);
    ChangeGold(trade.second, -firstGain);
    // Counted only after both offers have been moved and the gold settled.
    ++completed;
    Close(trade);
    return nullptr;
}

TradeBook::Trade* TradeBook::Find(std::uint32_t sender, std::uint32_t receiver) {
    const auto found = trades.find({std::min(sender, receiver), std::max(sender, receiver)});
    return found == trades.end() ? nullptr : &found->second;
}

// Linear scan that returns the first trade naming the player.
const TradeBook::Trade* TradeBook::FindOf(std::uint32_t player) const {
    for (const auto& [key, trade] : trades)
        if (key.first == player || key.second == player)
            return &trade;
    return nullptr;
}

TradeBook::Offer& TradeBook::OfferOf(Trade& trade, std::uint32_t player) {
    // Any player who is not first gets secondOffer, including a player outside the trade.
    return player == trade.first ? trade.firstOffer : trade.secondOffer;
}

bool TradeBook::IsOpen(std::uint32_t a, std::uint32_t b) const {
    return trades.count({std::min(a, b), std::max(a, b)}) != 0;
}

bool TradeBook::HasAccepted(std::uint32_t player) const {
    const Trade* trade = FindOf(player);
    return trade && (player == trade->first ? trade->firstOffer : trade->secondOffer).accepted;
}

std::uint32_t TradeBook::GetOfferedGold(std::uint32_t player) const {
    const Trade* trade = FindOf(player);
    return trade ? (player == trade->first ? trade->firstOffer : trade->secondOffer).gold : 0;
}

const std::set<std::uint32_t>* TradeBook::GetOfferedItems(std::uint32_t player) const {
    const Trade* trade = FindOf(player);
    return trade ? &(player == trade->first ? trade->firstOffer : trade->secondOffer).items
                 : nullptr;
}

// Each item must still be held and not worn, must still exist, and must replicate exactly as
// recorded when offered; the gold must not exceed the player's current money.
const char* TradeBook::CheckOffer(std::uint32_t player, const Offer& offer) {
    const Player* owner = FindPlayer(player);
    if (!owner)
        return "a trader left the game";
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t item : offer.items) {
        if (!Holds(*owner, item))
            return "an offered item is no longer carried";
        const Item* carried = objects.GetObject<Item>(item);
        const auto offered = offer.records.find(item);
        ItemReplicaInfo now;
        if (carried)
            carried->GetItemReplicaInfo(now);
        if (!carried || offered == offer.records.end() || !(now == offered->second))
            return "an offered item changed since it was offered";
    }
    if (offer.gold > owner->GetMoney())
        return "the offered gold is no longer there";
    return nullptr;
}

void TradeBook::MoveItems(std::uint32_t giver, const Offer& offer, std::uint32_t taker) {
    // Both players exist here, since CheckOffer just found each of them.
    Player* from = FindPlayer(giver);
    const Player* to = FindPlayer(taker);
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t id : offer.items) {
        const Item* item = objects.GetObject<Item>(id);
        if (!item)
            continue;
        ItemReplicaInfo replica;
        item->GetItemReplicaInfo(replica);
        // The item is made anew under a server id from the Drops band, never under the giver's id.
        replica.objectId = CreateServerObjectId(ServerIdBand::Drops);
        from->Enqueue(std::make_unique<RemoveInventoryItemConfigCmd>(giver, id));
        // Made by the server's word on every machine (the client never makes one).
        if (replica.objectId != 0)
            gGameEngine->CreateItemForCharacter(taker, to->GetCoords(), replica, nullptr);
    }
}

void TradeBook::ChangeGold(std::uint32_t player, std::int64_t amount) {
    if (amount == 0)
        return;
    // Clamped to ±INT_MAX, using −max rather than min so that both directions share the same
    // limit; 3,000,000,000 becomes 2,147,483,647.
    const int signedAmount = static_cast<int>(std::clamp<std::int64_t>(
        amount, -std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
    gGameEngine->GetOutboundNetworkInterface()->GiveGoldToPlayer(player, signedAmount);
    // The server's own copy too, as its own word (not the client's whose step this is).
    GameEngineInboundInterface& here = *gGameEngine->GetInboundNetworkInterface();
    // The source host is restored afterward, so later handling of the current packet still sees
    // its sender.
    const int source = here.GetSourceHost();
    here.SetSourceHost(-1);
    here.GiveGoldToPlayer(player, signedAmount);
    here.SetSourceHost(source);
}

void TradeBook::TellCancelled(const Trade& trade) {
    NetworkConnectionManager* net = gEngine->GetNetworkConnectionManager();
    // Each player hears that the other cancelled.
    for (const auto& [from, to] :
         {std::pair{trade.first, trade.second}, std::pair{trade.second, trade.first}}) {
        const int host = HostOfPlayer(to);
        // A player on the server's own host, or any player when there is no network manager, is
        // told directly, and only if it is this machine's player.
        if (host == kServerHostId || !net) {
            if (gGameEngine && to == gGameEngine->GetPlayerId())
                gGameEngine->GetTradeManager()->HandleCancelTradeInbound(from);
            continue;
        }
        TradeCancelPacket cancel;
        cancel.sender = from;
        cancel.receiver = to;
        net->SendToHost(host, &cancel);
    }
}

void TradeBook::Close(const Trade& trade) {
    // Erases by the stored ordered pair, which is the same key Initiate used.
    trades.erase({trade.first, trade.second});
}

}  // namespace GAME
