/*
 * Turns game events and observations of one player into a time-stamped text log on a FILE stream.
 * Event listeners for deaths, level and skill ups, fixed item use, conversations, markets, banners
 * and script points print as the events fire. Observe compares the world against remembered state
 * to report loot, respawns, foes joining, skills first used, spawns, monsters shown by proxies,
 * doors and bindings. Each death is bracketed by a before and an after listener with a depth
 * count. Lines printed during a death are held until it ends, and the player's own death line
 * waits for the next event so that the experience lost in dying can be added.
 */
#include "Host/play/PlayEventLog.h"

#include <algorithm>
#include <filesystem>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/Math.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/characters/monster/Guard.h"
#include "Game/characters/monster/Monster.h"
#include "Game/characters/npc/Npc.h"
#include "Game/core/GameEngine.h"
#include "Game/items/Item.h"
#include "Game/items/ItemClassification.h"
#include "Game/quests/dialog/NpcDialogPak.h"
#include "Game/skills/Skill.h"
#include "Game/skills/manager/SkillManager.h"
#include "Game/skills/manager/SkillSpawnIds.h"
#include "Game/world/fixeditems/FixedItemContainer.h"
#include "Game/world/fixeditems/FixedItemDoor.h"
#include "Game/world/proxies/ProxyAmbush.h"
#include "Game/world/strategic/StrategicMovementBase.h"
#include "Host/PrintableText.h"
#include "Host/play/HostSaves.h"

namespace GAME {

// Drops every four-character "{^x}" colour code, then trims spaces: "{^y} Sword " becomes "Sword".
std::string PlainItemText(const std::wstring& text) {
    std::wstring plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'{' && i + 3 < text.size() && text[i + 1] == L'^' && text[i + 3] == L'}') {
            i += 3;
            continue;
        }
        plain += text[i];
    }
    // A name without a prefix leaves a blank after its colour code.
    const std::size_t first = plain.find_first_not_of(L' ');
    const std::size_t last = plain.find_last_not_of(L' ');
    return PrintableText(first == std::wstring::npos ? std::wstring()
                                                     : plain.substr(first, last - first + 1));
}

namespace {

std::string ItemText(const std::wstring& text) {
    return PlainItemText(text);
}

// Game time divided by 1000, shown in seconds to one decimal and padded to seven characters:
// 125300 prints "[  125.3 s] ".
std::string Stamp() {
    char text[32];
    std::snprintf(text, sizeof text, "[%7.1f s] ",
                  static_cast<double>(gEngine->GetGameTime()) / 1000.0);
    return text;
}

// Always signed: 15 prints "+15" and -3 prints "-3".
std::string SignedAmount(std::int64_t amount) {
    char text[24];
    std::snprintf(text, sizeof text, "%+lld", static_cast<long long>(amount));
    return text;
}

}  // namespace

// Until Attach, only these two listeners exist, so deaths are bracketed and proxies collected even
// before a player is known.
PlayEventLog::PlayEventLog(std::FILE* out)
    : mOut(out),
      mDeathBefore(GameEventName("CreatureDeath"), "PlayEventLog"),
      mEntityInitialUpdate(GameEventName("GenericEntityInitialUpdate"), "PlayEventLog") {
    mDeathBefore.SetOwner(this, &PlayEventLog::OnDeathBefore);
    mEntityInitialUpdate.SetOwner(this, &PlayEventLog::OnEntityInitialUpdate);
}

// A pending own-death line is written out rather than lost.
PlayEventLog::~PlayEventLog() {
    FlushOwnDeath();
}

