/*
 * Checks that bad incoming frames are always counted but only a few are logged per host and fault
 * kind within a time window. Each test feeds raw frames to the server's connection manager inside
 * ON_MACHINE. It then reads the server's log from outside, once right away and once after the
 * window ends or the connection closes, when the held-back count is written as one summary line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/net/NetFaultLog.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "support/NetTestGame.h"

namespace GAME::test {
namespace {

const std::vector<std::uint8_t> kUnknownType{0x12, 0, 1, 2};  // 18: an id no kind takes
const std::vector<std::uint8_t> kNoTypeId{7};

// The frame goes straight to the connection manager of the machine whose block is running, with no
// transport in between, as if it came from the given host.
void ReceiveFrame(int host, const std::vector<std::uint8_t>& frame) {
    gEngine->GetNetworkConnectionManager()->HandleFrame(host, frame.data(), frame.size());
}

TEST(NetFaultLog, AFloodFromOneHostIsCountedWhileNewFaultsStillShow) {
    NetTestGame game(2);
    TestMachine& server = game.Server();
    ON_MACHINE(server) {
        // All 20000 frames share one host and one fault kind, so only the first kLinesPerWindow of
        // them get a line of their own.
        for (int i = 0; i < 20000; ++i)
            ReceiveFrame(1, kUnknownType);
        // Another host, and another kind of fault of the same host, each get their first line.
        ReceiveFrame(2, kUnknownType);
        ReceiveFrame(1, kNoTypeId);
        // Every bad frame is counted as dropped, logged or not: 20000 + 1 + 1.
        EXPECT_EQ(gEngine->GetNetworkConnectionManager()->GetPacketsDropped(), 20002u);
    }
    EXPECT_EQ(server.CountLog("unknown type 18 (2 bytes) from host 1"),
              NetFaultLog::kLinesPerWindow);
    EXPECT_EQ(server.CountLog("unknown type 18 (2 bytes) from host 2"), 1);
    EXPECT_EQ(server.CountLog("from host 1: no type id"), 1);
    EXPECT_EQ(server.CountLog("not logged one by one"), 0);

    // Once the window is over the count is logged, and the next fault is logged again.
    game.RunFrames(static_cast<int>(NetFaultLog::kWindowMs / 1000), 1000);
    // The 19997 is the 20000 frames less the kLinesPerWindow lines that were already logged one by
    // one.
    EXPECT_EQ(server.CountLog("Net: host 1 sent 19997 more packets of unknown types in 10000 ms"),
              1);
    EXPECT_EQ(server.CountLog("not logged one by one"), 1);
    // The window has restarted, so this frame gets its own line again.
    OnMachine(server, [&] { ReceiveFrame(1, kUnknownType); });
    EXPECT_EQ(server.CountLog("unknown type 18 (2 bytes) from host 1"),
              NetFaultLog::kLinesPerWindow + 1);
    // Twenty thousand bad frames still leave only a handful of log lines.
    EXPECT_LT(server.Log().size(), 20u);
}

TEST(NetFaultLog, ClosingTheConnectionLogsWhatWasCounted) {
    NetTestGame game(1);
    ON_MACHINE(game.Server()) {
        for (int i = 0; i < 10; ++i)
            ReceiveFrame(1, kNoTypeId);
        gEngine->GetNetworkConnectionManager()->Shutdown();
    }
    // Shutdown writes out the pending count without waiting for the window: 10 frames, less the
    // lines already logged, leaves 7.
    EXPECT_EQ(game.Server().CountLog("Net: host 1 sent 7 more frames without a type id"), 1);
}

}  // namespace
}  // namespace GAME::test
