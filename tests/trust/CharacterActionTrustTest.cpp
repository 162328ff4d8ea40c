// A client's character action runs on the server, and goes on to the other clients, only for
// a character of its own and with values the server can vouch for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "Engine/Engine.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Game/characters/actions/CharacterActionHandler.h"
#include "Game/characters/actions/CharacterActionNetwork.h"
#include "Game/characters/actions/CharacterActions.h"
#include "Game/core/net/packets/CharacterActionPackets.h"
#include "characters/CharacterActionTestSupport.h"
#include "players/PlayersTestSupport.h"
#include "support/CharacterSetUp.h"
#include "support/NetTestGame.h"
#include "trust/TrustTestSupport.h"

namespace GAME::test {
namespace {

class CharacterActionTrust : public ::testing::Test {
protected:
    CharacterActionTrust() : game(2) {
        game.StartEach([&] {
            MakeLivingCharacter(kHostile, 10, 10);
            MakeLivingCharacter(kHonest, 20, 10);
        });
    }
    ~CharacterActionTrust() override { game.OnEach(ShutdownObjects); }

    // Sends the action from a client, as its controller would, and delivers everything.
    void SendFrom(int client, const CharacterAction& action) {
        ON_MACHINE(game.Client(client)) {
            ASSERT_TRUE(SendCharacterAction(action));
        }
        game.Pump();
    }
    // The packet sent from a client as it is, whatever an honest controller would build.
    void SendPacketFrom(int client, CharacterActionPacketBase& packet) {
        ON_MACHINE(game.Client(client)) {
            gEngine->GetNetworkConnectionManager()->SendToServer(&packet);
        }
        game.Pump();
    }
    static Character& On(std::uint32_t id) {
        return *Singleton<ObjectManager>::Get().GetObject<Character>(id);
    }
    // What the honest client has received.
    std::uint64_t Received() {
        return OnMachine(game.Client(1), [&] {
            return gEngine->GetNetworkConnectionManager()->GetPacketsReceived();
        });
    }
    CharacterActionType CurrentOn(TestMachine& tm, std::uint32_t id) {
        return OnMachine(tm, [&] { return On(id).GetActionHandler().GetActionType(); });
    }

