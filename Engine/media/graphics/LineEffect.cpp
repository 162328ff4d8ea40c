/*
 * A line effect whose travel fraction mTravel goes from 0 to 1 as its clock goes from 0 to
 * mTravelTime; UpdateSelf and SetClock both end in UpdateTravel.
 */
#include "Engine/media/graphics/LineEffect.h"

#include <algorithm>
#include <cstdint>

#include "Engine/media/graphics/GraphicsEngine.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"

namespace GAME {

RTTI_IMPLEMENT(LineEffect, Entity)

void LineEffect::Load(const LoadTable& table) {
    Entity::Load(table);
    mTravelTime = SaturatedInt(table.GetFloat("travelTime", static_cast<float>(mTravelTime)));
}

void LineEffect::UpdateSelf(int elapsedMs) {
    Entity::UpdateSelf(elapsedMs);
    if (IsPausedAtTarget())
        return;
    // With mPauseAtTarget the clock stops at the travel time: travel 500, clock 480 and a step of
    // 40 give 500.
    mClock = std::min(mClock + elapsedMs, mPauseAtTarget ? std::max(mTravelTime, 0) : INT32_MAX);
    UpdateTravel();
}

void LineEffect::SetTexture(const std::string& texture) {
    mTexture = texture;
    if (!texture.empty())
        GraphicsEngine::Get().LoadTexture(texture);
}

void LineEffect::SetClock(int ms) {
    mClock = ms;
    UpdateTravel();
}

void LineEffect::UpdateTravel() {
    // A zero or negative travel time puts the line at its end at once.
    if (mTravelTime <= 0) {
        mTravel = 1.0f;
        return;
    }
    mTravel = std::clamp(static_cast<float>(mClock) / static_cast<float>(mTravelTime), 0.0f, 1.0f);
}

}  // namespace GAME
