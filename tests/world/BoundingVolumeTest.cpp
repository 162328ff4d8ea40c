// Bounding volumes: who enters and leaves a sphere, and what the volume kinds do when the local
// player crosses their edge (music, light of day, a sound once, wind over the grass).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/environment/GrassWind.h"
#include "Engine/media/MediaRecorder.h"
#include "Engine/media/sound/Jukebox.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/world/DayNightManager.h"
#include "Engine/world/World.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/quests/QuestEvents.h"
#include "Game/rules/death/DeathRemovals.h"
#include "Game/world/volumes/BoundingVolumeKinds.h"
#include "Game/world/volumes/BoundingVolumeMultiple.h"
#include "players/PlayersTestSupport.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Id of the local player: the fixture makes it the main player, so volume kinds that act for the
// local player alone react to this player and to no walker or guest.
constexpr std::uint32_t kWanderer = PlayerId(0, 0x456);

// Every crossing reported on the machine, in order: +id entered, -id left.
class CrossingLog {
public:
    // Binds each listener to this log. Enter and exit arrive as separate named events carrying the
    // same event type, and both append to one vector, so their relative order is kept.
    CrossingLog() {
        mEnter.SetOwner(this, &CrossingLog::OnEnter);
        mExit.SetOwner(this, &CrossingLog::OnExit);
    }
    // Entered ids are stored as they are and left ids negated. A 64-bit signed type holds every
    // negated 32-bit id.
    std::vector<long long> crossings;

private:
    void OnEnter(const GameEvent_BoundingVolume& event) { crossings.push_back(event.entityId); }
    void OnExit(const GameEvent_BoundingVolume& event) {
        // The cast comes before the minus: negating the unsigned id itself would wrap to a large
        // positive value instead of going below zero.
        crossings.push_back(-static_cast<long long>(event.entityId));
    }
    GameEventListener<CrossingLog, GameEvent_BoundingVolume> mEnter{
        "GameEvent_EnterBoundingVolume"};
    GameEventListener<CrossingLog, GameEvent_BoundingVolume> mExit{"GameEvent_ExitBoundingVolume"};
};

// Builds the region "Glen" and a level 4 player who is the main player and controls its character.
// The player starts at x = 100, far from the origin where most volumes here are placed.
class BoundingVolumes : public ::testing::Test {
protected:
    BoundingVolumes() {
        region = World::Get().AddRegion(std::make_unique<Region>("Glen"));
        player = MakePlayer(kWanderer, L"Wanderer", 4);
        gGameEngine->GetPlayerManagerClient()->SetMainPlayer(kWanderer);
        player->SetIsControllingCharacter(true);
        Put(player, Vec3(100.0f, 0.0f, 0.0f));
    }

    // Creates an object from a record and, only if that succeeds, adds it to the region at the
    // given place. On failure it returns null without touching the world, which is why the tests
    // assert on the result.
    template <class T>
    T* Place(const char* record, const Vec3& at = Vec3()) {
        auto* object = Objects().CreateObjectFromFile<T>(record);
        if (object)
            World::Get().AddEntity(object, WorldCoords(region, Coords::FromOrigin(at)), false);
        return object;
    }
    // A plain entity, not a player: it crosses volumes and is reported, but it is never the local
    // player.
    Entity* Walker(const Vec3& at) {
        Entity* entity = Objects().CreateObject<Entity>();
        Put(entity, at);
        return entity;
    }
    // Adding an entity again at new coordinates is how every test here both places and moves
    // entities between updates.
    void Put(Entity* entity, const Vec3& at) {
        World::Get().AddEntity(entity, WorldCoords(region, Coords::FromOrigin(at)), true);
    }
    // Each update is a fixed 100 ms step. A volume compares who is inside now with who was inside
    // at its previous update.
    static void Update(Entity* entity) { entity->UpdateSelf(100); }

    TestMachine machine;
    RunningGame game;
    Region* region = nullptr;
    Player* player = nullptr;
};

