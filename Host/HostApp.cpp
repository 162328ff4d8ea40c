/*
 * Sets up a headless machine and steps its frames through the engine's global singletons.
 * PrepareMachine must run first: it points the record database at the data root, loads the
 * required records and loads the texts. LoadLevel then loads the level on the loader thread and
 * prints its regions and navigation meshes. After that it reads the quests, announces the spawns
 * to them and prints the quest log. RunFrame chains the three frame steps, which a network game
 * calls one by one. The presentation step and the chat drain only touch the game root when one
 * exists.
 */
#include "Host/HostApp.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "Engine/Engine.h"
#include "Engine/media/graphics/GraphicsEngine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/text/LocalizationManager.h"
#include "Engine/world/GroundMesh.h"
#include "Engine/world/LevelLoader.h"
#include "Engine/world/World.h"
#include "Engine/world/nav/PathFinder.h"
#include "Game/characters/movement/InterpenetrationManager.h"
#include "Game/characters/stats/PlayStats.h"
#include "Game/core/GameCamera.h"
#include "Game/core/GameEngine.h"
#include "Game/core/GameEvents.h"
#include "Game/quests/Quest.h"
#include "Game/quests/QuestObjects.h"
#include "Game/quests/QuestRepository.h"
#include "Game/quests/QuestStep.h"
#include "Game/world/volumes/BoundingVolume.h"
#include "Host/PrintableText.h"
#include "Host/WorldFrame.h"

