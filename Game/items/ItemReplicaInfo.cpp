/*
 * Serializes an item record three ways: named properties through an IOStream, a fixed binary
 * layout through BinaryWriter and BinaryReader, and a compact packet form whose flags byte marks
 * which optional fields follow. RestoreState and ReadFromPacket fill a copy and assign it to *this
 * only after every field has been read, so a failed read leaves the record unchanged. Record-name
 * strings are bounded by kMaxItemRecordString and by the bytes remaining, in
 * ReadLengthPrefixedString for the binary form and ReadPacketString for packets. The seed is
 * trimmed to its low 16 bits whenever it is read from a named-property or binary stream.
 */
#include "Game/items/ItemReplicaInfo.h"

#include "Engine/Engine.h"
#include "Engine/streams/BinaryStream.h"
#include "Engine/streams/IOStream.h"
#include "Game/core/util/StringUtil.h"

namespace GAME {

namespace {
// The packet form's flags: one bit per optional field; 0x01 and 0x80 are never set.
// clang-format off
#define GAME_ITEM_RECORD_NAMES(X) \
    X(prefixName, 0x02) X(suffixName, 0x04) X(relicName, 0x08) X(relicBonusName, 0x10)
// clang-format on
constexpr std::uint8_t kSeedFlag = 0x20;
// Set only when relicLevel is nonzero; relicLevel streams under the "var1" property key.
constexpr std::uint8_t kVar1Flag = 0x40;
// The four name bits plus the seed and relic-level bits: 0x02|0x04|0x08|0x10|0x20|0x40 = 0x7E.
// ReadFromPacket rejects a flags byte with any bit outside this set.
constexpr std::uint8_t kKnownFlags = 0x7E;
// Seeds are kept to 16 bits, the width of the packet form's seed field.
constexpr std::uint32_t kSeedMask = 0xFFFF;

// Packet-side twin of ReadLengthPrefixedString: the same bounds, but a bad length marks the packet
// failed and logs nothing.
bool ReadPacketString(NetPacketInBuffer& in, std::string& text) {
    std::uint32_t length;
    if (!in.Read32(length))
        return false;
    // Checking Remaining() before allocating keeps a bogus length from reserving up to the cap for
    // bytes that are not there.
    if (length > kMaxItemRecordString || length > in.Remaining()) {
        in.Fail("item record name length");
        return false;
    }
    std::string read(length, '\0');
    // A zero length skips ReadBytes and yields an empty string.
    if (length != 0 && !in.ReadBytes(read.data(), length))
        return false;
    // text is assigned only after a full read, so on failure the caller's string keeps its old
    // value.
    text = std::move(read);
    return true;
}
}  // namespace

bool ReadLengthPrefixedString(BinaryReader& reader, std::string& text) {
    std::uint32_t length;
    if (!reader.ReadUInt32(length))
        return false;
    if (length > kMaxItemRecordString || length > reader.GetRemaining()) {
        gEngine->Log(1, "ItemReplicaInfo: refused a string of %u bytes (%zu bytes left)", length,
                     reader.GetRemaining());
        reader.Refuse("a string's length");
        return false;
    }
    std::string read(length, '\0');
    if (length != 0 && !reader.ReadBytes(read.data(), length))
        return false;
    text = std::move(read);
    return true;
}

bool ItemReplicaInfo::operator==(const ItemReplicaInfo& other) const {
    return PathEqualsNoCaseStr(baseName, other.baseName) &&
           PathEqualsNoCaseStr(prefixName, other.prefixName) &&
           PathEqualsNoCaseStr(suffixName, other.suffixName) &&
           PathEqualsNoCaseStr(relicName, other.relicName) &&
           PathEqualsNoCaseStr(relicBonusName, other.relicBonusName) && seed == other.seed &&
           relicLevel == other.relicLevel;
}

// One call both reads and writes, depending on the stream's direction; unlike the binary form, the
// base name is included.
void ItemReplicaInfo::StreamProperties(IOStream& stream) {
    stream.BeginBlock("itemReplicaInfo");
    stream.StreamString("baseName", baseName);
    stream.StreamString("prefixName", prefixName);
    stream.StreamString("suffixName", suffixName);
    stream.StreamString("relicName", relicName);
    stream.StreamString("relicBonus", relicBonusName);
    stream.StreamUInt("seed", seed);
    stream.StreamUInt("var1", relicLevel);
    stream.EndBlock();
    // Masking after EndBlock trims a loaded seed to 16 bits, so 0x12345 is kept as 0x2345; writing
    // leaves seed as it is.
    if (stream.IsReading())
        seed &= kSeedMask;
}

void ItemReplicaInfo::StreamPropertiesWithAttached(IOStream& stream, bool& attached) {
    StreamProperties(stream);
    stream.StreamBool("itemAttached", attached);
}

void ItemReplicaInfo::SaveState(BinaryWriter& writer) const {
    writer.WriteUInt32(objectId);
    writer.WriteString(prefixName);
    writer.WriteString(suffixName);
    writer.WriteString(relicName);
    writer.WriteString(relicBonusName);
    writer.WriteUInt32(seed);
    writer.WriteUInt32(relicLevel);
}

bool ItemReplicaInfo::RestoreState(BinaryReader& reader) {
    // Starting from a copy keeps baseName, which the binary form does not carry.
    ItemReplicaInfo read = *this;
    if (!reader.ReadUInt32(read.objectId) || !ReadLengthPrefixedString(reader, read.prefixName) ||
        !ReadLengthPrefixedString(reader, read.suffixName) ||
        !ReadLengthPrefixedString(reader, read.relicName) ||
        !ReadLengthPrefixedString(reader, read.relicBonusName) || !reader.ReadUInt32(read.seed) ||
        !reader.ReadUInt32(read.relicLevel)) {
        gEngine->Log(1, "ItemReplicaInfo: item record of \"%s\" could not be read",
                     baseName.c_str());
        return false;
    }
    // The same 16-bit trim as StreamProperties applies to seeds from binary state.
    read.seed &= kSeedMask;
    *this = std::move(read);
    return true;
}

void ItemReplicaInfo::WriteToPacket(NetPacketOutBuffer& out) const {
    out.Write32(objectId);
    // Example: a record with only a prefix name and a nonzero seed gets flags 0x02|0x20 = 0x22, so
    // the prefix name and then the 16-bit seed follow the flags byte.
    std::uint8_t flags = 0;
#define GAME_ITEM_FLAG(Field, Bit) \
    if (!Field.empty())            \
        flags |= Bit;
    GAME_ITEM_RECORD_NAMES(GAME_ITEM_FLAG)
#undef GAME_ITEM_FLAG
    if (seed != 0)
        flags |= kSeedFlag;
    if (relicLevel != 0)
        flags |= kVar1Flag;
    out.Write8(flags);
#define GAME_ITEM_WRITE(Field, Bit) \
    if (flags & Bit)                \
        out.AddFileName(Field);
    GAME_ITEM_RECORD_NAMES(GAME_ITEM_WRITE)
#undef GAME_ITEM_WRITE
    if (flags & kSeedFlag) {
        // Only the low 16 bits travel; ReadFromPacket stores them as the whole seed.
        const unsigned int seed16 = seed & kSeedMask;
        out.Add16Bit(&seed16);
    }
    if (flags & kVar1Flag)
        out.Write32(relicLevel);
}

bool ItemReplicaInfo::ReadFromPacket(NetPacketInBuffer& in) {
    // A fresh record, so a field whose flag is clear keeps its default-constructed value rather
    // than the old one; only the base name is carried over.
    ItemReplicaInfo read;
    read.baseName = baseName;
    std::uint8_t flags;
    if (!in.Read32(read.objectId) || !in.Read8(flags))
        return false;
    // A bit such as 0x01 or 0x80 means the layout of the bytes that follow cannot be known.
    if (flags & ~kKnownFlags) {
        in.Fail("item record flags");
        return false;
    }
#define GAME_ITEM_READ(Field, Bit)                          \
    if ((flags & Bit) && !ReadPacketString(in, read.Field)) \
        return false;
    // Names are read in the macro's order, which is also the order WriteToPacket writes them in.
    GAME_ITEM_RECORD_NAMES(GAME_ITEM_READ)
#undef GAME_ITEM_READ
    if (flags & kSeedFlag) {
        unsigned int seed16;
        if (!in.Remove16Bit(&seed16))
            return false;
        read.seed = seed16;
    }
    if ((flags & kVar1Flag) && !in.Read32(read.relicLevel))
        return false;
    *this = std::move(read);
    return true;
}

}  // namespace GAME
