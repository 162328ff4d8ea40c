// Level files: reading the regions, spawn points and placed entities, and the navigation meshes
// built for them (see docs/LEVELS.md for the format).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

#include "Engine/Engine.h"
#include "Engine/media/graphics/GraphicsEngine.h"
#include "Engine/media/sound/AmbianceManager.h"
#include "Engine/media/sound/SoundManager.h"
#include "Engine/net/NetworkIndexTable.h"
#include "Engine/net/fields/NetPacketBuffer.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/sys/GameInfo.h"
#include "Engine/world/EntityGrid.h"
#include "Engine/world/GroundMesh.h"
#include "Engine/world/InstanceGroupManager.h"
#include "Engine/world/UniqueIdMap.h"
#include "Engine/world/World.h"
#include "Engine/world/nav/NavMesh.h"
#include "Engine/world/nav/PathFinder.h"

namespace GAME {

namespace {

using Json = nlohmann::json;

// A three-number array; false (logged with file, item and field) for anything else.
bool ReadVec3(const Json& item, const char* field, Vec3& out, const std::string& file,
              const std::string& what, bool required) {
    const auto it = item.find(field);
    // An absent field is only an error when `required`; an absent optional field returns true and
    // leaves `out` holding whatever the caller put there, so the caller's prior value stands.
    if (it == item.end()) {
        if (required)
            gEngine->Log(1, "Level %s: %s has no \"%s\"", file.c_str(), what.c_str(), field);
        return !required;
    }
    // Integers pass `is_number` as well and are converted to float, so [1, 2, 3] is read like
    // [1.0, 2.0, 3.0].
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number()) {
        gEngine->Log(1, "Level %s: %s: \"%s\" is not three numbers", file.c_str(), what.c_str(),
                     field);
        return false;
    }
    out = Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    // A JSON number can lie beyond a float's range, so the converted components are checked, not
    // just the JSON types.
    if (!IsFinite(out.x) || !IsFinite(out.y) || !IsFinite(out.z)) {
        gEngine->Log(1, "Level %s: %s: \"%s\" is not finite", file.c_str(), what.c_str(), field);
        return false;
    }
    return true;
}

// The silent reader gives an empty string when the field is absent or not text; callers use it
// where an empty result is reported in their own words (a nameless region, group or entity).
std::string ReadString(const Json& item, const char* field) {
    const auto it = item.find(field);
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The field when it holds the kind of value `fits` takes; one of another kind is logged with file,
// item and field, not passed over (a "yaw" in quotes would leave the entity unturned unsaid).
template <class Fits>
const Json* Field(const Json& item, const char* field, Fits fits, const char* kind,
                  const std::string& file, const std::string& what) {
    // An absent field returns null with no message; only a present value of the wrong kind is
    // logged.
    const auto it = item.find(field);
    if (it == item.end())
        return nullptr;
    if (fits(*it))
        return &*it;
    gEngine->Log(1, "Level %s: %s: \"%s\" is %s, not %s; it is ignored", file.c_str(), what.c_str(),
                 field, it->type_name(), kind);
    return nullptr;
}

// The logged reader gives an empty string both when the field is absent and when it is of another
// kind, so callers cannot tell the two apart.
std::string ReadString(const Json& item, const char* field, const std::string& file,
                       const std::string& what) {
    const Json* value = Field(
        item, field, [](const Json& j) { return j.is_string(); }, "a text", file, what);
    return value ? value->get<std::string>() : std::string();
}

// Any JSON number fits, integer or not; `fallback` is returned when the field is absent or of
// another kind.
float ReadFloat(const Json& item, const char* field, float fallback, const std::string& file,
                const std::string& what) {
    const Json* value = Field(
        item, field, [](const Json& j) { return j.is_number(); }, "a number", file, what);
    return value ? value->get<float>() : fallback;
}

// Only a real JSON boolean fits: 0, 1 or "true" are logged and give `fallback`.
bool ReadBool(const Json& item, const char* field, bool fallback, const std::string& file,
              const std::string& what) {
    const Json* value = Field(
        item, field, [](const Json& j) { return j.is_boolean(); }, "true or false", file, what);
    return value ? value->get<bool>() : fallback;
}

// The list under `key`; null when it is absent, and logged as well when it is something else
// (a level whose "entities" are no list would load none of them without a word).
const Json* FindList(const Json& level, const char* key, const std::string& file) {
    // An absent key is not logged, since every list of a level is optional at this level; callers
    // decide what absence means.
    const auto it = level.find(key);
    if (it == level.end())
        return nullptr;
    if (!it->is_array()) {
        gEngine->Log(1, "Level %s: \"%s\" is %s, not a list; it is ignored", file.c_str(), key,
                     it->type_name());
        return nullptr;
    }
    return &*it;
}

// The coordinates an item names: its region, "position" and "yaw" (degrees about +y).
bool ReadPlace(const Json& item, const World& world, const std::string& file,
               const std::string& what, WorldCoords& out) {
    // An absent or non-text "region" reads as empty and falls through to the same message below,
    // since a region without a name is never added by ReadLevel.
    const std::string regionName = ReadString(item, "region");
    Region* region = world.GetRegion(regionName);
    if (!region) {
        gEngine->Log(1, "Level %s: %s names no region of the level (\"%s\")", file.c_str(),
                     what.c_str(), regionName.c_str());
        return false;
    }
    Vec3 position;
    // "position" is required here, so an item without it is logged by ReadVec3 and refused.
    if (!ReadVec3(item, "position", position, file, what, true))
        return false;
    // An absent or non-numeric "yaw" leaves the item facing along the unrotated axes.
    float yaw = ReadFloat(item, "yaw", 0.0f, file, what);
    // Past a float's range it turns every axis into not a number.
    if (!IsFinite(yaw)) {
        gEngine->Log(1, "Level %s: %s: \"yaw\" is not finite; it is ignored", file.c_str(),
                     what.c_str());
        yaw = 0.0f;
    }
    // For example, "yaw": 90 becomes a rotation of pi/2 radians about +y; the origin is then set
    // to the position, so the coordinates hold both the turn and the place.
    Coords coords = Coords::FromAxisAngle(Vec3(0, 1, 0), DegreesToRadians(yaw));
    coords.origin = position;
    out = WorldCoords(region, coords);
    return true;
}

// The unique ids the level's entities are written with, sorted.
std::vector<UniqueId> PlacedUniqueIds(const Json* entities) {
    // Items that are not objects, or whose "uniqueId" is absent, not text or unparsable, add
    // nothing; no message is written here, since the entity loop reports those itself.
    std::vector<UniqueId> ids;
    if (entities)
        for (const Json& item : *entities) {
            const auto text = item.is_object() ? item.find("uniqueId") : item.end();
            UniqueId id;
            if (text != item.end() && text->is_string() && id.FromString(text->get<std::string>()))
                ids.push_back(id);
        }
    // Sorted so ReadGroup can test membership with std::binary_search; duplicates may remain and
    // do not disturb that search.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// One group of "groups" with its children (at most 16 levels deep); a bad group is logged and
// skipped with its children, a bad member alone. A member no entity of the level holds is left
// out: one of a unique group's members is drawn to spawn, and that one would spawn nothing.
void ReadGroup(const Json& item, const std::string& file, const std::vector<UniqueId>& placed,
               InstanceGroup* parent, int depth) {
    InstanceGroupManager& groups = *InstanceGroupManager::Get();
    // Askers on the game thread read the members under the same lock.
    GroupListLock lock;
    // A group item that is not an object is treated as nameless and skipped with its children.
    const std::string groupName = item.is_object() ? ReadString(item, "name") : "";
    // Top-level groups come in at depth 0, so a group at depth 17 is the first refused, taking its
    // whole subtree with it.
    if (groupName.empty() || depth > 16) {
        gEngine->Log(1, "Level %s: a group without a \"name\" (or nested too deep) is skipped",
                     file.c_str());
        return;
    }
    const std::string what = "group \"" + groupName + "\"";
    // A null result is taken as a repeated name; "type" is read with logging and is empty when
    // absent.
    InstanceGroup* group = groups.AddGroup(groupName, ReadString(item, "type", file, what), parent);
    if (!group) {
        gEngine->Log(1, "Level %s: group \"%s\" is named twice; the second is skipped",
                     file.c_str(), groupName.c_str());
        return;
    }
    // The same test serves "members" and "children"; either one present but not a list is logged
    // and treated as empty.
    const auto list = [](const Json& j) { return j.is_array(); };
    if (const Json* members = Field(item, "members", list, "a list", file, what))
        for (const Json& member : *members) {
            UniqueId id;
            // A member must be text, must parse, and must not be the null id; anything else is
            // logged and skipped without affecting the other members.
            if (member.is_string() && id.FromString(member.get<std::string>()) && !id.IsNull()) {
                // `placed` holds the ids as written in the file, so a member whose entity is later
                // refused or loses a taken id still passes here.
                if (std::binary_search(placed.begin(), placed.end(), id))
                    group->AddMember(id);
                else
                    gEngine->Log(1,
                                 "Level %s: group \"%s\": member %s names no entity of the level; "
                                 "it is left out",
                                 file.c_str(), groupName.c_str(), id.ToString().c_str());
            } else
                gEngine->Log(1, "Level %s: group \"%s\": a member is not a unique id", file.c_str(),
                             groupName.c_str());
        }
    // Each child is read with this group as its parent and one more level of depth.
    if (const Json* children = Field(item, "children", list, "a list", file, what))
        for (const Json& child : *children)
            ReadGroup(child, file, placed, group, depth + 1);
}

// Each entry of GAME_PATHING_SIZES expands to a comparison with its stringized label, returning
// that entry's size on a match; a name matching none gives -1.
int PathingSizeFromName(const std::string& name) {
#define GAME_PATHING_SIZE_NAME(size, label, radius, height) \
    if (name == #label)                                     \
        return size;
    GAME_PATHING_SIZES(GAME_PATHING_SIZE_NAME)
#undef GAME_PATHING_SIZE_NAME
    return -1;
}

}  // namespace

bool World::LoadLevel(const std::string& levelName) {
    // Whatever level is loaded goes first, so a failed load leaves no level at all rather than the
    // previous one.
    UnloadLevel();
    // A name under the data root (indexed or written since), else a path as given.
    RecordDatabase& records = Singleton<RecordDatabase>::Get();
    // An empty result means the record database does not know the name.
    std::filesystem::path file = records.ResolveFile(levelName);
    std::error_code ec;
    // The error_code overload keeps `exists` from throwing on an unreadable path; such a path
    // simply counts as absent.
    if (file.empty() && !records.GetDataRoot().empty() &&
        std::filesystem::exists(records.GetDataRoot() / levelName, ec))
        file = records.GetDataRoot() / levelName;
    if (file.empty())
        file = levelName;
    // The flag is true only while ReadLevel runs and is cleared before its result is looked at, so
    // a failure never leaves it set.
    mLoadingLevel = true;
    const bool read = ReadLevel(file);
    mLoadingLevel = false;
    if (!read) {
        // ReadLevel may have added regions, groups and entities before failing; they are all torn
        // down again.
        UnloadLevel();
        return false;
    }
    // The level's name and mod are recorded and published only after a successful read.
    mLevelName = levelName;
    GameInfo& info = Singleton<GameInfo>::Get();
    info.SetLevelName(levelName);
    info.SetModName(mModName);
    std::filesystem::path cache = file;
    // For example, "levels/crypt.json" caches its navigation meshes in "levels/crypt.navcache".
    cache.replace_extension(".navcache");
    // Run after the read so the regions, their grounds and the pathing sizes are final when
    // hashed.
    BuildNavMeshes(cache);
    // Regions are held unloaded during the read and become loaded only once their navigation
    // meshes are in place.
    for (const auto& region : mRegions)
        region->SetLoaded(true);
    return true;
}

bool World::ReadLevel(const std::filesystem::path& file) {
    const std::string name = file.string();
    // A folder makes the stream throw, a pipe blocks: only a regular file is read.
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(file, ec))
        in.open(file);
    // The stream is never opened for anything but a regular file, so that case and a failed open
    // both end here.
    if (!in.is_open() || !in) {
        gEngine->Log(1, "Level %s cannot be opened as a file", name.c_str());
        return false;
    }
    // Parsing with exceptions off turns malformed JSON into a discarded value instead of a throw.
    const Json level = Json::parse(in, nullptr, false);
    if (level.is_discarded() || !level.is_object()) {
        gEngine->Log(1, "Level %s is not a JSON object", name.c_str());
        return false;
    }
    const auto regions = level.find("regions");
    // A missing, non-list or empty "regions" fails the whole level, since every placed item needs
    // a region.
    if (regions == level.end() || !regions->is_array() || regions->empty()) {
        gEngine->Log(1, "Level %s has no \"regions\"", name.c_str());
        return false;
    }
    for (const Json& item : *regions) {
        // A region item that is not an object counts as nameless.
        const std::string regionName = item.is_object() ? ReadString(item, "name") : "";
        const std::string what = "region \"" + regionName + "\"";
        if (regionName.empty()) {
            gEngine->Log(1, "Level %s: a region without a \"name\" is skipped", name.c_str());
            continue;
        }
        // A position travels with its region's name in at most that many bytes: cut, it would
        // name no region on the other machines.
        if (regionName.size() > 0xFFFF) {
            gEngine->Log(1, "Level %s: a region whose name is longer than 65535 bytes is skipped",
                         name.c_str());
            continue;
        }
        // The first region with a name wins; later ones of the same name are skipped whole.
        if (GetRegion(regionName)) {
            gEngine->Log(1, "Level %s: %s is named twice; the second is skipped", name.c_str(),
                         what.c_str());
            continue;
        }
        Vec3 offset, boundsMin, boundsMax;
        // "offset" is optional and the bounds are required; the reads stop at the first failure,
        // so only one bad field per region is reported.
        if (!ReadVec3(item, "offset", offset, name, what, false) ||
            !ReadVec3(item, "boundsMin", boundsMin, name, what, true) ||
            !ReadVec3(item, "boundsMax", boundsMax, name, what, true))
            continue;
        // The comparison is strict, so a flat box such as boundsMin.y == boundsMax.y == 0 is
        // refused.
        if (!(boundsMin.x < boundsMax.x && boundsMin.y < boundsMax.y &&
              boundsMin.z < boundsMax.z)) {
            gEngine->Log(1, "Level %s: %s: \"boundsMin\" is not below \"boundsMax\"", name.c_str(),
                         what.c_str());
            continue;
        }
        // Each corner finite, the span between them may still overflow: the region's grid
        // would divide by it.
        if (const Vec3 span = boundsMax - boundsMin;
            !IsFinite(span.x) || !IsFinite(span.y) || !IsFinite(span.z)) {
            gEngine->Log(1, "Level %s: %s: from \"boundsMin\" to \"boundsMax\" is too far",
                         name.c_str(), what.c_str());
            continue;
        }
        auto region = std::make_unique<Region>(regionName, offset, boundsMin, boundsMax);
        region->SetUnderground(ReadBool(item, "underground", false, name, what));
        region->SetBossMusicZone(ReadBool(item, "bossMusicZone", false, name, what));
        region->SetCinematicText(ReadString(item, "text", name, what));
        // Only a JSON integer fits: 2 is accepted, 2.0 is logged and the act is left unset.
        if (const Json* act = Field(
                item, "act", [](const Json& j) { return j.is_number_integer(); }, "a whole number",
                name, what))
            region->SetAct(act->get<int>());
        // The ground path is relative to the level file's folder; a ground that fails to load is
        // logged and the region is kept without one, so it gets no navigation meshes.
        if (const std::string ground = ReadString(item, "ground", name, what); !ground.empty()) {
            auto mesh = std::make_unique<GroundMesh>();
            std::string error;
            const GroundBounds bounds{boundsMin, boundsMax};
            if (!mesh->LoadObj(file.parent_path() / ground, error, &bounds))
                gEngine->Log(1, "Level %s: %s: ground not loaded: %s", name.c_str(), what.c_str(),
                             error.c_str());
            else
                region->SetGround(std::move(mesh));
        }
        // Each region stays unloaded until LoadLevel has built the navigation meshes.
        region->SetLoaded(false);
        AddRegion(std::move(region));
    }
    // Every region item may have been skipped; a level with none fails like one with no list.
    if (mRegions.empty()) {
        gEngine->Log(1, "Level %s has no usable region", name.c_str());
        return false;
    }

    mModName = ReadString(level, "mod", name, "the level");
    // A list of sizes left over from a previous read must not leak into this one.
    mPathingSizes.clear();
    if (const Json* sizes = FindList(level, "pathingSizes", name)) {
        for (const Json& size : *sizes) {
            // Non-text entries map to -1 and are logged like unknown names.
            const int value = size.is_string() ? PathingSizeFromName(size.get<std::string>()) : -1;
            // Only a string is quoted: dumping a deeply nested value would recurse as deep.
            if (value < 0)
                gEngine->Log(1, "Level %s: \"pathingSizes\" holds an unknown size %s", name.c_str(),
                             size.is_string() ? size.dump().c_str() : size.type_name());
            else if (std::find(mPathingSizes.begin(), mPathingSizes.end(), value) ==
                     mPathingSizes.end())
                mPathingSizes.push_back(value);
        }
    } else {
        // Absent, or present but not a list, means every size; a present empty list means none,
        // and then no navigation meshes are built.
        for (int size = 0; size < kPathingSizeCount; ++size)
            mPathingSizes.push_back(size);
    }

    if (const Json* spawns = FindList(level, "spawnPoints", name))
        for (const Json& item : *spawns) {
            SpawnPoint spawn;
            // A spawn point without a "name" is still kept, with an empty name.
            spawn.name = item.is_object() ? ReadString(item, "name", name, "a spawn point") : "";
            if (!item.is_object())
                gEngine->Log(1, "Level %s: \"spawnPoints\" holds %s, not a spawn point",
                             name.c_str(), item.type_name());
            else if (ReadPlace(item, *this, name, "spawn point \"" + spawn.name + "\"",
                               spawn.coords))
                mSpawnPoints.push_back(spawn);
        }

    if (const Json* quests = FindList(level, "quests", name))
        for (const Json& item : *quests) {
            // Only non-empty text is kept; file names are stored, not opened, here.
            if (item.is_string() && !item.get<std::string>().empty())
                mQuestFiles.push_back(item.get<std::string>());
            else
                gEngine->Log(1, "Level %s: \"quests\" holds %s, not a quest file name",
                             name.c_str(), item.type_name());
        }

    // Groups first: a proxy asks for its groups while it loads.
    const Json* entities = FindList(level, "entities", name);
    // The member test uses the ids written in "entities", read before any entity exists.
    if (const Json* groups = FindList(level, "groups", name)) {
        const std::vector<UniqueId> placed = PlacedUniqueIds(entities);
        for (const Json& item : *groups)
            ReadGroup(item, name, placed, nullptr, 0);
    }

    if (entities)
        for (const Json& item : *entities) {
            // A non-object entity item counts as having no record.
            const std::string record = item.is_object() ? ReadString(item, "record") : "";
            // Every machine reads the same file: its records, in file order, are the names that
            // travel by network index.
            if (!record.empty())
                NetworkIndexTable::Get().Add(record);
            const std::string what = "entity \"" + record + "\"";
            WorldCoords coords;
            // ReadPlace logs its own failures, so only the missing record is reported here.
            if (record.empty() || !ReadPlace(item, *this, name, what, coords)) {
                if (record.empty())
                    gEngine->Log(1, "Level %s: an entity without a \"record\" is skipped",
                                 name.c_str());
                continue;
            }
            // Entities are put on the floor unless "onFloor" is false; when PutOnFloor fails, the
            // written position is kept.
            if (ReadBool(item, "onFloor", true, name, what)) {
                WorldVec3 at = coords.GetPosition();
                if (at.PutOnFloor())
                    coords.SetPosition(at);
            }
            UniqueId uniqueId;
            // Empty text means the entity has no unique id; text that does not parse, or parses to
            // the null id, is logged and dropped.
            if (const std::string text = ReadString(item, "uniqueId", name, what);
                !text.empty() && (!uniqueId.FromString(text) || uniqueId.IsNull())) {
                gEngine->Log(1, "Level %s: %s: \"uniqueId\" is not 32 hexadecimal digits",
                             name.c_str(), what.c_str());
                uniqueId = UniqueId();
            }
            // The first entity to claim an id keeps it; a later one loads without an id rather
            // than being skipped.
            if (!uniqueId.IsNull() && UniqueIdMap::Get().GetObjectId(uniqueId)) {
                gEngine->Log(1, "Level %s: %s: \"uniqueId\" %s is taken; the entity has none",
                             name.c_str(), what.c_str(), uniqueId.ToString().c_str());
                uniqueId = UniqueId();
            }
            // The unique id is set before the record loads: a proxy looks up its groups there.
            ObjectManager& objects = Singleton<ObjectManager>::Get();
            Entity* entity = objects.CreateObjectFromFile<Entity>(record, 0, false);
            // A record that yields no entity has already used its network index above.
            if (!entity) {
                gEngine->Log(1, "Level %s: %s: the record makes no entity", name.c_str(),
                             what.c_str());
                continue;
            }
            entity->SetUniqueId(uniqueId);
            // The map entry is also made before Load, so a lookup by id during loading finds this
            // entity.
            if (!uniqueId.IsNull())
                UniqueIdMap::Get().Add(uniqueId, entity->GetObjectId());
            entity->Load(objects.GetLoadTable(record));
            AddEntity(entity, coords, true);
            // Remembered so UnloadLevel can destroy exactly the entities the level placed.
            mPlacedIds.push_back(entity->GetObjectId());
        }
    return true;
}

bool World::GetInstanceWorldPosition(const UniqueId& id, WorldVec3& out) const {
    // Fails for an id no entity holds and for an entity without a region, as UnloadLevel leaves
    // surviving entities.
    const Entity* entity = UniqueIdMap::Get().GetEntity(id);
    if (!entity || !entity->GetCoords().region)
        return false;
    out = entity->GetCoords().GetPosition();
    return true;
}

void World::BuildNavMeshes(const std::filesystem::path& cacheFile) {
    NavInputHash hash;
    const int version = NavBuildSettings::kFormatVersion;
    // The hash covers the format version, the build settings, each agent's radius and height in
    // size order, and each grounded region's name and ground in region order; a change to any of
    // them rejects the cache.
    hash.Add(&version, sizeof version);
    const float settings[] = {NavBuildSettings::kCellSize, NavBuildSettings::kCellHeight,
                              NavBuildSettings::kMaxSlopeDegrees, NavBuildSettings::kMaxClimb,
                              static_cast<float>(NavBuildSettings::kTileCells)};
    hash.Add(settings, sizeof settings);
    for (int size : mPathingSizes) {
        hash.AddFloat(GetPathingAgent(size).radius);
        hash.AddFloat(GetPathingAgent(size).height);
    }
    for (const auto& region : mRegions)
        if (region->GetGround()) {
            hash.AddString(region->GetName());
            hash.AddGround(*region->GetGround());
        }

    // One entry per region with ground and pathing size, in that order.
    std::vector<NavMeshData> entries;
    std::string error;
    // For example, three regions, two of them with ground, and two pathing sizes expect four
    // entries.
    std::size_t expected = 0;
    for (const auto& region : mRegions)
        expected += region->GetGround() ? mPathingSizes.size() : 0;
    // A cache with a matching hash but a different entry count is rebuilt too.
    mNavFromCache =
        ReadNavCache(cacheFile, hash.Get(), entries, error) && entries.size() == expected;
    mNavCacheWritten = false;
    if (!mNavFromCache) {
        gEngine->Log(0, "World: building navigation meshes for %s (%s)",
                     cacheFile.filename().string().c_str(), error.c_str());
        // Entries read from a rejected cache are dropped before the rebuild.
        entries.clear();
        for (const auto& region : mRegions) {
            if (!region->GetGround())
                continue;
            for (int size : mPathingSizes) {
                NavMeshData data;
                // A failed build still pushes its empty data so every later entry keeps its index;
                // the empty entry is skipped below.
                if (!BuildNavMeshData(*region->GetGround(), GetPathingAgent(size), data, error))
                    gEngine->Log(1, "World: region %s, size %s: no navigation mesh: %s",
                                 region->GetName().c_str(), GetPathingAgent(size).name,
                                 error.c_str());
                entries.push_back(std::move(data));
            }
        }
        // Empty entries are written too, so the next load accepts the cache and skips those
        // entries the same way.
        mNavCacheWritten = WriteNavCache(cacheFile, hash.Get(), entries);
        if (!mNavCacheWritten)
            gEngine->Log(1, "World: navigation cache %s could not be written",
                         cacheFile.string().c_str());
    }
    // Entries are consumed in the order they were filled, region by region and size by size.
    std::size_t next = 0;
    for (const auto& region : mRegions) {
        if (!region->GetGround())
            continue;
        for (int size : mPathingSizes) {
            const NavMeshData& data = entries[next++];
            // An empty entry leaves that region and size without a navigation mesh.
            if (data.tiles.empty())
                continue;
            auto mesh = std::make_unique<NavMesh>();
            if (!mesh->Init(data, error)) {
                gEngine->Log(1, "World: region %s, size %s: navigation mesh refused: %s",
                             region->GetName().c_str(), GetPathingAgent(size).name, error.c_str());
                continue;
            }
            // The path finder takes ownership of one mesh per region and pathing size.
            mPathFinder->SetNavMesh(region.get(), size, std::move(mesh));
        }
    }
}

namespace {
std::vector<World::LevelUnloadHook>& UnloadHooks() {
    // The function-local static is built on first use, so hooks can be registered before any world
    // exists.
    static std::vector<World::LevelUnloadHook> hooks;
    return hooks;
}
}  // namespace

void World::AddLevelUnloadHook(LevelUnloadHook hook) {
    // Hooks are never removed and repeats are not filtered; each registration runs at every
    // unload, including the one LoadLevel starts with.
    UnloadHooks().push_back(hook);
}

void World::UnloadLevel() {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // Ids whose objects are already gone are skipped.
    for (std::uint32_t id : mPlacedIds)
        if (Object* object = objects.GetObject(id))
            objects.DestroyObject(object);
    mPlacedIds.clear();
    // The id map, groups and network indices are cleared only after the placed entities are
    // destroyed, so destruction can still find them.
    UniqueIdMap::Get().Clear();
    InstanceGroupManager::Get()->ClearGroups();
    NetworkIndexTable::Get().Clear();
    // Entities that stay alive keep their place but lose the regions that are going away.
    for (std::uint32_t slot = 0; slot < mPlaced.size(); ++slot)
        if (Entity* entity = mPlaced[slot].entity) {
            // Entities still placed here were not placed by the level; they are taken out of the
            // world but kept alive.
            RemoveEntity(entity);
            const Coords kept = entity->GetCoords().coords;
            // Clearing the region keeps a surviving entity from pointing at a region freed below.
            entity->SetCoords(WorldCoords(nullptr, kept));
        }
    mPlaced.clear();
    mDigests.clear();
    mFreeSlots.clear();
    mRankSlots.clear();
    mFreeRanks = 0;
    mRankMarks.clear();
    mPathFinder->Clear();
    // The network table drops each region while it is still alive.
    if (NetRegionTable* table = Machine::Current().Find<NetRegionTable>())
        for (const auto& region : mRegions)
            table->Remove(region.get());
    // What the engine keeps of the view and the listener names these regions; the next level's
    // first frame would read them freed.
    Machine& machine = Machine::Current();
    if (GraphicsEngine* graphics = machine.Find<GraphicsEngine>())
        graphics->ClearRenderPreLoadFrustum();
    if (AmbianceManager* ambiance = machine.Find<AmbianceManager>())
        ambiance->ForgetPlaces();
    if (SoundManager* sound = machine.Find<SoundManager>())
        sound->SetEarsPosition(WorldVec3());
    // The regions are freed only after everything above has let go of them.
    mRegions.clear();
    RestartMembership();
    mSpawnPoints.clear();
    mQuestFiles.clear();
    mPathingSizes.clear();
    mLevelName.clear();
    mModName.clear();
    // The published level and mod names are cleared to match the empty world.
    Singleton<GameInfo>::Get().SetLevelName(std::string());
    Singleton<GameInfo>::Get().SetModName(std::string());
    mNavFromCache = false;
    mNavCacheWritten = false;
    // Hooks run last, so each one sees a world with no level.
    for (LevelUnloadHook hook : UnloadHooks())
        hook();
}

}  // namespace GAME