namespace GAME {

namespace {
// What every mode builds on: the game root's settings.
constexpr const char* kRequiredRecords[] = {GameEngine::kRecordName};
}  // namespace

// The path is checked in two steps so the message tells a missing path from a file. The error_code
// overloads make a filesystem error read as false instead of throwing.
bool PrepareMachine(const HostOptions& options) {
    std::error_code ec;
    const char* folder = options.dataRoot.c_str();
    if (!std::filesystem::exists(options.dataRoot, ec)) {
        std::fprintf(stderr, "gamehost: data folder %s not found\n", folder);
        return false;
    }
    if (!std::filesystem::is_directory(options.dataRoot, ec)) {
        std::fprintf(stderr, "gamehost: --data %s is not a folder\n", folder);
        return false;
    }
    RecordDatabase& records = Singleton<RecordDatabase>::Get();
    records.SetDataRoot(options.dataRoot);
    // Each name in kRequiredRecords must load; the first failure stops the machine with false.
    for (const char* record : kRequiredRecords)
        if (!records.Load(record)) {
            std::fprintf(stderr, "gamehost: data folder %s has no usable record %s\n", folder,
                         record);
            return false;
        }
    // The count of text files is only logged; no count stops the machine.
    const int textFiles = LocalizationManager::Instance().LoadFolder(options.dataRoot / "Text");
    gEngine->Log(0, "Host: data root %s, %d text files", options.dataRoot.string().c_str(),
                 textFiles);
    return true;
}

bool LoadLevel(const HostOptions& options) {
    // A level is named, not a path: the name must not lead out of the data folder's levels.
    const std::string& name = options.level;
    // Only letters, digits, _ and - pass. "Sample" becomes Levels/Sample/Sample.level, while
    // "../x" or "a/b" is refused for its '.' or '/'. An empty name is refused as well.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
    if (!plain) {
        std::fprintf(stderr,
                     "gamehost: --level \"%s\" is not a level name (letters, digits, _ and -)\n",
                     name.c_str());
        return false;
    }
    const std::string path = "Levels/" + name + "/" + name + ".level";
    World& world = World::Get();
    // The level loads on the loader thread, as the engine's levels do; nothing else runs
    // meanwhile, so the wait is the whole load.
    LevelLoader loader(path);
    loader.Start();
    // On failure the message shows the level path resolved against the data root.
    if (!loader.Finish()) {
        std::fprintf(stderr, "gamehost: level %s could not be loaded (%s)\n", name.c_str(),
                     (options.dataRoot / path).string().c_str());
        return false;
    }
    std::printf("gamehost: level %s: %zu regions, %zu spawn points, %zu placed entities\n",
                path.c_str(), world.GetRegions().size(), world.GetSpawnPoints().size(),
                world.GetPlacedEntityIds().size());
    for (const auto& region : world.GetRegions()) {
        const Vec3& o = region->GetOffset();
        const GroundMesh* ground = region->GetGround();
        std::printf("gamehost:   region %s at (%g, %g, %g), %s, %zu ground triangles, navmesh",
                    region->GetName().c_str(), static_cast<double>(o.x), static_cast<double>(o.y),
                    static_cast<double>(o.z), region->IsUnderground() ? "underground" : "outdoors",
                    ground ? ground->GetTriangleCount() : std::size_t{0});
        // One entry per pathing size of the world. A region with no mesh for a size prints 0
        // polygons in 0 tiles.
        for (int size : world.GetPathingSizes()) {
            const NavMesh* mesh = world.GetPathFinder().GetNavMesh(region.get(), size);
            std::printf(" %s %d polygons in %d tiles", GetPathingAgent(size).name,
                        mesh ? mesh->GetPolygonCount() : 0, mesh ? mesh->GetTileCount() : 0);
        }
        std::printf("\n");
    }
    std::printf("gamehost:   navigation meshes %s\n",
                world.WereNavMeshesCached()  ? "read from the cache"
                : world.WasNavCacheWritten() ? "built and cached"
                                             : "built (the cache could not be written)");
    QuestRepository& quests = *QuestRepository::Get();
    // Quests are read only once the level is in. The spawns are then announced to them, so the
    // printed log shows each quest's state at the start.
    quests.Reset();
    quests.Load();
    AnnounceSpawnsToQuests();
    PrintQuestLog(stdout);
    return true;
}

void AnnounceSpawnsToQuests() {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // Every object id is scanned, but only bounding volumes and quest locations are announced,
    // each with its id and name. An id with no object is skipped.
    for (std::uint32_t id : objects.GetObjectIds()) {
        const Object* object = objects.GetObject(id);
        if (!object || !(object->IsA<BoundingVolume>() || object->IsA<QuestLocation>()))
            continue;
        GameEvent_GenericEntity event;
        event.objectId = id;
        event.objectName = object->GetObjectName();
        SendGameEvent(event, "GenericEntitySpawn");
    }
}

void AnnounceRunning() {
    SendGameEvent(GameEvent_PreRun{}, "PreRun");
}

void PrintQuestLog(std::FILE* out) {
    for (const auto& quest : QuestRepository::Get()->GetQuests()) {
        // The first matching state wins: an unsolvable quest reads "beyond reach" even if it is
        // also active or complete.
        const char* state = quest->IsUnsolvable() ? "beyond reach"
                            : quest->IsComplete() ? "complete"
                            : quest->IsActive()   ? "under way"
                                                  : "not yet taken";
        std::fprintf(out, "gamehost: quest \"%s\" (%s): %zu steps, %s\n", quest->GetName().c_str(),
                     quest->GetPath().c_str(), quest->GetStepCount(), state);
        for (std::size_t i = 0; i < quest->GetStepCount(); ++i) {
            const QuestStep& step = *quest->GetQuestStepAtIndx(i);
            // Steps are numbered from 1. One trigger prints "1 trigger" and two print "2
            // triggers". A completed step reads "done" whether or not it is enabled.
            std::fprintf(out, "gamehost:   step %zu \"%s\": %zu trigger%s, %s\n", i + 1,
                         step.GetName().c_str(), step.GetTriggerCount(),
                         step.GetTriggerCount() == 1 ? "" : "s",
                         step.IsComplete()  ? "done"
                         : step.IsEnabled() ? "open"
                                            : "locked");
        }
    }
}

bool CharacterFileGiven(const std::filesystem::path& file) {
    std::error_code ec;
    // A path that cannot be inspected is, with the error_code overloads, neither a regular file
    // nor existing, so it reads "not found".
    if (file.empty() || std::filesystem::is_regular_file(file, ec))
        return true;
    std::fprintf(stderr, "gamehost: character file %s %s\n", file.string().c_str(),
                 std::filesystem::exists(file, ec) ? "is not a file" : "not found");
    return false;
}

void RunFrame(int frameMs) {
    // The entity and character steps read the frame step that the engine step has just set, so
    // this order is needed.
    RunFrameEngineStep(frameMs);
    RunFrameEntityStep();
    RunFrameCharacterStep(frameMs);
}

void RunFramePresentationStep() {
    GameEngine* root = gGameEngine;
    if (!root || gEngine->IsNetworkEnabled())
        return;
    GameCamera& camera = *root->GetCamera();
    camera.Update();
    GraphicsEngine& graphics = GraphicsEngine::Get();
    WorldFrustum view;
    // The frustum spans the whole graphics surface, from (0, 0) to its width and height.
    camera.GetFrustum(Viewport{0.0f, 0.0f, static_cast<float>(graphics.GetWidth()),
                               static_cast<float>(graphics.GetHeight())},
                      view);
    graphics.SetRenderPreLoadFrustum(view);
    // Holds only scratch space, so one serves every machine of the process.
    static InterpenetrationManager fixup;
    fixup.FixupCharacterCollisions(camera);
}

std::vector<std::string> TakeChatLines() {
    std::vector<std::string> lines;
    // An empty queue returns at once. Otherwise RemovePendingMessages moves the messages out, and
    // each becomes a quoted line with its sender and text passed through PrintableText.
    if (!gGameEngine || gGameEngine->GetChatMessages().empty())
        return lines;
    std::vector<GameEngine::ChatMessage> messages;
    gGameEngine->RemovePendingMessages(messages);
    for (const GameEngine::ChatMessage& message : messages)
        lines.push_back("gamehost: \"" + PrintableText(message.from) + "\" says \"" +
                        PrintableText(message.text) + "\"");
    return lines;
}

void RunFrameEngineStep(int frameMs) {
    // A negative frameMs becomes 0 before the unsigned cast; otherwise -5 would wrap to 4294967291
    // ms.
    gEngine->AdvanceFrame(static_cast<std::uint32_t>(frameMs < 0 ? 0 : frameMs));
}

void RunFrameEntityStep() {
    // A zero frame step skips the entity updates, so a frame in which the engine did not advance
    // updates no entity.
    if (const auto step = static_cast<int>(gEngine->GetFrameStep()); step > 0)
        UpdateWorldEntitiesSelf(step);
}

void RunFrameCharacterStep(int frameMs) {
    if (const auto step = static_cast<int>(gEngine->GetFrameStep()); step > 0)
        UpdateWorldCharactersPreAnimation(step);
    // The root's update gets frameMs as given, not the engine's step, and it runs even when the
    // step was 0.
    if (GameEngine* root = gGameEngine)
        root->Update(frameMs);
}

}  // namespace GAME
