// A runner that stops on its way in its step, and whose brain on the deciding machine moves it on
// at once, is stepped round alike on every machine: the others hear of the new move at the meeting.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/world/nav/Path.h"
#include "Game/characters/movement/CharacterMovementManager.h"
#include "characters/MovementTestSupport.h"
#include "support/FloorPoint.h"

namespace GAME::test {
namespace {

struct Step {
    Vec3 at;
    bool aside;  // on a local path round others
};

// The walker's steps as a neighbour stops near its way: the neighbour's next move comes in its
// own step (`atOnce`, as its brain on the deciding machine makes it) or after the walker's step
// (as the other machines hear of it).
std::vector<Step> WalkPastAStoppingNeighbour(bool atOnce) {
    SampleWorldCopy copy;
    TestMachine tm{copy.Root()};
    InitializeObjects();
    EXPECT_TRUE(World::Get().LoadLevel("Levels/Sample/Sample.level"));
    Region* meadow = World::Get().GetRegion("Meadow");
    auto at = [meadow](float x, float z) { return FloorPoint(meadow, x, z); };
    auto place = [&](float x, float z, const Vec3& facing) {
        auto* c = Singleton<ObjectManager>::Get().CreateObjectFromFile<Character>(
            "Records/Test/Runner.dbr");
        const WorldVec3 p = at(x, z);
        World::Get().AddEntity(
            c, WorldCoords(meadow, Coords::FromDirection(p.local, facing, Vec3(0, 1, 0))), true);
        c->InitialUpdate();
        c->ResetMovementManager();
        PlayRun(*c);
        return c;
    };
    gEngine->SetNetworkMode(true, false);
    Character* walker = place(10, 25, Vec3(0, 0, 1));
    // It stops beside the walker's way, out of its cone; a step along its run on lies in it.
    Character* neighbour = place(12.2f, 26.15f, Vec3(-1, 0, 0));
    neighbour->MoveTo(at(11.2f, 26.15f), 0.0f);
    std::vector<Step> steps;
    int stops = 0;
    for (int frame = 0; frame < 40; ++frame) {
        gEngine->AdvanceFrame(kFrameMs);
        const bool moving = neighbour->IsMoving();
        neighbour->UpdateSelf(kFrameMs);
        const bool stopped = moving && !neighbour->IsMoving();
        stops += stopped;
        if (stopped && atOnce)
            neighbour->MoveTo(at(2, 26.15f), 0.0f);
        if (stopped)
            walker->MoveTo(at(10, 40), 0.0f);
        walker->UpdateSelf(kFrameMs);
        if (stopped && !atOnce)
            neighbour->MoveTo(at(2, 26.15f), 0.0f);
        neighbour->PreAnimationUpdate(kFrameMs);
        walker->PreAnimationUpdate(kFrameMs);
        steps.push_back({walker->GetCoords().coords.origin,
                         walker->GetMovementManager().GetLocalPath() != nullptr});
    }
    EXPECT_EQ(stops, 1);
    gEngine->SetNetworkMode(false, false);
    ShutdownObjects();
    return steps;
}

TEST(StoppedNeighbour, IsSteppedRoundAlikeWhenItsNewMoveComesInItsStepOrAtTheMeeting) {
    const std::vector<Step> deciding = WalkPastAStoppingNeighbour(true);
    const std::vector<Step> hearing = WalkPastAStoppingNeighbour(false);
    ASSERT_EQ(deciding.size(), hearing.size());
    for (std::size_t i = 0; i < deciding.size(); ++i) {
        EXPECT_EQ(deciding[i].at, hearing[i].at) << i;
        EXPECT_EQ(deciding[i].aside, hearing[i].aside) << i;
    }
}

}  // namespace
}  // namespace GAME::test