TEST_F(BoundingVolumes, ReportsOnlyWhatCrossedTheEdgeBetweenTwoUpdates) {
    CrossingLog log;
    Entity* resident = Walker(Vec3(1.0f, 0.0f, 0.0f));
    Entity* visitor = Walker(Vec3(30.0f, 0.0f, 0.0f));
    auto* volume = Place<BoundingVolume>("Records/Volumes/Plain.dbr");
    ASSERT_NE(volume, nullptr);
    volume->InitialUpdate();
    // The volume is never drawn.
    EXPECT_FALSE(volume->IsVisible());
    const std::uint32_t r = resident->GetObjectId(), v = visitor->GetObjectId();
    // The initial update records the resident already inside at x = 1, so the first step below
    // reports no entry for it.
    EXPECT_EQ(volume->GetEntitiesInVolume(), std::vector<std::uint32_t>{r});

    struct Step {
        Vec3 visitorAt;
        Vec3 residentAt;
        std::vector<long long> crossings;
    };
    // Traced with radius 5. Step 2 moves the visitor from 30 to 2 and reports +v. Step 3 leaves
    // the visitor at (2,0,1), about 2.24 from the centre and still inside, so only the resident's
    // move to 40 is reported, as -r. Step 4 reports -v.
    const std::vector<Step> steps = {
        {Vec3(30, 0, 0), Vec3(1, 0, 0), {}},  // present at the start: no event
        {Vec3(2, 0, 0), Vec3(1, 0, 0), {v}},  // walks in
        {Vec3(2, 0, 1), Vec3(40, 0, 0), {-static_cast<long long>(r)}},
        {Vec3(50, 0, 0), Vec3(40, 0, 0), {-static_cast<long long>(v)}},
    };
    // Each step starts with an empty log, so it checks only the crossings of its own update.
    for (const Step& step : steps) {
        log.crossings.clear();
        Put(visitor, step.visitorAt);
        Put(resident, step.residentAt);
        Update(volume);
        EXPECT_EQ(log.crossings, step.crossings);
    }
    // In and out again between two updates: nothing.
    log.crossings.clear();
    // Both moves happen before the update, which sees only the last position, at 60. The volume
    // never knew the visitor was inside.
    Put(visitor, Vec3(0, 0, 0));
    Put(visitor, Vec3(60, 0, 0));
    Update(volume);
    EXPECT_TRUE(log.crossings.empty());
    EXPECT_TRUE(volume->GetEntitiesInVolume().empty());

    // Strictly inside: the sphere itself is outside.
    EXPECT_TRUE(volume->IsPointInsideVolume(WorldVec3(region, Vec3(4.99f, 0, 0))));
    // A point at exactly the radius counts as outside.
    EXPECT_FALSE(volume->IsPointInsideVolume(WorldVec3(region, Vec3(5.0f, 0, 0))));
    const WorldVec3 random = volume->GetRandomPointInsideVolume();
    // Each coordinate is checked against 5, which bounds the cube around the sphere rather than
    // the sphere itself.
    for (float c : {random.local.x, random.local.y, random.local.z})
        EXPECT_LE(std::abs(c), 5.0f);
}

