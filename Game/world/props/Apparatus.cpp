/*
 * Reads a pause range from the record in seconds, converts both ends to whole milliseconds and
 * draws a pause from that range on request. A record whose maximum is below its minimum is logged
 * and leaves both stored bounds as they were.
 */
#include "Game/world/props/Apparatus.h"

#include "Engine/Engine.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"
#include "Game/world/WorldRandom.h"

namespace GAME {

RTTI_IMPLEMENT(Apparatus, Decoration)

namespace {

// Seconds as read, times 1000.0, truncated to whole ms.
int PauseSecondsToMs(float seconds) {
    // The product is formed in double before the saturating conversion: 1.5 gives 1500 and 0.0015
    // gives 1.
    return SaturatedInt(static_cast<double>(seconds) * 1000.0);
}

}  // namespace

void Apparatus::Load(const LoadTable& table) {
    Decoration::Load(table);
    const int least = PauseSecondsToMs(table.GetFloat("apparatusPauseTimeMin", 0.0f));
    const int most = PauseSecondsToMs(table.GetFloat("apparatusPauseTimeMax", 0.0f));
    // The comparison uses the converted values, so 0.0011 and 0.0012 both become 1 ms and pass.
    if (most < least) {
        gEngine->Log(1,
                     "Apparatus %s: apparatusPauseTimeMax (%d ms) is below apparatusPauseTimeMin "
                     "(%d ms); the pause range is refused and its characters do not pause",
                     table.GetRecordName().c_str(), most, least);
        // Returns before either field is written, so a refused range changes neither bound.
        return;
    }
    mPauseTimeMin = least;
    mPauseTimeMax = most;
}

int Apparatus::GetPauseTime() const {
    // Draws from the stored bounds; after a refused load these are whatever the fields held before
    // it.
    return RandomInt(mPauseTimeMin, mPauseTimeMax);
}

}  // namespace GAME
