#include <enet/enet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "Engine/Engine.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Engine/net/transport/EnetTransport.h"
#include "Engine/object/ObjectManager.h"
#include "TestCommand.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

using Clock = std::chrono::steady_clock;
// The ceiling for every wait loop, so a lost packet fails a test instead of hanging it.
constexpr auto kLimit = std::chrono::seconds(10);

// Processes packets until `done` holds or the time is up; whether it held.
template <class Done>
bool PollUntil(Done done) {
    const auto deadline = Clock::now() + kLimit;
    // The condition is checked before any polling, so one that already holds returns at once.
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        gEngine->GetNetworkConnectionManager()->ProcessIncoming(10);
    }
    return true;
}

int Total() {
    return Singleton<TallyBook>::Get().totals[kHero];
}

// A client connecting from its own thread and machine, and the server seeing it.
void ConnectClient(EnetTransport& server, int timeoutMs, std::unique_ptr<EnetTransport>& client) {
    // The connect blocks, so it runs on its own thread with its own machine while this thread
    // waits for it on the server side.
    std::thread connecting([&] {
        TestMachine clientMachine;
        client = EnetTransport::Connect("127.0.0.1", server.GetPort(), timeoutMs);
    });
    const bool connected = server.WaitForClients(1, timeoutMs);
    // Joined before the checks, so client has been set or left null before it is read.
    connecting.join();
    // The ASSERTs end only this helper; callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the
    // test as well.
    ASSERT_TRUE(connected);
    ASSERT_NE(client, nullptr);
}

// Two machines on two threads, talking over ENet on 127.0.0.1.
TEST(EnetTransport, CarriesConfigurationCommandsBothWays) {
    // The server thread publishes the port it got; 0 tells the client thread that listening
    // failed.
    std::promise<unsigned short> portPromise;
    auto portFuture = portPromise.get_future();
    std::atomic<bool> clientDone{false};
    struct Outcome {
        bool ok = false;
        int total = 0;
        int executions = 0;
        // -2 stays if a thread gives up before reading its host id.
        int hostId = -2;
    };
    Outcome server, client;

    std::thread serverThread([&] {
        TestMachine tm;
        MakeActor(kHero);
        // Port 0 lets the system pick a free port, which GetPort then reports; 4 is the number of
        // client slots.
        auto listening = EnetTransport::Listen(0, 4);
        if (!listening) {
            portPromise.set_value(0);
            return;
        }
        // A raw pointer is kept before ownership moves to the manager, so the test can still ask
        // the transport for its peers.
        EnetTransport* transport = listening.get();
        portPromise.set_value(transport->GetPort());
        gEngine->GetNetworkConnectionManager()->SetTransport(std::move(listening));
        if (!transport->WaitForClients(1, 10000))
            return;
        Singleton<ObjectManager>::Get().GetObject<Actor>(kHero)->Enqueue(
            std::make_unique<TallyConfigCmd>(kHero, 1));
        // The client answers with a command of its own: 1 + 10.
        server.ok = PollUntil([] { return Total() == 11; }) &&
                    PollUntil([&] { return transport->GetPeerCount() == 0; });
        server.total = Total();
        server.executions = Singleton<TallyBook>::Get().executions;
        server.hostId = gEngine->GetNetworkConnectionManager()->GetLocalHostId();
        gEngine->GetNetworkConnectionManager()->Shutdown();
    });

    std::thread clientThread([&] {
        TestMachine tm;
        MakeActor(kHero);
        const unsigned short port = portFuture.get();
        if (port == 0)
            return;
        auto connected = EnetTransport::Connect("127.0.0.1", port, 10000);
        if (!connected)
            return;
        EnetTransport* transport = connected.get();
        gEngine->GetNetworkConnectionManager()->SetTransport(std::move(connected));
        client.hostId = gEngine->GetNetworkConnectionManager()->GetLocalHostId();
        // The client waits for the server's command, then enqueues its own, which runs locally at
        // once, so its total is 11 without more polling.
        client.ok = PollUntil([] { return Total() == 1; });
        Singleton<ObjectManager>::Get().GetObject<Actor>(kHero)->Enqueue(
            std::make_unique<TallyConfigCmd>(kHero, 10));
        client.total = Total();
        client.executions = Singleton<TallyBook>::Get().executions;
        // Disconnecting before shutdown lets the server see its peer count drop to 0.
        transport->DisconnectAll(2000);
        gEngine->GetNetworkConnectionManager()->Shutdown();
        clientDone = true;
    });

    serverThread.join();
    clientThread.join();
    EXPECT_TRUE(clientDone);
    EXPECT_TRUE(client.ok);
    EXPECT_TRUE(server.ok);
    EXPECT_EQ(server.hostId, 0);
    EXPECT_EQ(client.hostId, 1);
    EXPECT_EQ(server.total, 11);
    EXPECT_EQ(server.executions, 2);
    EXPECT_EQ(client.total, 11);
    EXPECT_EQ(client.executions, 2);
}

TEST(EnetTransport, ConnectingToNobodyTimesOut) {
    TestMachine tm;
    // Find a port nobody listens on: open one, close it again.
    unsigned short port = 0;
    {
        auto probe = EnetTransport::Listen(0, 1);
        // The probe closes at the end of this scope, which leaves its port free with nobody
        // listening on it.
        ASSERT_NE(probe, nullptr);
        port = probe->GetPort();
    }
    const auto start = Clock::now();
    // With no listener the connect must give up near its 300 ms limit and log that it got no
    // answer.
    EXPECT_EQ(EnetTransport::Connect("127.0.0.1", port, 300), nullptr);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(tm.CountLog("no answer from 127.0.0.1"), 1);
}