TEST_F(BoundingVolumes, NestedVolumesAreMadeFromTheRadiiAndIndexedInsideOut) {
    struct Case {
        const char* record;
        std::vector<float> radii;  // after attaching
    };
    // For the music record the nested radii are 5, 0 and 20, yet only two volumes remain after
    // attaching, so the zero entry makes none. Each expected list is compared in volume order,
    // innermost first.
    const Case cases[] = {
        {"Records/Volumes/MusicEvent.dbr", {5.0f, 20.0f}},  // 5, 0, 20
        {"Records/Volumes/BossLair.dbr", {4.0f, 9.0f, 14.0f}},
        // Negative radii are taken for the first, third and fourth volume only.
        {"Records/Volumes/NegativeRadii.dbr", {-4.0f, -2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Only the nested volumes are tied to the world, through the anchor they attach to. The
        // multiple object itself is never placed.
        auto* multiple = Objects().CreateObjectFromFile<BoundingVolumeMultiple>(c.record);
        ASSERT_NE(multiple, nullptr);
        Entity* anchor = Walker(Vec3(10.0f, 0.0f, 10.0f));
        multiple->AttachVolumes(anchor);
        std::vector<float> radii;
        for (const auto& nested : multiple->GetVolumes()) {
            radii.push_back(nested.radius);
            EXPECT_TRUE(nested.attached);
            const auto* volume = Objects().GetObject<BoundingVolume>(nested.volumeId);
            ASSERT_NE(volume, nullptr);
            // Every nested volume follows the anchor as its attach parent.
            EXPECT_EQ(volume->GetAttachParentId(), anchor->GetObjectId());
            EXPECT_TRUE(volume->IsInWorld());
        }
        EXPECT_EQ(radii, c.radii);
        // The innermost id is kept before destruction, so the check after it can show that the
        // nested volumes are destroyed along with their owner.
        const std::uint32_t inner = multiple->GetVolumes().front().volumeId;
        Objects().DestroyObject(multiple);
        EXPECT_EQ(Objects().GetObject(inner), nullptr);  // the nested volumes go with it
    }
}

// Index 0 is the inner volume and index 1 the mid one. The step lambda moves the player and then
// updates both volumes, inner first.
TEST_F(BoundingVolumes, EventMusicPlaysOnceAndTheMidVolumeFadesTheMusic) {
    auto* music = Place<BoundingVolumeMusicEvent>("Records/Volumes/MusicEvent.dbr");
    ASSERT_NE(music, nullptr);
    music->InitialUpdate();
    Update(music);  // attaches its volumes to itself
    auto* inner = Objects().GetObject<BoundingVolume>(music->GetVolumes()[0].volumeId);
    auto* mid = Objects().GetObject<BoundingVolume>(music->GetVolumes()[1].volumeId);
    ASSERT_TRUE(inner && mid);
    inner->InitialUpdate();
    mid->InitialUpdate();
    Jukebox& jukebox = *gGameEngine->GetJukebox();
    auto step = [&](const Vec3& at) {
        Put(player, at);
        Update(inner);
        Update(mid);
    };
    // At x = 10 the player is inside the mid radius of 20 but outside the inner radius of 5. Only
    // the mid volume reacts, fading the music over 5000 ms.
    step(Vec3(10, 0, 0));  // into the mid volume
    EXPECT_TRUE(jukebox.IsMusicFadedOut());
    EXPECT_EQ(jukebox.GetLastFadeMs(), 5000);
    step(Vec3(1, 0, 0));  // into the inner one
    step(Vec3(10, 0, 0));
    step(Vec3(1, 0, 0));  // and in again
    // The inner volume was entered twice, yet the event music started once and the volume counts
    // as done.
    EXPECT_EQ(jukebox.GetEventMusicCount(), 1);
    EXPECT_EQ(jukebox.GetEventMusic(), "Music/Event.dbr");
    EXPECT_TRUE(music->IsDone());
}

// The guest is not the main player, yet entering the mid volume still fades the music. Removing
// and destroying the guest must count as an exit at the next update, or the fade would never be
// undone.
TEST_F(BoundingVolumes, APlayerWhoLeavesTheGameInsideAVolumeStillCountsAsLeavingIt) {
    auto* music = Place<BoundingVolumeMusicEvent>("Records/Volumes/MusicEvent.dbr");
    ASSERT_NE(music, nullptr);
    Update(music);
    auto* mid = Objects().GetObject<BoundingVolume>(music->GetVolumes()[1].volumeId);
    ASSERT_NE(mid, nullptr);
    mid->InitialUpdate();
    Player* guest = MakePlayer(PlayerId(1, 0x457), L"Guest", 4);
    Put(guest, Vec3(10, 0, 0));
    Update(mid);
    Jukebox& jukebox = *gGameEngine->GetJukebox();
    ASSERT_TRUE(jukebox.IsMusicFadedOut());
    World::Get().RemoveEntity(guest);
    Objects().DestroyObject(guest);
    Update(mid);
    EXPECT_FALSE(jukebox.IsMusicFadedOut());
}

// The lair is created from a record and attached to a boss entity at the origin. Index 2 is its
// outer volume and index 1 its mid one, and only these two are updated here.
TEST_F(BoundingVolumes, ABossVolumeFadesTheMusicAtItsOuterEdgeUntilTheBossDies) {
    auto* lair =
        Objects().CreateObjectFromFile<BoundingVolumeBossMonster>("Records/Volumes/BossLair.dbr");
    ASSERT_NE(lair, nullptr);
    Entity* boss = Walker(Vec3());
    lair->SetBossId(boss->GetObjectId());
    lair->AttachVolumes(boss);
    auto* outer = Objects().GetObject<BoundingVolume>(lair->GetVolumes()[2].volumeId);
    auto* mid = Objects().GetObject<BoundingVolume>(lair->GetVolumes()[1].volumeId);
    outer->InitialUpdate();
    mid->InitialUpdate();
    Jukebox& jukebox = *gGameEngine->GetJukebox();
    Put(player, Vec3(7, 0, 7));  // in the mid and the outer volume
    Update(outer);
    Update(mid);
    EXPECT_TRUE(jukebox.IsMusicFadedOut());
    // The media recorder counts fade-out calls, so a second fade would show as 2.
    EXPECT_EQ(MediaRecorder::Get().Count(MediaCall::MusicFadeOut), 1u);

    GameEvent_CreatureStartDeath death;
    death.objectId = boss->GetObjectId();
    // A death-start event carrying the boss's id ends the lair.
    SendGameEvent(death, "CreatureStartDeath");
    EXPECT_TRUE(lair->IsDone());
    Put(player, Vec3(50, 0, 0));
    Update(outer);
    Put(player, Vec3(7, 0, 7));
    Update(outer);
    // After the boss's death the player leaves the outer volume and enters it again, but the count
    // stays at one fade.
    EXPECT_EQ(MediaRecorder::Get().Count(MediaCall::MusicFadeOut), 1u);
    // The lair was never placed through the fixture's helper, so the test destroys it itself.
    Objects().DestroyObject(lair);
}

// The monster creates its own lair at its initial update. Both the lair and its three nested
// volumes attach to the monster, and the lair stores the monster as its boss.
TEST_F(BoundingVolumes, ABossBringsItsLairAndItsMusicAndTakesThemAway) {
    auto* boss = Place<Monster>("Records/Volumes/LairBoss.dbr", Vec3(20, 0, 20));
    ASSERT_NE(boss, nullptr);
    boss->InitialUpdate();
    auto* lair = Objects().GetObject<BoundingVolumeBossMonster>(boss->GetBossBoundingVolumeId());
    ASSERT_NE(lair, nullptr);
    EXPECT_EQ(lair->GetBossId(), boss->GetObjectId());
    EXPECT_EQ(lair->GetAttachParentId(), boss->GetObjectId());
    std::vector<std::uint32_t> nested;
    for (const auto& volume : lair->GetVolumes()) {
        const auto* entity = Objects().GetObject<BoundingVolume>(volume.volumeId);
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->GetAttachParentId(), boss->GetObjectId());
        EXPECT_TRUE(entity->IsInWorld());
        nested.push_back(volume.volumeId);
    }
    EXPECT_EQ(nested.size(), 3u);

    // Five units from the boss at (20,0,20).
    Put(player, Vec3(25, 0, 20));  // within the music radius
    // The boss's own update, not a volume's, sets the player's boss music and makes the jukebox
    // track this boss.
    boss->UpdateSelf(100);
    EXPECT_EQ(player->GetBossMusic(), "Music/Boss.dbr");
    EXPECT_EQ(gGameEngine->GetJukebox()->GetTrackedBoss(), boss->GetObjectId());

    const std::uint32_t lairId = lair->GetObjectId();
    // Removing and destroying the boss also destroys its lair and every nested volume, checked by
    // the ids kept beforehand.
    World::Get().RemoveEntity(boss);
    Objects().DestroyObject(boss);
    EXPECT_EQ(Objects().GetObject(lairId), nullptr);
    for (std::uint32_t id : nested)
        EXPECT_EQ(Objects().GetObject(id), nullptr);
}

TEST_F(BoundingVolumes, AOneShotSoundPlaysOnceAndLeavesAfterItsOwnUpdate) {
    auto* oneShot = Place<BoundingVolumeSoundFxOneShot>("Records/Volumes/OneShot.dbr");
    ASSERT_NE(oneShot, nullptr);
    oneShot->InitialUpdate();
    const std::uint32_t id = oneShot->GetObjectId();
    Walker(Vec3(1, 0, 0));
    // The walker is inside the volume but is not the local player, so nothing plays.
    Update(oneShot);  // not the local player: nothing plays
    EXPECT_EQ(MediaRecorder::Get().Count(MediaCall::SoundPlay), 0u);
    Put(player, Vec3(2, 0, 0));
    Update(oneShot);
    EXPECT_EQ(MediaRecorder::Get().Count(MediaCall::SoundPlay), 1u);
    // Still whole after its own update; the frame's step takes it away.
    ASSERT_EQ(Objects().GetObject(id), oneShot);
    EXPECT_TRUE(oneShot->HasPlayed());
    // Flushing the deferred removals performs the frame's removal step, after which the object is
    // gone.
    Singleton<DeathRemovals>::Get().Flush();
    EXPECT_EQ(Objects().GetObject(id), nullptr);
}

// Enabling the cycle first lets each step check that an active volume takes it over and hands it
// back.
TEST_F(BoundingVolumes, LerpDaylightFollowsTheLocalPlayerOutToTheEndHour) {
    DayNightManager& dayNight = Singleton<DayNightManager>::Get();
    dayNight.Enable(true);
    auto* lerp = Place<BoundingVolumeLerpDaylight>("Records/Volumes/LerpDaylight.dbr");
    ASSERT_NE(lerp, nullptr);
    lerp->InitialUpdate();
    // The walk starts over from 0 at activation; the start hour follows the farthest distance.
    struct Step {
        float x;
        bool active;
        float startTime;
    };
    // Worked case: x = 6 gives 6 + 12 × 6/8 = 15. At x = 9, beyond the 8 units of the walk, the
    // volume turns inactive and the start hour keeps its last value of 15.
    const Step steps[] = {
        {4.0f, true, 12.0f},  // 6 + 12 x 4/8
        {2.0f, true, 12.0f},  // nearer again: the farthest distance holds
        {6.0f, true, 15.0f},
        {9.0f, false, 15.0f},  // past the radius to the end hour: the cycle is handed back
    };
    for (const Step& step : steps) {
        Put(player, Vec3(step.x, 0.0f, 0.0f));
        Update(lerp);
        // While active, the volume is registered for forced updates and the day-night cycle is
        // disabled. These three checks flip together on every step.
        EXPECT_EQ(lerp->IsActive(), step.active) << step.x;
        EXPECT_FLOAT_EQ(dayNight.GetStartTime(), step.startTime) << step.x;
        EXPECT_EQ(gEngine->IsRegisteredForForcedUpdates(lerp->GetObjectId()), step.active);
        EXPECT_EQ(dayNight.IsEnabled(), !step.active);
    }
}

TEST_F(BoundingVolumes, OverlappingDaylightVolumesHandTheCycleBackOnlyWhenTheLastLetsGo) {
    // The wide volume has radius 10 and reaches the end hour at 20 units, against 8 for the narrow
    // one.
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Volumes/WideLerpDaylight.dbr",
        R"({"Class": "BoundingVolumeLerpDaylight", "radius": 10.0, "startHour": 6.0,
            "endHour": 18.0, "radiusToEndHour": 20.0})"));
    DayNightManager& dayNight = Singleton<DayNightManager>::Get();
    dayNight.Enable(true);
    auto* narrow = Place<BoundingVolumeLerpDaylight>("Records/Volumes/LerpDaylight.dbr");
    auto* wide = Place<BoundingVolumeLerpDaylight>("Records/Volumes/WideLerpDaylight.dbr");
    ASSERT_TRUE(narrow && wide);
    narrow->InitialUpdate();
    wide->InitialUpdate();
    // The narrow one takes the cycle first and lets go first.
    for (const float x : {4.0f, 9.0f, 21.0f}) {
        Put(player, Vec3(x, 0.0f, 0.0f));
        // Both volumes are updated before the check, so it sees the combined state of this
        // position.
        Update(narrow);
        Update(wide);
        EXPECT_EQ(dayNight.IsEnabled(), !narrow->IsActive() && !wide->IsActive()) << x;
    }
    EXPECT_TRUE(dayNight.IsEnabled());
}

