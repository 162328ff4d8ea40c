// What a server takes from a client about its own character's items: it wears only what it
// carries, where that kind is worn and at the level the item asks, one item per location (two
// rings), in a hand only beside what that hand's item goes with, and takes off only what it
// wears; it uses up, drops and spends relics only on what it holds (a relic at the level it
// asks), and drops nothing it wears.
#include "Engine/Engine.h"
#include "Engine/net/NetFaultLog.h"
#include "Engine/object/ObjectManager.h"
#include "Game/characters/Character.h"
#include "Game/characters/Player.h"
#include "Game/characters/bio/CharacterBio.h"
#include "Game/core/net/commands/CharacterCommands.h"
#include "Game/core/net/commands/ItemCommands.h"
#include "Game/items/Item.h"
#include "Game/items/ItemRelic.h"
#include "Game/items/equipment/EquipLocations.h"
#include "Game/items/equipment/EquipmentRules.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/items/oneshot/OneShot.h"

namespace GAME {

namespace {

constexpr std::uint64_t kPotionLeewayMs = 1000;

bool RefuseEquipCommand(int sourceHost, PACKET_TYPE type, unsigned int objectId,
                        std::uint32_t itemId, const char* refusal) {
    NetFaultLog::Get().Report(1, sourceHost, NetFault::Refused, type,
                              "Net: refused %s from host %d: item %u on %u: %s",
                              GetGamePacketKindName(type), sourceHost, itemId, objectId, refusal);
    return false;
}

const char* EquipAttachRefusal(Character* character, std::uint32_t itemId, std::uint32_t location) {
    if (!character)
        return "no character here";
    if (location < EquipLocation_RightHand || location > EquipLocation_NoAttachPoint)
        return "no such equip location";
    if (!character->GetInventory().IsItemInInventory(itemId))
        return "the character does not carry it";
    const EquipManager& equipment = character->GetEquipManager();
    if (equipment.HasItem(itemId))
        return "it is worn already";
    Item* item = FindEquipItem(itemId);
    if (!item || !FitsEquipLocation(location, *item))
        return "it is not worn there";
    // The level alone: the attribute totals the other requirements read lag a frame behind the
    // commands this frame ran, so an honest attach an item put on just before allows could fail.
    // The level's own reduction is such a total: the kept one or the one those commands leave.
    if (!item->Item::AreRequirementsMet(character) &&
        !Item::MeetsRequirements(static_cast<float>(character->GetCharLevel()),
                                 item->GetLevelRequirement(),
                                 character->GetCharacterBio().SumAttributeNow(
                                     *character, CharAttributeType::LevelReqReduction)))
        return "the character's level is below the item's";
    const std::vector<EquipManagerContainer>& worn = equipment.GetAttachedItems();
    return WornBesideRefusal(worn.data(), worn.size(), *item, location);
}

}  // namespace

bool AttachItemConfigCmd::AcceptFromClient(int sourceHost) const {
    const char* refusal = EquipAttachRefusal(FindCommandCharacter(GetObjectId()), itemId, location);
    return !refusal || RefuseEquipCommand(sourceHost, PacketType::AttachItemConfigCmdPacket,
                                          GetObjectId(), itemId, refusal);
}

bool DetachItemConfigCmd::AcceptFromClient(int sourceHost) const {
    const Character* character = FindCommandCharacter(GetObjectId());
    const char* refusal = !character ? "no character here"
                          : !character->GetEquipManager().HasItem(itemId)
                              ? "the character does not wear it"
                              : nullptr;
    return !refusal || RefuseEquipCommand(sourceHost, PacketType::DetachItemConfigCmdPacket,
                                          GetObjectId(), itemId, refusal);
}

namespace {

bool RefuseUnlessHeld(int sourceHost, PACKET_TYPE type, unsigned int objectId, std::uint32_t itemId,
                      const char* refusal) {
    return !refusal || RefuseEquipCommand(sourceHost, type, objectId, itemId, refusal);
}

const char* CarriedRefusal(const Character* character, std::uint32_t itemId) {
    if (!character)
        return "no character here";
    return character->GetInventory().IsItemInInventory(itemId) ? nullptr
                                                               : "the character does not carry it";
}

}  // namespace

bool DropItemConfigCmd::AcceptFromClient(int sourceHost) const {
    return RefuseUnlessHeld(sourceHost, PacketType::DropItemConfigCmdPacket, GetObjectId(), itemId,
                            CarriedRefusal(FindCommandCharacter(GetObjectId()), itemId));
}

bool DropItemFromEquipLocationConfigCmd::AcceptFromClient(int sourceHost) const {
    // The drop leaves a worn item worn: a dying monster takes it off first, a client may not.
    const Character* character = FindCommandCharacter(GetObjectId());
    const char* refusal = character && character->GetEquipManager().HasItem(itemId)
                              ? "it is worn"
                              : CarriedRefusal(character, itemId);
    return RefuseUnlessHeld(sourceHost, PacketType::DropItemFromEquipLocConfigCmdPacket,
                            GetObjectId(), itemId, refusal);
}

bool UseItemConfigCmd::AcceptFromClient(int sourceHost) const {
    // A use that kept the item would pay its gold, points or healing again at every use.
    const Character* character = FindCommandCharacter(GetObjectId());
    const char* refusal =
        destroy ? CarriedRefusal(character, itemId) : "a client's use uses the item up";
    // The client's cooldown of the type began as it drank the last one, which arrived here
    // later or sooner by the link's jitter.
    const auto* player = dynamic_cast<const Player*>(character);
    const auto* potion = Singleton<ObjectManager>::Get().GetObject<OneShot_Potion>(itemId);
    if (!refusal && player && potion &&
        gEngine->GetGameTime() + kPotionLeewayMs <
            player->GetPotionCooledAt(potion->IsA<OneShot_PotionHealth>()))
        refusal = "its type of potion is cooling down";
    return RefuseUnlessHeld(sourceHost, PacketType::UseItemConfigCmdPacket, GetObjectId(), itemId,
                            refusal);
}

bool UseRelicConfigCmd::AcceptFromClient(int sourceHost) const {
    const Character* character = FindCommandCharacter(GetObjectId());
    const char* refusal = CarriedRefusal(character, relicId);
    if (!refusal && !character->HasItem(itemId))
        refusal = "the character does not hold the target item";
    // Alone the player cannot take up a relic below its level; the attribute requirements stay
    // the client's word, as for an attach.
    auto* relic = Singleton<ObjectManager>::Get().GetObject<ItemRelic>(relicId);
    if (!refusal && relic && !relic->Item::AreRequirementsMet(character))
        refusal = "the character's level is below the relic's";
    return RefuseUnlessHeld(sourceHost, PacketType::UseRelicConfigCmdPacket, GetObjectId(), relicId,
                            refusal);
}

bool CharPickUpConfigCmd::AcceptFromClient(int sourceHost) const {
    // A client picks up only what lies in the world within reach of its player. One that lies
    // nowhere may have been taken by another first: an honest race, refused without a line.
    auto& objects = Singleton<ObjectManager>::Get();
    const Item* item = objects.GetObject<Item>(itemId);
    const Player* player = objects.GetObject<Player>(GetObjectId());
    if (!item || !item->IsInWorld())
        return false;
    const char* refusal =
        !player ? "no player here"
        : player->GetPosition().DistanceTo(item->GetCoords().GetPosition()) > kPickupReach
            ? "it lies out of reach"
            : nullptr;
    return RefuseUnlessHeld(sourceHost, PacketType::PickupItemConfigCmdPacket, GetObjectId(),
                            itemId, refusal);
}

}  // namespace GAME
