// Record numbers turned into whole numbers: exact up to the type's ends, held there past them.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Engine/world/Math.h"

namespace GAME::test {
namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(SaturatedNumbers, TruncateInsideTheRangeAndHoldAtItsEnds) {
    const struct {
        float value;
        int asInt;
        std::uint32_t asUnsigned;
    } cases[] = {
        {2.9f, 2, 2},
        {-2.9f, -2, 0},
        {-0.5f, 0, 0},
        {2147483520.0f, 2147483520, 2147483520u},  // the last float below 2^31
        {-2147483520.0f, -2147483520, 0},
        {-2147483648.0f, kMin, 0},
        {2147483648.0f, kMax, 2147483648u},
        {4294967040.0f, kMax, 4294967040u},  // the last float below 2^32
        {4294967296.0f, kMax, 0xffffffffu},
        {1e30f, kMax, 0xffffffffu},
        {-1e30f, kMin, 0},
        {kNaN, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaturatedInt(c.value), c.asInt) << c.value;
        EXPECT_EQ(SaturatedInt(static_cast<double>(c.value)), c.asInt) << c.value;
        EXPECT_EQ(SaturatedUInt32(c.value), c.asUnsigned) << c.value;
    }
    EXPECT_EQ(SaturatedInt(-2147483648.9), kMin);
    EXPECT_EQ(SaturatedInt(2147483647.9), kMax);
}

}  // namespace
}  // namespace GAME::test
