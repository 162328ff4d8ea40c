/*
 * Tests how the connection manager delivers packets when handlers change things mid-delivery, and
 * how the loopback transport acts at the edges of a connection. ON_MACHINE and OnMachine switch
 * which machine's engine the code runs on, and game.Pump moves the queued frames between machines
 * and delivers them. A handler may replace itself, remove itself, shut down or swap the transport
 * while it runs, and later frames must follow the new state. The relay test checks that the server
 * forwards the bytes a client sent, not its own re-encoding of them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/net/ActorConfigCommand.h"
#include "Engine/net/ChatPacket.h"
#include "Engine/net/NetPacketRegistry.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Engine/net/fields/NetPacketBuffer.h"
#include "Engine/net/transport/LoopbackTransport.h"
#include "Engine/world/Region.h"
#include "support/NetTestGame.h"

namespace GAME::test {
namespace {

// Reads gEngine at call time, so it returns the manager of whichever machine's block is running.
NetworkConnectionManager* Manager() {
    return gEngine->GetNetworkConnectionManager();
}

// Sends from the current machine, and fails the test if SendPacket reports the packet was not
// sent.
void SendChat(const wchar_t* text) {
    ChatPacket chat;
    chat.text = text;
    EXPECT_TRUE(Manager()->SendPacket(&chat));
}

// Handlers may remove or replace themselves, or close the connection, from inside delivery.
TEST(ConnectionManagerDelivery, AHandlerMayRemoveOrReplaceItselfWhileItRuns) {
    NetTestGame game(1);
    auto heard = std::make_shared<std::vector<std::wstring>>();
    ON_MACHINE(game.Client(0)) {
        // The first handler puts a second one in its own place, so "a" reaches the first handler
        // and "b" reaches the second.
        Manager()->SetPacketHandler(PacketType::ChatPacket, [heard](NetPacket& packet) {
            Manager()->SetPacketHandler(PacketType::ChatPacket, [heard](NetPacket& p) {
                heard->push_back(L"second:" + static_cast<ChatPacket&>(p).text);
            });
            // The captures of the handler that was just replaced are still in use here.
            heard->push_back(L"first:" + static_cast<ChatPacket&>(packet).text);
        });
    }
    ON_MACHINE(game.Server()) {
        SendChat(L"a");
        SendChat(L"b");
    }
    game.Pump();
    EXPECT_EQ(*heard, (std::vector<std::wstring>{L"first:a", L"second:b"}));

    ON_MACHINE(game.Client(0)) {
        Manager()->SetPacketHandler(PacketType::ChatPacket, [heard](NetPacket& packet) {
            // This handler removes itself, so "c" is heard and "d" finds no handler and is logged
            // once.
            Manager()->SetPacketHandler(PacketType::ChatPacket, nullptr);
            heard->push_back(L"last:" + static_cast<ChatPacket&>(packet).text);
        });
    }
    ON_MACHINE(game.Server()) {
        SendChat(L"c");
        SendChat(L"d");
    }
    game.Pump();
    EXPECT_EQ(heard->back(), L"last:c");
    // The three entries are first:a, second:b and last:c.
    EXPECT_EQ(heard->size(), 3u);
    EXPECT_EQ(game.Client(0).CountLog("no handler for ChatPacket"), 1);
}

TEST(ConnectionManagerDelivery, NothingMoreRunsOnceAHandlerClosesTheConnection) {
    NetTestGame game(2);
    std::vector<std::wstring> heard;
    ON_MACHINE(game.Client(0)) {
        // Shutting down after the first packet must keep "after" from being delivered, even though
        // it was already queued.
        Manager()->SetPacketHandler(PacketType::ChatPacket, [&heard](NetPacket& packet) {
            heard.push_back(static_cast<ChatPacket&>(packet).text);
            if (heard.size() == 1)
                Manager()->Shutdown();
        });
    }
    ON_MACHINE(game.Server()) {
        SendChat(L"bye");
        SendChat(L"after");
    }
    game.Pump();
    EXPECT_EQ(heard, (std::vector<std::wstring>{L"bye"}));
    OnMachine(game.Client(0), [&] { EXPECT_FALSE(gEngine->IsNetworkEnabled()); });
}

TEST(ConnectionManagerDelivery, FramesOfAnOldConnectionDoNotRunOnItsReplacement) {
    NetTestGame game(1);
    // A second, separate loopback network, so the client can move to a new connection from inside
    // a handler.
    auto other = LoopbackNetwork::Create();
    auto otherServer = other->CreateServer();
    std::vector<std::wstring> heard;
    ON_MACHINE(game.Client(0)) {
        Manager()->SetPacketHandler(PacketType::ChatPacket, [&](NetPacket& packet) {
            heard.push_back(static_cast<ChatPacket&>(packet).text);
            // "stale" was queued on the old connection, so after this swap it must not run.
            Manager()->SetTransport(other->CreateClient());
        });
    }
    ON_MACHINE(game.Server()) {
        SendChat(L"move");
        SendChat(L"stale");
    }
    game.Pump();
    EXPECT_EQ(heard, (std::vector<std::wstring>{L"move"}));
}

// The loopback transport behaves as the network one does at the edges of a connection.
TEST(LoopbackTransport, FramesFromADroppedClientAreNotRunOrRelayed) {
    NetTestGame game(2);
    // OnEach visits the server first and then the clients, so heard[0] is the server's log.
    std::vector<std::wstring> heard[3];
    int index = 0;
    game.OnEach([&] {
        auto* log = &heard[index++];
        Manager()->SetPacketHandler(PacketType::ChatPacket, [log](NetPacket& p) {
            log->push_back(static_cast<ChatPacket&>(p).text);
        });
    });
    OnMachine(game.Client(0), [&] { SendChat(L"spam"); });
    OnMachine(game.Client(1), [&] { SendChat(L"hello"); });
    EXPECT_EQ(game.Network().Pending(kServerHostId), 2u);
    OnMachine(game.Server(), [&] { Manager()->DropHost(1, "kicked"); });
    // Dropping host 1 also throws away the frame it had waiting for the server.
    EXPECT_EQ(game.Network().Pending(kServerHostId), 1u);
    game.Pump();
    // The server hears only "hello"; "spam" is neither run nor passed on.
    EXPECT_EQ(heard[0], (std::vector<std::wstring>{L"hello"}));
}

TEST(LoopbackTransport, AMachineDoesNotSendToItselfAndAGoneOneGetsNothing) {
    auto network = LoopbackNetwork::Create();
    auto server = network->CreateServer();
    auto client = network->CreateClient();
    const std::vector<std::uint8_t> frame{1, 0};
    // A server cannot send to itself, to a negative host or to one beyond kMaxClientHosts.
    EXPECT_FALSE(server->Send(kServerHostId, frame));
    EXPECT_FALSE(server->Send(-1, frame));
    EXPECT_FALSE(server->Send(kMaxClientHosts + 5, frame));
    EXPECT_TRUE(server->Send(1, frame));
    EXPECT_EQ(network->Pending(1), 1u);
    // Destroying the client clears its waiting frames and removes it as a peer, so the next send
    // fails.
    client.reset();
    EXPECT_EQ(network->PendingTotal(), 0u);
    EXPECT_FALSE(server->Send(1, frame));
    EXPECT_TRUE(server->GetPeers().empty());
}

// A command that carries a position; what it found on each machine is kept there.
struct RouteLog {
    std::vector<std::string> regions;
};

// Writes and reads one WorldVec3; reading it looks the region up by name on the receiving machine.
class RoutePacket : public ObjectInteractionPacket {
public:
    RoutePacket() : ObjectInteractionPacket(201) {}
    unsigned int PrepareOutBuffer() override {
        NetPacketOutBuffer out(this);
        out.Add(&where);
        return out.Done();
    }
    void CopyInbound(const unsigned char* data, int size) override {
        NetPacketInBuffer in(GetHeader(), data, size);
        in.Remove(&where);
    }
    WorldVec3 where;
};

class RouteCmd : public ActorConfigCommand {
public:
    explicit RouteCmd(const RoutePacket& packet) : ActorConfigCommand(0), where(packet.where) {}
    void Execute() override {
        // Logs the region name found on the machine that runs the command, or "(none)" when no
        // region matched.
        Singleton<RouteLog>::Get().regions.push_back(where.region ? where.region->GetName()
                                                                  : "(none)");
    }
    std::unique_ptr<NetPacket> GetNetPacket() override { return nullptr; }
    WorldVec3 where;
};

// The server has no "Cave" and reads "(none)". Client 1 still finds its own "Cave", which it could
// not do if the server had re-encoded a null region. The sender, client 0, logs nothing.
TEST(ConnectionManagerRelay, PassesOnTheBytesAClientSentNotWhatTheServerMadeOfThem) {
    NetPacketRegistry registry;
    ASSERT_TRUE((registry.RegisterCommand<RouteCmd, RoutePacket>("RouteCmd", "RoutePacket")));
    NetTestGame game(2);
    game.OnEach([&] { Manager()->SetRegistry(&registry); });
    // The server has not loaded the region the two clients are in.
    Region cave0("Cave"), cave1("Cave");
    ON_MACHINE(game.Client(0)) {
        Singleton<NetRegionTable>::Get().Add(&cave0);
        RoutePacket packet;
        packet.where = WorldVec3(&cave0, {1, 2, 3});
        EXPECT_TRUE(Manager()->SendPacket(&packet));
    }
    OnMachine(game.Client(1), [&] { Singleton<NetRegionTable>::Get().Add(&cave1); });
    game.Pump();
    EXPECT_EQ(game.OnEach([] { return Singleton<RouteLog>::Get().regions; }),
              (std::vector<std::vector<std::string>>{{"(none)"}, {}, {"Cave"}}));
    // Each machine removes the region from its table before cave0 and cave1 are destroyed at the
    // end of the test.
    for (TestMachine* tm : game.Machines())
        ON_MACHINE(*tm) {
            Singleton<NetRegionTable>::Get().Remove(tm == &game.Client(0) ? &cave0 : &cave1);
        }
}

}  // namespace
}  // namespace GAME::test
