// A hostile client against teleports and respawn loading: it may report loading progress, move
// and ask for a server respawn only for its own player, with a state that exists, a finite position
// and one load at a time. The honest client's respawn goes on untouched.
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "Engine/Engine.h"
#include "Engine/world/World.h"
#include "Game/core/ActivityManager.h"
#include "Game/core/activities/NetworkRegionLoader.h"
#include "Game/core/activities/RespawnActivity.h"
#include "Game/core/net/GameEngineNetworkInterface.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "players/PlayersTestSupport.h"
#include "support/NetTestGame.h"

namespace GAME::test {
namespace {

constexpr int kFrameMs = 50;

class HostileLoaderClient : public ::testing::Test {
protected:
    HostileLoaderClient() : game(2) {
        game.StartEach([&] {
            auto region = std::make_unique<Region>("Spawn", Vec3(), Vec3(100, 100, 100));
            region->SetLoaded(false);
            World::Get().AddRegion(std::move(region));
            MakePlayer(kHostile, L"Hostile", 4);
            MakePlayer(kHonest, L"Honest", 4);
        });
        // Each client's player is listed on the server once it joins.
        for (const auto& [client, id] : {std::pair{0, kHostile}, std::pair{1, kHonest}})
            ON_MACHINE(game.Client(client)) {
                gGameEngine->GetPlayerManagerClient()->SetMainPlayer(id);
                gGameEngine->GetNetworkInterface()->CtoS_AddNewPlayer(
                    InfoOf(*Singleton<ObjectManager>::Get().GetObject<Player>(id)));
            }
        game.Pump();
    }
    ~HostileLoaderClient() override { game.OnEach(ShutdownObjects); }

    static WorldVec3 Spawn() { return WorldVec3(World::Get().GetRegion("Spawn"), Vec3(50, 0, 50)); }
    void Hostile(const NetTestGame::ClientSend& f) { game.FromClient(0, f); }
    std::size_t ServerActivities() {
        return OnMachine(game.Server(), [] {
            return ActivityManager::Get()->GetActiveCount() +
                   ActivityManager::Get()->GetPendingCount();
        });
    }

    static constexpr std::uint32_t kHostile = PlayerId(1, 0x301);
    static constexpr std::uint32_t kHonest = PlayerId(2, 0x302);
    NetTestGame game;
};

TEST_F(HostileLoaderClient, ActsOnlyForItsOwnPlayerWithValidValues) {
    std::uint32_t honestRespawn =
        OnMachine(game.Client(1), [&] { return gGameEngine->StartRespawnForLocalPlayer(Spawn()); });
    game.Pump();
    ASSERT_EQ(ServerActivities(), 1u);

    // Another player's progress and another player's respawn are refused.
    Hostile([](GameEngineNetworkInterface& net) {
        net.HandleNRLoaderStateChange(kHonest, NRLoaderState_Done);
        net.CtoS_StartServerRespawn(kHonest, Spawn());
    });
    ON_MACHINE(game.Server()) {
        EXPECT_EQ(gGameEngine->FindNRLoader(kHonest)->GetRemoteState(), 0u);
        EXPECT_EQ(game.Server().CountLog("refused HandleNRLoaderStateChange from host 1"), 1);
        EXPECT_EQ(game.Server().CountLog("refused CtoS_StartServerRespawn from host 1"), 1);
    }
    EXPECT_EQ(ServerActivities(), 1u);

    // An id of its own host that is not its listed player: no activity, no loader.
    constexpr std::uint32_t kMadeUp = PlayerId(1, 0x399);
    Hostile([](GameEngineNetworkInterface& net) {
        net.CtoS_StartServerRespawn(kMadeUp, Spawn());
        net.HandleNRLoaderStateChange(kMadeUp, NRLoaderState_Done);
    });
    EXPECT_EQ(ServerActivities(), 1u);
    ON_MACHINE(game.Server()) {
        EXPECT_EQ(gGameEngine->FindNRLoader(kMadeUp), nullptr);
        EXPECT_EQ(game.Server().CountLog("refused CtoS_StartServerRespawn from host 1"), 2);
        EXPECT_EQ(game.Server().CountLog("refused HandleNRLoaderStateChange from host 1"), 2);
    }

    // Its own player, but a position that is no number, then a state that does not exist.
    Hostile([](GameEngineNetworkInterface& net) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        net.CtoS_StartServerRespawn(kHostile, WorldVec3(nullptr, Vec3(nan, 0, 0)));
    });
    EXPECT_EQ(ServerActivities(), 1u);
    Hostile([](GameEngineNetworkInterface& net) {
        net.CtoS_StartServerRespawn(kHostile, Spawn());
        net.CtoS_StartServerRespawn(kHostile, Spawn());
        net.HandleNRLoaderStateChange(kHostile, 7);
    });
    // One load at a time: the second ask is refused while the first loads.
    EXPECT_EQ(ServerActivities(), 2u);

