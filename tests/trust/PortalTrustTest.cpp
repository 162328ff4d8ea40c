// Personal portals in a networked game: the server chooses every portal's id and tells every
// machine; a hostile client cannot open portals for others, take ids in use, place them nowhere,
// or close another player's portal.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "Engine/records/RecordDatabase.h"
#include "Engine/world/World.h"
#include "Game/core/net/GameEngineNetworkInterface.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/world/fixeditems/FixedItemTeleport.h"
#include "players/PlayersTestSupport.h"
#include "support/NetTestGame.h"
#include "support/Records.h"

namespace GAME::test {
namespace {

using Portals = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // {portal, owner}

class PortalTrust : public ::testing::Test {
protected:
    PortalTrust() : game(2) {
        int host = 0;
        game.StartEach([&] {
            Region* vale = World::Get().AddRegion(
                std::make_unique<Region>("Vale", Vec3(), Vec3(100, 50, 100)));
            for (int other = 0; other <= 2; ++other) {
                Player* player = MakePlayer(IdOf(other), L"P" + std::to_wstring(other), 4);
                player->SetCoords(WorldCoords(vale, Coords::FromOrigin(Vec3(10.0f * other, 0, 5))));
            }
            gGameEngine->GetPlayerManagerClient()->SetMainPlayer(IdOf(host));
            // A client's player is listed on the server once it joins.
            if (host != 0)
                gGameEngine->GetNetworkInterface()->CtoS_AddNewPlayer(
                    InfoOf(*Singleton<ObjectManager>::Get().GetObject<Player>(IdOf(host))));
            ++host;
        });
        game.Pump();
    }
    ~PortalTrust() override { game.OnEach(ShutdownObjects); }

    static std::uint32_t IdOf(int host) { return PlayerId(host, 0x400 + host); }
    // The portals each machine knows, the server first.
    std::vector<Portals> KnownEverywhere() {
        return game.OnEach([] {
            Portals known;
            for (const GameEngine::TeleportInfo& info : gGameEngine->GetTeleportInfoList())
                known.emplace_back(info.portal, info.owner);
            return known;
        });
    }
    void OpenOwnPortal(int host) {
        OnMachine(game.Host(host), [&] { gGameEngine->CreateFixedItemTeleport(); });
        game.Pump();
    }

    NetTestGame game;
};

TEST_F(PortalTrust, TheServerChoosesEveryPortalsIdAndEveryMachineKnowsIt) {
    OpenOwnPortal(2);
    OpenOwnPortal(0);  // the server's own portal is known on the server as well
    const std::vector<Portals> known = KnownEverywhere();
    ASSERT_EQ(known[0].size(), 2u);
    EXPECT_EQ(known[0][0].second, IdOf(2));
    EXPECT_EQ(known[0][1].second, IdOf(0));
    EXPECT_NE(known[0][0].first, 0u);
    EXPECT_NE(known[0][0].first, known[0][1].first);
    for (const Portals& machine : known)
        EXPECT_EQ(machine, known[0]);

    // Closing its own portal reaches every machine through the server.
    OnMachine(game.Client(1), [&] { gGameEngine->DestroyFixedItemTeleport(IdOf(2)); });
    game.Pump();
    for (const Portals& machine : KnownEverywhere())
        EXPECT_EQ(machine, (Portals{known[0][1]}));
}

// The server checks a client's travel through a portal against its own portal object.
TEST_F(PortalTrust, EveryMachineHasThePortalObjectInItsWorld) {
    game.OnEach([] {
        World::Get().GetRegion("Vale")->SetLoaded(true);
        AddRecordTexts(
            {{"Records/Item/Teleporters/ArtifactShrine.dbr", R"({"Class": "FixedItemTeleport"})"}});
    });
    OpenOwnPortal(2);
    const std::uint32_t portal = KnownEverywhere()[0].at(0).first;
    const std::vector<bool> standing = game.OnEach([portal] {
        const auto* object = Singleton<ObjectManager>::Get().GetObject<FixedItemTeleport>(portal);
        return object && object->IsInWorld();
    });
    EXPECT_EQ(standing, std::vector<bool>(3, true));
}

TEST_F(PortalTrust, AHostileClientsPortalRequestsAreRefused) {
    OpenOwnPortal(2);
    const std::vector<Portals> before = KnownEverywhere();
    const std::uint32_t honest = before[0][0].first;
    Region* vale = OnMachine(game.Client(0), [] { return World::Get().GetRegion("Vale"); });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Request {
        const char* what;
        std::uint32_t owner, portal;
        WorldCoords where;
    };
    const Request requests[] = {
        {"for another player", IdOf(2), 0, WorldCoords(vale, Coords())},
        {"for a player of its own nobody lists", PlayerId(1, 0x999), 0,
         WorldCoords(vale, Coords())},
        {"under the id of a portal", IdOf(1), honest, WorldCoords(vale, Coords())},
        {"under the id of a player", IdOf(1), IdOf(0), WorldCoords(vale, Coords())},
        {"in no region", IdOf(1), 0, WorldCoords()},
        {"at no finite place", IdOf(1), 0, WorldCoords(vale, Coords::FromOrigin(Vec3(nan, 0, 0)))},
    };
    for (const Request& request : requests) {
        game.FromClient(0, [&](auto& net) {
            net.CreateFixedItemTeleport(request.where, request.owner, request.portal, "tagHere", 0);
        });
        EXPECT_EQ(KnownEverywhere(), before) << request.what;
    }
    EXPECT_GE(game.Server().CountLog("refused CreateFixedItemTeleport from host 1"), 1);

    // Closing another's portal, by its id or its owner's, is refused as well.
    for (std::uint32_t id : {honest, IdOf(2)}) {
        game.FromClient(0,
                        [&](GameEngineNetworkInterface& net) { net.DestroyFixedItemTeleport(id); });
        EXPECT_EQ(KnownEverywhere(), before) << id;
    }
    EXPECT_GE(game.Server().CountLog("refused DestroyFixedItemTeleport from host 1"), 1);
}

}  // namespace
}  // namespace GAME::test
