#pragma once
// The two players of the trust tests: a hostile client's and an honest one's; what a machine holds.
#include <cstdint>
#include <map>
#include <string>

#include "Game/items/Item.h"
#include "players/PlayersTestSupport.h"

namespace GAME::test {

inline constexpr std::uint32_t kHostile = PlayerId(1, 0x11);
inline constexpr std::uint32_t kHonest = PlayerId(2, 0x22);

// The items of a machine by id.
inline std::map<std::uint32_t, std::string> ItemsOn(TestMachine& tm) {
    std::map<std::uint32_t, std::string> items;
    ON_MACHINE(tm) {
        ObjectManager& objects = Singleton<ObjectManager>::Get();
        for (const std::uint32_t id : objects.GetObjectIds())
            if (const Item* item = objects.GetObject<Item>(id))
                items[id] = item->GetObjectName();
    }
    return items;
}

}  // namespace GAME::test