    // Teleports: not another's player, not to no place or beyond the world, not while its own
    // respawn loads.
    Hostile([](GameEngineNetworkInterface& net) {
        net.StartTeleport(kHonest, 50, 0, 50);
        net.StartTeleport(kHostile, std::numeric_limits<float>::infinity(), 0, 0);
        net.StartTeleport(kHostile, 3.0e9f, 0, 0);
        net.StartTeleport(kHostile, 50, 0, 50);
    });
    EXPECT_EQ(ServerActivities(), 2u);
    ON_MACHINE(game.Server()) {
        EXPECT_GE(game.Server().CountLog("refused StartTeleport from host 1"), 1);
    }
    ON_MACHINE(game.Client(1)) {
        ActivityManager::Get()->Update(0);
        EXPECT_EQ(ActivityManager::Get()->GetActiveCount(), 1u);
    }
    ON_MACHINE(game.Server()) {
        EXPECT_EQ(gGameEngine->FindNRLoader(kHostile)->GetRemoteState(), 0u);
    }

    // The honest respawn runs to its end on both machines.
    bool honestDone = false;
    for (int frame = 0; frame < 200 && !honestDone; ++frame) {
        game.RunFrames(1, kFrameMs, [](TestMachine&, int) { gGameEngine->Update(kFrameMs); });
        honestDone = OnMachine(game.Client(1),
                               [&] { return !gGameEngine->IsDeathLoaderActive(honestRespawn); });
    }
    EXPECT_TRUE(honestDone);
    OnMachine(game.Client(1), [&] { EXPECT_TRUE(gGameEngine->IsRenderingEnabled()); });
}

TEST_F(HostileLoaderClient, ServerRespawnLoadsWhereTheServerBringsThePlayerBack) {
    game.OnEach([] {
        auto region = std::make_unique<Region>("Far", Vec3(100000, 0, 0), Vec3(100, 100, 100));
        region->SetLoaded(false);
        World::Get().AddRegion(std::move(region));
    });
    ON_MACHINE(game.Server()) {
        WorldCoords spawn;
        spawn.SetPosition(Spawn());
        Singleton<ObjectManager>::Get().GetObject<Player>(kHostile)->SetSpawnPoint(spawn);
    }
    Hostile([](GameEngineNetworkInterface& net) {
        net.CtoS_StartServerRespawn(kHostile,
                                    WorldVec3(World::Get().GetRegion("Far"), Vec3(50, 0, 50)));
    });
    ON_MACHINE(game.Server()) {
        for (int frame = 0; frame < 40; ++frame)
            gGameEngine->Update(kFrameMs);
        const NetworkRegionLoaderBase* loader = gGameEngine->FindNRLoader(kHostile);
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->GetPosition().region, World::Get().GetRegion("Spawn"));
        EXPECT_FALSE(World::Get().GetRegion("Far")->IsLevelLoaded());
    }
}

}  // namespace
}  // namespace GAME::test
