/*
 * Serializes lasting-damage records: a type, for DurationDamageReplication an attacker id, then a
 * count-prefixed list of damage and duration runs. Write and Read go through the fields in the
 * same order, and each Read stops at the first field that fails. RunTicks turns a list of runs
 * into one tick total, held at the entry's limit.
 */
#include "Game/rules/duration/DurationDamageReplication.h"

#include <algorithm>

#include "Engine/net/fields/NetPacketBuffer.h"
#include "Engine/world/Math.h"
#include "Game/rules/duration/DurationDamageEntry.h"

namespace GAME {

namespace {

// Wire size of one run: two 32-bit fields, damage then duration.
constexpr std::size_t kRunBytes = 8;

void WriteRuns(NetPacketOutBuffer& out, const std::vector<DurationDamageInfo>& runs) {
    out.Write32(static_cast<std::int32_t>(runs.size()));
    for (const DurationDamageInfo& run : runs) {
        out.Write32(run.damage);
        out.Write32(run.duration);
    }
}

bool ReadRuns(NetPacketInBuffer& in, std::vector<DurationDamageInfo>& runs) {
    std::int32_t count = 0;
    if (!in.Read32(count))
        return false;
    // The count comes from a peer: it must fit in what is left before anything is reserved.
    if (count < 0 || static_cast<std::size_t>(count) > in.Remaining() / kRunBytes) {
        in.Fail("duration damage run count");
        return false;
    }
    // Runs are appended after whatever the vector already holds, so a reused record keeps its old
    // runs ahead of the new ones. With 20 bytes left, the check above allows at most 2 runs.
    runs.reserve(runs.size() + static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        DurationDamageInfo run;
        if (!in.Read32(run.damage) || !in.Read32(run.duration))
            return false;
        runs.push_back(run);
    }
    return true;
}

bool ReadType(NetPacketInBuffer& in, CombatAttributeType& type) {
    std::uint32_t raw = 0;
    if (!in.Read32(raw))
        return false;
    type = static_cast<CombatAttributeType>(raw);
    return true;
}

}  // namespace

void DurationDamageReplication::Write(NetPacketOutBuffer& out) const {
    out.Write32(static_cast<std::uint32_t>(type));
    out.Write32(attacker);
    WriteRuns(out, runs);
}

bool DurationDamageReplication::Read(NetPacketInBuffer& in) {
    // Short-circuits: once a field fails, the later fields are not read.
    return ReadType(in, type) && in.Read32(attacker) && ReadRuns(in, runs);
}

void FixedDurationDamageReplication::Write(NetPacketOutBuffer& out) const {
    out.Write32(static_cast<std::uint32_t>(type));
    WriteRuns(out, runs);
}

bool FixedDurationDamageReplication::Read(NetPacketInBuffer& in) {
    return ReadType(in, type) && ReadRuns(in, runs);
}

std::uint32_t RunTicks(const std::vector<DurationDamageInfo>& runs) {
    std::int64_t ticks = 0;
    // A negative duration counts as zero, and the sum is capped at kMaxTicks on every step. For
    // example, durations 5, -3 and 10 give 15 when that is under the cap.
    for (const DurationDamageInfo& run : runs)
        ticks = std::min<std::int64_t>(ticks + std::max(SaturatedInt(run.duration), 0),
                                       DurationDamageEntry::kMaxTicks);
    return static_cast<std::uint32_t>(ticks);
}

}  // namespace GAME
