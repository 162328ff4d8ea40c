#pragma once
// Carrying out a request to create an item, on every machine alike: for a character, or dropped
// into the world at an offset and spin drawn from the item's own seed.
#include <cstdint>
#include <string>

#include "Engine/world/Region.h"
#include "Game/items/ItemReplicaInfo.h"

namespace GAME {

class Item;

// Null when no item could be made (or the place to drop it lies in no region of the world; the
// item is then destroyed again). An item for a character is given to it at once alone, at the
// machines' next meeting point in a network game; if the character is gone by then, the item is
// destroyed. nameOut, when given, receives the item's game description.
Item* CreateItemFromRequest(std::uint32_t character, const WorldCoords& where,
                            const ItemReplicaInfo& record, std::wstring* nameOut);

}  // namespace GAME
