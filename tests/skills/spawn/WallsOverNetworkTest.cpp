// Rings of walls across a server and a client: the deciding machine plans the places, every
// machine raises the same walls, and they fall alike when their time is up, when the skill is
// used again or stopped. A client may let only its own walls fall.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/media/MediaRecorder.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/world/World.h"
#include "Game/core/GameConstants.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/PlayerManagerServer.h"
#include "Game/core/players/PlayerNetInfo.h"
#include "Game/core/players/Team.h"
#include "Game/skills/manager/SkillCommands.h"
#include "Game/skills/manager/SkillManager.h"
#include "Game/skills/spawn/Skill_DefensiveWall.h"
#include "characters/MovementTestSupport.h"
#include "skills/WeaponSkillTestSupport.h"
#include "support/FloorPoint.h"
#include "support/NetTestGame.h"
#include "support/Records.h"

namespace GAME::test {
namespace walls_net {

constexpr std::uint32_t kMason = (1u << 28) | 0x100;  // the client's own character
constexpr std::uint32_t kWarden = 0x0F000200;         // decided on the server
constexpr int kFrameMs = 33;
// The three references follow the order of skillName1, skillName2 and skillName3 in kMasonRecord.
constexpr std::uint32_t kRing = 0;  // skill references
constexpr std::uint32_t kGround = 1;
constexpr std::uint32_t kBroken = 2;

// Place builds both the mason and the warden from this record, so each of them has all three wall
// skills.
constexpr const char* kMasonRecord = R"({"Class": "Character", "characterLife": 500,
    "characterMana": 500,
    "skillName1": "Records/NetWall/Ring.dbr", "skillLevel1": 1,
    "skillName2": "Records/NetWall/Ground.dbr", "skillLevel2": 1,
    "skillName3": "Records/NetWall/Broken.dbr", "skillLevel3": 1})";
// Two rings, four walls each, for two seconds.
constexpr const char* kRingRecord = R"({"Class": "Skill_DefensiveWall", "skillMaxLevel": 1,
    "spawnObjects": ["Records/NetWall/Wall.dbr"], "spawnObjectsTimeToLive": [2],
    "spawnObjectsNumberOfRings": [2], "spawnObjectsSpacingAngle": 90,
    "spawnObjectsDistanceInnerCircle": 3, "spawnObjectsDistanceIncrement": 2,
    "skillManaCost": [10]})";
// One ring of three around the clicked point, standing until the next use.
constexpr const char* kGroundRecord = R"({"Class": "Skill_DefensiveGround", "skillMaxLevel": 1,
    "spawnObjects": ["Records/NetWall/Wall.dbr"], "spawnObjectsNumberOfRings": [1],
    "spawnObjectsSpacingAngle": 120, "spawnObjectsDistanceInnerCircle": 2,
    "skillDeactivatedSound": "Records/NetWall/Crumble.dbr"})";
// No spacing: no ring can be laid out.
constexpr const char* kBrokenRecord = R"({"Class": "Skill_DefensiveWall", "skillMaxLevel": 1,
    "spawnObjects": ["Records/NetWall/Wall.dbr"], "spawnObjectsNumberOfRings": [2]})";
// A run speed of 0 keeps walls from moving, so their positions stay comparable across machines
// between frames.
constexpr const char* kWall = R"({"Class": "Monster", "characterLife": 100,
    "characterRunSpeed": 0, "controller": "Records/NetWall/WallAI.dbr"})";

// A wall missing on a machine is recorded as just its id, with alive false and zero coordinates,
// so the defaulted comparison makes it differ from a machine that still has it.
struct WallView {
    std::uint32_t id = 0;
    bool alive = false;
    bool sameTeam = false;
    float x = 0.0f;
    float z = 0.0f;
    bool operator==(const WallView&) const = default;
};

