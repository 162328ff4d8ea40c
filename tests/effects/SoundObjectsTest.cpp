/*
 * Tests for SoundObject, which holds an ambient sound and a periodic sound. They cover how periods
 * are drawn, skipped and played; when the ambient starts; fading by the listener's distance; and
 * editor behaviour. The fixture puts the listener's ears at the origin, and Place adds an object
 * at (3, 0, 4) before running InitialUpdate. PlayTimes then steps the object in 100 ms frames and
 * records the game time of each step in which the pack's play count rose.
 */
#include <vector>

#include "EffectsTestSupport.h"
#include "Engine/media/EditorFilter.h"
#include "Engine/media/sound/SoundManager.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/sys/RandomUniform.h"
#include "Game/core/GameEngine.h"
#include "Game/world/sounds/SoundObject.h"

namespace GAME::test {
namespace {

class SoundObjects : public EffectsTest {
protected:
    // Ears at the origin put the placed sounds 5 away, because (3, 0, 4) has length 5.
    SoundObjects() { SoundManager::Get().SetEarsPosition(WorldVec3(region, Vec3(0, 0, 0))); }

    SoundObject* Place(const char* record) {
        SoundObject* sound = Make<SoundObject>(record);
        World::Get().AddEntity(sound, At(3, 0, 4), false);
        sound->InitialUpdate();
        return sound;
    }
    // Game times at which the pack played, over `ms` of 100 ms frames.
    std::vector<std::uint64_t> PlayTimes(SoundObject* sound, SoundPak* pack, int ms) {
        std::vector<std::uint64_t> times;
        std::uint64_t seen = pack->GetPlayCount();
        for (int t = 0; t < ms; t += 100) {
            Frame(100, {sound->GetObjectId()});
            if (pack->GetPlayCount() != seen)
                times.push_back(gEngine->GetGameTime());
            seen = pack->GetPlayCount();
        }
        return times;
    }
};

TEST_F(SoundObjects, RandomPeriodsComeFromTheRootsGeneratorWithinTheirRange) {
    // InitializeObjects supplies the game root whose generator draws the periods. ShutdownObjects
    // at the end releases it.
    InitializeObjects();
    gGameEngine->GetRandomGen().Seed(4242);
    RandomUniform mirror;
    mirror.Seed(4242);
    SoundObject* birds = Place("Records/Sounds/Objects/Birds.dbr");
    SoundPak* call = birds->GetPeriodic().GetSound();
    ASSERT_NE(call, nullptr);

    const std::vector<std::uint64_t> times = PlayTimes(birds, call, 30000);
    ASSERT_GE(times.size(), 5u);
    std::uint64_t expected = 0;
    for (std::uint64_t played : times) {
        // Each play consumes one period from the mirror, in order, and the period must lie within
        // 2000 to 5000 ms.
        const int period = mirror.IGenerate(2000, 5000);
        EXPECT_GE(period, 2000);
        EXPECT_LE(period, 5000);
        // Played on the first 100 ms frame that takes the countdown below 1.
        expected += static_cast<std::uint64_t>((period + 99) / 100 * 100);
        EXPECT_EQ(played, expected);
    }
    ShutdownObjects();
}

TEST_F(SoundObjects, WithoutTheRootRandomPeriodsTakeTheirMinimumAndSayItOnce) {
    SoundObject* birds = Place("Records/Sounds/Objects/Birds.dbr");
    // Without a root the period falls back to its minimum of 2000. That gives plays at 2000, 4000
    // and 6000, and the warning is logged once.
    EXPECT_EQ(birds->GetPeriodic().GetCountdown(), 2000);
    const std::vector<std::uint64_t> times =
        PlayTimes(birds, birds->GetPeriodic().GetSound(), 6000);
    EXPECT_EQ(times, (std::vector<std::uint64_t>{2000, 4000, 6000}));
    EXPECT_EQ(tm.CountLog("no game root"), 1);
}

TEST_F(SoundObjects, APeriodStillPlayingIsSkippedAndTheAmbientWaitsForTheFirstUpdate) {
    // Every 1000 ms a call of 1500 ms: the call due at 2000 ms is still sounding.
    SoundObject* bell = Make<SoundObject>("Records/Sounds/Objects/Bell.dbr");
    SoundPak* wind = bell->GetAmbient().GetSound();
    // The ambient does not start until InitialUpdate. Outside the editor the object is invisible,
    // and its ambient is one-shot and silent at first.
    EXPECT_FALSE(bell->GetAmbient().IsStarted());
    World::Get().AddEntity(bell, At(3, 0, 4), false);
    bell->InitialUpdate();
    EXPECT_FALSE(bell->IsVisible());
    EXPECT_TRUE(bell->GetAmbient().IsStarted());
    EXPECT_FALSE(bell->GetAmbient().IsLooping());
    EXPECT_TRUE(wind->GetPlayCount() == 0);

    const std::vector<std::uint64_t> times = PlayTimes(bell, bell->GetPeriodic().GetSound(), 5000);
    // The bell is due every 1000 ms, but each call lasts 1500 ms. The calls at 2000 and 4000 fall
    // while the previous one is still sounding and are skipped.
    EXPECT_EQ(times, (std::vector<std::uint64_t>{1000, 3000, 5000}));
    EXPECT_FALSE(wind->GetPlayCount() == 0);
    EXPECT_FLOAT_EQ(wind->GetLastPlayed().where.local.x, 3.0f);

    // A one-shot ambient heard from beyond eight falloffs fades out.
    wind->SetInfiniteLoop(true);
    wind->Play(WorldVec3(region, Vec3(3, 0, 4)));
    // The listener moves 161 away along z, and the next update is expected to fade the ambient
    // over 500 ms.
    SoundManager::Get().SetEarsPosition(WorldVec3(region, Vec3(3, 0, 4 + 161)));
    Frame(100, {bell->GetObjectId()});
    EXPECT_FLOAT_EQ(wind->GetLastFadeTime(), 500.0f);
}

TEST_F(SoundObjects, StartOnLoadLoopsAtOnceUnlessTheListenerIsNowhere) {
    SoundObject* waterfall = Make<SoundObject>("Records/Sounds/Objects/Waterfall.dbr");
    SoundPak* roar = waterfall->GetAmbient().GetSound();
    // Make alone starts this ambient, before any AddToWorld or update. It plays once, looping,
    // after one falloff check.
    ASSERT_EQ(roar->GetPlayCount(), 1u);
    EXPECT_TRUE(roar->GetLastPlayed().looping);
    EXPECT_EQ(roar->GetFalloffCheckCount(), 1);

    // With the ears at a default WorldVec3, the same record starts nothing.
    SoundManager::Get().SetEarsPosition(WorldVec3());
    SoundObject* quiet = Make<SoundObject>("Records/Sounds/Objects/Waterfall.dbr");
    EXPECT_TRUE(quiet->GetAmbient().GetSound()->GetPlayCount() == 0);
}

// A period far below 0 is due every update, as one of 0 is, and never wraps round to a long wait.
TEST_F(SoundObjects, APeriodBelowZeroIsDueAtEveryUpdate) {
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Sounds/Objects/Backwards.dbr",
        R"({"Class": "SoundObject", "periodicSound": "Records/Sounds/Effects/Birdcall.dbr",
            "soundPeriod": -3.0e9})"));
    SoundObject* birds = Place("Records/Sounds/Objects/Backwards.dbr");
    SoundPak* call = birds->GetPeriodic().GetSound();
    ASSERT_NE(call, nullptr);
    for (int frame = 1; frame <= 3; ++frame) {
        // Each 2000 ms step outlasts the 1500 ms call, so every step plays once more.
        Frame(2000, {birds->GetObjectId()});  // the call lasts 1500 ms
        EXPECT_EQ(call->GetPlayCount(), static_cast<std::uint64_t>(frame));
    }
}

TEST_F(SoundObjects, InTheEditorNothingPlaysAndTheObjectIsListed) {
    gEngine->SetEditor(true);
    SoundObject* bell = Place("Records/Sounds/Objects/Bell.dbr");
    const std::uint32_t id = bell->GetObjectId();
    EXPECT_TRUE(bell->IsVisible());
    // In the editor the object becomes visible and is filed under category 2. After it is
    // destroyed the filter returns -1 for its id.
    EXPECT_EQ(EditorFilter::Get().GetCategory(id), 2);
    Frames(30, 100, {id});
    EXPECT_TRUE(bell->GetAmbient().GetSound()->GetPlayCount() == 0);
    EXPECT_TRUE(bell->GetPeriodic().GetSound()->GetPlayCount() == 0);
    Objects().DestroyObject(bell);
    EXPECT_EQ(EditorFilter::Get().GetCategory(id), -1);
}

}  // namespace
}  // namespace GAME::test
