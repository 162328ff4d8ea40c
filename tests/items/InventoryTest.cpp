// Carried items and the grid bags: places found in both search orders, footprints of at least
// one cell, edges that touch without overlapping, drops pulled inside, the unplaced that find no
// room (they stay in the bag), and the inventory's list with its name search past gone items.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/records/RecordDatabase.h"
#include "Game/items/Item.h"
#include "Game/items/ItemClassification.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/items/inventory/InventorySack.h"
#include "Game/items/market/MarketClient.h"
#include "ItemTestSupport.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Each test gets a fresh TestMachine loaded from the sample data folder. Members are built in
// declaration order, so the machine exists before the ObjectManager singleton reference is taken.
class InventoryTest : public ::testing::Test {
protected:
    TestMachine machine{TestMachine::SampleDataDir()};
    ObjectManager& objects = Singleton<ObjectManager>::Get();

    // A ring whose picture is width x height pixels.
    Item& MakeItem(int width, int height) {
        // For 64 by 96 the size text is "64x96", so the texture is "Test/Bitmap64x96.tex" and the
        // record is "Records/Test/Ring64x96.dbr". The texture's JSON carries the pixel size, and
        // the record's bitmap field names that texture.
        RecordDatabase& records = Singleton<RecordDatabase>::Get();
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const std::string texture = "Test/Bitmap" + size + ".tex";
        const std::string record = "Records/Test/Ring" + size + ".dbr";
        records.AddRecordText(texture, "{\"width\": " + std::to_string(width) +
                                           ", \"height\": " + std::to_string(height) + "}");
        records.AddRecordText(record,
                              R"({"Class": "ArmorJewelry_Ring", "bitmap": ")" + texture + "\"}");
        Item* item = Item::CreateItem(Record(record));
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
        // that return void.
        EXPECT_NE(item, nullptr);
        return *item;
    }
    // Looks up, by object id, the rectangle the sack holds and keeps its top-left corner.
    static Vec2 Corner(const InventorySack& sack, std::uint32_t id) {
        const Rect& rect = sack.GetInventory().at(id);
        return {rect.left, rect.top};
    }
};

TEST_F(InventoryTest, TwoTallItemsSitSideBySideInEitherSearchOrder) {
    for (bool columnFirst : {false, true}) {
        InventorySack sack;
        // The sack is twelve by five cells of 32 pixels, and a 64x96 item covers two columns and
        // three rows. Searching column-first, columns 0 and 1 only have start rows 3 and 4 left,
        // and three rows no longer fit in five from there. So the second item also goes to x = 64.
        sack.SetDims(12 * 32, 5 * 32, columnFirst);
        Item& first = MakeItem(64, 96);
        Item& second = MakeItem(64, 96);
        ASSERT_TRUE(sack.AddItem(first, true));
        ASSERT_TRUE(sack.AddItem(second, true));
        EXPECT_EQ(Corner(sack, first.GetObjectId()), Vec2(0, 0)) << columnFirst;
        EXPECT_EQ(Corner(sack, second.GetObjectId()), Vec2(64, 0)) << columnFirst;
    }
}

// A merchant's page is filled row by row: the second tall item stands beside the first.
TEST_F(InventoryTest, AMerchantPageFillsRowByRow) {
    MarketClient market(nullptr, 0);
    InventorySack& page = *market.GetInventorySack(Market_TypeEnum::Miscellaneous);
    Item& first = MakeItem(64, 96);
    Item& second = MakeItem(64, 96);
    ASSERT_TRUE(page.AddItem(first, true));
    ASSERT_TRUE(page.AddItem(second, true));
    // It lands in the same row as the first, at x = 64, rather than below it at y = 96.
    EXPECT_EQ(Corner(page, second.GetObjectId()), Vec2(64, 0));
}

