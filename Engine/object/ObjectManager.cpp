/*
 * Hands out object ids from a global counter, from a resumable band, or from a machine-local
 * range, all under one lock. Created objects are filed by id, by pointer and by record-name hash.
 * Objects can be made from records, with guards against a record that names itself during its own
 * load. Objects are destroyed with their destructors run outside the lock.
 */
#include "Engine/object/ObjectManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Engine/Engine.h"
#include "Engine/records/RecordDatabase.h"

namespace GAME {

namespace {
std::string Wanted(const RTTI_ClassInfo* required) {
    return required ? std::string(" (class ") + required->GetClassName() + " wanted)"
                    : std::string();
}
}  // namespace

ObjectManager::ObjectManager() = default;

ObjectManager::~ObjectManager() {
    DestroyAll();
}

std::uint32_t ObjectManager::CreateObjectID() {
    CriticalSectionLock lock(mLock);
    if (mLocal) {
        // Inside a local range, each id of [first, end) is tried at most once, starting where the
        // range stopped and wrapping to first. For example, range [100, 104) with next 103 tries
        // 103, 100, 101, 102, and gives 0 if all four are in use.
        for (std::uint32_t tries = mLocal->end - mLocal->first; tries > 0; --tries) {
            if (mNextId < mLocal->first || mNextId >= mLocal->end)
                mNextId = mLocal->first;
            const std::uint32_t id = mNextId++;
            if (!mObjects.Contains(id))
                return id;
        }
        return 0;
    }
    while (!mIdsExhausted) {
        const std::uint32_t id = mNextId;
        // The counter never wraps to 0. The flag is set as UINT32_MAX itself is handed out, so
        // every later call returns 0.
        if (mNextId == UINT32_MAX)
            mIdsExhausted = true;
        else
            ++mNextId;
        // Ids given by callers (replicated objects) are skipped.
        if (!mObjects.Contains(id))
            return id;
    }
    return 0;
}

void ObjectManager::SkipIdsThrough(std::uint32_t id) {
    CriticalSectionLock lock(mLock);
    // Only moves the counter forward; an id below the next one changes nothing.
    if (id < mNextId || mIdsExhausted)
        return;
    if (id == UINT32_MAX)
        mIdsExhausted = true;
    else
        mNextId = id + 1;
}

void ObjectManager::BeginIdBand(std::uint32_t first) {
    CriticalSectionLock lock(mLock);
    // Bands do not nest: a second Begin while one is open is ignored, as is first 0.
    if (mBand || first == 0)
        return;
    // The global counter and flag are saved to restore at EndIdBand. mBandNext is keyed by first
    // id and shared with local ranges.
    mBand = Band{first, mNextId, mIdsExhausted};
    const auto it = mBandNext.find(first);
    mNextId = it != mBandNext.end() ? it->second : first;
    mIdsExhausted = false;
}

void ObjectManager::EndIdBand(std::uint32_t floor) {
    CriticalSectionLock lock(mLock);
    if (!mBand)
        return;
    mBandNext[mBand->first] = mNextId;
    // A band that outgrew its floor still never hands an id out twice.
    mNextId = std::max({mBand->savedNext, floor, mNextId});
    mIdsExhausted = mBand->savedExhausted;
    mBand.reset();
}

void ObjectManager::BeginLocalIds(std::uint32_t first, std::uint32_t end) {
    CriticalSectionLock lock(mLock);
    // Nested calls only count depth and ignore their arguments, so the outermost range holds until
    // as many EndLocalIds have run.
    if (mLocal) {
        ++mLocal->depth;
        return;
    }
    if (first >= end)
        return;
    mLocal = LocalIds{first, end, mNextId, mIdsExhausted, 1};
    const auto it = mBandNext.find(first);
    mNextId = it != mBandNext.end() ? it->second : first;
}

void ObjectManager::EndLocalIds() {
    CriticalSectionLock lock(mLock);
    if (!mLocal || --mLocal->depth > 0)
        return;
    mBandNext[mLocal->first] = mNextId;
    // The counter goes back to its saved value, which Insert may have raised for caller-given ids
    // outside the range.
    mNextId = mLocal->savedNext;
    mIdsExhausted = mLocal->savedExhausted;
    mLocal.reset();
}

std::unique_ptr<Object> ObjectManager::Insert(Object* object) {
    std::unique_ptr<Object> displaced;
    CriticalSectionLock lock(mLock);
    const std::uint32_t id = object->GetObjectId();
    displaced = mObjects.Put(id, std::unique_ptr<Object>(object));
    if (displaced) {
        // Destroyed by the caller, outside the lock.
        Object* old = displaced.get();
        gEngine->Log(1,
                     "ObjectManager: object id %u is in use; the older object (%s) is destroyed.",
                     id, old->GetClassInfo().GetClassName());
        // The name-hash entry is dropped only while it still points at the displaced object, since
        // a newer object with the same hash may own it.
        mKeys.erase(old);
        if (auto it = mByNameHash.find(old->GetObjectNameHash());
            it != mByNameHash.end() && it->second == old)
            mByNameHash.erase(it);
    }
    mKeys[object] = id;
    mByNameHash[object->GetObjectNameHash()] = object;
    // A reused id is appended again; GetObjectIds keeps only its first place.
    mCreationOrder.push_back(id);
    // Ids handed out later must not collide with a caller-given one.
    std::uint32_t& next = mLocal ? mLocal->savedNext : mNextId;
    bool& exhausted = mLocal ? mLocal->savedExhausted : mIdsExhausted;
    if (mLocal && id >= mLocal->first && id < mLocal->end) {
        // Inside the range: handed out from it, or skipped there as in use.
    } else if (id >= next && !exhausted) {
        if (id == UINT32_MAX)
            exhausted = true;
        else
            next = id + 1;
    }
    return displaced;
}

Object* ObjectManager::CreateObject(const std::string& className, std::uint32_t id) {
    if (id == 0) {
        id = CreateObjectID();
        if (id == 0) {
            gEngine->Log(1, "Unable to create object \"%s\", ObjectID could not be created.",
                         className.c_str());
            return nullptr;
        }
    }
    void* raw = Object::classInfo.CreateByName(className.c_str());
    if (!raw)
        return nullptr;
    auto* object = static_cast<Object*>(raw);
    object->SetObjectId(id);
    // Insert's lock is released when it returns, so the displaced object is destroyed here without
    // the lock.
    Insert(object).reset();
    return object;
}

Object* ObjectManager::CreateObjectFromFile(const std::string& recordName, std::uint32_t id,
                                            bool load, const RTTI_ClassInfo* required) {
    RecordDatabase& records = Singleton<RecordDatabase>::Get();
    if (!records.Load(recordName))
        return nullptr;
    LoadTable table = records.Get(recordName);
    const std::string className = table.GetString("Class");
    if (className.empty()) {
        if (FirstRecordReport(recordName, required))
            gEngine->Log(1, "Record %s%s names no \"Class\"; no object made%s.", recordName.c_str(),
                         RecordFile(recordName).c_str(), Wanted(required).c_str());
        return nullptr;
    }
    // The records whose objects are loading on this thread, outermost first.
    thread_local std::vector<std::string> loading;
    if (required) {
        // A record of another class is still made, loaded and dropped (what it makes on the way
        // takes ids), unless it is loading already: loaded again it would name itself again.
        const RTTI_ClassInfo* named = Object::classInfo.FindByName(className.c_str());
        // Refused only when the class is registered, is not the one wanted, and this record is
        // already loading here. An unregistered class reaches the report below.
        if (named && !named->IsA(*required) &&
            std::find(loading.begin(), loading.end(), recordName) != loading.end()) {
            gEngine->Log(1,
                         "Record %s is a %s where a %s is asked for, within its own load; no "
                         "object made.",
                         recordName.c_str(), className.c_str(), required->GetClassName());
            return nullptr;
        }
    }
    // Loaded again, it would name itself again (a projectile as its own impact effect), without
    // end: the stack would overflow.
    if (load && std::find(loading.begin(), loading.end(), recordName) != loading.end()) {
        gEngine->Log(1, "Record %s is named within its own load (by %s); no object made.",
                     recordName.c_str(), loading.back().c_str());
        return nullptr;
    }
    Object* object = CreateObject(className, id);
    if (!object) {
        // A failure to find an id has been reported already.
        if (!Object::classInfo.FindByName(className.c_str())) {
            if (FirstRecordReport(recordName, required))
                gEngine->Log(
                    1, "Record %s%s names class \"%s\", which is not registered; no object made%s.",
                    recordName.c_str(), RecordFile(recordName).c_str(), className.c_str(),
                    Wanted(required).c_str());
        } else
            gEngine->Log(1, "Record %s: no object of class \"%s\" could be made.",
                         recordName.c_str(), className.c_str());
        return nullptr;
    }
    {
        // Insert filed the object under the hash of its name before naming, so that entry is moved
        // to the record's hash.
        CriticalSectionLock lock(mLock);
        if (auto it = mByNameHash.find(object->GetObjectNameHash());
            it != mByNameHash.end() && it->second == object)
            mByNameHash.erase(it);
        object->SetObjectName(recordName);
        mByNameHash[object->GetObjectNameHash()] = object;
    }
    if (load) {
        loading.push_back(recordName);
        object->Load(table);
        loading.pop_back();
    }
    return object;
}

void ObjectManager::ReportWrongClass(const std::string& recordName, const RTTI_ClassInfo& made,
                                     const RTTI_ClassInfo& wanted) {
    if (FirstRecordReport(recordName, &wanted))
        gEngine->Log(1, "Record %s%s has class %s where class %s is wanted; it is dropped.",
                     recordName.c_str(), RecordFile(recordName).c_str(), made.GetClassName(),
                     wanted.GetClassName());
}

// The key joins the normalized record name and the wanted class, so one record wanted as two
// classes is reported once for each. A new records version empties the set.
bool ObjectManager::FirstRecordReport(const std::string& recordName, const RTTI_ClassInfo* wanted) {
    const std::uint64_t version = Singleton<RecordDatabase>::Get().GetVersion();
    std::string key = RecordDatabase::NormalizeName(recordName);
    key += '\n';
    if (wanted)
        key += wanted->GetClassName();
    CriticalSectionLock lock(mLock);
    if (version != mRecordsReportedVersion) {
        mRecordsReported.clear();
        mRecordsReportedVersion = version;
    }
    return mRecordsReported.insert(std::move(key)).second;
}

std::string ObjectManager::RecordFile(const std::string& recordName) {
    const std::filesystem::path file = Singleton<RecordDatabase>::Get().ResolveFile(recordName);
    return file.empty() ? std::string() : " (" + file.string() + ")";
}

void ObjectManager::DestroyObjectEx(Object* object, const char* file, int line) {
    if (!object)
        return;
    std::unique_ptr<Object> owned;
    {
        CriticalSectionLock lock(mLock);
        auto key = mKeys.find(object);
        // The pointer is checked against mKeys and the slot before it is dereferenced. An unknown
        // pointer, or one whose id slot holds another object, is logged and left alone.
        const ObjectTable::Slot* slot = key == mKeys.end() ? nullptr : mObjects.Find(key->second);
        if (!slot || slot->object.get() != object) {
            gEngine->Log(1, "ObjectManager: %s:%d destroys an object (%p) it does not own.",
                         file ? file : "?", line, static_cast<const void*>(object));
            return;
        }
        owned = mObjects.Take(key->second);
        mKeys.erase(key);
        if (auto h = mByNameHash.find(object->GetObjectNameHash());
            h != mByNameHash.end() && h->second == object)
            mByNameHash.erase(h);
        // Compaction runs only past twice the live count plus 64. For example, 1000 live objects
        // allow 2064 entries, keeping each destroy cheap on average.
        if (mCreationOrder.size() > 2 * mObjects.Size() + 64)
            std::erase_if(mCreationOrder,
                          [this](std::uint32_t id) { return !mObjects.Contains(id); });
    }
    // The destructor runs outside the lock; it may look other objects up.
    owned.reset();
}

void ObjectManager::KeptObjectStale(std::uint32_t id) {
    gEngine->Log(0, "ObjectManager: the kept object of id %u is stale", id);
    std::abort();
}

Object* ObjectManager::GetObjectByNameHash(std::uint32_t hash) {
    CriticalSectionLock lock(mLock);
    auto it = mByNameHash.find(hash);
    return it == mByNameHash.end() ? nullptr : it->second;
}

std::size_t ObjectManager::GetObjectCount() {
    CriticalSectionLock lock(mLock);
    return mObjects.Size();
}

std::vector<std::uint32_t> ObjectManager::GetObjectIds() {
    std::vector<std::uint32_t> ids;
    GetObjectIds(ids);
    return ids;
}

void ObjectManager::GetObjectIds(std::vector<std::uint32_t>& out) {
    CriticalSectionLock lock(mLock);
    out.clear();
    out.reserve(mObjects.Size());
    // An id comes back to the order when it is reused; the first place counts. Most ids are
    // there once, so the set only has to be cheap: at most half full, no allocation once grown.
    std::size_t capacity = 64;
    // The smallest power of two from 64 at least twice the live count. For example, 100 objects
    // give 256.
    while (capacity < 2 * mObjects.Size())
        capacity *= 2;
    if (mIdsReported.size() < capacity)
        mIdsReported.resize(capacity);
    const std::size_t mask = capacity - 1;
    // Only the first capacity entries are cleared; the mask keeps probes inside them even when the
    // vector is longer from an earlier call.
    std::fill(mIdsReported.begin(), mIdsReported.begin() + static_cast<std::ptrdiff_t>(capacity),
              0u);
    for (const std::uint32_t id : mCreationOrder) {
        if (!mObjects.Contains(id))
            continue;
        // A multiplicative hash masked to the table; linear probing stops at an empty slot or at
        // the id itself.
        std::size_t i = (id * 0x9E3779B1u) & mask;
        while (mIdsReported[i] != 0 && mIdsReported[i] != id)
            i = (i + 1) & mask;
        if (mIdsReported[i] == id)
            continue;
        mIdsReported[i] = id;
        out.push_back(id);
    }
}

void ObjectManager::DestroyAll() {
    for (;;) {
        Object* victim = nullptr;
        {
            CriticalSectionLock lock(mLock);
            // Takes the newest creation-order entry that still names a live object, discarding
            // stale ones. Once the order runs out, any remaining object is taken.
            while (!mCreationOrder.empty() && !victim) {
                const ObjectTable::Slot* slot = mObjects.Find(mCreationOrder.back());
                mCreationOrder.pop_back();
                if (slot)
                    victim = slot->object.get();
            }
            if (!victim)
                victim = mObjects.Any();
        }
        if (!victim)
            return;
        // Destroyed without the lock held, so a destructor may look up or destroy other objects;
        // the loop then searches afresh.
        DestroyObjectEx(victim, __FILE__, __LINE__);
    }
}

bool ObjectManager::LoadTableFile(const std::string& recordName) {
    return Singleton<RecordDatabase>::Get().Load(recordName);
}

LoadTable ObjectManager::GetLoadTable(const std::string& recordName) {
    return Singleton<RecordDatabase>::Get().Get(recordName);
}

}  // namespace GAME