TEST(EnetTransport, NothingMoreIsHeardFromADroppedClient) {
    TestMachine tm;
    auto server = EnetTransport::Listen(0, 2);
    ASSERT_NE(server, nullptr);
    std::unique_ptr<EnetTransport> client;
    ASSERT_NO_FATAL_FAILURE(ConnectClient(*server, 5000, client));
    // A frame of type 18 with one byte of body, sent to the server.
    ASSERT_TRUE(client->Send(kServerHostId, {0x12, 0, 7}));
    // The frame comes in while the server waits for a second client that never comes.
    EXPECT_FALSE(server->WaitForClients(2, 500));
    server->DropHost(1, "kicked");
    std::vector<NetFrame> frames;
    // The frame already received from host 1 is not handed out after DropHost, and the peer is
    // gone.
    server->Poll(frames, 0);
    EXPECT_TRUE(frames.empty());
    EXPECT_TRUE(server->GetPeers().empty());
}

// A peer that sends ENet's connect command and then never answers: the handshake stays open.
class HalfOpenPeer {
public:
    explicit HalfOpenPeer(unsigned short port) {
        ENetAddress address;
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        // One peer, one channel, no bandwidth limits.
        mHost = enet_host_create(nullptr, 1, 1, 0, 0);
        // The connect is only flushed out; the host is never serviced again, so the handshake
        // stays unanswered.
        if (mHost && enet_host_connect(mHost, &address, 1, 0))
            enet_host_flush(mHost);
    }
    ~HalfOpenPeer() {
        if (mHost)
            enet_host_destroy(mHost);
    }
    HalfOpenPeer(const HalfOpenPeer&) = delete;
    HalfOpenPeer& operator=(const HalfOpenPeer&) = delete;
    bool Sent() const { return mHost != nullptr; }

private:
    ENetHost* mHost = nullptr;
};

// A server for one client: a stalled handshake must neither keep the real client out nor hold
// its slot for long, and a connection past the client count is refused with a log line.
TEST(EnetTransport, AStalledHandshakeNeitherBlocksAClientNorLingers) {
    TestMachine tm;
    auto server = EnetTransport::Listen(0, 1);
    ASSERT_NE(server, nullptr);
    // A handshake not finished within 300 ms is given up.
    server->SetHandshakeTimeout(300);
    const unsigned short port = server->GetPort();
    HalfOpenPeer stalled(port);
    ASSERT_TRUE(stalled.Sent());
    std::vector<NetFrame> frames;
    // Polling once lets the stalled connect reach the server before the real client does.
    server->Poll(frames, 50);  // the server takes the stalled connect first

    std::unique_ptr<EnetTransport> client;
    ASSERT_NO_FATAL_FAILURE(ConnectClient(*server, 3000, client));
    // The real client still gets host id 1, though the stalled connect came first.
    EXPECT_EQ(client->GetLocalHostId(), 1);

    const auto deadline = Clock::now() + std::chrono::seconds(3);
    // The server must keep polling for the stalled handshake to time out and be logged.
    while (tm.CountLog("no handshake within 300 ms") == 0 && Clock::now() < deadline)
        server->Poll(frames, 20);
    EXPECT_EQ(tm.CountLog("no handshake within 300 ms"), 1);

    bool refusedQuickly = false;
    // A second real client, while the one slot is taken, must be refused well within its 3 s limit
    // and log the refusal.
    std::thread second([&] {
        TestMachine clientMachine;
        const auto start = Clock::now();
        refusedQuickly = EnetTransport::Connect("127.0.0.1", port, 3000) == nullptr &&
                         Clock::now() - start < std::chrono::milliseconds(2500) &&
                         clientMachine.CountLog("refused the connection") == 1;
    });
    // The server has to poll to take the second connect in and refuse it.
    while (tm.CountLog("all 1 client slots are taken") == 0 && Clock::now() < deadline + kLimit)
        server->Poll(frames, 20);
    second.join();
    EXPECT_EQ(tm.CountLog("refused a connection from 127.0.0.1:"), 1);
    EXPECT_TRUE(refusedQuickly);
    // Only the real client holds a peer slot; neither the stalled nor the refused connect does.
    EXPECT_EQ(server->GetPeerCount(), 1);
    client->DisconnectAll(200);
}

TEST(EnetTransport, AClientComingAfterAnotherLeftGetsAFreshHostId) {
    TestMachine tm;
    auto server = EnetTransport::Listen(0, 1);
    ASSERT_NE(server, nullptr);
    std::vector<int> ids;
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<EnetTransport> client;
        ASSERT_NO_FATAL_FAILURE(ConnectClient(*server, 3000, client));
        ids.push_back(client->GetLocalHostId());
        // The disconnect runs on its own thread, so this thread can poll the server while the
        // client waits to leave.
        std::thread leaving([&] { client->DisconnectAll(2000); });
        std::vector<NetFrame> frames;
        const auto deadline = Clock::now() + std::chrono::seconds(3);
        while (server->GetPeerCount() > 0 && Clock::now() < deadline)
            server->Poll(frames, 20);
        leaving.join();
    }
    // The second client gets host 2, not the 1 the first client left free.
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace GAME::test
