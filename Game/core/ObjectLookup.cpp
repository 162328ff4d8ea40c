/*
 * Helpers over the ObjectManager singleton: one makes sound packs from a file or a record field,
 * and the others check an object's class by name by walking its RTTI parent chain. A null name, a
 * null key or an id of 0 returns null or false before the manager is asked.
 */
#include "Game/core/ObjectLookup.h"

#include <string>
#include <string_view>

#include "Engine/records/LoadTable.h"
#include "Game/items/Item.h"

namespace GAME {

SoundPak* LoadSoundPak(const char* file) {
    if (!file)
        return nullptr;
    return Singleton<ObjectManager>::Get().CreateObjectFromFile<SoundPak>(std::string(file), 0,
                                                                          true);
}

SoundPak* GetSoundPakFromRecord(const LoadTable& record, const char* key) {
    if (!key)
        return nullptr;
    const std::string file = record.GetString(key, std::string());
    if (file.empty())
        return nullptr;
    return LoadSoundPak(file.c_str());
}

bool IsOfClass(const Object* object, const char* className) {
    if (!className)
        return false;
    // Starts at the object's own class and steps through each parent, comparing class names as
    // text. An object whose class derives from the named one matches on a later step. A null
    // object starts with no class info, so the loop never runs.
    for (const RTTI_ClassInfo* info = object ? &object->GetClassInfo() : nullptr; info;
         info = info->GetParent())
        if (std::string_view(info->GetClassName()) == className)
            return true;
    return false;
}

Object* FindObjectOfClass(std::uint32_t id, const char* className) {
    if (id == 0)
        return nullptr;
    // The manager's result may be null; IsOfClass then returns false, so null comes back.
    Object* object = Singleton<ObjectManager>::Get().GetObject(id);
    return IsOfClass(object, className) ? object : nullptr;
}

Item* FindItem(std::uint32_t id) {
    return id != 0 ? Singleton<ObjectManager>::Get().GetObject<Item>(id) : nullptr;
}

}  // namespace GAME