class WallsOverNetwork : public ::testing::Test {
protected:
    // copy is declared before game, so the sample world copy exists when game is built from its
    // root.
    WallsOverNetwork() : game(1, copy.Root()) {
        // Each machine registers the same records and loads the same level under its own scope, so
        // server and client hold identical characters and skills.
        for (TestMachine* tm : game.Machines()) {
            MachineScope scope(tm->machine());
            AddRecordTexts({{"Records/NetWall/Mason.dbr", kMasonRecord},
                            {"Records/NetWall/Ring.dbr", kRingRecord},
                            {"Records/NetWall/Ground.dbr", kGroundRecord},
                            {"Records/NetWall/Broken.dbr", kBrokenRecord},
                            {"Records/NetWall/Wall.dbr", kWall},
                            {"Records/NetWall/WallAI.dbr", R"({"Class": "ControllerMonster"})"},
                            {"Records/NetWall/Crumble.dbr", R"({"Class": "SoundPak"})"}});
            InitializeObjects();
            // The meadow's ground and paths give the walls their places.
            EXPECT_TRUE(World::Get().LoadLevel("Levels/Sample/Sample.level"));
            game.TakeRole(*tm);
            for (auto [id, x] : {std::pair{kMason, 14.0f}, std::pair{kWarden, 17.0f}})
                Place(id, x);
        }
        // The mason's skills are decided on the client and the warden's on the server; one frame
        // then lets both settle before a test runs.
        ON_MACHINE(game.Client(0)) {
            Find(kMason)->GetSkillManager().SetAsControllingManager();
        }
        ON_MACHINE(game.Server()) {
            Find(kWarden)->GetSkillManager().SetAsControllingManager();
        }
        Frames(1);
    }
    ~WallsOverNetwork() override { game.OnEach(ShutdownObjects); }
    // Characters are placed on the floor of the Meadow region at z 20, so the level must be loaded
    // first; a failed assert returns early and leaves the character unplaced.
    static void Place(std::uint32_t id, float x) {
        auto* c = Singleton<ObjectManager>::Get().CreateObjectFromFile<Character>(
            "Records/NetWall/Mason.dbr", id);
        ASSERT_NE(c, nullptr);
        c->InitialUpdate();
        c->GetSkillManager().LoadSkills("Records/NetWall/Mason.dbr", 3);
        c->SetTeam(TeamManager::DefaultPlayerTeam());
        Region* meadow = World::Get().GetRegion("Meadow");
        ASSERT_NE(meadow, nullptr);
        PlaceOnFloor(c, meadow, x, 20);
    }
    // The cast is used for all three references, and callers dereference the result without a null
    // check.
    static Skill_DefensiveWall* Skill(std::uint32_t owner, std::uint32_t reference) {
        return Singleton<ObjectManager>::Get().GetObject<Skill_DefensiveWall>(
            Find(owner)->GetSkillManager().GetSkillIdFromReference(reference));
    }
    // On each machine, every wall still found for the ring and ground skills gets its first update
    // if it has not had one, and is then updated. The owner's skill manager is updated after its
    // walls; the broken skill is skipped because it raises nothing.
    void Frames(int count) {
        game.RunFrames(count, kFrameMs, [](TestMachine&, int) {
            for (std::uint32_t owner : {kMason, kWarden}) {
                for (std::uint32_t reference : {kRing, kGround})
                    for (std::uint32_t wall : Skill(owner, reference)->GetWalls())
                        if (Character* c = Find(wall)) {
                            if (!c->HasDoneInitialUpdate())
                                c->InitialUpdate();
                            c->UpdateSelf(kFrameMs);
                        }
                Find(owner)->GetSkillManager().Update(kFrameMs);
            }
        });
    }
    // Used by its deciding machine at the point dx metres along x from the owner; the point.
    Vec3 Raise(std::uint32_t owner, std::uint32_t reference, float dx = 0.0f) {
        // Only the deciding machine activates the skill; Pump then carries the result to the other
        // machine.
        TestMachine& decider = owner == kMason ? game.Client(0) : game.Server();
        Vec3 clicked;
        ON_MACHINE(decider) {
            WorldVec3 at = Find(owner)->GetPosition();
            at.Translate(Vec3(dx, 0, 0));
            // The clicked point is the owner's local position shifted by dx, returned so tests can
            // measure walls around it.
            clicked = at.local;
            Skill(owner, reference)->ActivateNow(*Find(owner), Name(), 0, at);
        }
        game.Pump();
        return clicked;
    }
    // The walls of one skill as each machine sees them.
    std::vector<std::vector<WallView>> Views(std::uint32_t owner,
                                             const std::vector<std::uint32_t>& ids) {
        // One vector per machine, each built in the order of ids, so two machines agree only when
        // every wall matches.
        return game.OnEach([&] {
            std::vector<WallView> views;
            for (std::uint32_t id : ids) {
                const Character* wall = Find(id);
                if (!wall) {
                    views.push_back({id});
                    continue;
                }
                const Vec3& at = wall->GetCoords().GetRegionCoords().origin;
                views.push_back(
                    {id, wall->IsAlive(),
                     wall->GetTeam().GetTeamMajor() == Find(owner)->GetTeam().GetTeamMajor(), at.x,
                     at.z});
            }
            return views;
        });
    }
    std::vector<std::uint32_t> WallsOn(TestMachine& tm, std::uint32_t owner,
                                       std::uint32_t reference) {
        return OnMachine(tm, [&] { return Skill(owner, reference)->GetWalls(); });
    }
    // A wall that no longer exists on a machine counts as fallen, as does one that exists but is
    // dead.
    void ExpectFallenEverywhere(const std::vector<std::uint32_t>& walls) {
        for (std::uint32_t id : walls)
            for (bool alive : game.OnEach([id] { return Find(id) && Find(id)->IsAlive(); }))
                EXPECT_FALSE(alive) << std::hex << id;
    }

