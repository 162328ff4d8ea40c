/*
 * A proxy that holds back its main pool's creatures instead of placing them all at once.
 * PoolComplete takes over the pool's ids. On each update, once the countdown has run out and a
 * player is inside the alert sphere, one waiting creature is put into the world at the proxy's
 * coords. A generator seeded per proxy draws both how many may be alive at once and how long to
 * wait before the next one. Waiting ids are saved as record names and remade on restore, and any
 * still waiting when the ambush is destroyed are destroyed with it.
 */
#include "Game/world/proxies/ProxyAmbush.h"

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/streams/BinaryStream.h"
#include "Engine/world/Math.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/world/proxies/ProxyPool.h"

namespace GAME {

RTTI_IMPLEMENT(ProxyAmbush, Proxy)

namespace {

// This is written in place of a waiting id whose object no longer exists, so the saved count still
// matches the number of names.
constexpr const char* kInvalidObject = "InvalidProxyObjectSaved";

// Whether the record makes an entity; asked before anything is made, so a save that names
// another class never builds (and loads) one.
bool RecordMakesEntity(const std::string& name) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    if (name.empty() || !objects.LoadTableFile(name))
        return false;
    // This looks up the record's Class key; the result is null when no class has that name.
    const RTTI_ClassInfo* info =
        Object::classInfo.FindByName(objects.GetLoadTable(name).GetString("Class").c_str());
    return info && info->IsA(Entity::classInfo);
}

}  // namespace

// Only waiting creatures are destroyed here; placed ones are in mActive and belong to the world.
ProxyAmbush::~ProxyAmbush() {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t id : mWaiting)
        if (Object* object = objects.GetObject(id))
            objects.DestroyObjectEx(object, "Game/ProxyAmbush", __LINE__);
}

void ProxyAmbush::Load(const LoadTable& record) {
    Proxy::Load(record);
    // This is the radius of the sphere that IsAlert searches.
    mAlertArea = record.GetFloat("alertArea", 0.0f);
    // The record holds seconds and the timer counts milliseconds, so 1.5 becomes 1500.
    mMinSpawnTime = SaturatedInt(record.GetFloat("minSpawnTime", 0.0f) * 1000.0f);
    mMaxSpawnTime = SaturatedInt(record.GetFloat("maxSpawnTime", 0.0f) * 1000.0f);
    // These are the bounds of the population cap that UpdateSelf draws each time a spawn is due.
    mMinProxyPopulation = record.GetInt("minProxyPopulation", 0);
    mMaxProxyPopulation = record.GetInt("maxProxyPopulation", 0);
    // Read, not drawn: the load's own draws stay as they were.
    if (gGameEngine)
        mRandom.Seed(gGameEngine->GetRandomGen().GetState() ^ GetObjectId());
}

void ProxyAmbush::PoolComplete(ProxyPool* pool, const std::vector<WorldCoords>&) {
    // Clearing the pool's list hands ownership to the ambush, so the pool's own cleanup no longer
    // destroys these ids. The locations are ignored because every creature appears at the proxy's
    // coords.
    mWaiting = pool->GetObjects();
    pool->GetObjects().clear();
}

void ProxyAmbush::UpdateSelf(int elapsedMs) {
    Proxy::UpdateSelf(elapsedMs);
    // Counted down while nobody is near, for however long: held at the int range's end.
    mSpawnTimer = SaturatedInt(std::int64_t{mSpawnTimer} - elapsedMs);
    if (mWaiting.empty() || !gGameEngine)
        return;
    // A timer of 0 or below means a spawn is due.
    if (mSpawnTimer < 1 && IsAlert()) {
        RandomUniform& random = mRandom;
        // A cap of 0 means no limit. With min 2 and max 4, a draw of 3 while three are alive takes
        // the else branch.
        const int cap = random.IGenerate(mMinProxyPopulation, mMaxProxyPopulation);
        if (cap == 0 || mActive.size() < static_cast<unsigned int>(cap)) {
            PlaceNextObject();
            mSpawnTimer = random.IGenerate(mMinSpawnTime, mMaxSpawnTime);
        } else {
            // When the cap is reached, the check is retried after the shortest spawn interval.
            mSpawnTimer = mMinSpawnTime;
        }
    }
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // Dead or vanished creatures are pruned after the spawn check, so they stop counting against
    // the cap only from the next update on.
    std::erase_if(mActive, [&objects](std::uint32_t id) {
        const Character* character = objects.GetObject<Character>(id);
        return !character || !character->IsAlive();
    });
}

bool ProxyAmbush::IsAlert() {
    if (!GetRegion())
        return false;
    // The buffer is reused between calls, so it is emptied first to keep earlier results out.
    mNearby.clear();
    World::Get().GetEntitiesInSphere(mNearby, GetRegion(),
                                     Sphere{GetCoords().coords.origin, mAlertArea},
                                     EntityListType::Actors);
    for (const Entity* entity : mNearby)
        if (entity->GetClassInfo().IsA(Player::classInfo))
            return true;
    return false;
}

void ProxyAmbush::PlaceNextObject() {
    // Creatures leave in the pool's order. The caller has already checked that the list is not
    // empty.
    const std::uint32_t id = mWaiting.front();
    // The id is removed even when its object is gone, so a vanished id is dropped rather than
    // retried.
    mWaiting.erase(mWaiting.begin());
    if (Entity* entity = Singleton<ObjectManager>::Get().GetObject<Entity>(id)) {
        World::Get().AddEntity(entity, GetCoords(), true);
        mActive.push_back(id);
    }
}

void ProxyAmbush::SaveState(BinaryWriter& writer) {
    Proxy::SaveState(writer);
    // The count comes first, then one name per waiting id; RestoreState reads them back in this
    // order after Proxy's own state.
    writer.WriteUInt32(static_cast<std::uint32_t>(mWaiting.size()));
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t id : mWaiting) {
        const Object* object = objects.GetObject(id);
        // A record name is saved instead of an id, because restore creates a fresh object from
        // that record.
        writer.WriteString(object ? object->GetObjectName() : std::string(kInvalidObject));
    }
}

void ProxyAmbush::RestoreState(BinaryReader& reader) {
    Proxy::RestoreState(reader);
    std::uint32_t count = 0;
    // If the count cannot be read, the waiting list is left as it is.
    if (!reader.ReadUInt32(count))
        return;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name;
        if (!reader.ReadString(name)) {
            // The reader failed for good: the rest of the list cannot be read either.
            gEngine->Log(1, "ProxyAmbush: Unable to create and restore file (%s)", name.c_str());
            return;
        }
        // Only what an ambush keeps waiting: entities, never any other class a file names.
        Entity* entity =
            RecordMakesEntity(name) ? objects.CreateObjectFromFile<Entity>(name) : nullptr;
        if (!entity) {
            gEngine->Log(1, "ProxyAmbush: Unable to create and restore file (%s)", name.c_str());
            // A name that cannot be made is skipped, and the remaining names are still read.
            continue;
        }
        mWaiting.push_back(entity->GetObjectId());
    }
}

}  // namespace GAME