// Emplacing into each optional replaces any listener from an earlier Attach.
void PlayEventLog::Attach(std::uint32_t playerId) {
    mPlayerId = playerId;
    mDeathAfter.emplace(GameEventName("CreatureDeath"), "PlayEventLog");
    mDeathAfter->SetOwner(this, &PlayEventLog::OnDeathAfter);
    mLevelUp.emplace(GameEventName("PlayerLevelUp"), "PlayEventLog");
    mLevelUp->SetOwner(this, &PlayEventLog::OnLevelUp);
    mSkillUp.emplace(GameEventName("PlayerSkillUp"), "PlayEventLog");
    mSkillUp->SetOwner(this, &PlayEventLog::OnSkillUp);
    mTeleportMenu.emplace(playerId, [this](const std::string& line) { Print(Stamp() + line); });
    mTown.emplace(playerId, [this](const std::string& line) { Print(Stamp() + line); });
    mFixedItemUse.emplace(GameEventName("FixedItemUse"), "PlayEventLog");
    mFixedItemUse->SetOwner(this, &PlayEventLog::OnFixedItemUse);
    mConversation.emplace(GameEventName("ConversationBegin"), "PlayEventLog");
    mConversation->SetOwner(this, &PlayEventLog::OnConversationBegin);
    mMarket.emplace(GameEventName("ActivateNPCMarket"), "PlayEventLog");
    mMarket->SetOwner(this, &PlayEventLog::OnActivateMarket);
    mBanner.emplace(GameEventName("ShowTextBanner"), "PlayEventLog");
    mBanner->SetOwner(this, &PlayEventLog::OnBanner);
    mScriptPoint.emplace(GameEventName("ScriptPoint"), "PlayEventLog");
    mScriptPoint->SetOwner(this, &PlayEventLog::OnScriptPoint);
    // What lies in the world already (placed by the level, or dropped before a join) fell
    // before this player was there to see it.
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // Items already in the world are marked seen, so ObserveLoot reports only drops from now on.
    for (const std::uint32_t id : objects.GetObjectIds())
        if (const Item* item = objects.GetObject<Item>(id); item && item->IsInWorld())
            mItemsSeen.insert(id);
    // Sets baselines so the first Observe reports no respawn or binding that happened earlier.
    if (const Player* player = FindPlayer()) {
        mLastLifeState = player->GetLifeState();
        // A loaded character comes bound already: no binding happened in this game.
        mRespawnPoint = player->GetCurrentRespawnPoint();
    }
}

Player* PlayEventLog::FindPlayer() const {
    return mPlayerId ? Singleton<ObjectManager>::Get().GetObject<Player>(mPlayerId) : nullptr;
}

// Backslashes become slashes before the stem is taken, so records\creatures\wolf.dbr gives "wolf"
// on any platform.
std::string PlayEventLog::RecordStem(std::string record) {
    std::replace(record.begin(), record.end(), '\\', '/');
    return std::filesystem::path(record).stem().string();
}

// A named player prints by name. Anything else prints its record stem, or "someone", followed by
// its id, such as "wolf 1234".
std::string PlayEventLog::DescribeCharacter(const Character* character, std::uint32_t id) {
    if (const auto* player = dynamic_cast<const Player*>(character);
        player && !player->GetPlayerName().empty())
        return PrintableName(*player);
    std::string name = "someone";
    if (character && !character->GetObjectName().empty())
        name = RecordStem(character->GetObjectName());
    return name + " " + std::to_string(id);
}

// Counts every living in-world character other than players, NPCs and guards, so pets and summoned
// creatures count too.
int PlayEventLog::CountMonstersAlive() {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    int alive = 0;
    for (std::uint32_t id : objects.GetObjectIds()) {
        const Character* character = objects.GetObject<Character>(id);
        if (character && !character->IsA(Player::classInfo) && !character->IsA<Npc>() &&
            !character->IsA<Guard>() && character->IsInWorld() && character->IsAlive())
            ++alive;
    }
    return alive;
}

void PlayEventLog::PrintStamped(const std::string& line) {
    Print(Stamp() + line);
}

// A pending own-death line is written first. While a death is being handled, lines are held so
// they come out after the death line.
void PlayEventLog::Print(const std::string& line) {
    FlushOwnDeath();
    if (mDeathDepth > 0)
        mHeld.push_back(line);
    else
        std::fprintf(mOut, "%s\n", line.c_str());
}

