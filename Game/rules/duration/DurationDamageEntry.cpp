/*
 * Holds one lasting effect as a float per future tick. Adds fill mPending, MergePending folds it
 * into mActive, AdvanceClock counts the ticks due each frame, GetDamage sums them and
 * ConsumeDueTicks drops them. Replication sends mActive as run-length runs and rebuilds it with
 * ReplaceRuns.
 */
#include "Game/rules/duration/DurationDamageEntry.h"

#include <algorithm>

#include "Engine/world/Math.h"

namespace GAME {

void DurationDamageEntry::AddPerTick(const DurationDamageInfo& info, float perTick) {
    // Duration is in seconds at ten ticks each, so 2.5 s gives 25 ticks; the count is capped at
    // kMaxTicks.
    const int ticks = std::min(SaturatedInt(info.duration * 10.0f), kMaxTicks);
    if (ticks <= 0)
        return;
    const auto count = static_cast<std::size_t>(ticks);
    // Pending only grows, and adds within one attack sum per tick: 1.0 for 3 ticks plus 1.0 for 5
    // ticks gives 2,2,2,1,1.
    if (mPending.size() < count)
        mPending.resize(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i)
        mPending[i] += perTick;
}

float DurationDamageEntry::GetDamage() const {
    const std::size_t due = std::min(mActive.size(), static_cast<std::size_t>(mDueTicks));
    float sum = 0.0f;
    for (std::size_t i = 0; i < due; ++i)
        sum += mActive[i];
    return sum;
}

void DurationDamageEntry::MergePending() {
    if (mActive.empty()) {
        mActive = mPending;
    } else {
        // Merging keeps the greater value per tick, so a repeated attack refreshes rather than
        // stacks: active 3,3 and pending 2,2,2 give 3,3,2.
        if (mActive.size() < mPending.size())
            mActive.resize(mPending.size(), 0.0f);
        for (std::size_t i = 0; i < mPending.size(); ++i)
            mActive[i] = std::max(mActive[i], mPending[i]);
    }
    mPending.clear();
}

void DurationDamageEntry::AdvanceClock(int ms) {
    const int clock = mTickClock + ms;
    // A tick comes due only once more than a whole tick has gathered.
    if (clock <= kTickMs) {
        mDueTicks = 0;
        mTickClock = clock;
    } else {
        // Leftover time carries over: a clock of 50 plus 180 ms is 230, giving 2 due ticks and 30
        // ms carried.
        mDueTicks = clock / kTickMs;
        mTickClock = clock % kTickMs;
    }
}

bool DurationDamageEntry::ConsumeDueTicks() {
    const std::size_t due = std::min(mActive.size(), static_cast<std::size_t>(mDueTicks));
    mActive.erase(mActive.begin(), mActive.begin() + static_cast<std::ptrdiff_t>(due));
    return mActive.empty();
}

void DurationDamageEntry::ReplaceRuns(const std::vector<DurationDamageInfo>& runs) {
    mActive.clear();
    for (const DurationDamageInfo& run : runs) {
        const int room = kMaxTicks - static_cast<int>(mActive.size());
        // Here run.duration is a tick count, as EncodeRuns writes it, not seconds as in Add.
        const int length = std::min(SaturatedInt(run.duration), room);
        if (length > 0)
            mActive.insert(mActive.end(), static_cast<std::size_t>(length), run.damage);
    }
}

void DurationDamageEntry::EncodeRuns(std::vector<DurationDamageInfo>& runs) const {
    std::size_t i = 0;
    while (i < mActive.size()) {
        const float value = mActive[i];
        // Ticks 2,2,0,1 encode as (2,2),(0,1),(1,1).
        std::size_t end = i + 1;
        while (end < mActive.size() && mActive[end] == value)
            ++end;
        // Zero runs are kept: they hold the later ticks in their place on the replica.
        runs.push_back({value, static_cast<float>(end - i)});
        i = end;
    }
}

}  // namespace GAME
