/*
 * Keeps the list of items a character wears and drives their attachment to the owner's model. Each
 * attach or detach updates the list, tells the owner its attribute inputs changed, may move the
 * left-hand item between hand points, shows or hides the default head piece, sends an item event
 * and resets the hand animation. Entries hold object ids, so every lookup goes back through the
 * object manager, and an id that no longer names an object is skipped. A prop attached at a point
 * hides the worn items at that point until it is removed. The stored enchantment name is put on
 * every weapon worn now or attached later.
 */
#include "Game/items/equipment/EquipManager.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Game/characters/Character.h"
#include "Game/core/util/StringUtil.h"
#include "Game/items/Item.h"
#include "Game/items/inventory/ItemEvents.h"
#include "Game/items/kinds/Armor.h"
#include "Game/items/kinds/Weapon.h"
#include "Game/world/props/Prop.h"

namespace GAME {

namespace {

ObjectManager& EquipManagerObjects() {
    return Singleton<ObjectManager>::Get();
}

template <class T>
T* FindAttached(std::uint32_t id) {
    // Id 0 never reaches the object manager. It, and any id that names no object of type T, gives
    // null.
    return id != 0 ? EquipManagerObjects().GetObject<T>(id) : nullptr;
}

// A missing weapon counts as type 0, which none of the type checks in this file match.
int WeaponTypeOf(const Weapon* weapon) {
    return weapon ? static_cast<int>(weapon->GetWeaponType()) : 0;
}

bool IsOneHandedMeleeType(int type) {
    return type == 2 || type == 3 || type == 4;
}

// Gives attach point names on the owner's model for the listed locations; any other location, such
// as neck or finger, gives null.
const char* AttachPointOf(std::uint32_t location) {
    switch (location) {
        case EquipLocation_RightHand:
            return "R Hand";
        case EquipLocation_LeftHand:
            return "L Hand";
        case EquipLocation_UpperBody:
            return "Upper Body";
        case EquipLocation_LowerBody:
            return "Lower Body";
        case EquipLocation_Head:
            return "Head";
        case EquipLocation_Forearm:
            return "Forearm";
        default:
            return nullptr;
    }
}

}  // namespace

// The default head piece is created in Load and owned here, so it is destroyed with the manager;
// worn items are left alone.
EquipManager::~EquipManager() {
    if (Item* head = FindAttached<Item>(mDefaultHeadPiece))
        EquipManagerObjects().DestroyObjectEx(head, "Game/EquipManager", 0);
}

// Builds the default head piece from the record's defaultHeadPiece name. An empty name leaves
// none, and a name that builds no item is logged.
void EquipManager::Load(const LoadTable& table) {
    const std::string name = table.GetString("defaultHeadPiece");
    if (name.empty())
        return;
    ItemReplicaInfo record;
    record.baseName = name;
    Item* head = Item::CreateItem(record);
    if (!head) {
        gEngine->Log(1, "EquipManager: defaultHeadPiece %s of %s makes no item", name.c_str(),
                     table.GetRecordName().c_str());
        return;
    }
    // The id is kept even without an owner, so the destructor still frees the item.
    mDefaultHeadPiece = head->GetObjectId();
    if (mOwner)
        mOwner->Attach(head, Coords::Identity(), "Head");
}

// Only entries flagged bowOrStaff are preloaded, and `now` is passed through to the item
// unchanged.
void EquipManager::PreLoad(bool now) {
    for (const EquipManagerContainer& entry : mItems)
        if (entry.bowOrStaff)
            if (Item* item = FindAttached<Item>(entry.itemId))
                item->PreLoad(now);
}

void EquipManager::Announce(const char* happening, std::uint32_t itemId) const {
    GameEvent_ItemEquip event;
    event.characterId = mOwner ? mOwner->GetObjectId() : 0;
    event.itemId = itemId;
    SendGameEvent(event, happening);
}

void EquipManager::AttachItemAction(std::uint32_t id, std::uint32_t location) {
    Item* item = FindAttached<Item>(id);
    if (!item || !mOwner)
        return;
    // An id already in the list is logged and ignored, so one item never gets two entries.
    if (HasItem(id)) {
        gEngine->Log(2, "EquipManager: Attempt to attach item twice (ID:%d)", static_cast<int>(id));
        return;
    }
    const int type = WeaponTypeOf(dynamic_cast<Weapon*>(item));
    EquipManagerContainer entry;
    entry.itemId = id;
    entry.location = location;
    // The flags are fixed at attach time from the weapon type. One-handed melee types (2 to 4) may
    // later move to the right hand. The types GetHandState reads as bow and staff (6 and 7) are
    // the ones PreLoad touches.
    entry.oneHandedMelee = IsOneHandedMeleeType(type);
    entry.bowOrStaff = type == 6 || type == 7;
    mItems.push_back(entry);
    mOwner->CharAttributeInputsChanged();
    item->AttachItem(mOwner, AttachPointOf(location));
    // A hand change may move the left item between hand points. A head item hides the default head
    // piece, which DetachItemAction shows again.
    if (location == EquipLocation_RightHand || location == EquipLocation_LeftHand)
        ForceRightHandAsNeeded();
    else if (location == EquipLocation_Head)
        SetDefaultHeadPieceVisible(false);
    Announce("ItemAttach", id);
    // The animation follows the hand state computed from the list, so the entry must be pushed
    // before this line.
    mOwner->SetAnimation(GetHandState());
    // A new weapon takes the current enchantment, so a weapon attached after SetWeaponEnchantment
    // still carries it.
    if (auto* weapon = dynamic_cast<Weapon*>(item))
        weapon->SetWeaponEnchantment(mOwner, mEnchantment);
}

void EquipManager::DetachItemAction(std::uint32_t id) {
    Item* item = FindAttached<Item>(id);
    if (!item || !mOwner)
        return;
    // The enchantment is cleared first, while the weapon is still on the owner.
    if (auto* weapon = dynamic_cast<Weapon*>(item))
        weapon->SetWeaponEnchantment(mOwner, std::string());
    auto it = std::find_if(mItems.begin(), mItems.end(),
                           [id](const EquipManagerContainer& entry) { return entry.itemId == id; });
    // An item not in the list is still detached from the model below, but no attributes or head
    // piece change.
    if (it != mItems.end()) {
        const std::uint32_t location = it->location;
        mItems.erase(it);
        mOwner->CharAttributeInputsChanged();
        if (location == EquipLocation_Head)
            SetDefaultHeadPieceVisible(true);
    }
    item->DetachItem(mOwner);
    // This runs after any detach, because losing the right-hand item can move a one-handed left
    // item over.
    ForceRightHandAsNeeded();
    mOwner->SetAnimation(GetHandState());
    Announce("ItemDetach", id);
}

void EquipManager::Reattach(EquipManagerContainer& entry, const char* point) {
    Item* item = FindAttached<Item>(entry.itemId);
    if (!item)
        return;
    // Only the hand it hangs from changes: taken off and put on again, it would stop what it
    // grants (its skills, its enchantment) and start it over.
    mOwner->Attach(item, Coords::Identity(), point);
}

// Only the first left-hand entry is considered, and its location stays LeftHand in the list, so
// GetItemId for the right hand still reads 0. Example: a one-handed melee item alone in the left
// hand hangs from "R Hand"; attaching anything to the right hand moves it back to "L Hand". The
// movedToRightHand flag keeps each move from repeating.
void EquipManager::ForceRightHandAsNeeded() {
    auto left = std::find_if(mItems.begin(), mItems.end(), [](const EquipManagerContainer& e) {
        return e.location == EquipLocation_LeftHand;
    });
    if (left == mItems.end())
        return;
    const bool rightHeld = GetItemId(EquipLocation_RightHand) != 0;
    if (rightHeld && left->movedToRightHand) {
        left->movedToRightHand = false;
        Reattach(*left, "L Hand");
    } else if (!rightHeld && left->oneHandedMelee && !left->movedToRightHand) {
        left->movedToRightHand = true;
        Reattach(*left, "R Hand");
    }
}

void EquipManager::SetDefaultHeadPieceVisible(bool visible) {
    if (Item* head = FindAttached<Item>(mDefaultHeadPiece))
        head->SetVisibility(visible);
}

void EquipManager::GetAllAttachedItems(std::vector<std::uint32_t>& ids) const {
    for (const EquipManagerContainer& entry : mItems)
        ids.push_back(entry.itemId);
}

void EquipManager::GetAllArmor(std::vector<std::uint32_t>& ids) const {
    for (const EquipManagerContainer& entry : mItems)
        if (FindAttached<Armor>(entry.itemId))
            ids.push_back(entry.itemId);
}

void EquipManager::GetAllNonWeapons(std::vector<std::uint32_t>& ids) const {
    for (const EquipManagerContainer& entry : mItems)
        if (!FindAttached<Weapon>(entry.itemId))
            ids.push_back(entry.itemId);
}

// Returns the first match only, or 0 when nothing is worn there. Two rings can share the finger
// location, and only the first is returned.
std::uint32_t EquipManager::GetItemId(std::uint32_t location) const {
    for (const EquipManagerContainer& entry : mItems)
        if (entry.location == location)
            return entry.itemId;
    return 0;
}

bool EquipManager::HasItem(std::uint32_t id) const {
    return std::any_of(mItems.begin(), mItems.end(),
                       [id](const EquipManagerContainer& entry) { return entry.itemId == id; });
}

// Compares the object's record name to the given name as a path, ignoring letter case.
bool EquipManager::HasItem(const std::string& recordName) const {
    return std::any_of(mItems.begin(), mItems.end(), [&](const EquipManagerContainer& entry) {
        const Object* item = EquipManagerObjects().GetObject(entry.itemId);
        return item && PathEqualsNoCaseStr(item->GetObjectName(), recordName);
    });
}

// Armor counts here only when it is the left-hand item.
std::uint32_t EquipManager::GetArmorId() const {
    const std::uint32_t id = GetItemId(EquipLocation_LeftHand);
    return FindAttached<Armor>(id) ? id : 0;
}

std::uint32_t EquipManager::AttachedWeapon(std::uint32_t id) const {
    return FindAttached<Weapon>(id) ? id : 0;
}

std::uint32_t EquipManager::GetLeftHandShield() const {
    const std::uint32_t id = GetWeaponIdLeft();
    return FindAttached<WeaponArmor_Shield>(id) ? id : 0;
}

// The left hand decides first. A one-handed melee item on the left means dual weapons, and a left
// type 6 or 7 sets bow or staff. Any other left type falls through to the right-hand weapon.
// Example: type 3 left with type 8 right gives DualWeapons; no left weapon with type 8 right gives
// OneHanded.
EquipManager_HandState EquipManager::GetHandState() const {
    if (const auto* left = FindAttached<Weapon>(GetWeaponIdLeft())) {
        const int type = WeaponTypeOf(left);
        if (IsOneHandedMeleeType(type))
            return HandState_DualWeapons;
        if (type == 6)
            return HandState_Bow;
        if (type == 7)
            return HandState_Staff;
    }
    const int type = WeaponTypeOf(FindAttached<Weapon>(GetWeaponIdRight()));
    if (IsOneHandedMeleeType(type) || type == 8)
        return HandState_OneHanded;
    if (type == 5)
        return HandState_Spear;
    if (type == 7)
        return HandState_Staff;
    return HandState_NoWeapon;
}

WorldCoords EquipManager::GetAttachCoords(std::uint32_t location) const {
    if (!mOwner)
        return WorldCoords();
    // An empty point name means the location has no attach point, so the owner's own coords are
    // returned.
    const char* point = LocationCoordsPoint(location);
    if (!*point)
        return mOwner->GetCoords();
    return mOwner->GetAttachedCoords(point);
}

// Ids are gathered first because DetachItemAction erases from mItems, which would invalidate the
// loop's iterators. Every matching entry is removed, not just the first.
void EquipManager::RemoveItem(const std::string& recordName) {
    std::vector<std::uint32_t> matching;
    for (const EquipManagerContainer& entry : mItems)
        if (const Object* item = EquipManagerObjects().GetObject(entry.itemId);
            item && PathEqualsNoCaseStr(item->GetObjectName(), recordName))
            matching.push_back(entry.itemId);
    for (std::uint32_t id : matching)
        DetachItemAction(id);
}

// Items worn at the prop's attach point are hidden before the prop goes on. The point is
// remembered by prop id so RemovePropAttachment can show them again.
void EquipManager::AddPropAttachment(Prop* prop) {
    if (!prop || !mOwner)
        return;
    const std::string& point = prop->GetAttachPoint();
    HideAttachments(point);
    prop->AttachProp(*mOwner);
    mProps[prop->GetObjectId()] = point;
}

// An unknown id does nothing. The hidden items are shown again first, and the prop is detached
// only if it still exists.
void EquipManager::RemovePropAttachment(std::uint32_t propId) {
    auto it = mProps.find(propId);
    if (it == mProps.end())
        return;
    ShowAttachments(it->second);
    if (Prop* prop = FindAttached<Prop>(propId); prop && mOwner)
        prop->DetachProp(*mOwner);
    mProps.erase(it);
}

// Matches each location's string form against the prop's point name; items at other points are
// left as they are.
void EquipManager::HideAttachments(const std::string& attachPoint) {
    for (const EquipManagerContainer& entry : mItems)
        if (LocationToString(entry.location) == attachPoint)
            if (Item* item = FindAttached<Item>(entry.itemId))
                item->SetVisibility(false);
}

void EquipManager::ShowAttachments(const std::string& attachPoint) {
    for (const EquipManagerContainer& entry : mItems)
        if (LocationToString(entry.location) == attachPoint)
            if (Item* item = FindAttached<Item>(entry.itemId))
                item->SetVisibility(true);
}

// An unchanged name does nothing. Otherwise the name is stored for weapons attached later and
// applied at once to each worn weapon.
void EquipManager::SetWeaponEnchantment(const std::string& name) {
    if (name == mEnchantment)
        return;
    mEnchantment = name;
    for (const EquipManagerContainer& entry : mItems)
        if (auto* weapon = FindAttached<Weapon>(entry.itemId))
            weapon->SetWeaponEnchantment(mOwner, name);
}

}  // namespace GAME