void PlayEventLog::OnDeathBefore(const GameEvent_CreatureDeath&) {
    FlushOwnDeath();
    // Only the outermost death records the experience baseline, so nested deaths all measure
    // against it.
    if (++mDeathDepth == 1) {
        const Player* player = FindPlayer();
        mExperienceBefore = player ? player->GetExperiencePoints() : 0;
    }
}

void PlayEventLog::FlushOwnDeath() {
    // The player's own dying takes its experience penalty once its death has been told, so
    // its line waits for whatever comes next.
    if (!mOwnDeath)
        return;
    std::string line = std::move(*mOwnDeath);
    mOwnDeath.reset();
    const Player* player = FindPlayer();
    // The difference from the experience held before the death: 1000 before and 950 now appends
    // "(-50 experience)", and no change appends nothing.
    const std::int64_t gained = player ? static_cast<std::int64_t>(player->GetExperiencePoints()) -
                                             static_cast<std::int64_t>(mOwnDeathExperience)
                                       : 0;
    if (gained != 0)
        line += " (" + SignedAmount(gained) + " experience)";
    std::fprintf(mOut, "%s\n", line.c_str());
    // Held lines follow only when no death is still being handled.
    if (mDeathDepth == 0) {
        for (const std::string& held : mHeld)
            std::fprintf(mOut, "%s\n", held.c_str());
        mHeld.clear();
    }
}

void PlayEventLog::OnDeathAfter(const GameEvent_CreatureDeath& event) {
    if (mDeathDepth == 0)
        return;  // attached while a death was being handled
    FlushOwnDeath();
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const auto* victim = objects.GetObject<Character>(event.objectId);
    const auto* killer = objects.GetObject<Character>(event.attackerId);
    const Player* player = FindPlayer();
    // The experience change across this death, measured from the outermost death's baseline.
    const std::int64_t gained = player ? static_cast<std::int64_t>(player->GetExperiencePoints()) -
                                             static_cast<std::int64_t>(mExperienceBefore)
                                       : 0;
    const std::string killerName = DescribeCharacter(killer, event.attackerId);
    std::string line = Stamp();
    // The player's own death is counted and stored rather than printed; FlushOwnDeath writes it,
    // with the penalty, at the next event.
    if (event.objectId == mPlayerId) {
        ++mDeaths;
        line += "you died";
        if (event.attackerId != 0)
            line += ", killed by " + killerName;
        mOwnDeath = line;
        mOwnDeathExperience = mExperienceBefore;
    } else {
        // Kills are credited to the master attacker, so a pet's kill counts as its owner's.
        const std::uint32_t master =
            gGameEngine ? gGameEngine->GetMasterAttacker(event.attackerId) : event.attackerId;
        const std::string victimName = DescribeCharacter(victim, event.objectId);
        const auto* masterPlayer = objects.GetObject<Player>(master);
        if (master == mPlayerId && mPlayerId != 0) {
            ++mKills;
            // A boss kill is a Monster classified as Boss, or one with a boss bounding volume.
            if (const auto* monster = dynamic_cast<const Monster*>(victim);
                monster && (monster->GetClassification() == MonsterClassification_Boss ||
                            !monster->GetBossBoundingVolume().empty()))
                ++mBossKills;
            line += "you killed " + victimName;
        } else if (masterPlayer) {
            // Another machine's player (or its pet): the kill is theirs here too.
            ++mOthersKills;
            line += DescribeCharacter(masterPlayer, master) + " killed " + victimName;
        } else if (event.attackerId != 0)
            line += victimName + " was killed by " + killerName;
        else
            line += victimName + " died";
        if (gained != 0)
            line += " (" + SignedAmount(gained) + " experience)";
    }
    if (event.objectId != mPlayerId)
        std::fprintf(mOut, "%s\n", line.c_str());
    // Held lines are released when the outermost death ends. If the player's own death is pending,
    // FlushOwnDeath releases them after it instead.
    if (--mDeathDepth == 0 && !mOwnDeath) {
        for (const std::string& held : mHeld)
            std::fprintf(mOut, "%s\n", held.c_str());
        mHeld.clear();
    }
}