TEST_F(InventoryTest, FootprintsAndPointsFollowTheCellRules) {
    InventorySack sack;
    sack.SetDims(4 * 32, 2 * 32, false);
    Item& small = MakeItem(20, 20);
    const Vec2 at = sack.AddItemAndReturnPoint(small);
    EXPECT_EQ(at, Vec2(0, 0));
    const Rect& rect = sack.GetInventory().at(small.GetObjectId());
    EXPECT_EQ(rect.width, 32.0f);  // one whole cell
    EXPECT_EQ(rect.height, 32.0f);
    struct Case {
        Vec2 point;
        bool onItem;
    };
    // Points in [0, 32) on both axes hit the item, and 31.9 still counts. A point at 32 on either
    // axis is in the next cell, which is empty and gives 0.
    const Case cases[] = {
        {{0, 0}, true}, {{31.9f, 31.9f}, true}, {{32, 10}, false}, {{10, 32}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(sack.GetItemUnderPoint(c.point), c.onItem ? small.GetObjectId() : 0u)
            << c.point.x << "," << c.point.y;
    EXPECT_FALSE(sack.IsConflict(Rect{32, 0, 32, 32}));  // shares an edge only
    // Starting one pixel to the left overlaps the occupied cell by a 1-pixel strip.
    EXPECT_TRUE(sack.IsConflict(Rect{31, 0, 32, 32}));
    // 129 pixels is just over four cells, so the item needs five columns and cannot fit in a
    // four-column sack. AddItemAndReturnPoint then reports (-1, -1).
    Item& wide = MakeItem(4 * 32 + 1, 32);
    EXPECT_FALSE(sack.IsSpaceForItem(wide));
    EXPECT_EQ(sack.AddItemAndReturnPoint(wide), Vec2(-1, -1));
    // A record's negative or NaN size gives a sack without room, not billions of cells.
    for (const float bad : {-64.0f, std::nanf("")}) {
        // The small item is still in the sack; only the column count and the room check are read
        // afterwards.
        sack.SetDims(bad, 64, false);
        EXPECT_EQ(sack.GetColumns(), 0u) << bad;
        EXPECT_FALSE(sack.IsSpaceForItem(small)) << bad;
    }
}

TEST_F(InventoryTest, ADropHalfOutsideIsPulledInAndSnappedToACell) {
    InventorySack sack;
    sack.SetDims(12 * 32, 5 * 32, false);
    // The left edge is 12*32 - 40 = 344, and with width 64 the rect reaches 408, past the
    // 384-pixel width. The expected 320 is the last column start where two cells end at 384. The
    // top, 50, lies in the row that starts at 32 and is moved there.
    Rect dropped{12 * 32 - 40, 50, 64, 64};
    sack.AlignRect(dropped);
    EXPECT_EQ(dropped.left, 10 * 32.0f);
    EXPECT_EQ(dropped.top, 32.0f);
    // A rectangle partly above and left of the origin is clamped to 0, 0.
    Rect negative{-5, -5, 32, 32};
    sack.AlignRect(negative);
    EXPECT_EQ(negative.left, 0.0f);
    EXPECT_EQ(negative.top, 0.0f);
}

TEST_F(InventoryTest, UnplacedItemsWithoutRoomStayInTheSack) {
    InventorySack sack;
    // There are three cells in one row and four one-cell items, so only three can get a place. The
    // items are added with false and laid out afterwards by ArrangeUnpositionedItems.
    sack.SetDims(3 * 32, 32, false);
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < 4; ++i) {
        Item& item = MakeItem(32, 32);
        ASSERT_TRUE(sack.AddItem(item, false));
        ids.push_back(item.GetObjectId());
    }
    // It returns false because one item found no cell, yet that item is kept and the count stays
    // 4.
    EXPECT_FALSE(sack.ArrangeUnpositionedItems());
    ASSERT_EQ(sack.GetInventory().size(), 4u);
    EXPECT_EQ(Corner(sack, ids[0]), Vec2(0, 0));
    EXPECT_EQ(Corner(sack, ids[1]), Vec2(32, 0));
    EXPECT_EQ(Corner(sack, ids[2]), Vec2(64, 0));
    // No place left: at the top-left corner over the first, visible and movable.
    EXPECT_EQ(Corner(sack, ids[3]), Vec2(0, 0));
    EXPECT_EQ(sack.GetInventory().at(ids[3]).width, 32.0f);
}

TEST_F(InventoryTest, TheListKeepsEachIdOnceAndItsNameSearchSkipsGoneItems) {
    Inventory inventory;
    Item& gone = MakeItem(32, 32);
    Item& kept = MakeItem(32, 64);
    const std::uint32_t goneId = gone.GetObjectId();
    // The repeated id and id 0 are not added, so two entries remain.
    inventory.AddItemToInventory(goneId, false);
    inventory.AddItemToInventory(kept.GetObjectId(), false);
    inventory.AddItemToInventory(kept.GetObjectId(), false);
    inventory.AddItemToInventory(0, false);
    EXPECT_EQ(inventory.GetInventoryItems().size(), 2u);
    objects.DestroyObjectEx(&gone, __FILE__, __LINE__);
    // Letter case is ignored: the mixed-case path still matches the kept ring's record. The
    // destroyed ring's record name is no longer found, although its id stays in the list.
    EXPECT_TRUE(inventory.IsItemInInventory("records/test/RING32X64.dbr"));
    EXPECT_FALSE(inventory.IsItemInInventory("Records/Test/Ring32x32.dbr"));

    // Removing id 0 changes nothing. The first pop returns the destroyed ring's id, since the list
    // keeps ids of gone objects. Once the kept ring is removed the list is empty, and pop gives 0.
    inventory.RemoveItemFromInventory(0);
    EXPECT_EQ(inventory.GetInventoryItems().size(), 2u);
    EXPECT_EQ(inventory.PopInventoryItem(), goneId);
    inventory.RemoveItemFromInventory(kept.GetObjectId());
    EXPECT_EQ(inventory.PopInventoryItem(), 0u);
}

}  // namespace
}  // namespace GAME::test
