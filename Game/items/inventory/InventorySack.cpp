/*
 * Keeps one grid sack of the inventory as a map from item object id to its pixel rectangle. Cell
 * sizes start from a 32-pixel design cell and are scaled to the screen when the graphics engine is
 * downsizing. SetDims turns pixel extents into column and row counts, and every search, alignment
 * and hit test works on that grid. Items enter in one of three ways: at a given point, at the
 * first free place FindNextPosition finds by checking candidates against all stored rectangles, or
 * unpositioned until ArrangeUnpositionedItems places them. An item's footprint comes from its
 * bitmap's texture size and is never smaller than one cell. The bulk methods empty the map after
 * handing every id to the player controller, the object manager or the game engine.
 */
#include "Game/items/inventory/InventorySack.h"

#include <cmath>

#include "Engine/media/graphics/GraphicsEngine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Game/ai/controllers/player/ControllerPlayer.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/items/Item.h"

namespace GAME {

namespace {
// Cell edge in design pixels, scaled in the constructor only when downsizing.
constexpr float kSackDesignCell = 32.0f;

// Marks an entry still waiting for a place: ArrangeUnpositionedItems gives a place only to
// rectangles whose left and top are both -1.
bool IsUnpositionedRect(const Rect& rect) {
    return rect.left == -1.0f && rect.top == -1.0f;
}
}  // namespace

InventorySack::InventorySack() {
    const GraphicsEngine& graphics = GraphicsEngine::Get();
    if (graphics.IsDownsizing()) {
        // Cells shrink with the screen and are floored to whole pixels: a screen three quarters of
        // kHeight tall gives floor(0.75 * 32) = 24 pixels per cell.
        mCellHeight =
            std::floor(static_cast<float>(graphics.GetHeight()) *
                       (1.0f / static_cast<float>(GraphicsEngine::kHeight)) * kSackDesignCell);
        mCellWidth =
            std::floor(static_cast<float>(graphics.GetWidth()) *
                       (1.0f / static_cast<float>(GraphicsEngine::kWidth)) * kSackDesignCell);
    }
}

namespace {

// A negative or NaN size is no room: converted as it is, it would make billions of cells.
std::uint32_t CellCount(float pixels, float cell) {
    // A zero or negative cell size yields no cells instead of being divided by. Example: 400
    // pixels over 32-pixel cells gives 12.5, truncated to 12.
    const float count = cell > 0.0f ? pixels / cell : 0.0f;
    // Written as a negation so that NaN, which fails every comparison, lands here along with
    // anything under one cell.
    if (!(count >= 1.0f))
        return 0;
    // Counts beyond the 32-bit range saturate instead of overflowing the conversion.
    return count < 4294967296.0f ? static_cast<std::uint32_t>(count) : UINT32_MAX;
}

}  // namespace

void InventorySack::SetDims(float pixelsX, float pixelsY, bool columnFirst) {
    mColumns = CellCount(pixelsX, mCellWidth);
    mRows = CellCount(pixelsY, mCellHeight);
    // FindNextPosition scans row by row only when this value equals SearchHorizantal, and column
    // by column otherwise.
    mSearchOrder = columnFirst;
}

Vec2 InventorySack::GridToPixels(const Vec2& cell) const {
    return {cell.x * mCellWidth, cell.y * mCellHeight};
}

Vec2 InventorySack::PixelsToGrid(const Vec2& point) const {
    // A zero cell size gives (-1, -1) rather than a division by zero. Otherwise fractions are
    // kept, so (48, 16) over 32-pixel cells is (1.5, 0.5).
    if (mCellWidth == 0.0f || mCellHeight == 0.0f)
        return {-1.0f, -1.0f};
    return {point.x / mCellWidth, point.y / mCellHeight};
}

void InventorySack::AlignRect(Rect& rect) const {
    // The rectangle is clamped to the near edges first and the far edges second, so when it is
    // larger than the grid the far-edge clamp has the last word.
    if (rect.left < 0.0f)
        rect.left = 0.0f;
    if (rect.top < 0.0f)
        rect.top = 0.0f;
    const float right = static_cast<float>(mColumns) * mCellWidth;
    const float bottom = static_cast<float>(mRows) * mCellHeight;
    if (rect.left + rect.width > right)
        rect.left = right - rect.width;
    if (rect.top + rect.height > bottom)
        rect.top = bottom - rect.height;
    // Snaps down to a cell boundary: a left of 70 with 32-pixel cells gives trunc(2.19) = 2, so
    // left becomes 64.
    rect.left = std::trunc(rect.left / mCellWidth) * mCellWidth;
    rect.top = std::trunc(rect.top / mCellHeight) * mCellHeight;
}

Rect InventorySack::GetRectUnderPoint(const Vec2& point) const {
    for (std::uint32_t row = 0; row < mRows; ++row)
        for (std::uint32_t column = 0; column < mColumns; ++column) {
            const Rect cell{static_cast<float>(column) * mCellWidth,
                            static_cast<float>(row) * mCellHeight, mCellWidth, mCellHeight};
            if (cell.HoldsPoint(point))
                return cell;
        }
    // When no cell holds the point, a one-cell rectangle just below the last row, outside the
    // grid, is returned.
    return Rect{0.0f, static_cast<float>(mRows) * mCellHeight, mCellWidth, mCellHeight};
}

// The map is ordered by id, so where rectangles overlap (as items parked at the corner may) the
// lowest id wins; 0 means none.
std::uint32_t InventorySack::GetItemUnderPoint(const Vec2& point) const {
    for (const auto& [id, rect] : mItems)
        if (rect.HoldsPoint(point))
            return id;
    return 0;
}

std::uint32_t InventorySack::GetFirstItem() const {
    // Returns the lowest id, or 0 on an empty sack.
    return mItems.empty() ? 0 : mItems.begin()->first;
}

// Any overlap with any stored rectangle counts, unpositioned entries included.
bool InventorySack::IsConflict(const Rect& rect) const {
    for (const auto& [id, stored] : mItems)
        if (stored.Overlaps(rect))
            return true;
    return false;
}

// Builds the footprint at the origin, at least one cell each way, so a texture smaller than a cell
// still fills one. It returns false for an item with no bitmap, which can then be placed neither
// by search nor by point.
bool InventorySack::GetFootprint(Item& item, Rect& out) const {
    const std::string bitmap = item.GetBitmap();
    if (bitmap.empty())
        return false;
    GraphicsEngine& graphics = GraphicsEngine::Get();
    int width = 0;
    int height = 0;
    graphics.GetTextureSize(bitmap, width, height);
    out = Rect{0.0f, 0.0f, std::max(static_cast<float>(width), mCellWidth),
               std::max(static_cast<float>(height), mCellHeight)};
    // Under downsizing only the size is taken from the adjusted rectangle; left and top stay 0.
    if (graphics.IsDownsizing()) {
        const Rect adjusted = graphics.GetResAdjRect(out);
        out.width = adjusted.width;
        out.height = adjusted.height;
    }
    return true;
}

bool InventorySack::FindNextPosition(Item& item, Rect& out) const {
    Rect rect;
    if (!GetFootprint(item, rect))
        return false;
    const float right = static_cast<float>(mColumns) * mCellWidth;
    const float bottom = static_cast<float>(mRows) * mCellHeight;
    if (mSearchOrder == SearchHorizantal) {
        for (std::uint32_t row = 0; row < mRows; ++row) {
            rect.left = 0.0f;
            for (std::uint32_t column = 0; column < mColumns; ++column) {
                // Overhanging the right edge ends this row and moves to the next; overhanging the
                // bottom ends the search, since every later row is lower still.
                if (rect.left + rect.width > right)
                    break;
                if (rect.top + rect.height > bottom)
                    return false;
                if (!IsConflict(rect)) {
                    out = rect;
                    return true;
                }
                rect.left += mCellWidth;
            }
            rect.top += mCellHeight;
        }
        return false;
    }
    // Column order mirrors the row search. Example: a 2x3-cell item in a 5-row sack of 32-pixel
    // cells tries tops 0, 32 and 64 in each column, because a top of 96 would reach 192, past the
    // bottom at 160.
    for (std::uint32_t column = 0; column < mColumns; ++column) {
        rect.top = 0.0f;
        for (std::uint32_t row = 0; row < mRows; ++row) {
            if (rect.left + rect.width > right)
                return false;
            if (rect.top + rect.height > bottom)
                break;
            if (!IsConflict(rect)) {
                out = rect;
                return true;
            }
            rect.top += mCellHeight;
        }
        rect.left += mCellWidth;
    }
    return false;
}

// Runs the full search and discards the place, so this check costs as much as adding.
bool InventorySack::IsSpaceForItem(Item& item) const {
    Rect unused;
    return FindNextPosition(item, unused);
}

// With findPosition false the item is stored unpositioned without any room check; an id already
// present has its rectangle replaced.
bool InventorySack::AddItem(Item& item, bool findPosition) {
    Rect rect = kUnpositioned;
    if (findPosition && !FindNextPosition(item, rect))
        return false;
    mItems[item.GetObjectId()] = rect;
    return true;
}

// Stores the footprint with its top-left at the point as given, with no alignment and no conflict
// check; the drop sound plays unless silent.
bool InventorySack::AddItem(const Vec2& point, Item& item, bool silent) {
    Rect rect;
    if (!GetFootprint(item, rect))
        return false;
    rect.left = point.x;
    rect.top = point.y;
    mItems[item.GetObjectId()] = rect;
    if (!silent)
        item.PlayDropSound();
    return true;
}

Vec2 InventorySack::AddItemAndReturnPoint(Item& item) {
    Rect rect;
    if (!FindNextPosition(item, rect))
        return {-1.0f, -1.0f};
    mItems[item.GetObjectId()] = rect;
    return {rect.left, rect.top};
}

// Returns true only when every unpositioned entry whose object exists found a free place.
bool InventorySack::ArrangeUnpositionedItems() {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    bool allPlaced = true;
    for (auto& [id, rect] : mItems) {
        if (!IsUnpositionedRect(rect))
            continue;
        Item* item = objects.GetObject<Item>(id);
        // An id the object manager no longer resolves stays unpositioned and does not make the
        // result false.
        if (!item)
            continue;
        Rect place;
        if (FindNextPosition(*item, place)) {
            rect = place;
            continue;
        }
        // No room: the item stays, at the top-left corner over what lies there, so it is still
        // carried and can be seen and moved rather than vanishing.
        allPlaced = false;
        // Without a bitmap there is no footprint, so the entry stays unpositioned.
        if (!GetFootprint(*item, place))
            continue;
        place.left = 0.0f;
        place.top = 0.0f;
        rect = place;
    }
    return allPlaced;
}

void InventorySack::GetConflicts(const Vec2& point, Item& item, std::vector<Rect>& conflicts,
                                 Rect& placed) const {
    Rect rect;
    if (!GetFootprint(item, rect))
        return;
    // Centres the footprint on the point, shifted half a cell toward the lower right: point (100,
    // 100), a 64x64 item and 32-pixel cells give 100 - 32 + 16 = 84, which AlignRect turns into
    // 64.
    rect.left = point.x - rect.width / 2.0f + mCellWidth / 2.0f;
    rect.top = point.y - rect.height / 2.0f + mCellHeight / 2.0f;
    // Under downsizing the whole rectangle, position included, is adjusted before alignment.
    if (const GraphicsEngine& graphics = GraphicsEngine::Get(); graphics.IsDownsizing())
        rect = graphics.GetResAdjRect(rect);
    AlignRect(rect);
    placed = rect;
    // Conflicts are appended, not cleared first; placed stays untouched when the item has no
    // footprint.
    for (const auto& [id, stored] : mItems)
        if (stored.Overlaps(rect))
            conflicts.push_back(stored);
}

bool InventorySack::RemoveItem(std::uint32_t id) {
    // True only when the id was in this sack.
    return mItems.erase(id) != 0;
}

void InventorySack::DestroyAllItems() {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // Destroys each id that still resolves to an object; ids already gone are dropped with the
    // rest of the map.
    for (const auto& [id, rect] : mItems)
        if (Object* item = objects.GetObject(id))
            objects.DestroyObjectEx(item, "Game/InventorySack", 0);
    mItems.clear();
}

void InventorySack::TakeAllItems(ControllerPlayer& controller) {
    // The controller is told to remove each id in ascending order, and the sack keeps none of them
    // afterwards.
    for (const auto& [id, rect] : mItems)
        controller.SendRemoveItemFromInventory(id);
    mItems.clear();
}

void InventorySack::GiveAllItems(ControllerPlayer& controller) {
    // Giving may add to this very sack: walk a copy.
    const std::map<std::uint32_t, Rect> items = std::move(mItems);
    // A moved-from map is valid but not surely empty, so it is cleared before any give can add to
    // it.
    mItems.clear();
    for (const auto& [id, rect] : items)
        controller.GiveItemToPlayer(id);
}

// Recreates each still existing item as a copy with a fresh object id for the game's player. The
// copy goes to the main player's coordinates, or to default ones when there is no main player, and
// the sack then lists none of the old ids.
void InventorySack::DeleteAndCreateAllItemsFor(ControllerPlayer&) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    GameEngine* game = gGameEngine;
    const Player* player = game ? game->GetMainPlayer() : nullptr;
    for (const auto& [id, rect] : mItems) {
        Item* item = objects.GetObject<Item>(id);
        // Without a game engine nothing is recreated, yet the map is still cleared below.
        if (!item || !game)
            continue;
        ItemReplicaInfo replica;
        item->GetItemReplicaInfo(replica);
        replica.objectId = objects.CreateObjectID();
        game->CreateItemForCharacter(
            game->GetPlayerId(), player ? player->GetCoords() : WorldCoords(), replica, nullptr);
    }
    mItems.clear();
}

}  // namespace GAME
