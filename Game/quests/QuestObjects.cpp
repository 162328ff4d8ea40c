/*
 * Implements the quest item, an Item whose optional trail effect comes from its record and emits
 * only while the item lies in the world, and the quest location, an Actor with a sphere mesh that
 * is visible only in the editor. UpdateSelf compares IsInWorld with mEmitting on each update and
 * switches the trail only when the two differ. OnLeftWorld puts the trail out at once, because a
 * carried item is not updated. The location announces its spawn, its first update and its
 * destruction as generic entity events that carry its object id and name.
 */
#include "Game/quests/QuestObjects.h"

#include "Engine/Engine.h"
#include "Engine/media/EditorFilter.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Game/core/GameEvents.h"
#include "Game/items/GameTextLine.h"
#include "Game/items/ItemText.h"

namespace GAME {

RTTI_IMPLEMENT(QuestItem, Item)
RTTI_IMPLEMENT(QuestLocation, Actor)

namespace {

// The text style of the line that marks a quest item.
constexpr int kQuestItemStyle = 25;
// Where the level editor files quest locations.
constexpr int kQuestLocationFilter = 0;

// Fills the event with the object's id and name, then sends it under the given happening name.
void SendGenericEntityEvent(const Object& object, const char* happening) {
    GameEvent_GenericEntity event;
    event.objectId = object.GetObjectId();
    event.objectName = object.GetObjectName();
    SendGameEvent(event, happening);
}

}  // namespace

QuestItem::QuestItem() = default;
QuestItem::~QuestItem() = default;

void QuestItem::Load(const LoadTable& record) {
    Item::Load(record);
    mBitmap = record.GetString("bitmap");
    const std::string trail = record.GetString("trailEffect");
    if (trail.empty())
        return;
    auto* effect = Singleton<ObjectManager>::Get().CreateObjectFromFile<EffectEntity>(trail);
    // Reset runs before the null check, so mTrail follows this load's result even when no effect
    // could be made.
    mTrail.Reset(effect);
    if (!effect)
        return;
    // The trail starts out put out, and mEmitting starts false to match. The first UpdateSelf that
    // finds the item in the world lights it.
    effect->StopEmitting();
    Attach(effect, Coords(), nullptr);
}

void QuestItem::UpdateSelf(int elapsedMs) {
    Item::UpdateSelf(elapsedMs);
    // The trail shows while the item lies in the world; carried, it has none.
    const bool simulated = IsInWorld();
    if (simulated == mEmitting)
        return;
    mEmitting = simulated;
    if (EffectEntity* trail = mTrail.Get()) {
        if (simulated)
            trail->StartEmitting();
        else
            trail->StopEmitting();
    }
}

void QuestItem::OnLeftWorld() {
    Item::OnLeftWorld();
    // A carried item is not updated: its trail is put out as it is taken.
    if (!mEmitting)
        return;
    mEmitting = false;
    if (EffectEntity* trail = mTrail.Get())
        trail->StopEmitting();
}

void QuestItem::GetUIDisplayText(const Character* character, std::vector<GameTextLine>& lines) {
    Item::GetUIDisplayText(character, lines);
    // A blank line of style 0 goes before the quest tag, setting it apart from the lines the base
    // item wrote.
    lines.emplace_back(static_cast<GameTextClass>(0), std::wstring());
    lines.emplace_back(static_cast<GameTextClass>(kQuestItemStyle), LocalizeSimple("tagQuestItem"));
}

QuestLocation::QuestLocation() = default;

QuestLocation::~QuestLocation() {
    // Only in the editor does InitialUpdate add the location to the filter, so only the editor
    // removes it here.
    if (gEngine && gEngine->IsEditor())
        EditorFilter::Get().RemoveFilterObject(GetObjectId());
    SendGenericEntityEvent(*this, "GenericEntityDestroy");
}

void QuestLocation::Load(const LoadTable& record) {
    Actor::Load(record);
    SetMesh("System/Meshes/Sphere.msh");
    SendGenericEntityEvent(*this, "GenericEntitySpawn");
}

void QuestLocation::InitialUpdate() {
    Actor::InitialUpdate();
    const bool editor = gEngine && gEngine->IsEditor();
    // In the game the location is shown nowhere; the editor shows it and files it under the quest
    // location filter.
    SetVisibility(editor);
    if (editor)
        EditorFilter::Get().AddFilterObject(GetObjectId(), kQuestLocationFilter);
    SendGenericEntityEvent(*this, "GenericEntityInitialUpdate");
}

}  // namespace GAME
