#include "Game/world/sounds/SoundPeriodic.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"

namespace GAME {

void SoundPeriodic::Load(const LoadTable& table) {
    mSound.Reset(GetSoundPakFromRecord(table, "periodicSound"));
    mSoundPeriod = SaturatedInt(table.GetFloat("soundPeriod", 0.0f));
    mRandomPeriod = table.GetBool("randomPeriod", false);
    mRandomPeriodMin = SaturatedInt(table.GetFloat("randomPeriodMin", 0.0f));
    mRandomPeriodMax = SaturatedInt(table.GetFloat("randomPeriodMax", 0.0f));
}

void SoundPeriodic::PreLoad() {
    if (SoundPak* sound = mSound.Get())
        sound->PreLoad(false);
}

void SoundPeriodic::StartSound() {
    if (!mSound.Get())
        return;
    mStarted = true;
    DrawPeriod();
}

void SoundPeriodic::DrawPeriod() {
    // A period below 0 is due at once, as 0 is; held there, counting down cannot run past the
    // bottom of the int.
    if (!mRandomPeriod) {
        mCountdown = std::max(0, mSoundPeriod);
        return;
    }
    if (!gGameEngine) {
        // Without the root there is no shared generator to draw from: the shortest period.
        if (!mNoRootLogged)
            gEngine->Log(1, "SoundPeriodic: no game root to draw a period from; %d ms is used",
                         mRandomPeriodMin);
        mNoRootLogged = true;
        mCountdown = std::max(0, mRandomPeriodMin);
        return;
    }
    mCountdown =
        std::max(0, gGameEngine->GetRandomGen().IGenerate(mRandomPeriodMin, mRandomPeriodMax));
}

void SoundPeriodic::Update(const WorldCoords& at, int elapsedMs) {
    if (!mStarted || gEngine->IsEditor())
        return;
    mCountdown -= elapsedMs;
    if (mCountdown >= 1)
        return;
    if (SoundPak* sound = mSound.Get(); sound && !sound->IsPlaying())
        sound->Play(at.GetPosition(), false);
    DrawPeriod();
}

}  // namespace GAME
