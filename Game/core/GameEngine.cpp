/*
 * Root of the game. It builds the network interfaces and service modules and picks which ones are
 * current for stub, server or client mode, and it finds the main and host players through the
 * player managers and the object manager. Each frame, Update flushes death removals, advances the
 * tutorial hint timers and handles pending portal and ban dialog answers. It then updates the
 * party, jukebox tracking, activities, ambiance, trade, quests and conversations, and the current
 * service modules last. The mode setters only swap raw pointers to members it owns, and the
 * destructor nulls those pointers before resetting the owners. ExitPlayingMode empties the player
 * managers, pets, registries and activities before the next game.
 */
#include "Game/core/GameEngine.h"
#include "Game/rules/death/DeathRemovals.h"

#include <algorithm>
#include <climits>

#include "Engine/Engine.h"
#include "Engine/media/sound/AmbianceManager.h"
#include "Engine/media/sound/Jukebox.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/sys/GameInfo.h"
#include "Engine/world/InstanceGroupManager.h"
#include "Game/characters/Player.h"
#include "Game/core/ActivityManager.h"
#include "Game/core/AssertHandler.h"
#include "Game/core/GameConstants.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/activities/NetworkRegionLoader.h"
#include "Game/core/net/GameEngineInboundInterface.h"
#include "Game/core/net/GameEngineOutboundInterface.h"
#include "Game/core/net/GameEngineServicesModules.h"
#include "Game/core/net/packets/WorldPackets.h"
#include "Game/core/players/PartyManager.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/core/players/PlayerManagerServer.h"
#include "Game/core/players/Team.h"
#include "Game/items/market/TradeManager.h"
#include "Game/quests/QuestRepository.h"
#include "Game/quests/conversation/NpcConversationManager.h"
#include "Game/rules/RacialBonusRaces.h"
#include "Game/rules/formulas/DesignerEquation.h"

