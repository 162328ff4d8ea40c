/*
 * Sets up the town character's controller and answers which player is near it. Load reads the
 * social and alert radii and the idle times from the record and seeds the controller's random
 * source. PostParentAttached then gathers wander-point ids from the instance groups that hold the
 * character. RegisterStates names the states, and InitializeStates starts the character in "Idle".
 * GetSocialTarget looks for the nearest player, first within the social radius and then within the
 * alert radius, and keeps mAlerted and the social counters in step with what it finds.
 */
#include "Game/ai/npc/ControllerNpc2.h"

#include <memory>
#include <string>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/InstanceGroupManager.h"
#include "Engine/world/World.h"
#include "Game/ai/npc/NpcStates.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"

namespace GAME {

RTTI_IMPLEMENT(ControllerNpc2, ControllerAI)

ControllerNpc2::ControllerNpc2() {
    SetIgnoreEquipmentRequirements(true);
}

void ControllerNpc2::Load(const LoadTable& table) {
    ControllerAI::Load(table);
    mSocialRadius = table.GetFloat("npcSocialRadius", 0.0f);
    mAlertRadius = table.GetFloat("npcAlertRadius", 0.0f);
    // The record gives seconds, stored here as milliseconds: 2.5 becomes 2500. The idle states
    // draw their countdowns between these two values.
    mIdleTimeMin = SaturatedInt(table.GetFloat("npcIdleTimeMin", 0.0f) * 1000.0f);
    mIdleTimeMax = SaturatedInt(table.GetFloat("npcIdleTimeMax", 0.0f) * 1000.0f);
    // The idle, wander and watch states draw from this source, seeded here from the object id.
    mRandom.SeedFor(GetObjectId());
}

void ControllerNpc2::PostParentAttached() {
    ControllerAI::PostParentAttached();
    const Character* character = GetParentCharacter();
    // A character without a unique id cannot belong to any group, so its wander points stay as
    // they were.
    if (!character || character->GetUniqueId().IsNull())
        return;
    InstanceGroupManager& groups = *InstanceGroupManager::Get();
    // The group list stays locked while names are turned into groups and their children are read.
    GroupListLock lock;
    std::vector<std::string> names;
    groups.GetGroupsThatContain(character->GetUniqueId(), names);
    for (const std::string& name : names) {
        const InstanceGroup* group = groups.GetGroup(name);
        // Only groups of the wanderers type count, and within them only direct children of the
        // wander-points type give ids. The character may belong to several such groups.
        if (!group || group->GetTypeString() != kWanderersGroup)
            continue;
        for (std::size_t i = 0; i < group->GetNumChildren(); ++i)
            if (const InstanceGroup* child = group->GetChild(i);
                child->GetTypeString() == kWanderPointsGroup)
                child->FillIdList(mWanderPoints);
    }
}

void ControllerNpc2::RegisterStates() {
    AddState<ControllerNpcStateIdle>("Idle", this);
    AddState<ControllerNpcStateLongIdle>("LongIdle", this);
    AddState<ControllerNpcStateWander>("Wander", this);
    AddState<ControllerNpcStateChat>("Chat", this);
    AddState<ControllerNpcStateWatchAttraction>("WatchAttraction", this);
    AddState<ControllerNpcStateQuestMove>("QuestMove", this);
    AddState<ControllerNpcStateQuestWalk>("QuestWalk", this);
    AddState<ControllerNpcStateQuestPlayAnimation>("QuestPlayAnimation", this);
}

void ControllerNpc2::InitializeStates() {
    // Empty data, so Idle begins with no ally.
    SetState("Idle", ControllerAIStateData());
}

void ControllerNpc2::DebugRender() {
    ControllerAI::DebugRender();
    // A line of 16 dashes separates the controller's text from the wander state's text.
    static const std::string kRule(16, '-');
    PushDebugRenderText(kRule);
    // The wander point is shown even while another state runs. It is skipped here when Wander is
    // the executing state.
    if (ControllerAIState* wander = GetState("Wander"); wander && wander != GetExecutingState())
        wander->DebugRender();
}

void ControllerNpc2::OnDebugRenderClick() {
    mDebugRenderClicked = !mDebugRenderClicked;
}

void ControllerNpc2::GetPlayersInRadius(float radius, std::vector<std::uint32_t>& out) const {
    // Cleared first, so a missing character or region gives an empty list.
    out.clear();
    const Character* character = GetParentCharacter();
    if (!character || !character->GetRegion())
        return;
    std::vector<Entity*> found;
    World::Get().GetEntitiesInSphere(found, character->GetRegion(),
                                     Sphere{character->GetPosition().GetRegionPosition(), radius},
                                     EntityListType::Actors);
    for (const Entity* entity : found)
        if (entity->IsA<Player>())
            out.push_back(entity->GetObjectId());
}

// The social radius is searched first, and a player found there is returned without touching
// mAlerted. Example: social radius 3, alert radius 10, player at 6: the first search is empty, the
// second finds the player, and mAlerted becomes true.
std::uint32_t ControllerNpc2::GetSocialTarget() {
    const Character* character = GetParentCharacter();
    if (!character)
        return 0;
    std::vector<std::uint32_t> players;
    GetPlayersInRadius(mSocialRadius, players);
    if (!players.empty())
        return FindClosestActor(character->GetPosition(), players);
    GetPlayersInRadius(mAlertRadius, players);
    if (!players.empty()) {
        const std::uint32_t closest = FindClosestActor(character->GetPosition(), players);
        // Only a hit that still resolves as a Player raises the alert; otherwise the counters are
        // reset below.
        if (Singleton<ObjectManager>::Get().GetObject<Player>(closest)) {
            mAlerted = true;
            return closest;
        }
    }
    mSocialCount = 0;
    mSocialDistance = 0.0f;
    mAlerted = false;
    return 0;
}

}  // namespace GAME
