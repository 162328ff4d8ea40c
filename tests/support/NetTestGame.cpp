/*
 * Runs a networked game inside one process, with one TestMachine per host (the server first) and
 * each machine given its own end of one loopback network. Engine globals such as gEngine and
 * gGameEngine are reached only inside a MachineScope, so every method that touches a machine opens
 * one around that work. The sending helpers (SendFromClient, FromClient, RunFrames) all end in
 * Pump, which delivers queued packets round by round and runs the held strikes once the machines
 * are quiet. StartEach must run before any game traffic, since it builds each machine's objects
 * and sets its role.
 */
#include "support/NetTestGame.h"

#include "Engine/Engine.h"
#include "Engine/net/ActorConfigCommand.h"
#include "Engine/net/FrameStrikes.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Engine/net/transport/LoopbackTransport.h"
#include "Game/core/GameEngine.h"
#include "Game/core/net/GameEngineNetworkInterface.h"

namespace GAME::test {

NetTestGame::NetTestGame(int clients, const std::string& dataRoot)
    : mNetwork(LoopbackNetwork::Create()) {
    // The `<=` builds clients + 1 machines, with index 0 as the server; for example, clients 2
    // gives a server plus two clients.
    for (int i = 0; i <= clients; ++i) {
        mMachines.push_back(std::make_unique<TestMachine>(dataRoot));
        // The scope makes this machine current, so the transport is set on its own connection
        // manager and not on the last machine built.
        MachineScope scope(mMachines.back()->machine());
        gEngine->GetNetworkConnectionManager()->SetTransport(i == 0 ? mNetwork->CreateServer()
                                                                    : mNetwork->CreateClient());
    }
}

NetTestGame::~NetTestGame() {
    // Each machine's guard restores the one made before it: tear down newest first.
    while (!mMachines.empty())
        mMachines.pop_back();
}

std::vector<TestMachine*> NetTestGame::Machines() const {
    std::vector<TestMachine*> machines;
    for (const auto& tm : mMachines)
        machines.push_back(tm.get());
    return machines;
}

// This acts on whichever machine is current, so the caller must already have `tm` in scope; the
// machines are matched by address.
void NetTestGame::TakeRole(TestMachine& tm) {
    if (&tm == &Server())
        gGameEngine->SetAsNetworkServer();
    else
        gGameEngine->SetAsNetworkClient();
}

void NetTestGame::StartEach(const std::function<void()>& then) {
    for (TestMachine* tm : Machines()) {
        MachineScope scope(tm->machine());
        InitializeObjects();
        TakeRole(*tm);
        if (then)
            then();
    }
}

std::uint64_t NetTestGame::PacketsReceived(TestMachine& tm) {
    MachineScope scope(tm.machine());
    return gEngine->GetNetworkConnectionManager()->GetPacketsReceived();
}

bool NetTestGame::SendFromClient(ActorConfigCommand& command, int client, int watcher) {
    // The count is taken before sending, so that a rise afterwards shows the server passed
    // something on to `watcher`.
    const std::uint64_t before = PacketsReceived(Client(watcher));
    {
        MachineScope scope(Client(client).machine());
        // The packet is only sent and is never run on the client; it is freed when this block
        // ends.
        const std::unique_ptr<NetPacket> packet = command.GetNetPacket();
        gEngine->GetNetworkConnectionManager()->SendToServer(packet.get());
    }
    Pump();
    return PacketsReceived(Client(watcher)) > before;
}

void NetTestGame::FromClient(int client, const ClientSend& send) {
    {
        MachineScope scope(Client(client).machine());
        send(*gGameEngine->GetNetworkInterface());
    }
    Pump();
}

// Each round lets every machine handle its incoming packets. Strikes run only after a round in
// which nothing was handled and no packet is pending. Packets sent by those strikes start further
// rounds.
int NetTestGame::Pump(int maxRounds) {
    int handled = 0;
    for (int round = 0; round < maxRounds; ++round) {
        int thisRound = 0;
        for (TestMachine* tm : Machines()) {
            MachineScope scope(tm->machine());
            thisRound += gEngine->GetNetworkConnectionManager()->ProcessIncoming(0);
        }
        handled += thisRound;
        if (thisRound != 0 || mNetwork->PendingTotal() != 0)
            continue;
        // The machines have met: each runs the strikes it holds, in the one order, as the host
        // does after each step of a frame. What they send then goes round again.
        for (TestMachine* tm : Machines()) {
            MachineScope scope(tm->machine());
            FrameStrikes::Get().RunHeld();
        }
        // A quiet network after the strikes means everything has met; otherwise another round
        // delivers what they sent.
        if (mNetwork->PendingTotal() == 0)
            break;
    }
    return handled;
}

void NetTestGame::RunFrames(int frames, int frameMs,
                            const std::function<void(TestMachine&, int)>& step) {
    for (int frame = 0; frame < frames; ++frame) {
        int index = 0;
        for (TestMachine* tm : Machines()) {
            MachineScope scope(tm->machine());
            // `index` follows the order of Machines(): 0 is the server and n + 1 is client n.
            gEngine->AdvanceFrame(static_cast<std::uint32_t>(frameMs));
            if (step)
                step(*tm, index);
            ++index;
        }
        // Delivering once per frame means the packets sent in one frame arrive before the next
        // frame runs.
        Pump();
    }
}

}  // namespace GAME::test