namespace GAME {

namespace {

// The hint timers are 32-bit milliseconds and a dedicated server outlives 24.8 days of them:
// they stop at the largest count instead of wrapping (every hint they drive is long due then).
int AddElapsed(int timer, int elapsedMs) {
    // Summed in 64 bits so the addition itself cannot overflow. For example, INT_MAX - 100 plus
    // 500 gives INT_MAX rather than a negative count.
    const long long sum = static_cast<long long>(timer) + elapsedMs;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

Player* FindPlayerById(std::uint32_t id) {
    // Id 0 means no player, so no lookup is made.
    return id == 0 ? nullptr : Singleton<ObjectManager>::Get().GetObject<Player>(id);
}
}  // namespace

GameEngine::GameEngine() : creatureDeathListener("GameEvent_CreatureDeath", "GameEngine") {
    // Seconds of game time, not of the wall clock: a run replays the same on every machine.
    randomGen.Seed(static_cast<std::uint32_t>(gEngine ? gEngine->GetGameTime() / 1000 : 0));
    armorDefensiveAbsorption = 0;
    pendingBanPlayerId = 0;
    ResetTutorialState();
    pendingPortal.pending = false;
    ui = nullptr;
    experienceEquation.reset();
    deathPenaltyEquation.reset();
    LoadFromDatabase(recordName);
    overlayColor = Color{1, 1, 1, 0};

    outbound = std::make_unique<GameEngineOutboundInterface>();
    inbound = std::make_unique<GameEngineInboundInterface>();
    renderingDisabled.fill(0);
    // The base server module is the current server module in client mode, set by
    // SetAsNetworkClient.
    nullServerServices = std::make_unique<GameEngineServerServicesModuleBase>();
    serverServices = std::make_unique<GameEngineServerServicesModule>();
    clientServices = std::make_unique<GameEngineClientServicesModule>();
    teamManager = std::make_unique<TeamManager>();
    partyManager = std::make_unique<PartyManager>();
    tradeManager = std::make_unique<TradeManager>();

    // Each module gets the address of currentInterface rather than its value, so it follows
    // whichever interface a later SetAsNetwork call picks.
    nullServerServices->SetNetworkInterfaceSlot(&currentInterface);
    serverServices->SetNetworkInterfaceSlot(&currentInterface);
    clientServices->SetNetworkInterfaceSlot(&currentInterface);

    // Starts in stub mode: the inbound interface with both full service modules.
    SetAsNetworkStub();
    creatureDeathListener.SetOwner(this, &GameEngine::OnCreatureDeath);

    FillClassArray();
    autoSave = true;
    InitializeActionMatrix();
    InitializeMonsterRaceMap();
    // Racial bonus lines name their races through this root from now on.
    SetMonsterRaceTagPluralSource(
        [this](const std::string& race) { return GetMonsterRaceTagPlural(race); });
    needsSleepCounter = 0;
    mouseLocked = false;
}

GameEngine::~GameEngine() {
    SetMonsterRaceTagPluralSource(nullptr);
    // Raw pointers into the members below are nulled before those members are reset.
    currentInterface = nullptr;
    outbound.reset();
    inbound.reset();
    experienceEquation.reset();
    deathPenaltyEquation.reset();
    nullServerServices.reset();
    serverServices.reset();
    clientServices.reset();
    currentClientServices = nullptr;
    currentServerServices = nullptr;
    teamManager.reset();
    partyManager.reset();
    tradeManager.reset();
    ActivityManager::Destroy();
    ownedLoaders.clear();
    InstanceGroupManager::Destroy();
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // These sound objects belong to the object manager, so they are destroyed through it rather
    // than deleted here.
    if (marketPurchaseSound)
        objects.DestroyObjectEx(marketPurchaseSound, __FILE__, __LINE__);
    if (marketSaleSound)
        objects.DestroyObjectEx(marketSaleSound, __FILE__, __LINE__);
    // The remaining members go in reverse declaration order; the listener unregisters itself.
}

void GameEngine::Initialize() {
    // Group and class pairs. A group may list several classes (Bandari takes Monster and Proxy),
    // and a class may join several groups.
    static constexpr std::pair<const char*, const char*> kAffiliations[] = {
        {"Unified Proxies", "Proxy"},
        {"Unique Proxies", "Proxy"},
        {"Any Entity", "Entity"},
        {"Decorations", "Decoration"},
        {"Monsters And Weapons", "Monster"},
        {"Monsters And Weapons", "Weapon"},
        {"Patrol Points", "PatrolPoint"},
        {"Patrollers", "Monster"},
        {"ProxyPatrollers", "Proxy"},
        {"Wander Points", "NpcWanderPoint"},
        {"Npc Wanderers", "Npc"},
        {"TeleportShrine", "StrategicMovementTeleportShrine"},
        {"RespawnShrine", "StrategicMovementRespawnShrine"},
        {"Bandari", "Monster"},
        {"Bandari", "Proxy"},
        {"Bandari Teleport Points", "BandariTeleportPoint"},
        {"Terracotta Warriors", "Monster"},
        {"Terracotta Warriors", "Proxy"},
    };
    InstanceGroupManager* groups = InstanceGroupManager::Get();
    for (const auto& [group, className] : kAffiliations)
        groups->AddGroupAffiliation(group, className);
    GameEngineInboundInterface::InstallPacketHandlers();
}

void GameEngine::Shutdown() {
    // The same lock guards every access to skillResources.
    CriticalSectionLock lock(resourceLock);
    skillResources.clear();
}

void GameEngine::SetAsNetworkStub() {
    currentInterface = inbound.get();
    currentClientServices = clientServices.get();
    currentServerServices = serverServices.get();
}

// Server and stub share both full modules and differ only in sending through the outbound
// interface.
void GameEngine::SetAsNetworkServer() {
    currentInterface = outbound.get();
    currentClientServices = clientServices.get();
    currentServerServices = serverServices.get();
}

void GameEngine::SetAsNetworkClient() {
    currentInterface = outbound.get();
    currentClientServices = clientServices.get();
    // Server-side asks in client mode go to the base module, and IsServerOrSingle reads its answer
    // from there too.
    currentServerServices = nullServerServices.get();
}

PlayerManagerClient* GameEngine::GetPlayerManagerClient() const {
    return currentClientServices ? currentClientServices->GetPlayerManagerClient() : nullptr;
}

PlayerManagerServer* GameEngine::GetPlayerManagerServer() const {
    return currentServerServices ? currentServerServices->GetPlayerManagerServer() : nullptr;
}

bool GameEngine::IsServerOrSingle() const {
    // Server or single-player is decided only by whether the current server module yields a player
    // manager.
    return GetPlayerManagerServer() != nullptr;
}

std::uint32_t GameEngine::GetPlayerId() const {
    PlayerManagerClient* client = GetPlayerManagerClient();
    return client ? client->GetMainPlayer() : 0;
}

Player* GameEngine::GetMainPlayer() const {
    // GetPlayerId gives 0 both with no client manager and with no main player.
    const std::uint32_t id = GetPlayerId();
    if (id == 0)
        return nullptr;
    return FindPlayerById(id);
}

Player* GameEngine::GetHostPlayer(int hostId) const {
    PlayerManagerClient* client = GetPlayerManagerClient();
    if (!client)
        return nullptr;
    return FindPlayerById(client->GetPlayerIdFromHostId(hostId));
}

Jukebox* GameEngine::GetJukebox() const {
    return &Singleton<Jukebox>::Get();
}

void GameEngine::SetRenderingEnabled(bool enabled, int reason) {
    // Reasons outside the range are ignored. Rendering stays off while any reason's flag is set:
    // disabled for reasons 0 and 2, enabling 0 leaves it off until 2 is enabled or
    // ForceRenderingEnabled clears all.
    if (reason < 0 || reason >= RenderingDisableCount)
        return;
    renderingDisabled[static_cast<std::size_t>(reason)] = enabled ? 0 : 1;
}

bool GameEngine::IsRenderingEnabled() const {
    for (std::uint8_t flag : renderingDisabled)
        if (flag)
            return false;
    return true;
}

void GameEngine::ForceRenderingEnabled() {
    renderingDisabled.fill(0);
}

bool GameEngine::IsPlayerAlive() const {
    const Player* player = GetMainPlayer();
    return player && player->GetLifeState() == Character_LifeState::Alive;
}

bool GameEngine::IsGameWaiting() const {
    // Waiting while there is no living main player, while loading, or while the main player
    // teleports.
    if (!IsPlayerAlive() || gameLoading)
        return true;
    const Player* player = GetMainPlayer();
    return player && player->IsTeleporting();
}

void GameEngine::SuperPreRun() {
    QuestRepository* quests = QuestRepository::Get();
    quests->FireTriggers();
    quests->SimulateRewards();
}

void GameEngine::UnloadWorld() {
    camera.SetTarget(WorldVec3());
}

void GameEngine::ExitPlayingMode() {
    if (PlayerManagerServer* server = GetPlayerManagerServer())
        server->Clear();
    if (PlayerManagerClient* client = GetPlayerManagerClient())
        client->Clear();
    localPets.clear();
    Singleton<AmbianceManager>::Get().Reset();
    {
        // proxyLock guards heroBossRegistry.
        CriticalSectionLock lock(proxyLock);
        heroBossRegistry.clear();
    }
    teleportInfos.clear();
    // Also those installed in the last frame: they would start in the next game.
    ActivityManager::Get()->ClearAll();
    ownedLoaders.clear();
    camera.ResetToDefaults(true);
}

LoadTable GameEngine::GetDatabase() const {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    objects.LoadTableFile(recordName);
    return objects.GetLoadTable(recordName);
}

MonsterCaps::Row GameEngine::GetMonsterCaps(bool boss, std::size_t difficulty) {
    // The database is fetched through the lambda only when MonsterCaps asks for it.
    return monsterCaps.Of(boss, difficulty, [this] { return GetDatabase(); });
}

void GameEngine::InitializeAssertHandler(void (*handler)(const char*), bool firstFlag,
                                         bool secondFlag) {
    GAME::InitializeAssertHandler(handler, firstFlag, secondFlag);
}

void GameEngine::SetAssertHandlerLogPath(const std::string& path) {
    GAME::SetAssertHandlerLogPath(path.c_str());
}

void GameEngine::UpdateTutorialHints(Player* player, int elapsedMs) {
    // The hot slot timer runs only while skill points are unspent, and any frame with
    // hotSlotChanged set resets it. The page opens once the timer reaches 300000 ms.
    if (unspentSkillPoints > 0) {
        if (hotSlotChanged)
            hotSlotTimer = 0;
        else
            hotSlotTimer = AddElapsed(hotSlotTimer, elapsedMs);
        if (hotSlotTimer >= kTutorialHintDelayMs)
            UnlockTutorialPage(kTutorialPageHotSlot, true);
    }
    // Mastery hint: no skill points left but nine or more mastery points.
    if (unspentSkillPoints == 0 && unspentMasteryPoints >= 9)
        UnlockTutorialPage(kTutorialPageMasteryPoints, true);
    // These timers drop to 0 whenever the points are gone, so only an unbroken stretch counts.
    // Either stretch must exceed 600000 ms, strictly, to open the page.
    if (player && player->GetModifierPoints() > 0)
        modifierPointsTimer = AddElapsed(modifierPointsTimer, elapsedMs);
    else
        modifierPointsTimer = 0;
    if (player && player->GetSkillPoints() != 0)
        skillPointsTimer = AddElapsed(skillPointsTimer, elapsedMs);
    else
        skillPointsTimer = 0;
    if (skillPointsTimer > kTutorialHintLongDelayMs ||
        modifierPointsTimer > kTutorialHintLongDelayMs)
        UnlockTutorialPage(kTutorialPageUnspentPoints, true);
    // Once playTimerStopped is set the play timer freezes. Until then the page opens at 600000 ms
    // of play or at a play counter of 16, whichever comes first.
    if (!playTimerStopped) {
        playTimer = AddElapsed(playTimer, elapsedMs);
        if (playTimer >= kTutorialHintLongDelayMs || playCounter >= 16)
            UnlockTutorialPage(kTutorialPagePlayTime, true);
    }
    // Needs the counter at 3 or more, tutorialFlag1 set and tutorialFlag2 clear.
    if (furtherCounter >= 3 && !tutorialFlag2 && tutorialFlag1)
        UnlockTutorialPage(kTutorialPageFurtherCounter, true);
}

void GameEngine::Update(int elapsedMs) {
    // Bodies removed by their death handlers go here, outside any entity's own update.
    Singleton<DeathRemovals>::Get().Flush();
    Player* player = GetMainPlayer();
    // The id is kept because the player may be gone after the activity update below; it is looked
    // up again by id.
    const std::uint32_t playerId = player ? GetPlayerId() : 0;
    UpdateTutorialHints(player, elapsedMs);

    partyManager->Update();

    // Read only when an answer waits. Only answer 1 creates the portal, and the request is dropped
    // whatever the answer.
    if (pendingPortal.pending &&
        dialogManager.GetNumResponsesFor(kDialogPartyPortalReplacement) > 0) {
        const DialogManager::YesNoResponse response =
            dialogManager.GetResponseFor(kDialogPartyPortalReplacement);
        if (response.answer == 1)
            CreateFixedItemTeleport(pendingPortal.where, pendingPortal.owner, pendingPortal.portal,
                                    pendingPortal.text, 0);
        pendingPortal.pending = false;
    }

    Jukebox& jukebox = Singleton<Jukebox>::Get();
    // Tracked ids of 0 mean nothing is tracked; a tracked object that can no longer be found
    // counts as dead.
    if (jukebox.GetTrackedPlayer() != 0) {
        const Player* tracked = FindPlayerById(jukebox.GetTrackedPlayer());
        jukebox.SetTrackedPlayerDead(!(tracked && tracked->IsAlive()));
    }
    if (jukebox.GetTrackedBoss() != 0) {
        // An object of class Monster that is not a Character also counts as dead.
        const auto* boss =
            dynamic_cast<const Character*>(FindObjectOfClass(jukebox.GetTrackedBoss(), "Monster"));
        jukebox.SetTrackedBossDead(!(boss && boss->IsAlive()));
    }

    // Same pattern as the portal: only answer 1 bans, and the pending id is cleared either way.
    if (pendingBanPlayerId != 0 && dialogManager.GetNumResponsesFor(kDialogPartyBan) > 0) {
        const DialogManager::YesNoResponse response = dialogManager.GetResponseFor(kDialogPartyBan);
        if (response.answer == 1)
            BanPlayer(pendingBanPlayerId, false);
        pendingBanPlayerId = 0;
    }

    // A negative elapsed time counts as 0 and the wait never goes below 0. For example, 5000 -
    // 1100 leaves 3900 ms before the client may ask again.
    teleportAskMs = std::max(0, teleportAskMs - std::max(0, elapsedMs));
    ActivityManager::Get()->Update(elapsedMs);

    // The steps above may have removed the player (a teleport or respawn), so ask again.
    player = FindPlayerById(playerId);
    if (player) {
        const WorldVec3 position = player->GetCoords().GetPosition();
        AmbianceManager& ambiance = Singleton<AmbianceManager>::Get();
        ambiance.SetTargetPosition(position);
        ambiance.UpdateEnvironmentEffects(position);
        WorldFrustum frustum;
        // Frustum of a fixed 1024x768 viewport around the player, whatever the actual screen size.
        GetFrustumForPlayer(frustum, position);
        ambiance.UpdateEnvironmentEffects(frustum);
        Singleton<GameInfo>::Get().SetPlayerLevel(static_cast<int>(player->GetCharLevel()));
    }

    tradeManager->Update();
    QuestRepository::Get()->Update(elapsedMs);
    // Sideline conversations, only where characters joined them.
    if (auto* conversations = Machine::Current().Find<NpcConversationManager>())
        conversations->Update(elapsedMs);
    // The server module runs before the client module; in client mode the first is the base
    // module.
    currentServerServices->Update(elapsedMs);
    currentClientServices->Update(elapsedMs);
}

void GameEngine::GetFrustumForPlayer(WorldFrustum& out, const WorldVec3& position) const {
    // A separate camera, so the game's own camera target is left untouched.
    GameCamera view;
    view.SetTarget(position);
    view.Update();
    view.GetFrustum(Viewport{0.0f, 0.0f, 1024.0f, 768.0f}, out);
}

void GameEngine::SetPendingPortalRequest(const WorldCoords& where, std::uint32_t owner,
                                         std::uint32_t portal, const std::string& text) {
    // Replaces any request still pending; only one portal question is tracked at a time.
    pendingPortal = PendingPortal{where, owner, portal, text, true};
}

void GameEngine::SetGameBalanceLevel(int level) {
    // Stored unsigned while the event carries the level as given.
    gameBalanceLevel = static_cast<unsigned int>(level);
    GameEvent_GameBalanceLevel event;
    event.level = level;
    SendGameEvent(event, "GameBalanceLevel");
}

}  // namespace GAME
