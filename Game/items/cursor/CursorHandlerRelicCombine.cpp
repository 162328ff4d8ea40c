/*
 * A cursor that holds a relic and applies it to an item clicked in the bag or on the equipment.
 * Combine decides per target: a target that is not equipment gets the relic at once, while
 * equipment raises a question dialog and stores the target, so the combine waits for Update to
 * read the answer. While target is nonzero a question is pending; Escape then declines to cancel,
 * and Cancel withdraws the dialog and clears both ids. Before acting on a yes, StillCombines
 * checks the relic and target again.
 */
#include "Game/items/cursor/CursorHandlerRelicCombine.h"

#include "Engine/media/graphics/GraphicsEngine.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/object/ObjectManager.h"
#include "Game/ai/controllers/player/ControllerPlayer.h"
#include "Game/characters/Player.h"
#include "Game/core/GameConstants.h"
#include "Game/core/GameEngine.h"
#include "Game/core/util/ServerObjectIds.h"
#include "Game/items/ItemRelic.h"
#include "Game/items/equipment/EquipmentCtrl.h"
#include "Game/items/inventory/PlayerInventoryCtrl.h"

namespace GAME {

namespace {
constexpr unsigned int kRelicCursorTutorialPage = 19;
constexpr const char* kRelicCombineDialogTag = "tagRelicCombineDialog";

// Id 0 means no object, so the lookup is skipped.
Entity* FindEntity(std::uint32_t id) {
    return id ? Singleton<ObjectManager>::Get().GetObject<Entity>(id) : nullptr;
}
}  // namespace

CursorHandlerRelicCombine::CursorHandlerRelicCombine() {
    if (!gGameEngine)
        return;
    // An empty database entry means no activation sound is created.
    const std::string sound =
        gGameEngine->GetDatabase().GetString("relicCursorActivationSound", std::string());
    // Only this machine's cursor plays it: an id of the presentation band leaves the shared
    // counter be.
    if (!sound.empty())
        activationSound.Reset(Singleton<ObjectManager>::Get().CreateObjectFromFile<SoundPak>(
            sound, CreateServerObjectId(ServerIdBand::Presentation), true));
}

void CursorHandlerRelicCombine::Render(GraphicsCanvas& canvas) {
    // The bitmap is filled by CreateBitmap when the relic is set.
    if (relic != 0)
        RenderCentred(canvas, bitmap);
}

void CursorHandlerRelicCombine::Update() {
    if (target == 0 || !gGameEngine)
        return;
    DialogManager& dialogs = gGameEngine->GetDialogManager();
    // Rechecking target on each pass ends the loop once Cancel has cleared it; answer 1 is yes and
    // 0 is no.
    while (target != 0 && dialogs.GetNumResponsesFor(kDialogPartyRelicCombining) > 0) {
        const int answer = dialogs.GetResponseFor(kDialogPartyRelicCombining).answer;
        if (answer == 1) {
            ControllerPlayer* controller = GetPlayerCtrl();
            if (controller && StillCombines())
                controller->UseRelic(relic, target);
            // Cancel runs after a yes whatever the check finds, so a yes that no longer applies
            // ends the cursor without using the relic.
            Cancel();
        } else if (answer == 0) {
            Cancel();
        }
    }
}

bool CursorHandlerRelicCombine::StillCombines() {
    // While the question waited the player may have sold, traded or dropped either of them, or
    // filled the target's relic: a yes then is to what was asked, not to what it has become.
    ItemRelic* found = FindRelic();
    Entity* item = FindEntity(target);
    bool onEquipment = false;
    // onEquipment must come back true, because the question is only asked for equipment targets.
    return found && item && player && player->HasItem(relic) && player->HasItem(target) &&
           found->CanRelicBeUsedOn(item, onEquipment) && onEquipment;
}

bool CursorHandlerRelicCombine::Cancel() {
    if (target != 0 && gGameEngine)
        gGameEngine->GetDialogManager().WithdrawDialogsFor(kDialogPartyRelicCombining);
    relic = 0;
    target = 0;
    return true;
}

bool CursorHandlerRelicCombine::Escape() {
    // With a question pending, Escape leaves the cursor as it is and returns false.
    if (target != 0)
        return false;
    Cancel();
    return true;
}

void CursorHandlerRelicCombine::SetId(std::uint32_t id) {
    relic = id;
    CreateBitmap();
    // Only a relic picked from the bag unlocks the tutorial page; SetEquipId does not.
    if (gGameEngine)
        gGameEngine->UnlockTutorialPage(kRelicCursorTutorialPage, true);
}

void CursorHandlerRelicCombine::SetEquipId(EquipmentCtrlLocation, std::uint32_t id) {
    relic = id;
    CreateBitmap();
}

void CursorHandlerRelicCombine::CreateBitmap() {
    bitmap.clear();
    auto* item = relic ? Singleton<ObjectManager>::Get().GetObject<Item>(relic) : nullptr;
    if (item)
        bitmap = item->GetBitmap();
    // An item with no bitmap leaves it empty, and nothing is loaded.
    if (!bitmap.empty())
        GraphicsEngine::Get().LoadTexture(bitmap);
}

ItemRelic* CursorHandlerRelicCombine::FindRelic() {
    auto* found = relic ? Singleton<ObjectManager>::Get().GetObject<ItemRelic>(relic) : nullptr;
    // A relic that no longer exists clears relic, which also stops Render from drawing it.
    if (!found)
        relic = 0;
    return found;
}

bool CursorHandlerRelicCombine::Combine(std::uint32_t targetId, bool inInventory) {
    ItemRelic* found = FindRelic();
    if (!found)
        return false;
    Entity* item = FindEntity(targetId);
    // Clicking an empty spot, or the relic on itself in the bag, clears the relic id and fails.
    if (!item || (inInventory && targetId == relic)) {
        relic = 0;
        return false;
    }
    bool onEquipment = false;
    // An unusable target leaves the cursor holding the relic.
    if (!found->CanRelicBeUsedOn(item, onEquipment))
        return false;
    if (onEquipment) {
        // Into a piece of equipment only once the player says yes (Update); an answer left
        // over from an earlier question is not this one's.
        if (gGameEngine) {
            gGameEngine->GetDialogManager().WithdrawDialogsFor(kDialogPartyRelicCombining);
            gGameEngine->GetDialogManager().AddDialog(kDialogTypeQuestion, false,
                                                      kDialogPartyRelicCombining,
                                                      kRelicCombineDialogTag, false, 0, false);
        }
        // A nonzero target marks the question as pending for Update, Escape and Cancel.
        target = targetId;
        return true;
    }
    if (ControllerPlayer* controller = GetPlayerCtrl())
        controller->UseRelic(relic, targetId);
    Cancel();
    return true;
}

bool CursorHandlerRelicCombine::PrimaryInventoryActivate() {
    PlayerInventoryCtrl* bag = GetInventoryCtrl();
    const std::uint32_t under =
        bag ? bag->GetItemUnderPoint(relativePosition, PlayerInventoryCtrl::kFocusedSack) : 0;
    // An empty cell gives id 0, which Combine treats as no target.
    return Combine(under, true);
}

bool CursorHandlerRelicCombine::PrimaryEquipActivate(EquipmentCtrlLocation location) {
    EquipmentCtrl* equipment = GetEquipmentCtrl();
    return Combine(equipment ? equipment->GetItem(location) : 0, false);
}

bool CursorHandlerRelicCombine::IsEquipConflict(EquipmentCtrlLocation location, bool& flag) {
    flag = false;
    ItemRelic* found = FindRelic();
    EquipmentCtrl* equipment = GetEquipmentCtrl();
    Entity* item = found && equipment ? FindEntity(equipment->GetItem(location)) : nullptr;
    bool onEquipment = false;
    // A conflict when the slot is empty, the relic is gone, or the relic cannot go into that item.
    return !item || !found->CanRelicBeUsedOn(item, onEquipment);
}

void CursorHandlerRelicCombine::GetInventoryHighlights(std::vector<Rect>& placeRects,
                                                       std::vector<Rect>& swapRects,
                                                       std::vector<Rect>& blockedRects,
                                                       std::uint32_t& itemUnderCursor) {
    PlayerInventoryCtrl* bag = GetInventoryCtrl();
    if (!bag)
        return;
    constexpr int kFocused = PlayerInventoryCtrl::kFocusedSack;
    itemUnderCursor = bag->GetItemUnderPoint(relativePosition, kFocused);
    const std::map<std::uint32_t, Rect>& sack = bag->GetInventoryInSack(kFocused);
    // The relic's own cell is marked as a swap rect when it lies in the focused sack.
    if (const auto own = sack.find(relic); own != sack.end())
        swapRects.push_back(own->second);
    const auto under = sack.find(itemUnderCursor);
    // Nothing under the cursor, or the relic itself, gets no place or blocked mark.
    if (under == sack.end() || itemUnderCursor == relic)
        return;
    ItemRelic* found = FindRelic();
    bool onEquipment = false;
    // A target the relic can go into is highlighted as a place; any other item is shown as
    // blocked.
    if (found && found->CanRelicBeUsedOn(FindEntity(itemUnderCursor), onEquipment))
        placeRects.push_back(under->second);
    else
        blockedRects.push_back(under->second);
}

}  // namespace GAME
