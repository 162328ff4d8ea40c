/*
 * Loads a table naming numbered item records, each with a weight, plus a percentage chance. On a
 * run it may create one weighted pick as an object outside the world and keep its id. LoadFromFile
 * has to come first, because RunPool reads the chance and the selections it fills. Ids wait in
 * mObjects until the proxy places them, which takes them out of the list. RemoveObjectsNotPlaced,
 * also called by the destructor, destroys whatever is still listed, and PreLoad forwards to each
 * object that still exists.
 */
#include "Game/world/proxies/ProxyAccessoryPool.h"

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Game/core/GameEngine.h"
#include "Game/world/fixeditems/FixedItem.h"

namespace GAME {

ProxyAccessoryPool::~ProxyAccessoryPool() {
    // Objects made by RunPool that never reached the world are destroyed here, so they do not
    // outlive the pool.
    RemoveObjectsNotPlaced();
}

void ProxyAccessoryPool::LoadFromFile(const std::string& name) {
    // The name is kept even when empty, because log messages use it.
    mFileName = name;
    // An empty name leaves the chance and the selections untouched.
    if (name.empty())
        return;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    objects.LoadTableFile(name);
    const LoadTable record = objects.GetLoadTable(name);
    // This percentage is compared in RunPool with a draw over 0..100; a missing key gives 0.
    mFixedItemChance = record.GetInt("fixedItemChance", 0);
    LoadFixedItemSelections(record);
}

void ProxyAccessoryPool::LoadFixedItemSelections(const LoadTable& record) {
    // Keys are numbered from 1, as in fixedItemName1 and fixedItemWeight1.
    for (int i = 1; i <= kSelectionCount; ++i) {
        const std::string number = std::to_string(i);
        Proxy::ProxySelection selection;
        selection.name = record.GetString(("fixedItemName" + number).c_str());
        // A position with no name is skipped, and later positions are still read, so gaps are
        // allowed.
        if (selection.name.empty())
            continue;
        const int weight = record.GetInt(("fixedItemWeight" + number).c_str(), 0);
        if (weight < 0)
            gEngine->Log(1, "Proxy Pool (%s): \"fixedItemWeight%s\" is below 0; taken as 0",
                         mFileName.c_str(), number.c_str());
        // A weight of -5 is stored as 0, so it adds nothing to the total in GetFixedItemSelection.
        selection.weight = weight < 0 ? 0u : static_cast<std::uint32_t>(weight);
        mSelections.push_back(std::move(selection));
    }
}

void ProxyAccessoryPool::RunPool(int level) {
    // The level is stored before the chance check, because CreateAddToOtherList reads it.
    mProxyLevel = level;
    if (!gGameEngine)
        return;
    // A draw above the chance skips the run. With a chance of 30, a draw of 31 makes nothing and a
    // draw of 30 makes an item.
    if (gGameEngine->GetRandomGen().IGenerate(0, 100) > mFixedItemChance)
        return;
    std::string name;
    // If no selection reaches the draw, the name stays empty and CreateAddToOtherList returns
    // false.
    GetFixedItemSelection(name);
    CreateAddToOtherList(name);
}

void ProxyAccessoryPool::GetFixedItemSelection(std::string& out) {
    // The sum is 64-bit so that adding 32-bit weights does not wrap.
    std::uint64_t total = 0;
    for (const Proxy::ProxySelection& selection : mSelections)
        total += selection.weight;
    const std::uint64_t r = DrawWeight(total);
    std::uint64_t sum = 0;
    for (const Proxy::ProxySelection& selection : mSelections) {
        sum += selection.weight;
        // The first running sum that reaches r wins. With weights 3 and 5 and r = 4, the sum is 3
        // after the first entry (less than 4) and 8 after the second, so the second is taken.
        if (sum >= r) {
            out = selection.name;
            return;
        }
    }
}

bool ProxyAccessoryPool::CreateAddToOtherList(const std::string& name) {
    if (name.empty())
        return false;
    // The object is created outside the world; the proxy places it later.
    Entity* object = Singleton<ObjectManager>::Get().CreateObjectFromFile<Entity>(name);
    if (!object) {
        gEngine->Log(1, "Proxy Pool (%s) could not create object (%s)", mFileName.c_str(),
                     name.c_str());
        return false;
    }
    // An id is kept rather than a pointer, so later lookups skip objects that have gone away.
    mObjects.push_back(object->GetObjectId());
    if (auto* item = dynamic_cast<FixedItem*>(object))
        item->SetProxyLevel(mProxyLevel < 0 ? 0u : static_cast<unsigned int>(mProxyLevel));
    return true;
}

void ProxyAccessoryPool::PreLoad(bool now) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // Ids whose object no longer exists are skipped.
    for (std::uint32_t id : mObjects)
        if (Entity* entity = objects.GetObject<Entity>(id))
            entity->PreLoad(now);
}

void ProxyAccessoryPool::RemoveObjectsNotPlaced() {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t id : mObjects)
        if (Object* object = objects.GetObject(id))
            objects.DestroyObjectEx(object, "Game/ProxyAccessoryPool", __LINE__);
    // The list is cleared so that a later call, such as the destructor after an explicit call,
    // finds nothing to destroy.
    mObjects.clear();
}

}  // namespace GAME
