// What ties a monster controller to the level: its patrol route, projectiles flying at it, its
// treasure proxy and the extra loot it drops.
#include <iterator>
#include <string>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/InstanceGroupManager.h"
#include "Game/ai/monster/ControllerMonster.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/players/PartyManager.h"
#include "Game/core/players/PlayerInfo.h"
#include "Game/core/util/ServerObjectIds.h"
#include "Game/items/loot/LootDrop.h"
#include "Game/items/loot/LootLoader.h"
#include "Game/world/projectiles/ProjectileBase.h"

namespace GAME {

// Spawned monsters have no unique id of their own, so their proxy's id (mProxyId) names the groups
// instead; if that is null too, no route is gathered. Each group holding the member whose type
// matches routeType hands mPatrolPoints to every one of its "Patrol Points" children in turn.
void ControllerMonster::PostParentAttached() {
    ControllerAI::PostParentAttached();
    const Character* character = GetParentCharacter();
    if (!character)
        return;
    // Placed monsters walk the "Patrol Points" under their "Patrollers" group; spawned ones the
    // same under their proxy's "ProxyPatrollers" group.
    const bool placed = !character->GetUniqueId().IsNull();
    const UniqueId& member = placed ? character->GetUniqueId() : mProxyId;
    if (member.IsNull())
        return;
    const char* routeType = placed ? "Patrollers" : "ProxyPatrollers";
    InstanceGroupManager& groups = *InstanceGroupManager::Get();
    // The lock is held to the end of the method, across the name lookup and every group and child
    // read below.
    GroupListLock lock;
    std::vector<std::string> names;
    groups.GetGroupsThatContain(member, names);
    for (const std::string& name : names) {
        const InstanceGroup* group = groups.GetGroup(name);
        if (!group || group->GetType() != routeType)
            continue;
        for (std::size_t i = 0; i < group->GetNumChildren(); ++i)
            if (const InstanceGroup* child = group->GetChild(i);
                child->GetType() == "Patrol Points")
                child->FillIdList(mPatrolPoints);
    }
}

void ControllerMonster::ProjectileNotification(std::uint32_t projectileId) {
    // While the countdown is positive, the notification is dropped entirely, base class included.
    // Only the first projectile seen after the countdown runs out is handled.
    if (mDodgeCountdown > 0)
        return;
    ControllerAI::ProjectileNotification(projectileId);
    const auto* projectile =
        Singleton<ObjectManager>::Get().GetObject<ProjectileBase>(projectileId);
    if (!projectile)
        return;
    // A caster id of 0 adds no anger, but the dodge countdown below is still reset.
    if (const std::uint32_t caster = projectile->GetInfo().casterId)
        mAngerManager.AddAnger(caster, mProjectileAnger);
    // Every projectile that gets this far restarts the countdown at mDodgeDelay, whether or not it
    // angered the monster.
    mDodgeCountdown = mDodgeDelay;
}

void ControllerMonster::SetTreasureProxy(const std::string& recordName) {
    // An empty name leaves the current proxy in place.
    if (recordName.empty())
        return;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    if (Object* previous = objects.GetObject(mTreasureProxyId))
        objects.DestroyObjectEx(previous, "Game/ControllerMonster", __LINE__);
    // The old proxy is destroyed and the id cleared before the new one is made. A record that
    // fails to load, or is not a Proxy, therefore leaves no proxy at all (id 0).
    mTreasureProxyId = 0;
    // Only the deciding machine has this brain: the proxy and what its pools make take ids of
    // their own, so the common counter stays in step with the other machines'.
    const TemplateIds ownIds;
    Object* proxy = objects.CreateObjectFromFile(recordName);
    if (!proxy)
        return;
    if (!IsOfClass(proxy, "Proxy")) {
        gEngine->Log(1, "ControllerMonster: treasure proxy %s is not a Proxy", recordName.c_str());
        objects.DestroyObjectEx(proxy, "Game/ControllerMonster", __LINE__);
        return;
    }
    mTreasureProxyId = proxy->GetObjectId();
}

Actor* ControllerMonster::GetTreasureProxy() const {
    return Singleton<ObjectManager>::Get().GetObject<Actor>(mTreasureProxyId);
}

void ControllerMonster::CreateDropMiscItems() {
    Monster* monster = GetMonster();
    if (!monster || !gGameEngine)
        return;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const LoadTable record = objects.GetLoadTable(monster->GetObjectName());
    PlayerInfo players;
    gGameEngine->GetPlayerInfo(players);
    LootLoader loader;
    loader.SetLevel(monster->GetCharLevel(), players.averageLevel);
    loader.SetRandomizerWeightModifiers(monster->GetLootWeightModifiers());
    // Monsters above the common classification never get broken items from this loader.
    if (monster->GetClassification() != MonsterClassification_Common)
        loader.SetNoBrokenItems();
    static constexpr const char* kChanceKeys[] = {"chanceToEquipMisc1", "chanceToEquipMisc2",
                                                  "chanceToEquipMisc3"};
    static constexpr LootLoader::Location kLocations[] = {LootLoader::Misc1, LootLoader::Misc2,
                                                          LootLoader::Misc3};
    RandomUniform& random = gGameEngine->GetRandomGen();
    // Each misc slot rolls on its own and reuses the same loader. The roll lies in [0.1, 100], so
    // a chance of 25 drops when the roll is at most 25, about a quarter of the time. A chance of
    // 0, or any chance below 0.1, never drops, and 100 always does.
    for (std::size_t i = 0; i < std::size(kChanceKeys); ++i) {
        const float chance = record.GetFloat(kChanceKeys[i], 0.0f);
        // A chance that is not a number is met by no roll.
        if (!(random.FGenerate(0.1f, 100.0f) <= chance))
            continue;
        loader.Load(record, kLocations[i], LootLoader::kItemsPerLocation,
                    static_cast<unsigned>(gGameEngine->GetGameDifficulty()));
        ItemReplicaInfo item;
        loader.GetLootName(item.baseName, item.prefixName, item.suffixName, random);
        // An empty base name means the loader chose nothing for this slot, so nothing drops from
        // it.
        if (item.baseName.empty())
            continue;
        // Each dropped item gets a fresh seed of its own, so two drops of the same record are not
        // rolled alike.
        item.seed = gGameEngine->GetRandomSeed();
        DropLootRecord(monster->GetCoords(), item);
    }
    // The per-member item is dropped apart from the misc rolls, with no chance check.
    const ItemReplicaInfo& perMember = monster->GetDropPerPartyMemberItem();
    if (perMember.baseName.empty())
        return;
    const PartyManager* parties = gGameEngine->GetPartyManager();
    // A pet's or a summon's kill counts its master's party.
    const std::uint32_t killer = gGameEngine->GetMasterAttacker(monster->GetAttackerId());
    // With no party manager, one copy drops. Otherwise there is one copy per member of the
    // killer's party: a party of 3 gets 3 identical records, each with its own seed, all at the
    // monster's coordinates. A count of 0 drops none.
    const int members = parties ? parties->GetNumInPlayersParty(killer) : 1;
    for (int i = 0; i < members; ++i) {
        ItemReplicaInfo item = perMember;
        item.seed = gGameEngine->GetRandomSeed();
        DropLootRecord(monster->GetCoords(), item);
    }
}

}  // namespace GAME
