// A spawn proxy's run: its first update places what its pools made on free points around it.
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/media/EditorFilter.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/streams/BinaryStream.h"
#include "Engine/world/World.h"
#include "Engine/world/nav/PathFinder.h"
#include "Game/ai/monster/ControllerMonster.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/GameEngine.h"
#include "Game/core/GameEvents.h"
#include "Game/world/proxies/Proxy.h"
#include "Game/world/proxies/ProxyAccessoryPool.h"
#include "Game/world/proxies/ProxyPool.h"

namespace GAME {

namespace {
constexpr int kEditorCategory = 3;
}  // namespace

void Proxy::InitialUpdate() {
    // The lock is held for the whole initial update, including RunProxy.
    CriticalSectionLock lock(mLock);
    Actor::InitialUpdate();
    // In the editor the proxy is shown and added to the filter, and it never runs, so nothing
    // spawns while editing.
    if (gEngine->IsEditor()) {
        SetVisibility(true);
        EditorFilter::Get().AddFilterObject(GetObjectId(), kEditorCategory);
        return;
    }
    SetVisibility(false);
    if (gGameEngine)
        RunProxy();
}

void Proxy::RunProxy() {
    if (mDone)
        return;
    GameEvent_GenericEntity event;
    event.objectId = GetObjectId();
    event.objectName = GetObjectName();
    SendGameEvent(event, "GenericEntityInitialUpdate");
    // This is checked again because sending the event can lead to mDone being set.
    if (mDone)
        return;
    // A chance of 0 means the proxy always runs. A failed draw returns before mDone is set, and
    // the pools keep their unplaced objects.
    if (mChanceToRun > 0 && gGameEngine->GetRandomGen().FGenerate(0.0f, 100.0f) > mChanceToRun)
        return;
    // mDone is set before placing, so any later call returns at once.
    mDone = true;
    if (mAccessoryPool)
        SelectPoolLoctions(mAccessoryPool->GetObjects(), mAccessoryLocations, false);
    if (mMainPool)
        SelectPoolLoctions(mMainPool->GetObjects(), mMainPoolLocations, false);
    // Both point sets are chosen before the path finder's fill data is cleared, and placing
    // happens only afterwards.
    World::Get().GetPathFinder().ClearFillData();
    if (mAccessoryPool) {
        AccessoryComplete(mAccessoryPool.get(), mAccessoryLocations);
        // The locations are used by this one run only.
        mAccessoryLocations.clear();
    }
    if (mMainPool) {
        PoolComplete(mMainPool.get(), mMainPoolLocations);
        mMainPoolLocations.clear();
    }
}

void Proxy::SelectPoolLoctions(const std::vector<std::uint32_t>& objects,
                               std::vector<WorldCoords>& locations, bool randomYaw) {
    const WorldCoords own = GetCoords();
    // Each object gets one radius, all with the same extents.
    const std::vector<float> radii(objects.size(), mPlacementExtents);
    std::vector<WorldVec3> points;
    // With no objects there is no query, and the locations stay empty.
    if (!radii.empty())
        World::Get().GetPathFinder().FillPointSet(own.GetPosition(), radii, points, false);
    // Each location copies the proxy's coords and takes one point's position. There may be fewer
    // points than objects.
    locations.assign(points.size(), own);
    for (std::size_t i = 0; i < points.size(); ++i) {
        locations[i].SetPosition(points[i]);
        // Both callers here pass false. When true, each location gets a random turn about the up
        // axis and keeps its position.
        if (randomYaw) {
            const float angle =
                gGameEngine->GetRandomGen().FGenerate(0.0f, 2.0f * static_cast<float>(M_PI));
            Coords turned = Coords::FromAxisAngle(Vec3(0, 1, 0), angle);
            turned.origin = locations[i].coords.origin;
            locations[i].coords = turned;
        }
    }
}

void Proxy::PlaceObjects(std::vector<std::uint32_t>& objects,
                         const std::vector<WorldCoords>& locations) {
    ObjectManager& manager = Singleton<ObjectManager>::Get();
    std::size_t next = 0;
    for (const WorldCoords& location : locations) {
        // Once every object is used, any extra locations are left unused.
        if (next >= objects.size())
            break;
        Entity* entity = manager.GetObject<Entity>(objects[next]);
        if (!entity) {
            ++next;  // stays in the pool's list
            continue;
        }
        AddUniqueIdToEntity(entity);
        World::Get().AddEntity(entity, location, true);
        mPlacedObjects.push_back(objects[next]);
        // next is not advanced after a placement, because the erase moves the following id into
        // this slot.
        objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(next));
    }
}

void Proxy::PoolComplete(ProxyPool* pool, const std::vector<WorldCoords>& locations) {
    std::vector<std::uint32_t>& objects = pool->GetObjects();
    if (objects.empty())
        return;
    ObjectManager& manager = Singleton<ObjectManager>::Get();
    // Siblings are what comes into the world (the k-th place takes the k-th id): one left
    // without a place goes with the pool, and a kill count waiting for it would wait for good.
    unsigned int siblings = 0;
    // Suppose there are 5 ids and 3 points, and one of the first three ids is gone. Then siblings
    // is 2, because only the first three ids are paired with places.
    for (std::size_t i = 0; i < objects.size() && i < locations.size(); ++i)
        if (manager.GetObject<Entity>(objects[i]))
            ++siblings;
    // Every monster in the list gets the parent and the count, including those beyond the last
    // place.
    for (std::uint32_t id : objects)
        if (Monster* monster = manager.GetObject<Monster>(id)) {
            monster->SetProxyParent(GetObjectName());
            monster->SetProxyNumSiblings(siblings);
        }
    PlaceObjects(objects, locations);
}

void Proxy::AccessoryComplete(ProxyAccessoryPool* pool, const std::vector<WorldCoords>& locations) {
    if (!pool->GetObjects().empty())
        PlaceObjects(pool->GetObjects(), locations);
}

void Proxy::AddUniqueIdToEntity(Entity* entity) {
    // Only monsters are tagged; other entities pass through unchanged.
    const auto* monster = dynamic_cast<Monster*>(entity);
    if (!monster)
        return;
    if (auto* controller = Singleton<ObjectManager>::Get().GetObject<ControllerMonster>(
            monster->GetControllerId()))
        controller->SetProxyId(GetUniqueId());
}

void Proxy::SaveState(BinaryWriter& writer) {
    Actor::SaveState(writer);
    // Written as 0 or 1.
    writer.WriteUInt32(mDone ? 1u : 0u);
}

void Proxy::RestoreState(BinaryReader& reader) {
    Actor::RestoreState(reader);
    std::uint32_t done = 0;
    // If the save is cut short, the proxy keeps the state it was loaded with.
    if (!reader.ReadUInt32(done)) {
        gEngine->Log(1, "Proxy %s: saved state is cut short; kept as loaded",
                     GetObjectName().c_str());
        return;
    }
    mDone = done != 0;
    // One saved before it ran still runs, with pools of its own.
    mRestored = mDone;
}

}  // namespace GAME