TEST_F(BoundingVolumes, PlaylistsChangeForTheLocalPlayerAlone) {
    auto* playlist = Place<BoundingVolumeChangePlaylist>("Records/Volumes/ChangePlaylist.dbr");
    ASSERT_NE(playlist, nullptr);
    playlist->InitialUpdate();
    Jukebox& jukebox = *gGameEngine->GetJukebox();
    Walker(Vec3(1, 0, 0));
    // Only the walker is inside, so no playlist is set.
    Update(playlist);
    EXPECT_EQ(jukebox.GetMusicPlaylist(), "");
    Put(player, Vec3(1, 0, 1));
    Update(playlist);
    EXPECT_EQ(jukebox.GetMusicPlaylist(), "Music/Cave");
    EXPECT_EQ(jukebox.GetAmbientPlaylist(), "Ambience/Cave");
    // The ambient playlist is changed without being loaded at once.
    EXPECT_FALSE(jukebox.IsAmbientLoadedNow());
}

// The log spans both updates. It holds only the exit, even though the walker entered at the first
// update, so this volume sends no enter events.
TEST_F(BoundingVolumes, AWindVolumeBlowsEachUpdateAndSendsOnlyItsExits) {
    CrossingLog log;
    auto* wind = Place<BoundingVolumeWind>("Records/Volumes/Wind.dbr", Vec3(3, 0, 3));
    ASSERT_NE(wind, nullptr);
    wind->InitialUpdate();
    Entity* walker = Walker(Vec3(3, 0, 4));
    Update(wind);
    // The wind field keys its entries by the volume's object id and holds the volume's strength,
    // radius and world position.
    const GrassWind* blown = GrassWindField::Get().Find(wind->GetObjectId());
    ASSERT_NE(blown, nullptr);
    EXPECT_FLOAT_EQ(blown->strength, 5.0f);
    EXPECT_FLOAT_EQ(blown->radius, 6.0f);
    EXPECT_EQ(blown->position, WorldVec3(region, Vec3(3, 0, 3)));
    Put(walker, Vec3(40, 0, 0));
    // Turning the wind off and changing its direction leave the entry's strength at 5 after the
    // next update.
    wind->SetWindOn(false);
    wind->SetWindDirection(Vec2(0.0f, 2.0f));
    Update(wind);
    EXPECT_EQ(log.crossings,
              std::vector<long long>{-static_cast<long long>(walker->GetObjectId())});
    EXPECT_FLOAT_EQ(GrassWindField::Get().Find(wind->GetObjectId())->strength, 5.0f);  // still
    const std::uint32_t id = wind->GetObjectId();
    // Removing and destroying the volume removes its entry from the wind field.
    World::Get().RemoveEntity(wind);
    Objects().DestroyObject(wind);
    EXPECT_EQ(GrassWindField::Get().Find(id), nullptr);
}

}  // namespace
}  // namespace GAME::test