void PlayEventLog::OnLevelUp(const GameEvent_CharacterId& event) {
    if (event.objectId != mPlayerId)
        return;
    if (const Player* player = FindPlayer())
        Print(Stamp() + "you reached level " + std::to_string(player->GetCharLevel()));
}

void PlayEventLog::OnSkillUp(const GameEvent_CharacterId& event) {
    if (event.objectId != mPlayerId)
        return;
    if (const Player* player = FindPlayer())
        Print(Stamp() + "skill points to spend: " + std::to_string(player->GetSkillPoints()));
}

void PlayEventLog::OnFixedItemUse(const GameEvent_FixedItemUse& event) {
    if (event.userId != mPlayerId)
        return;
    const auto* item = Singleton<ObjectManager>::Get().GetObject<FixedItem>(event.itemId);
    if (!item)
        return;
    // A container is "opened"; any other fixed item is "used".
    const char* verb = item->IsA<FixedItemContainer>() ? "you opened " : "you used ";
    Print(Stamp() + verb + ItemText(item->GetGameDescription(false)));
}

// Collects each proxy id once, for ObserveProxies to examine on every pass.
void PlayEventLog::OnEntityInitialUpdate(const GameEvent_GenericEntity& event) {
    if (Singleton<ObjectManager>::Get().GetObject<Proxy>(event.objectId) &&
        std::find(mProxies.begin(), mProxies.end(), event.objectId) == mProxies.end())
        mProxies.push_back(event.objectId);
}

void PlayEventLog::ObserveProxies() {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t proxyId : mProxies) {
        auto* proxy = objects.GetObject<Proxy>(proxyId);
        if (!proxy)
            continue;
        // An ambush reports its active objects and any other proxy reports what it has placed;
        // both fill mProxyObjects.
        const auto* ambush = dynamic_cast<const ProxyAmbush*>(proxy);
        if (ambush)
            mProxyObjects = ambush->GetActiveObjects();
        else
            proxy->GetPlacedObjects(mProxyObjects);
        std::string names;
        int count = 0;
        for (std::uint32_t id : mProxyObjects) {
            const auto* monster = objects.GetObject<Monster>(id);
            // mAnnounced stays sorted because each id is inserted at its lower bound, so each
            // monster is named only once across all proxies and calls.
            const auto at = std::lower_bound(mAnnounced.begin(), mAnnounced.end(), id);
            if (!monster || (at != mAnnounced.end() && *at == id))
                continue;
            mAnnounced.insert(at, id);
            ++count;
            names += (names.empty() ? "" : ", ") + DescribeCharacter(monster, id);
            const MonsterClassification kind = monster->GetClassification();
            if (kind == MonsterClassification_Champion)
                names += " (champion)";
            else if (kind == MonsterClassification_Hero || kind == MonsterClassification_Boss)
                names += kind == MonsterClassification_Boss ? " (boss)" : " (hero)";
        }
        if (names.empty())
            continue;
        const Region* region = proxy->GetRegion();
        const std::string where = region ? " in " + region->GetName() : std::string();
        // Two new monsters from a plain proxy read "wolf 12, wolf 13 lurk in" plus the region;
        // from an ambush the line reads "ambush! ... leaps out".
        Print(Stamp() + (ambush ? "ambush! " + names + " leaps out" + where
                                : names + (count == 1 ? " lurks" : " lurk") + where));
    }
}

void PlayEventLog::OnBanner(const GameEvent_ShowTextBanner& event) {
    Print(Stamp() + "quest reward: " + ItemText(event.text));
}

void PlayEventLog::OnConversationBegin(const GameEvent_ConversationBegin& event) {
    const auto* npc = Singleton<ObjectManager>::Get().GetObject<Npc>(event.npcId);
    if (event.playerId == mPlayerId && npc)
        Print(Stamp() + "you talk to " + HostSaves::NpcName(*npc));
}

