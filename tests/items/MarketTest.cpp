// The sample merchant's market over the network: every machine builds the same stock from the
// server's seed without moving the shared generator, and every purchase and sale is the
// server's, with gold and goods the same on all machines afterwards.
#include "items/MarketTestSupport.h"

#include "Engine/records/RecordDatabase.h"
#include "Engine/sys/RandomUniform.h"
#include "Game/items/cursor/CursorHandlerItemMove.h"
#include "Game/items/inventory/PlayerInventoryCtrl.h"
#include "Game/items/market/MarketMiniMart.h"
#include "Game/items/market/MarketTypes.h"
#include "Game/quests/DialogManager.h"

namespace GAME::test {
namespace {

using Markets = MarketGame;

TEST_F(Markets, EveryMachineBuildsTheSameStockFromTheServersSeed) {
    BuildStock();
    struct Stock {
        std::string record;
        unsigned tier, seed;
        std::vector<std::string> random, statics;
        bool operator==(const Stock&) const = default;
    };
    const std::vector<Stock> stocks = game.OnEach([] {
        Stock stock{
            Market().GetMarketRecordName(), Market().GetTier(), Market().GetStockSeed(), {}, {}};
        for (const auto& entry : Market().GetRandomStock())
            stock.random.push_back(entry->record.baseName + "/" +
                                   std::to_string(entry->record.seed) + "/" +
                                   std::to_string(entry->price));
        for (const auto& entry : Market().GetStaticStock())
            stock.statics.push_back(entry->record.baseName + "/" + std::to_string(entry->price));
        return stock;
    });
    EXPECT_EQ(stocks[0].record, "Records/Markets/MeadowStall.dbr");
    EXPECT_EQ(stocks[0].tier, 1u);
    EXPECT_NE(stocks[0].seed, 0u);
    EXPECT_FALSE(stocks[0].random.empty());
    // The draught costs 25; the stall adds a fifth.
    EXPECT_EQ(stocks[0].statics, (std::vector<std::string>{std::string(kDraught) + "/30"}));
    EXPECT_EQ(stocks[1], stocks[0]);
    EXPECT_EQ(stocks[2], stocks[0]);
    // Nobody's shared generator moved: they all draw alike still.
    const std::vector<int> draws =
        game.OnEach([] { return gGameEngine->GetRandomGen().IGenerate(0, 1 << 30); });
    EXPECT_EQ(draws[1], draws[0]);
    EXPECT_EQ(draws[2], draws[0]);
}

TEST_F(Markets, PurchasesAndSalesAreTheServersAndAgreeEverywhere) {
    BuildStock();
    const std::uint32_t gold = Money(0, 1);
    // Client 1 buys the draught: the server charges 30 and makes it, under its own id.
    ON_MACHINE(game.Host(1)) {
        EXPECT_TRUE(gGameEngine->PlayerPurchaseRequest(kMerchant, StaticItem(kDraught)));
        EXPECT_EQ(Money(1, 1), gold);  // nothing moves before the server's word
    }
    Frames(1);
    EXPECT_EQ(Money(0, 1), gold - 30);
    ExpectAllAgree(1);
    std::uint32_t draught = 0;
    for (const auto& [id, record] : Carried(1, 1))
        if (record == kDraught)
            draught = id;
    ASSERT_NE(draught, 0u);

    // It buys stock item 0 and sells it back in the same visit: the price paid comes back and
    // the stock item is for sale again on every machine.
    unsigned price = 0;
    ON_MACHINE(game.Host(1)) {
        const MarketEntry& first = *Market().GetRandomStock().front();
        price = first.price;
        EXPECT_TRUE(gGameEngine->PlayerPurchaseRequest(kMerchant, first.itemId));
        EXPECT_EQ(first.status, MarketItemStatus_PurchaseRequested);
    }
    Frames(1);
    ExpectAllAgree(1);
    EXPECT_EQ(Money(0, 1), gold - 30 - price);
    const std::vector<int> sold =
        game.OnEach([] { return Market().GetRandomStock().front()->status; });
    EXPECT_EQ(sold, (std::vector<int>{MarketItemStatus_Sold, MarketItemStatus_Sold,
                                      MarketItemStatus_Sold}));
    std::uint32_t copy = 0;
    for (const auto& [id, record] : Carried(1, 1))
        if (id != draught)
            copy = id;
    OnMachine(game.Host(1), [&] { EXPECT_EQ(Market().GetSaleValue(copy, false), price); });
    SellOnClient(copy, false);
    ExpectAllAgree(1);
    EXPECT_EQ(Money(0, 1), gold - 30);
    EXPECT_EQ(Carried(0, 1).count(copy), 0u);
    const std::vector<int> back =
        game.OnEach([] { return Market().GetRandomStock().front()->status; });
    EXPECT_EQ(back, (std::vector<int>{MarketItemStatus_Available, MarketItemStatus_Available,
                                      MarketItemStatus_Available}));

    // A sword it found sells for its cost less the stall's 60 %, and waits on its own machine
    // to be bought back at that.
    GiveEverywhere(1, kSword, 0x0A910001);
    unsigned value = 0;
    ON_MACHINE(game.Host(1)) {
        value = Market().GetSaleValue(0x0A910001, false);
        EXPECT_GT(value, 0u);
    }
    SellOnClient(0x0A910001, true);
    ExpectAllAgree(1);
    EXPECT_EQ(Money(0, 1), gold - 30 + value);
    const std::vector<std::size_t> soldBack =
        game.OnEach([] { return Market().GetSoldBack().size(); });
    EXPECT_EQ(soldBack, (std::vector<std::size_t>{0, 1, 0}));
    BuyOnClient(FirstSoldBack);
    ExpectAllAgree(1);
    EXPECT_EQ(Money(0, 1), gold - 30);
    OnMachine(game.Host(1), [&] { EXPECT_TRUE(Market().GetSoldBack().empty()); });
}

TEST_F(Markets, TwoClientsAskingForOneItemTheFirstGetsItTheSecondIsDenied) {
    BuildStock();
    const std::uint32_t gold = Money(0, 1);
    for (int host : {1, 2})
        ON_MACHINE(game.Host(host)) {
            EXPECT_TRUE(gGameEngine->PlayerPurchaseRequest(
                kMerchant, Market().GetRandomStock().front()->itemId));
        }
    Frames(1);
    ExpectAllAgree(1);
    ExpectAllAgree(2);
    EXPECT_LT(Money(0, 1), gold);
    EXPECT_EQ(Money(0, 2), gold);
    ON_MACHINE(game.Host(2)) {
        EXPECT_EQ(Market().GetRandomStock().front()->status, MarketItemStatus_Sold);
        const auto& dialogs = gGameEngine->GetDialogManager().GetDialogs();
        ASSERT_FALSE(dialogs.empty());
        EXPECT_EQ(dialogs.back().tag, "tagMarketError03");
    }
}

TEST_F(Markets, RequestsAgainstAnOldStockAreDenied) {
    BuildStock();
    const std::uint32_t gold = Money(0, 1);
    OnMachine(game.Server(), [&] { gGameEngine->ForceMarketRefresh(kMerchant); });
    // The client asks before it heard of the new stock.
    BuyOnClient([] { return StaticItem(kDraught); });
    EXPECT_EQ(Money(0, 1), gold);
    ExpectAllAgree(1);
}

TEST_F(Markets, ALateRequestAgainstAnOldStockLeavesTheNewStockForSale) {
    BuildStock();
    unsigned tier = 0, seed = 0;
    ON_MACHINE(game.Host(1)) {
        tier = Market().GetTier();
        seed = Market().GetStockSeed();
    }
    OnMachine(game.Server(), [&] { gGameEngine->ForceMarketRefresh(kMerchant); });
    BuildStock();
    // Sent before the restock was heard of, it reaches the server once the new stock stands.
    ON_MACHINE(game.Host(1)) {
        gGameEngine->GetNetworkInterface()->C2S_MarketPurchaseRequest(kMerchant, tier, seed, 0,
                                                                      PlayerOf(1));
    }
    Frames(1);
    for (int host : {0, 1, 2})
        ON_MACHINE(game.Host(host)) {
            ASSERT_NE(Market().GetStockSeed(), seed);
            EXPECT_EQ(Market().GetRandomStock().front()->status, MarketItemStatus_Available)
                << host;
        }
    ON_MACHINE(game.Host(1)) {
        EXPECT_EQ(gGameEngine->GetDialogManager().GetDialogs().back().tag, "tagMarketError03");
    }
}

TEST_F(Markets, AnItemSoldFromTheCursorStaysInTheBagUntilTheServerBuysIt) {
    BuildStock();
    static constexpr std::uint32_t kFound = 0x0A910002;
    GiveEverywhere(1, kSword, kFound);
    const std::uint32_t gold = Money(0, 1);
    auto sellFromCursor = [this] {
        ON_MACHINE(game.Host(1)) {
            CursorHandlerItemMove cursor;
            cursor.SetPlayer(Singleton<ObjectManager>::Get().GetObject<Player>(PlayerOf(1)));
            cursor.SetMarketId(kMerchant);
            cursor.SetId(kFound);
            EXPECT_TRUE(cursor.PrimaryMarketActivate());
            EXPECT_EQ(cursor.GetId(), 0u);
        }
        Frames(1);
    };
    auto inBag = [this] {
        bool listed = false;
        ON_MACHINE(game.Host(1)) {
            const Player& player = *Singleton<ObjectManager>::Get().GetObject<Player>(PlayerOf(1));
            listed = FindController<ControllerPlayer>(player)
                         ->GetInventoryCtrl()
                         .GetInventoryInSack(0)
                         .count(kFound) != 0;
        }
        return listed;
    };
    ASSERT_TRUE(inBag());
    // The server has the player far from the stall: it says no, and nothing is lost.
    MoveOnServer(1, 90, 90);
    sellFromCursor();
    ExpectAllAgree(1);
    EXPECT_EQ(Money(0, 1), gold);
    EXPECT_EQ(Carried(0, 1).count(kFound), 1u);
    EXPECT_TRUE(inBag());
    // Back at the stall the sale goes through: paid, and gone from every machine and the bag.
    MoveOnServer(1, 13, 10);
    sellFromCursor();
    ExpectAllAgree(1);
    EXPECT_GT(Money(0, 1), gold);
    EXPECT_EQ(Carried(0, 1).count(kFound), 0u);
    EXPECT_FALSE(inBag());
}

TEST_F(Markets, AnItemSoldFromTheCursorWithNoRoomInTheBagIsDroppedWhenTheSaleIsRefused) {
    BuildStock();
    std::uint32_t filler = 0x0A920000;
    // The server's own player hears the no at once, a client's over the network.
    for (int host : {0, 1}) {
        SCOPED_TRACE(host);
        const std::uint32_t found = 0x0A910010 + host;
        GiveEverywhere(host, kSword, found);
        CursorHandlerItemMove cursor;
        ON_MACHINE(game.Host(host)) {
            cursor.SetPlayer(Singleton<ObjectManager>::Get().GetObject<Player>(PlayerOf(host)));
            cursor.SetMarketId(kMerchant);
            cursor.SetId(found);
        }
        for (bool room = true; room;) {
            ON_MACHINE(game.Host(host)) {
                const Player& player =
                    *Singleton<ObjectManager>::Get().GetObject<Player>(PlayerOf(host));
                room =
                    FindController<ControllerPlayer>(player)->GetInventoryCtrl().IsSpaceAvailable(
                        *Singleton<ObjectManager>::Get().GetObject<Item>(found));
            }
            if (room)
                GiveEverywhere(host, kSword, filler++);
        }
        MoveOnServer(host, 90, 90);
        const std::uint32_t gold = Money(0, host);
        OnMachine(game.Host(host), [&] { EXPECT_TRUE(cursor.PrimaryMarketActivate()); });
        Frames(3);
        ExpectAllAgree(host);
        EXPECT_EQ(Money(0, host), gold);
        EXPECT_EQ(Carried(0, host).count(found), 0u);
        game.OnEach([&] {
            const Item* item = Singleton<ObjectManager>::Get().GetObject<Item>(found);
            EXPECT_TRUE(item && item->IsInWorld());
        });
    }
}

TEST_F(Markets, APotionWhoseSaleWaitsForTheServerIsNotDrunk) {
    BuildStock();
    static constexpr std::uint32_t kHidden = 0x0A910020;
    static constexpr std::uint32_t kVisible = 0x0A910021;
    GiveEverywhere(1, kDraught, kVisible);
    GiveEverywhere(1, kDraught, kHidden);
    game.OnEach([&] {
        Player& player = *Singleton<ObjectManager>::Get().GetObject<Player>(PlayerOf(1));
        player.GetCharacterBio().Update(player, 0);
    });
    const std::string kind = PlayerInventoryCtrl::NormalizePotionName(kDraught);
    ON_MACHINE(game.Host(1)) {
        Player* player = Singleton<ObjectManager>::Get().GetObject<Player>(PlayerOf(1));
        CursorHandlerItemMove cursor;
        cursor.SetPlayer(player);
        cursor.SetMarketId(kMerchant);
        cursor.SetId(kVisible);  // with kHidden behind it
        EXPECT_TRUE(cursor.PrimaryMarketActivate());
        // Only the sold pile is in the bag until the server answers: nothing to drink.
        EXPECT_FALSE(
            FindController<ControllerPlayer>(*player)->GetInventoryCtrl().UsePotionOfType(kind));
    }
    Frames(3);
    ExpectAllAgree(1);
    EXPECT_TRUE(Carried(0, 1).empty());
    for (int machine = 0; machine <= 2; ++machine)
        ON_MACHINE(game.Host(machine)) {
            EXPECT_EQ(Singleton<ObjectManager>::Get()
                          .GetObject<Player>(PlayerOf(1))
                          ->GetCharacterBio()
                          .GetSlowLifePool(),
                      0.0f)
                << "machine " << machine;
        }
}

TEST_F(Markets, AStockItemWornAsItCameSellsBackAtThePricePaidAndLeavesNoBuyBack) {
    BuildStock();
    // Strong and seasoned enough for the stall's blades: the bought one goes into the hand.
    game.OnEach([&] {
        Player& player = *Singleton<ObjectManager>::Get().GetObject<Player>(PlayerOf(1));
        for (CharAttributeType type : {CharAttributeType::Strength, CharAttributeType::Dexterity})
            player.IncrementBaseAttribute(type, 100.0f);
        player.GetCharacterBio().Update(player, 0);
        SetCharLevel(player, 60);
    });
    const std::uint32_t gold = Money(0, 1);
    BuyOnClient(FirstStock);
    ON_MACHINE(game.Host(1)) {
        const std::uint32_t copy = Singleton<ObjectManager>::Get()
                                       .GetObject<Player>(PlayerOf(1))
                                       ->GetEquipManager()
                                       .GetRightHandWeapon();
        EXPECT_EQ(Market().GetSaleValue(copy, false), Market().GetRandomStock().front()->price);
        EXPECT_TRUE(gGameEngine->PlayerSaleRequest(kMerchant, copy, false));
    }
    Frames(1);
    EXPECT_EQ(Money(0, 1), gold);
    OnMachine(game.Host(1), [&] { EXPECT_TRUE(Market().GetSoldBack().empty()); });
}

TEST_F(Markets, AStockItemSoldOnALaterVisitWaitsToBeBoughtBack) {
    BuildStock();
    const std::map<std::uint32_t, std::string> before = Carried(1, 1);
    BuyOnClient(FirstStock);
    std::uint32_t copy = 0;
    for (const auto& [id, record] : Carried(1, 1))
        if (!before.count(id))
            copy = id;
    ASSERT_NE(copy, 0u);
    // The player walks off and comes back: the server took the visit's purchases as his own.
    for (float x : {90.0f, 13.0f}) {
        game.OnEach([&] {
            Singleton<ObjectManager>::Get()
                .GetObject<Player>(PlayerOf(1))
                ->SetCoords(WorldCoords(MakeActionRegion(), Coords::FromOrigin(Vec3(x, 0, 10))));
        });
        Frames(1);
    }
    const std::uint32_t gold = Money(0, 1);
    SellOnClient(copy, true);
    ExpectAllAgree(1);
    const std::uint32_t paid = Money(0, 1) - gold;
    ON_MACHINE(game.Host(1)) {
        EXPECT_EQ(Market().GetRandomStock().front()->status, MarketItemStatus_Sold);
        ASSERT_EQ(Market().GetSoldBack().size(), 1u);
        EXPECT_EQ(Market().GetSoldBack().front()->price, paid);
    }
    BuyOnClient(FirstSoldBack);
    ExpectAllAgree(1);
    EXPECT_EQ(Money(0, 1), gold);
    EXPECT_EQ(Carried(0, 1).size(), before.size() + 1);
}

TEST_F(Markets, AnItemOfAPlayerBandPastThirtyBitsSellsAndIsBoughtBack) {
    BuildStock();
    // Made in the band of the player of host 4 (0x4F000001 on): its id has bit 30 set.
    static constexpr std::uint32_t kBanded = 0x4F000005;
    GiveEverywhere(1, kSword, kBanded);
    const std::uint32_t gold = Money(0, 1);
    SellOnClient(kBanded, true);
    ExpectAllAgree(1);
    EXPECT_GT(Money(0, 1), gold);
    EXPECT_EQ(Carried(0, 1).count(kBanded), 0u);
    ON_MACHINE(game.Host(1)) {
        ASSERT_EQ(Market().GetSoldBack().size(), 1u);
    }
    BuyOnClient(FirstSoldBack);
    ExpectAllAgree(1);
    EXPECT_EQ(Money(0, 1), gold);
    OnMachine(game.Host(1), [&] { EXPECT_TRUE(Market().GetSoldBack().empty()); });
}

TEST_F(Markets, TheBuyBacksListedAreTheOnesTheServerKeeps) {
    BuildStock();
    // A draught takes one cell: the sold-back sack holds more of them than the server keeps.
    constexpr std::uint32_t kFirst = 0x0A920000;
    for (std::uint32_t i = 0; i <= kMarketMaxSoldBack; ++i) {
        GiveEverywhere(1, kDraught, kFirst + i);
        SellOnClient(kFirst + i, true);
    }
    const std::uint32_t gold = Money(0, 1);
    ON_MACHINE(game.Host(1)) {
        ASSERT_EQ(Market().GetSoldBack().size(), kMarketMaxSoldBack);
        EXPECT_EQ(Market().GetSoldBack().front()->soldItemId, kFirst + 1);
    }
    BuyOnClient(FirstSoldBack);
    ExpectAllAgree(1);
    EXPECT_LT(Money(0, 1), gold);
    ON_MACHINE(game.Host(1)) {
        EXPECT_EQ(Market().GetSoldBack().size(), kMarketMaxSoldBack - 1);
    }
}

TEST_F(Markets, AnAdjustmentPastEveryPriceHoldsThePriceAtAnEndOfItsRange) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    ON_MACHINE(game.Server()) {
        ItemReplicaInfo info;
        info.baseName = kSword;
        info.objectId = 0x0A91EEEE;
        Item* sword = Item::CreateItem(info);
        ASSERT_NE(sword, nullptr);
        const unsigned cost = static_cast<unsigned>(sword->GetItemCost(false));
        struct Case {
            float percent;
            unsigned price, value;
        };
        // A markup of everything is the top price, never a free item; nothing is no change.
        for (const Case& c :
             {Case{kInf, 0x7FFFFFFF, 0}, Case{-kInf, 0, 0x7FFFFFFF}, Case{kNaN, cost, cost}}) {
            MarketSettings settings;
            settings.costAdjustment = settings.depreciation = c.percent;
            EXPECT_EQ(settings.BuyPrice(*sword), c.price) << c.percent;
            EXPECT_EQ(settings.SaleValue(*sword, false), c.value) << c.percent;
        }
    }
}

// A kind draws one item at a time: a record asking for far more than a stock sells draws as one
// asking for the whole stock, and says so, rather than stalling every restock.
TEST(MarketKinds, ACountPastTheStockDrawsAsTheWholeStockAndIsLogged) {
    TestMachine tm(TestMachine::SampleDataDir());
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    std::vector<int> next;
    for (const char* count : {"600", "100000"}) {
        const std::string name = std::string("Records/Test/Stall") + count + ".dbr";
        Singleton<RecordDatabase>::Get().AddRecordText(
            name,
            std::string(R"({"marketSwordTable1": "Records/Markets/Tables/MeadowBlades.dbr",)") +
                R"("marketNumSwordMin": )" + count + R"(, "marketNumSwordMax": )" + count + "}");
        objects.LoadTableFile(name);
        MarketUploadQueues queues;
        MarketWeapon_Sword kind;
        kind.SetMarket(&queues);
        RandomUniform rng;
        rng.Seed(7);
        kind.Refresh(objects.GetLoadTable(name), 1, rng);
        next.push_back(rng.IGenerate(1, 32767));
    }
    EXPECT_EQ(next[0], next[1]);
    EXPECT_EQ(tm.CountLog("Stall100000.dbr): \"marketNumSwordMax\" is 100000"), 1);
}

}  // namespace
}  // namespace GAME::test
