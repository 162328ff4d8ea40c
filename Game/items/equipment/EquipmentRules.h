#pragma once
// What the equipment control's slots and weapon sets share: finding an item, the character's
// requirements test, and one slot's save form; and what any character may wear together.
#include <cstddef>
#include <cstdint>

namespace GAME {

class Character;
class IOStream;
class Item;
struct EquipManagerContainer;

// Whether the item is of a kind worn at the attach location (EquipLocations): a hand takes an
// item with a hand type there, the other places their armor and jewelry kinds.
bool FitsEquipLocation(std::uint32_t location, const Item& item);
// Why the item may not go on at the location beside the `count` items worn (null when it may):
// the location is full (two rings share the finger), or the other hand holds what it does not
// go with (nothing beside a bow or staff, else the partners the hand types allow).
const char* WornBesideRefusal(const EquipManagerContainer* worn, std::size_t count,
                              const Item& item, std::uint32_t location);
// Null for 0 or an id that names no item.
Item* FindEquipItem(std::uint32_t id);
// The item's strength, dexterity, intelligence (whole totals of the character) and level
// requirements.
bool MeetsEquipRequirements(Character* character, Item& item);
// One slot as an item record with "itemAttached". Reading rebuilds the item, gives it to the
// character's inventory and, when it was attached, attaches it at once; true when reading (the
// slot then holds `id`, 0 for an empty or unbuildable one).
bool StreamEquipmentSlot(IOStream& stream, Character* character, std::uint32_t& id, bool& attached,
                         std::uint32_t location);

}  // namespace GAME