void PlayEventLog::OnActivateMarket(const GameEvent_ActivateNPCMarket& event) {
    const auto* merchant = Singleton<ObjectManager>::Get().GetObject<Npc>(event.merchantId);
    if (event.playerId != mPlayerId || !merchant)
        return;
    mActivatedMarket = event.merchantId;
    const std::string name = HostSaves::NpcName(*merchant);
    // The merchant's pack line is printed only when it has text.
    if (const NpcDialogPak* pack = merchant->GetDialogPak(); pack && !pack->GetText().empty())
        Print(Stamp() + name + " says: \"" + PrintableText(pack->GetText()) + "\"");
    // A merchant with no Miscellaneous sack is reported as having no market open.
    if (!gGameEngine->GetMarketInventorySack(event.merchantId, Market_TypeEnum::Miscellaneous))
        Print(Stamp() + name + " has no market open");
}

void PlayEventLog::OnScriptPoint(const GameEvent_ScriptPoint& event) {
    Print(Stamp() + "a player steps onto " + RecordStem(event.targetName) + "'s mark " +
          std::to_string(event.index));
}

// The order matters. A pending own-death line goes out first, and proxies are checked even without
// a player. The life state is updated before foes and world objects are examined.
void PlayEventLog::Observe() {
    FlushOwnDeath();
    ObserveProxies();
    const Player* player = FindPlayer();
    if (!player)
        return;
    ObserveLoot(*player);
    if (mTown)
        mTown->Observe(*player);
    const Character_LifeState state = player->GetLifeState();
    // Dead, respawning and dying all count as down; down on the last call and alive now means a
    // respawn.
    const bool wasDown = mLastLifeState == Character_LifeState::Dead ||
                         mLastLifeState == Character_LifeState::Respawning ||
                         mLastLifeState == Character_LifeState::Dying;
    if (wasDown && state == Character_LifeState::Alive) {
        const WorldVec3 at = player->GetPosition();
        char where[96];
        std::snprintf(where, sizeof where, " at (%.1f, %.1f, %.1f) in %s",
                      static_cast<double>(at.local.x), static_cast<double>(at.local.y),
                      static_cast<double>(at.local.z),
                      at.region ? at.region->GetName().c_str() : "no region");
        Print(Stamp() + "you respawned" + where + ", life " +
              std::to_string(player->GetCurrentLifeInt()));
    }
    mLastLifeState = state;
    ObserveFoes(*player);
    ObserveWorldObjects(*player);
}

void PlayEventLog::ObserveWorldObjects(const Player& player) {
    // A changed respawn point is a binding, printed only when the new point is a
    // StrategicMovementBase.
    if (player.GetCurrentRespawnPoint() != mRespawnPoint) {
        mRespawnPoint = player.GetCurrentRespawnPoint();
        if (const auto* shrine = dynamic_cast<const StrategicMovementBase*>(
                World::Get().FindPlacedEntity(mRespawnPoint)))
            Print(Stamp() + "you bound yourself to the " +
                  ItemText(shrine->GetGameDescription(false)));
    }
    // Brought back at a respawn point or sent off by a stone, the player walked through nothing.
    const WorldVec3 now = player.IsInWorld() ? player.GetPosition() : WorldVec3();
    // Door sides are forgotten when the player is dead, has no region, changed region or moved
    // farther than kDoorPassRadius since the last call. So a teleport never counts as walking
    // through a door.
    if (!player.IsAlive() || !now.region || now.region != mLastPosition.region ||
        now.DistanceTo(mLastPosition) > kDoorPassRadius)
        for (DoorSeen& door : mDoors)
            door.side = 0;
    mLastPosition = now;
    if (!player.IsInWorld())
        return;
    const WorldCoords& coords = player.GetCoords();
    mNearby.clear();
    // Doors are checked only within kFightRadius of the player.
    World::Get().GetEntitiesInSphere(
        mNearby, coords.region, Sphere{coords.coords.origin, kFightRadius}, EntityListType::Actors);
    for (Entity* entity : mNearby) {
        if (!entity->IsA<FixedItemDoorBase>())
            continue;
        const auto& door = static_cast<const FixedItemDoorBase&>(*entity);
        auto seen = std::find_if(mDoors.begin(), mDoors.end(),
                                 [&](const DoorSeen& d) { return d.id == door.GetObjectId(); });
        if (seen == mDoors.end())
            seen = mDoors.insert(mDoors.end(),
                                 DoorSeen{door.GetObjectId(), door.GetCurrentState(), 0});
        const std::string name = "the " + ItemText(door.GetGameDescription(false));
        if (door.GetCurrentState() != seen->state) {
            seen->state = door.GetCurrentState();
            // Only a change to the open or closed state is printed; other states are just
            // remembered.
            if (seen->state == FixedItemState_DoorOpen || seen->state == FixedItemState_DoorClosed)
                Print(Stamp() + name +
                      (seen->state == FixedItemState_DoorOpen ? " opens" : " closes"));
        }
        // The side is 1 in front of the door, -1 behind it, and 0 when farther than
        // kDoorPassRadius away.
        int side = 0;
        if (player.GetPosition().DistanceTo(door.GetPosition()) <= kDoorPassRadius) {
            WorldCoords at = player.GetCoords();
            side = door.IsCharacterInFront(at) ? 1 : -1;
        }
        // Walking through means the side flips between two non-zero values.
        if (side != 0 && seen->side != 0 && side != seen->side)
            Print(Stamp() + "you walked through " + name);
        // Between one and two radii from the door, the last side is kept. So being in front at
        // half a radius, stepping out to 1.5 radii and coming back behind still prints a
        // walk-through. Beyond two radii the side is forgotten.
        if (side != 0 || player.GetPosition().DistanceTo(door.GetPosition()) > 2 * kDoorPassRadius)
            seen->side = side;
    }
}