    NetTestGame game;
};

TEST_F(CharacterActionTrust, AnActionForAnotherPlayersCharacterIsNeitherRunNorRelayed) {
    SendFrom(0, WalkAction(kHonest, FieldPoint(20, 10), FieldPoint(60, 60), 0));
    EXPECT_EQ(CurrentOn(game.Server(), kHonest), CharacterActionType_Base);
    EXPECT_EQ(CurrentOn(game.Client(1), kHonest), CharacterActionType_Base);
    EXPECT_EQ(game.Server().CountLog("not the sender's character"), 1);

    // Its own character's walk runs on the server and reaches the other client.
    SendFrom(0, WalkAction(kHostile, FieldPoint(10, 10), FieldPoint(60, 60), 0));
    EXPECT_EQ(CurrentOn(game.Server(), kHostile), CharacterActionType_Walk);
    EXPECT_EQ(CurrentOn(game.Client(1), kHostile), CharacterActionType_Walk);
}

TEST_F(CharacterActionTrust, StunsSpawnsAndDeathsAreTheServersToDecide) {
    // A death too, even with the life run out: the server kills a client's player itself.
    game.OnEach(
        [&] { On(kHostile).SubtractLife(On(kHostile).GetCurrentLife(), PlayStatsDamageType{}); });
    SendFrom(0, SpawnAction(kHostile));
    SendFrom(0, DieAction(kHostile, {}));
    EXPECT_EQ(CurrentOn(game.Server(), kHostile), CharacterActionType_Base);
    EXPECT_EQ(CurrentOn(game.Client(1), kHostile), CharacterActionType_Base);
    EXPECT_EQ(game.Server().CountLog("the server decides this action"), 2);
}

TEST_F(CharacterActionTrust, AStunTrapOrHoldRunsOnlyAsTheServersCopyHoldsIt) {
    SendFrom(0, TakeStunAction(kHostile));
    SendFrom(0, TakeTrapAction(kHostile));
    SendFrom(0, ImmobilizeAction(kHostile));
    EXPECT_EQ(CurrentOn(game.Server(), kHostile), CharacterActionType_Base);
    EXPECT_EQ(CurrentOn(game.Client(1), kHostile), CharacterActionType_Base);
    EXPECT_EQ(game.Server().CountLog("the server's copy is not held so"), 3);
}

TEST_F(CharacterActionTrust, AMoveCannotPlaceTheCharacterSomewhereElse) {
    // A start 50 units away would put the character there before it runs.
    SendFrom(0, MoveToAction(kHostile, FieldPoint(60, 10), FieldPoint(70, 10), 0, 0, 1.0f));
    for (TestMachine* tm : {&game.Server(), &game.Client(1)}) {
        OnMachine(*tm, [&] { EXPECT_EQ(On(kHostile).GetCoords().coords.origin, Vec3(10, 0, 10)); });
    }
    ON_MACHINE(game.Client(1)) {
        const auto* move =
            dynamic_cast<const MoveToAction*>(On(kHostile).GetActionHandler().GetCurrentAction());
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->GetStart().local, Vec3(10, 0, 10));
    }
    EXPECT_EQ(game.Server().CountLog("replaced by its position on the server"), 1);
}

// A move starts from the path position, which the shown place may have left behind: an honest
// client's start is that, on the server too, and is not replaced by the shown place (the
// machines would part: the client jumps to its start, the others not).
TEST_F(CharacterActionTrust, AnHonestMoveFromAPathPositionLeftBehindStartsThereEverywhere) {
    game.OnEach([&] { On(kHostile).SetPathPositionNotCoords(FieldPoint(10, 30)); });
    SendFrom(0, MoveToAction(kHostile, FieldPoint(10, 30), FieldPoint(30, 30), 0, 0, 1.0f));
    const auto starts = game.OnEach([] {
        const auto* move =
            dynamic_cast<const MoveToAction*>(On(kHostile).GetActionHandler().GetCurrentAction());
        return move ? move->GetStart().local : Vec3(-1, -1, -1);
    });
    // The sender runs its own move as it sends it; the server and the other client run this.
    EXPECT_EQ(starts[0], Vec3(10, 0, 30));
    EXPECT_EQ(starts[2], starts[0]);
    EXPECT_EQ(game.Server().CountLog("replaced by its position on the server"), 0);
}

TEST_F(CharacterActionTrust, AWalkCannotPlaceTheCharacterSomewhereElse) {
    // 50 units from where the server has it: the walk starts where the server has it instead.
    SendFrom(0, WalkAction(kHostile, FieldPoint(60, 10), FieldPoint(70, 10), 0));
    for (TestMachine* tm : {&game.Server(), &game.Client(1)}) {
        ON_MACHINE(*tm) {
            const auto* walk =
                dynamic_cast<const WalkAction*>(On(kHostile).GetActionHandler().GetCurrentAction());
            ASSERT_NE(walk, nullptr);
            EXPECT_EQ(walk->GetStart().local, Vec3(10, 0, 10));
            EXPECT_EQ(On(kHostile).GetPathPosition().local, Vec3(10, 0, 10));
        }
    }
    EXPECT_EQ(game.Server().CountLog("WalkPacket from host 1: start of character"), 1);
}

// A client that walks its player 13 m in 10 frames, each walk claiming to start where the last
// one ended: whatever the server makes of each start, it and an honest client agree frame by
// frame on where the player stands and where it walks.
TEST_F(CharacterActionTrust, AClientThatTeleportsByWalksKeepsTheHonestMachinesInStep) {
    for (int frame = 1; frame <= 10; ++frame) {
        SCOPED_TRACE(frame);
        const float claimed = 10.0f + 1.3f * static_cast<float>(frame);
        SendFrom(0,
                 WalkAction(kHostile, FieldPoint(claimed, 10), FieldPoint(claimed + 1.3f, 10), 0));
        game.RunFrames(1, 33);
        const auto seen = game.OnEach([] {
            const auto* walk =
                dynamic_cast<const WalkAction*>(On(kHostile).GetActionHandler().GetCurrentAction());
            return std::make_pair(On(kHostile).GetPathPosition().local,
                                  walk ? walk->GetStart().local : Vec3(-1, -1, -1));
        });
        EXPECT_EQ(seen[0].first, seen[0].second);
        EXPECT_EQ(seen[2], seen[0]);
    }
}

TEST_F(CharacterActionTrust, AnAnimationNameNoRecordKnowsIsRefusedAndNotKept) {
    const auto play = [&](const char* text) {
        PlayAnimationActionPacket packet;
        packet.character = kHostile;
        packet.speedModifier = 1.0f;
        std::strncpy(packet.unknownName.bytes.data(), text, packet.unknownName.bytes.size());
        SendPacketFrom(0, packet);
    };
    const std::uint64_t before = Received();
    for (const char* text : {"zqHostile0001", "zqHostile0002", "zqHostileNameOf16"}) {
        play(text);
        EXPECT_TRUE(Name::Find(text).IsEmpty()) << text;
        EXPECT_TRUE(Name::Find(std::string_view(text).substr(0, 16)).IsEmpty()) << text;
    }
    EXPECT_EQ(Received(), before);
    EXPECT_EQ(game.Server().CountLog("an animation name no record knows"), 3);

    // A name a record gave runs and goes on.
    static_cast<void>(Name::Create("zqKnownDance"));
    play("zqKnownDance");
    EXPECT_EQ(Received(), before + 1);
}

TEST_F(CharacterActionTrust, NothingReachesTheGameOnceTheServerShutItDown) {
    OnMachine(game.Server(), [&] { ShutdownObjects(); });
    const std::uint64_t before = Received();
    SendFrom(0, WalkAction(kHostile, FieldPoint(10, 10), FieldPoint(60, 60), 0));
    SendFrom(0, IdleAction(kHostile));
    EXPECT_EQ(CurrentOn(game.Server(), kHostile), CharacterActionType_Base);
    EXPECT_EQ(Received(), before);
    EXPECT_EQ(game.Server().CountLog("the game is shut down"), 2);
}

TEST_F(CharacterActionTrust, ValuesThatAreNotFiniteOrOutOfRangeAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    WalkPacket walk;
    walk.character = kHostile;
    walk.startLocation = FieldPoint(10, 10);
    walk.worldLocation = FieldPoint(nan, 10);
    SendPacketFrom(0, walk);
    AttackPacket attack;
    attack.character = kHostile;
    attack.location = FieldPoint(10, std::numeric_limits<float>::infinity());
    SendPacketFrom(0, attack);
    PlayAnimationActionPacket play;
    play.character = kHostile;
    play.animationType = 99;
    play.speedModifier = 1.0f;
    SendPacketFrom(0, play);
    IdleActionPacket idle;
    idle.character = kHostile;
    idle.hasPreMove = true;
    idle.preMovePosition = FieldPoint(nan, 0);
    SendPacketFrom(0, idle);
    EXPECT_EQ(CurrentOn(game.Server(), kHostile), CharacterActionType_Base);
    EXPECT_EQ(CurrentOn(game.Client(1), kHostile), CharacterActionType_Base);
    EXPECT_EQ(game.Server().CountLog("refused"), 4);
}

// The server's actions are not vetted, but one whose point is not finite would leave the
// character nowhere (a path position of NaN): the clients refuse it.
TEST_F(CharacterActionTrust, AServersActionWhosePointIsNotFiniteIsRefused) {
    MoveToPacket move;
    move.startLocation = FieldPoint(std::numeric_limits<float>::quiet_NaN(), 10);
    WalkPacket walk;
    walk.startLocation = FieldPoint(20, std::numeric_limits<float>::infinity());
    RespawnPacket respawn;
    respawn.respawnCoords.coords.origin.y = std::numeric_limits<float>::quiet_NaN();
    for (CharacterActionPacketBase* packet : {static_cast<CharacterActionPacketBase*>(&move),
                                              static_cast<CharacterActionPacketBase*>(&walk),
                                              static_cast<CharacterActionPacketBase*>(&respawn)}) {
        packet->character = kHonest;
        ON_MACHINE(game.Server()) {
            gEngine->GetNetworkConnectionManager()->SendToAllClients(packet);
        }
        game.Pump();
    }
    ON_MACHINE(game.Client(1)) {
        EXPECT_EQ(On(kHonest).GetPathPosition().local, Vec3(20, 0, 10));
    }
    EXPECT_EQ(game.Client(1).CountLog("position not finite"), 3);
}

TEST_F(CharacterActionTrust, OnlyTheDeadRespawnAndOnlyWhereTheServerSpawnsThem) {
    const WorldCoords far(MakeActionRegion(), Coords::FromOrigin(Vec3(150, 0, 150)));
    SendFrom(0, RespawnAction(kHostile, far));
    EXPECT_EQ(CurrentOn(game.Server(), kHostile), CharacterActionType_Base);
    EXPECT_EQ(game.Server().CountLog("the character is alive"), 1);

    game.OnEach([&] {
        On(kHostile).SetLifeState(Character_LifeState::Dead);
        On(kHostile).SetSpawnPoint(
            WorldCoords(MakeActionRegion(), Coords::FromOrigin(Vec3(2, 0, 2))));
    });
    SendFrom(0, RespawnAction(kHostile, far));
    for (TestMachine* tm : {&game.Server(), &game.Client(1)}) {
        ON_MACHINE(*tm) {
            EXPECT_EQ(On(kHostile).GetCoords().coords.origin, Vec3(2, 0, 2));
            EXPECT_TRUE(On(kHostile).IsAlive());
        }
    }
}

// A respawn already under way: a second would bring the character back again, healed and at
// its spawn, wherever the first left it.
TEST_F(CharacterActionTrust, ARespawnWhileComingBackIsRefused) {
    const WorldCoords left(MakeActionRegion(), Coords::FromOrigin(Vec3(20, 0, 10)));
    game.OnEach([&] {
        On(kHostile).SetLifeState(Character_LifeState::Respawning);
        On(kHostile).SetSpawnPoint(
            WorldCoords(MakeActionRegion(), Coords::FromOrigin(Vec3(2, 0, 2))));
    });
    SendFrom(0, RespawnAction(kHostile, left));
    for (TestMachine* tm : {&game.Server(), &game.Client(1)})
        ON_MACHINE(*tm) {
            EXPECT_EQ(On(kHostile).GetLifeState(), Character_LifeState::Respawning);
            EXPECT_NE(On(kHostile).GetCoords().coords.origin, Vec3(2, 0, 2));
        }
    EXPECT_EQ(game.Server().CountLog("the character is coming back already"), 1);
}

// The death delay (2 s in the test data) runs on the server from the death it decided: a
// respawn sooner is refused; one after it comes back everywhere.
TEST_F(CharacterActionTrust, ARespawnBeforeTheDeathDelayHasRunOutIsRefused) {
    constexpr std::uint32_t kFallen = PlayerId(1, 0x33);
    const WorldCoords spawn(MakeActionRegion(), Coords::FromOrigin(Vec3(2, 0, 2)));
    game.OnEach([&] {
        Player* player = MakePlayer(kFallen, L"Fallen", 3);
        player->SetSpawnPoint(spawn);
        player->CharacterIsDying();
        player->SetLifeState(Character_LifeState::Dead);
    });
    for (std::uint32_t ms : {0u, 1000u, 700u}) {
        OnMachine(game.Server(), [&] { gEngine->AdvanceGameTime(ms); });
        SendFrom(0, RespawnAction(kFallen, spawn));
        OnMachine(game.Server(), [&] { EXPECT_FALSE(On(kFallen).IsAlive()) << ms; });
    }
    EXPECT_EQ(game.Server().CountLog("its death delay has not run out"), 3);
    OnMachine(game.Server(), [&] { gEngine->AdvanceGameTime(50); });
    SendFrom(0, RespawnAction(kFallen, spawn));
    for (TestMachine* tm : {&game.Server(), &game.Client(1)})
        OnMachine(*tm, [&] { EXPECT_TRUE(On(kFallen).IsAlive()); });
}

// A pet's actions are its brain's, on the server: none from its master's client runs, a
// skill's (which could skip its cooldown) or a dead one's return included.
TEST_F(CharacterActionTrust, APetIsDrivenByTheServerNotByItsMastersClient) {
    game.OnEach([&] {
        test::SetMasterId(*MakeLivingCharacter(0x500, 30, 30), kHonest);
        test::SetMasterId(*MakeLivingCharacter(0x501, 40, 30), kHonest);
        On(0x501).SetLifeState(Character_LifeState::Dead);
    });
    SendFrom(0, IdleAction(0x500));
    EXPECT_EQ(game.Server().CountLog("not the sender's character"), 1);
    SendFrom(1, IdleAction(0x500));
    SendFrom(1, WalkAction(0x500, FieldPoint(30, 30), FieldPoint(60, 60), 0));
    SendFrom(1, AttackAction(0x500, kHostile, FieldPoint(10, 10), 0, 0));
    SendFrom(1, RespawnAction(0x501, WorldCoords(MakeActionRegion(), Coords::Identity())));
    for (TestMachine* tm : {&game.Server(), &game.Client(0)})
        EXPECT_EQ(CurrentOn(*tm, 0x500), CharacterActionType_Base);
    OnMachine(game.Server(), [&] { EXPECT_FALSE(On(0x501).IsAlive()); });
    EXPECT_EQ(game.Server().CountLog("the server drives a pet"), 4);
}

}  // namespace
}  // namespace GAME::test
