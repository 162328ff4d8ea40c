#pragma once
// A packet's body as bytes, and little-endian values appended to hand-made bodies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "Engine/net/NetPacket.h"

namespace GAME::test {

using Bytes = std::vector<std::uint8_t>;

// The body the packet writes; the size it reports is the size of its buffer.
inline Bytes BodyOf(NetPacket& packet) {
    const unsigned int size = packet.PrepareOutBuffer();
    EXPECT_EQ(size, packet.GetOutBufferSize());
    const auto* data = reinterpret_cast<const std::uint8_t*>(packet.GetOutBuffer());
    return Bytes(data, data + size);
}

inline void Append32(Bytes& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void AppendFloat(Bytes& bytes, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Append32(bytes, bits);
}

// Each label stands in the text, none before the one ahead of it.
inline ::testing::AssertionResult InOrder(const std::string& text,
                                          std::initializer_list<const char*> labels) {
    std::size_t at = 0;
    for (const char* label : labels) {
        at = text.find(label, at);
        if (at == std::string::npos)
            return ::testing::AssertionFailure() << label << " in\n" << text;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace GAME::test