void PlayEventLog::ObserveFoes(const Player& player) {
    // mStillEngaged is rebuilt as this call's living characters that target the player, then
    // swapped in as mEngaged. A foe that leaves the sphere and comes back is announced again.
    mStillEngaged.clear();
    if (player.IsInWorld()) {
        const WorldCoords& coords = player.GetCoords();
        mNearby.clear();
        World::Get().GetEntitiesInSphere(mNearby, coords.region,
                                         Sphere{coords.coords.origin, kFightRadius},
                                         EntityListType::Actors);
        for (Entity* entity : mNearby) {
            if (!entity->IsA(Character::classInfo) || entity == &player)
                continue;
            auto& character = static_cast<Character&>(*entity);
            // What a skill made: a pet, a wall, a creature risen from a death.
            if (character.IsAlive() &&
                (character.IsOwnedByClient() || IsSkillSpawnId(character.GetObjectId())))
                ObserveSpawn(character);
            if (!character.IsAlive() || character.GetCurrentAttackTargetId() != mPlayerId)
                continue;
            const std::uint32_t id = character.GetObjectId();
            mStillEngaged.push_back(id);
            if (std::find(mEngaged.begin(), mEngaged.end(), id) == mEngaged.end())
                Print(Stamp() + DescribeCharacter(&character, id) + " joins the fight");
            ObserveSkills(character);
        }
    }
    mEngaged.swap(mStillEngaged);
}

void PlayEventLog::ObserveSkills(Character& foe) {
    const std::uint32_t id = foe.GetObjectId();
    const std::map<std::string, int>& used = foe.GetPlayStats().GetSkillsUsed();
    if (used.empty())
        return;
    const Skill* plain =
        Singleton<ObjectManager>::Get().GetObject<Skill>(foe.GetSkillManager().GetDefaultSkillId());
    for (const auto& [skill, count] : used) {
        // Skipped: skills used zero times, and the foe's default skill, matched by object name.
        if (count == 0 || (plain && plain->GetObjectName() == skill))
            continue;
        const std::string& name = skill;  // a lambda may not name a structured binding in clang 14
        // Each pair of character and skill is announced only once.
        const bool seen = std::any_of(mSkillsSeen.begin(), mSkillsSeen.end(), [&](const auto& s) {
            return s.character == id && s.skill == name;
        });
        if (seen)
            continue;
        mSkillsSeen.push_back({id, skill});
        Print(Stamp() + DescribeCharacter(&foe, id) + " uses " + RecordStem(skill));
    }
}

