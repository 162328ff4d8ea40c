#pragma once
// A test on a fresh machine of its own, with the game root made before the test and shut down
// after it.
#include <gtest/gtest.h>

#include "Game/core/GameEngine.h"
#include "support/TestMachine.h"

namespace GAME::test {

class GameRootTest : public ::testing::Test {
protected:
    void SetUp() override { InitializeObjects(); }
    void TearDown() override { ShutdownObjects(); }

    TestMachine tm;
};

}  // namespace GAME::test
