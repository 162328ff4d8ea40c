/*
 * Runs one `gamehost play` session from start to end: Run opens the click source, then StartGame
 * (machine, game root, level), MakePlayer (player, saves, quests, log), PlayFrames, PrintSummary,
 * SaveAtEnd, the click commit and EndGame, in that order, and any failing step makes the run
 * return 1. The event log is shared by the drivers, the saves' callbacks and the notice printing,
 * so it must exist before any of them. HostSaves serves as both the root's interface and the
 * player's game interface until EndGame clears them. EndGame runs from both Run and the
 * destructor, and mGameStarted makes only the first call do the work.
 */
#include "Host/play/PlaySession.h"

#include <algorithm>

#include "Host/HostApp.h"

#include <system_error>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Engine/text/LocalizationManager.h"
#include "Engine/world/World.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/controllers/ControllerCharacter.h"
#include "Game/ai/controllers/player/ControllerPlayer.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/items/Item.h"
#include "Game/items/inventory/PlayerInventoryCtrl.h"
#include "Game/items/oneshot/OneShot.h"
#include "Game/quests/QuestRepository.h"
#include "Host/PrintableText.h"
#include "Host/StopSignal.h"
#include "Host/play/HostSaves.h"
#include "Host/play/MediaLog.h"
#include "Host/play/PlayEventLog.h"
#include "Host/play/PlayerClicks.h"
#include "Host/play/StateChecksum.h"
#include "Host/play/drivers/AttributeDriver.h"
#include "Host/play/drivers/CampaignDriver.h"
#include "Host/play/drivers/MarketDriver.h"
#include "Host/play/drivers/PotionDriver.h"
#include "Host/play/drivers/SkillDriver.h"