void PlayEventLog::ObserveSpawn(const Character& spawned) {
    const std::uint32_t id = spawned.GetObjectId();
    if (std::find(mSpawnsSeen.begin(), mSpawnsSeen.end(), id) != mSpawnsSeen.end())
        return;
    mSpawnsSeen.push_back(id);
    const std::uint32_t masterId = spawned.GetMasterId();
    const auto* master =
        masterId ? Singleton<ObjectManager>::Get().GetObject<Character>(masterId) : nullptr;
    // A spawn of the player's is followed by the pet panel's summary, leaving out lines that are a
    // single blank.
    if (masterId == mPlayerId && masterId != 0) {
        Print(Stamp() + DescribeCharacter(&spawned, id) + " comes to your side");
        // What the player would read of it on the pet's panel.
        std::vector<GameTextLine> summary;
        spawned.CreateUISummaryText(GameTextClass_PetSkillStatsCurrent, summary);
        for (const GameTextLine& line : summary)
            if (line.text != L" ")
                Print(Stamp() + "  " + PrintableText(line.text));
    } else if (master)
        Print(Stamp() + DescribeCharacter(&spawned, id) + " comes to " +
              DescribeCharacter(master, masterId) + "'s side");
    else
        Print(Stamp() + DescribeCharacter(&spawned, id) + " rises");
}

void PlayEventLog::PrintProgress(int frame) {
    const Player* player = FindPlayer();
    if (!player)
        return;
    const WorldVec3 at = player->GetPosition();
    char line[200];
    // Prints the x and z of the local position; a line longer than the buffer is cut short.
    std::snprintf(line, sizeof line,
                  "frame %d: level %u, life %d/%d, experience %u (%s) at (%.1f, %.1f) in %s, %d "
                  "monsters alive",
                  frame, player->GetCharLevel(), player->GetCurrentLifeInt(),
                  SaturatedInt(player->GetLifeLimit()), player->GetExperiencePoints(),
                  player->GetLifeStateAsText(), static_cast<double>(at.local.x),
                  static_cast<double>(at.local.z),
                  at.region ? at.region->GetName().c_str() : "no region", CountMonstersAlive());
    Print(Stamp() + line);
}

void PlayEventLog::ObserveLoot(const Player& player) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const WorldVec3 from = player.GetPosition();
    for (const std::uint32_t id : objects.GetObjectIds()) {
        if (mItemsSeen.count(id) != 0)
            continue;
        const Item* item = objects.GetObject<Item>(id);
        if (!item || !item->IsInWorld())
            continue;
        // Marked seen even when too far away to report, so an item first seen at a distance is
        // never reported later.
        mItemsSeen.insert(id);
        if (from.DistanceTo(item->GetCoords().GetPosition()) > kFightRadius)
            continue;
        std::wstring description;
        item->GetGameDescription(description);
        Print(Stamp() + "loot falls: " + ItemText(description));
    }
}

void PlayEventLog::OnPickedUp(const std::wstring& description) {
    Print(Stamp() + "you picked up " + ItemText(description));
}

void PlayEventLog::OnPotionDrunk(const std::wstring& description, int life, int lifeLimit,
                                 std::uint32_t left) {
    Print(Stamp() + "you drink " + ItemText(description) + " from the hot-slot bar at life " +
          std::to_string(life) + " of " + std::to_string(lifeLimit) + " (" + std::to_string(left) +
          " left)");
}

void PlayEventLog::OnMarketDeal(bool bought, const std::wstring& item, const std::string& merchant,
                                unsigned gold) {
    // The bought flag picks both the verb and the preposition: "you buy X from M" or "you sell X
    // to M".
    Print(Stamp() + (bought ? "you buy " : "you sell ") + ItemText(item) +
          (bought ? " from " : " to ") + merchant + " for " + std::to_string(gold) + " gold");
}

}  // namespace GAME