    SampleWorldCopy copy;
    NetTestGame game;
};

TEST_F(WallsOverNetwork, TwoRingsStandAlikeEverywhereStaggeredAndFallWhenTheirTimeIsUp) {
    Raise(kMason, kRing);
    const std::vector<std::uint32_t> walls = WallsOn(game.Server(), kMason, kRing);
    // Two rings at 90 degree spacing give 4 walls each, 8 in total.
    ASSERT_EQ(walls.size(), 8u);
    EXPECT_EQ(WallsOn(game.Client(0), kMason, kRing), walls);
    const auto views = Views(kMason, walls);
    EXPECT_EQ(views[1], views[0]);
    // Four on the inner circle at 0, 90, 180, 270 degrees, four on the outer turned by 45.
    Vec3 centre = OnMachine(game.Server(),
                            [&] { return Find(kMason)->GetCoords().GetRegionCoords().origin; });
    // The first four walls are expected on the inner circle at radius 3 and the last four on the
    // outer circle at 3 + 2 = 5.
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const WallView& wall = views[0][i];
        EXPECT_TRUE(wall.alive && wall.sameTeam) << i;
        const float dx = wall.x - centre.x, dz = wall.z - centre.z;
        EXPECT_NEAR(std::hypot(dx, dz), i < 4 ? 3.0f : 5.0f, 0.01f) << i;
        const float degrees = std::atan2(dz, dx) * 180.0f / 3.14159265f;
        // Adding 360 keeps the angle positive, and the outer ring's 45 degree turn is added back,
        // so every wall lands on a multiple of 90. For example, an outer wall at 45 degrees gives
        // 45 + 360 + 45 = 450, and fmod by 90 gives 0. An inner wall at -90 gives 270, and fmod
        // gives 0. Values just under 90 from rounding are accepted too.
        const float step = std::fmod(degrees + 360.0f + (i < 4 ? 0.0f : 45.0f), 90.0f);
        EXPECT_TRUE(step < 0.1f || step > 89.9f) << i << ": " << degrees;
    }
    // 10 mana on each machine shows the cost was paid once and copied, not charged again on the
    // other machine.
    for (float mana : game.OnEach([] { return Find(kMason)->GetPlayStats().GetManaUsed(); }))
        EXPECT_FLOAT_EQ(mana, 10.0f);

    // Two seconds: the client sends the release and every wall falls everywhere.
    Frames(58);
    // 58 frames of 33 ms make 1914 ms, still short of the two second lifetime.
    EXPECT_EQ(WallsOn(game.Server(), kMason, kRing).size(), 8u);
    // Five more frames bring the total to 63 × 33 = 2079 ms, past two seconds.
    Frames(5);
    for (TestMachine* tm : game.Machines())
        EXPECT_TRUE(WallsOn(*tm, kMason, kRing).empty());
    ExpectFallenEverywhere(walls);
}

TEST_F(WallsOverNetwork, GroundWallsStandUntilTheNextUseWhichLetsTheOldOnesFallFirst) {
    // The warden's ground ring is centred 3 m along x from the warden, at the clicked point.
    const Vec3 first = Raise(kWarden, kGround, 3.0f);
    const std::vector<std::uint32_t> old = WallsOn(game.Server(), kWarden, kGround);
    ASSERT_EQ(old.size(), 3u);
    // Around the clicked point, not the caster.
    const auto views = Views(kWarden, old);
    EXPECT_EQ(views[1], views[0]);
    for (const WallView& wall : views[1])
        EXPECT_NEAR(std::hypot(wall.x - first.x, wall.z - first.z), 2.0f, 0.01f);
    // 120 frames of 33 ms are about 3960 ms, well beyond the ring skill's two seconds, yet the
    // ground walls stay because their record sets no lifetime.
    Frames(120);  // no lifetime
    EXPECT_EQ(WallsOn(game.Client(0), kWarden, kGround), old);

    // SoundPlay counts are taken per machine around the second use; the difference isolates the
    // Crumble sound played as the old ring goes.
    std::vector<std::uint64_t> soundsBefore =
        game.OnEach([] { return MediaRecorder::Get().Count(MediaCall::SoundPlay); });
    Raise(kWarden, kGround, -4.0f);
    const std::vector<std::uint64_t> soundsAfter =
        game.OnEach([] { return MediaRecorder::Get().Count(MediaCall::SoundPlay); });
    // One crumble for the old ring on each machine.
    for (std::size_t m = 0; m < soundsAfter.size(); ++m)
        EXPECT_EQ(soundsAfter[m] - soundsBefore[m], 1u) << m;
    // Two frames after the second use, the new ring of three exists alike on both machines and the
    // old one has fallen.
    Frames(2);
    const std::vector<std::uint32_t> fresh = WallsOn(game.Server(), kWarden, kGround);
    ASSERT_EQ(fresh.size(), 3u);
    EXPECT_EQ(WallsOn(game.Client(0), kWarden, kGround), fresh);
    ExpectFallenEverywhere(old);

    // Stopping the skill lets the walls fall on every machine.
    game.OnEach([&] { Skill(kWarden, kGround)->StopSkill(*Find(kWarden)); });
    // StopSkill is called on every machine, and two frames then pass before the walls are checked.
    Frames(2);
    ExpectFallenEverywhere(fresh);
}