namespace GAME {

// Picks the spawn point with the given name, or the level's first if none has it. The loop does
// not stop early, so of several points sharing the name the last wins. With no spawn points at all
// it returns nothing, and the height is put on the floor only where PutOnFloor succeeds.
std::optional<WorldCoords> PlayerStart(const std::string& spawn) {
    const std::vector<SpawnPoint>& spawns = World::Get().GetSpawnPoints();
    if (spawns.empty())
        return std::nullopt;
    const SpawnPoint* chosen = &spawns.front();
    for (const SpawnPoint& point : spawns)
        if (point.name == spawn)
            chosen = &point;
    WorldCoords coords = chosen->coords;
    WorldVec3 ground = coords.GetPosition();
    if (ground.PutOnFloor())
        coords.SetPosition(ground);
    return coords;
}

PlaySession::PlaySession(const PlayOptions& options, std::FILE* out)
    : mOptions(options), mOut(out), mClicks(options.inputFile, options.recordFile) {}

// Runs after a normal Run too, where EndGame has already cleared mGameStarted and so returns at
// once.
PlaySession::~PlaySession() {
    EndGame();
}

// Prefers an explicit save file, then the loaded character file, then the class record's stem.
// Backslashes become '/' first so the stem is the same on every platform:
// "Records\Player\Warden.dbr" gives "Warden.chr".
std::filesystem::path PlaySession::SaveFileOf(const PlayOptions& options) {
    if (!options.saveFile.empty())
        return options.saveFile;
    if (!options.characterFile.empty())
        return options.characterFile;
    std::string record = options.classRecord;
    for (char& c : record)
        if (c == '\\')
            c = '/';
    return std::filesystem::path(record).stem().string() + ".chr";
}

// The log is made before InitializeObjects because its constructor registers the death listener
// that must hear each death before the root does. When the root fails, the log still exists and
// the null is returned.
GameEngine* StartGameRoot(std::unique_ptr<PlayEventLog>& log, std::FILE* out) {
    log = std::make_unique<PlayEventLog>(out);
    InitializeObjects();
    GameEngine* root = gGameEngine;
    if (!root)
        std::fprintf(stderr, "gamehost: the game root could not be created\n");
    return root;
}

bool PlaySession::StartGame() {
    if (!PrepareMachine(mOptions))
        return false;
    GameEngine* root = StartGameRoot(mLog, mOut);
    mMedia = std::make_unique<MediaLog>(mOut);
    // Set even when the root failed, so that EndGame still shuts down what InitializeObjects
    // started.
    mGameStarted = true;
    if (!root)
        return false;
    root->SetGameLoading(false);
    // After the root seeded itself, as the game does, so a given seed replays exactly.
    root->GetRandomGen().Seed(mOptions.seed);
    // The C runtime generator gets the same seed, so code drawing from it also replays.
    crt_srand(mOptions.seed);
    std::fprintf(mOut, "gamehost: game root ready (single player, seed %u)\n", mOptions.seed);
    std::fflush(mOut);
    // The click regions are checked only when the level loaded.
    return LoadLevel(mOptions) && mClicks.CheckRegions();
}

// Builds the player from the class record, optionally loads its character file, places it, then
// wires HostSaves as interface and the log as listener. Every failure returns before anything is
// saved, since saving happens only in SaveAtEnd.
bool PlaySession::MakePlayer() {
    const std::string& classRecord = mOptions.classRecord;
    const std::filesystem::path& file = mOptions.characterFile;
    std::error_code ec;
    if (!CharacterFileGiven(file))
        return false;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    Player* player = objects.CreateObjectFromFile<Player>(classRecord);
    if (!player) {
        std::fprintf(stderr,
                     "gamehost: class record %s is unknown or does not make a Player (see the "
                     "log above)\n",
                     classRecord.c_str());
        return false;
    }
    mPlayerId = player->GetObjectId();
    player->SetPlayerName(L"Warden");
    if (!file.empty() && !player->LoadCharacterFile(file)) {
        std::fprintf(stderr,
                     "gamehost: character file %s is damaged or not a character file (the log "
                     "above names the property); it is left as it was\n",
                     file.string().c_str());
        return false;
    }
    const std::vector<SpawnPoint>& points = World::Get().GetSpawnPoints();
    // Only a --spawn that differs from the default must name an existing point; the default falls
    // back in PlayerStart to the first point.
    if (mOptions.spawn != PlayOptions().spawn &&
        std::none_of(points.begin(), points.end(),
                     [this](const SpawnPoint& point) { return point.name == mOptions.spawn; })) {
        std::fprintf(stderr, "gamehost: the level has no spawn point \"%s\" (--spawn)\n",
                     mOptions.spawn.c_str());
        return false;
    }
    const std::optional<WorldCoords> start =
        PlayerStart(PlaysCampaign() ? std::string(kCampaignStart) : mOptions.spawn);
    if (!start || !World::Get().AddEntity(player, *start, true)) {
        std::fprintf(stderr, "gamehost: the level has no spawn point to put the player on\n");
        return false;
    }
    // Saving is enabled unless --no-save, and the target follows SaveFileOf.
    mSaves = std::make_unique<HostSaves>(SaveFileOf(mOptions), !mOptions.noSave);
    GameEngine* root = gGameEngine;
    root->SetUI(mSaves.get());
    // The interface answers a pick-up with the player's loot sound.
    mSaves->SetPickUpListener([this](const std::wstring& description) {
        mLog->OnPickedUp(description);
        if (Player* taker = Singleton<ObjectManager>::Get().GetObject<Player>(mPlayerId))
            taker->PlayLootSound();
    });
    mSaves->SetNoticePrinter(
        [log = mLog.get()](const std::string& line) { log->PrintNotice(line); });
    root->SetAutoSave(!mOptions.noSave);
    player->SetGameInterface(mSaves.get());
    root->GetPlayerManagerClient()->SetMainPlayer(mPlayerId);
    player->SetIsControllingCharacter(true);
    player->InitialUpdate();
    root->SetPlayer(player);
    // A character saved with its quests takes them up where it left them. Quests that could not
    // be read would be saved over as never begun: the run ends first, as for a damaged file.
    if (!file.empty()) {
        const std::filesystem::path quests = HostSaves::QuestFolderOf(file);
        // The error_code form returns false instead of throwing, so a missing or unreadable quest
        // folder just means no kept quests.
        const bool questsKept = std::filesystem::is_directory(quests, ec);
        if (questsKept &&
            !QuestRepository::Get()->LoadQuestState(quests, HostSaves::kQuestRepositoryFile)) {
            std::fprintf(stderr,
                         "gamehost: the quest state in %s of character file %s is missing or "
                         "damaged (the log above names the file); it is left as it was\n",
                         quests.c_str(), file.c_str());
            return false;
        }
        if (!HostSaves::LoadQuestTokens(*player, file)) {
            std::fprintf(stderr,
                         "gamehost: the quest tokens of character file %s are damaged (see the "
                         "log above); they are left as they were\n",
                         file.c_str());
            return false;
        }
        root->SuperPreRun();
        if (questsKept) {
            // The level's quest lines above showed them as the level had them, never begun.
            std::fprintf(mOut, "gamehost: the quests as character file %s left them:\n",
                         file.c_str());
            PrintQuestLog(mOut);
        }
    }
    // Attached only now, once the root exists, so its listeners come after the root's.
    mLog->Attach(mPlayerId);
    const WorldVec3 at = player->GetPosition();
    std::fprintf(
        mOut, "gamehost: %s (%s) enters %s at (%.1f, %.1f, %.1f): level %u, experience %u\n",
        PrintableName(*player).c_str(), classRecord.c_str(), at.region->GetName().c_str(),
        static_cast<double>(at.local.x), static_cast<double>(at.local.y),
        static_cast<double>(at.local.z), player->GetCharLevel(), player->GetExperiencePoints());
    // Only a new character gets the kit; a loaded one keeps what its file holds.
    if (file.empty())
        GiveStartingKit(*player);
    PrintWorn(*player);
    if (PlaysCampaign()) {
        mCampaign = std::make_unique<CampaignDriver>(*mLog, *mSaves);
        mClicks.SetCampaign(mCampaign.get());
    }
    return true;
}

// The campaign runs only on the "Sample" level and only when no --spawn was given at all, even one
// equal to the default.
bool PlaySession::PlaysCampaign() const {
    return mOptions.level == "Sample" && !mOptions.spawnGiven;
}

// Derives the kit table by inserting "Kit" before the last ".dbr": "Records/Player/Warden.dbr"
// gives "Records/Player/WardenKit.dbr". Records are cleared first, so a record without ".dbr" or a
// table that fails to load yields an empty name and an empty list.
std::string StartingKitOf(const std::string& classRecord, std::vector<std::string>& records) {
    records.clear();
    std::string kitRecord = classRecord;
    const std::size_t dot = kitRecord.rfind(".dbr");
    if (dot == std::string::npos)
        return {};
    kitRecord.insert(dot, "Kit");
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    if (!objects.LoadTableFile(kitRecord))
        return {};
    objects.GetLoadTable(kitRecord).GetStringArray("items", records);
    return kitRecord;
}

// Each kit item is made in the inventory, then handed over through the player controller, or
// auto-inserted into the equipment for another controller. A record that makes no item is reported
// and the rest still go on.
void PlaySession::GiveStartingKit(Player& player) {
    auto* controller = FindController<ControllerCharacter>(player);
    if (!controller)
        return;
    std::vector<std::string> records;
    const std::string kitRecord = StartingKitOf(mOptions.classRecord, records);
    for (const std::string& record : records) {
        Item* item = controller->CreateItemInInventory(record);
        auto* playerController = dynamic_cast<ControllerPlayer*>(controller);
        if (item && playerController)
            playerController->GiveItemToPlayer(item->GetObjectId());
        else if (item)
            controller->GetEquipmentCtrl().AutoInsertItem(item->GetObjectId());
        else
            std::fprintf(stderr, "gamehost: kit %s: %s makes no item\n", kitRecord.c_str(),
                         record.c_str());
    }
}

// Ids without a live Item are skipped. The "wears" line is left out when nothing is worn, but the
// carried line always follows.
void PlaySession::PrintWorn(Player& player) {
    std::string worn;
    for (const EquipManagerContainer& entry : player.GetEquipManager().GetAttachedItems()) {
        const Item* item = Singleton<ObjectManager>::Get().GetObject<Item>(entry.itemId);
        if (!item)
            continue;
        std::wstring name;
        item->GetGameDescription(name);
        worn += (worn.empty() ? "" : ", ") + PlainItemText(name);
    }
    if (!worn.empty())
        std::fprintf(mOut, "gamehost: %s wears %s\n", PrintableName(player).c_str(), worn.c_str());
    PrintCarried(mOut, player);
}

// Walks every sack in order. A potion's stack count is printed plus one, so a stack count of 0
// shows as "x1".
void PrintCarried(std::FILE* out, const Player& player) {
    const auto* controller = FindController<ControllerPlayer>(player);
    if (!controller)
        return;
    const PlayerInventoryCtrl& bag = controller->GetInventoryCtrl();
    std::string carried;
    for (std::uint32_t sack = 0; sack < bag.GetNumberOfSacks(); ++sack)
        for (const auto& [id, rect] : bag.GetInventoryInSack(static_cast<int>(sack))) {
            const Item* item = Singleton<ObjectManager>::Get().GetObject<Item>(id);
            if (!item)
                continue;
            std::wstring name;
            item->GetGameDescription(name);
            carried += (carried.empty() ? "" : ", ") + PlainItemText(name);
            if (const auto* potion = dynamic_cast<const OneShot_Potion*>(item))
                carried += " x" + std::to_string(potion->GetNumberInStack() + 1);
        }
    std::fprintf(out, "gamehost: %s carries %s\n", PrintableName(player).c_str(),
                 carried.empty() ? "nothing in the bag" : carried.c_str());
}

// Per frame, the signal check comes first, then the drivers act on the player before RunFrame so
// the frame handles their input, and Observe runs after it. When the player object is gone, the
// drivers are skipped but frames go on.
void PlaySession::PlayFrames() {
    const std::uint64_t progressMs = mOptions.ProgressEveryMs();
    std::uint64_t nextProgress = progressMs;
    mFramesPlayed = 0;
    PotionDriver potions(*mLog);
    // A member rather than a local, because the campaign driver keeps a pointer to it. EndGame
    // resets mCampaign before mMarket.
    mMarket = std::make_unique<MarketDriver>(*mLog);
    if (mCampaign)
        mCampaign->SetMarket(mMarket.get());
    SkillDriver skills(*mLog);
    AttributeDriver attributes(*mLog);
    for (int frame = 1; frame <= mOptions.frames; ++frame) {
        if (const int signal = StopSignalReceived()) {
            std::fprintf(mOut, "gamehost: stopped by signal %d after frame %d\n", signal,
                         frame - 1);
            return;
        }
        if (Player* player = Singleton<ObjectManager>::Get().GetObject<Player>(mPlayerId)) {
            mClicks.ClickFor(*player, frame);
            potions.DrinkIfLow(*player);
            attributes.Step(*player);
            if (mCampaign)
                skills.Step(*player, gEngine->GetGameTime(), mCampaign->GetCastRadius(),
                            mCampaign->MayCallPet());
            else
                skills.Step(*player, gEngine->GetGameTime());
            mMarket->Trade(*player);
        }
        RunFrame(mOptions.frameMs);
        RunFramePresentationStep();
        mLog->Observe();
        ShowNotifications();
        mMedia->Flush();
        // Progress follows game time, not frame count. With a 5000 ms step, a line prints at the
        // first frame reaching 5000, then 10000. nextProgress moves one step per line, so a frame
        // that jumps two steps is caught up over the following frames.
        if (progressMs > 0 && gEngine->GetGameTime() >= nextProgress) {
            mLog->PrintProgress(frame);
            nextProgress += progressMs;
        }
        if (mOptions.checksumEvery > 0 && frame % mOptions.checksumEvery == 0)
            std::fprintf(mOut, "gamehost: frame %d checksum %s\n", frame,
                         FormatChecksum(ComputeWorldChecksum()).c_str());
        mFramesPlayed = frame;
    }
}

// Drains the root's whole notification queue. Localized tags come first, then raw texts, all
// joined by single spaces and prefixed "gamehost: notice: ", and pending chat lines follow.
void PlaySession::ShowNotifications() {
    GameEngine* root = gGameEngine;
    const LocalizationManager& texts = LocalizationManager::Instance();
    while (root && root->GetNumNotifications() > 0) {
        const GameEngine::UINotification note = root->TakeTopNotification();
        std::wstring line;
        for (const std::string& tag : note.tags)
            line += (line.empty() ? L"" : L" ") + texts.GetText(tag);
        for (const std::wstring& text : note.texts)
            line += (line.empty() ? L"" : L" ") + text;
        mLog->PrintNotice("gamehost: notice: " + PrintableText(line));
    }
    for (const std::string& line : TakeChatLines())
        mLog->PrintNotice(line);
}

void PrintPlaySummary(std::FILE* out, int frames, Player* player, const ClickSource& clicks,
                      double wallSeconds) {
    std::fprintf(out, "gamehost: played %d frames (%llu ms of game time)\n", frames,
                 static_cast<unsigned long long>(gEngine->GetGameTime()));
    if (player) {
        // The kills and deaths the play statistics count (a monster counts once it is dead, not
        // while it dies; a loaded character brings its own), so that this line and the
        // statistics' own agree.
        std::fprintf(out, "gamehost: kills %u, deaths %u, experience %u, level %u, gold %u\n",
                     player->GetPlayStats().GetKills(), player->GetPlayStats().GetDeaths(),
                     player->GetExperiencePoints(), player->GetCharLevel(), player->GetMoney());
        for (const std::string& line : player->GetPlayStats().GetRealTimeStrings())
            if (!line.empty())
                std::fprintf(out, "gamehost: %s\n", line.c_str());
    }
    PrintQuestLog(out);
    std::fprintf(out, "gamehost: %d clicks, %d delivered to the player controller\n",
                 clicks.GetClicksGiven(), clicks.GetClicksDelivered());
    // With zero wall time it prints 0 instead of dividing by zero.
    const double fps = wallSeconds > 0.0 ? frames / wallSeconds : 0.0;
    std::fprintf(out, "gamehost: %.0f frames per second of wall time\n", fps);
    std::fprintf(out, "gamehost: checksum %s\n", FormatChecksum(ComputeWorldChecksum()).c_str());
}

void PlaySession::PrintSummary(double wallSeconds) {
    // The player may be gone, so it can be null here; the campaign summary receives it as it is.
    Player* player = Singleton<ObjectManager>::Get().GetObject<Player>(mPlayerId);
    PrintPlaySummary(mOut, mFramesPlayed, player, mClicks, wallSeconds);
    if (mCampaign)
        mCampaign->PrintSummary(mOut, player);
    if (player)
        PrintCarried(mOut, *player);
    mMedia->PrintSummary(mOut);
}

bool PlaySession::SaveAtEnd() {
    // A run with saving disabled counts as a success.
    if (mOptions.noSave) {
        std::fprintf(mOut, "gamehost: not saved (--no-save)\n");
        return true;
    }
    if (!mSaves->SaveGame()) {
        std::fprintf(stderr, "gamehost: the character could not be saved to %s\n",
                     mSaves->GetFile().string().c_str());
        return false;
    }
    std::fprintf(mOut, "gamehost: saved %s\n", mSaves->GetFile().string().c_str());
    return true;
}

// Detaches HostSaves from the root and the player before the level is unloaded and the objects are
// shut down.
void PlaySession::EndGame() {
    if (!mGameStarted)
        return;
    mGameStarted = false;
    if (GameEngine* root = gGameEngine) {
        root->SetUI(nullptr);
        root->SetPlayer(nullptr);
    }
    if (Player* player = Singleton<ObjectManager>::Get().GetObject<Player>(mPlayerId))
        player->SetGameInterface(nullptr);
    // Waits for the quest repository to finish before the level goes away.
    QuestRepository::Get()->WaitDone();
    World::Get().UnloadLevel();
    ShutdownObjects();
    // What the level did not place (the players, their pets, what the spawn proxies set down,
    // loot) would outlive the game: still animating, still hearing events in the next one.
    Singleton<ObjectManager>::Get().DestroyAll();
    // The click source drops its campaign pointer before the campaign driver is destroyed, so it
    // never holds a dangling one.
    mClicks.SetCampaign(nullptr);
    mCampaign.reset();
    mMarket.reset();
    // The log, with its listeners, goes only after every object it could hear from has been
    // destroyed.
    mLog.reset();
    mMedia.reset();
}

int PlaySession::Run() {
    // Line-buffered, so each line shows as soon as it is printed even when output is piped.
    std::setvbuf(mOut, nullptr, _IOLBF, 0);
    InstallStopSignals();
    if (!mClicks.Open())
        return 1;
    if (!StartGame() || !MakePlayer())
        return 1;
    AnnounceRunning();
    const auto began = std::chrono::steady_clock::now();
    PlayFrames();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - began;
    PrintSummary(wall.count());
    bool ok = SaveAtEnd();
    // ok stays on the right, so the clicks are committed even when saving failed.
    ok = mClicks.Commit(mOut) && ok;
    EndGame();
    std::fprintf(mOut, "gamehost: game root shut down\n");
    return ok ? 0 : 1;
}

int RunPlay(const PlayOptions& options) {
    PlaySession session(options, stdout);
    return session.Run();
}

}  // namespace GAME