TEST_F(WallsOverNetwork, TimedWallsFallWithTheSkillsLastPoint) {
    Raise(kMason, kRing);
    const std::vector<std::uint32_t> walls = WallsOn(game.Server(), kMason, kRing);
    ASSERT_EQ(walls.size(), 8u);
    // The point is taken back on the machine that decides the mason.
    OnMachine(game.Client(0), [&] { EXPECT_TRUE(Skill(kMason, kRing)->DecrementSkillLevel()); });
    game.Pump();
    // 63 frames make 2079 ms, past the ring's two seconds, measured after the level was taken back
    // on the client.
    Frames(63);  // past their two seconds
    ExpectFallenEverywhere(walls);
}

TEST_F(WallsOverNetwork, TheWallsOfAPlayerWhoLeavesFallEverywhere) {
    // Ground walls have no lifetime, so only the player's removal can make them fall here.
    Raise(kMason, kGround, 6.0f);  // no lifetime
    const std::vector<std::uint32_t> walls = WallsOn(game.Server(), kMason, kGround);
    ASSERT_EQ(walls.size(), 3u);
    ON_MACHINE(game.Server()) {
        PlayerNetBasicInfo joined;
        joined.playerId = kMason;
        // The mason is first registered as a player, so removing the host of kMason from the game
        // finds that player.
        gGameEngine->GetPlayerManagerServer()->HandleNewPlayer(joined);
        gGameEngine->RemovePlayerFromGame(HostOfPlayer(kMason));
    }
    Frames(2);
    ExpectFallenEverywhere(walls);
}

TEST_F(WallsOverNetwork, ARecordWithoutSpacingRaisesNothing) {
    // The broken record lacks a spacing angle, so no ring can be laid out.
    Raise(kMason, kBroken);
    for (TestMachine* tm : game.Machines())
        EXPECT_TRUE(WallsOn(*tm, kMason, kBroken).empty());
    // On the server the broken skill allows a client to spawn nothing.
    OnMachine(game.Server(), [&] { EXPECT_EQ(Skill(kMason, kBroken)->GetClientSpawnLimit(), 0u); });
}

TEST_F(WallsOverNetwork, AClientLetsOnlyItsOwnWallsFall) {
    // The warden's ring goes up first and a frame passes before the mason's, so both skills hold
    // walls when the releases arrive.
    Raise(kWarden, kGround, 3.0f);
    Frames(1);
    Raise(kMason, kGround, 6.0f);
    // The command is built on the client with no coordinates and no ids and sent to the server as
    // a release of the owner's ground walls.
    const auto release = [&](std::uint32_t owner) {
        game.SendMadeOnClient(
            [&] {
                return std::make_unique<SpawnObjectConfigCmd>(
                    owner, kGround, Find(owner)->GetCoords(), 0, std::vector<WorldCoords>{},
                    std::vector<std::uint32_t>{}, 0);
            },
            0, 0);
    };
    // The server's character is not the client's: its walls stand.
    release(kWarden);
    // The server logs one refusal for the warden, which the client does not control, and leaves
    // its three walls standing.
    EXPECT_EQ(game.Server().CountLog("refused"), 1);
    EXPECT_EQ(WallsOn(game.Server(), kWarden, kGround).size(), 3u);
    // The same command for the client's own mason empties the mason's walls on the server.
    release(kMason);
    EXPECT_TRUE(WallsOn(game.Server(), kMason, kGround).empty());
}

}  // namespace walls_net
}  // namespace GAME::test
