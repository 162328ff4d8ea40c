/*
 * Runs a puppet through a fade-in, an optional start clip, an idle loop, an optional end clip and
 * a fade-out, after which it removes and destroys itself. StartAnimating and ReleaseToWorld are
 * the two calls that move it forward. The end of each one-shot clip on channel 0 arrives in
 * AnimationCallback and advances the state. UpdateSelf runs the single countdown that both fades
 * share, and the fade direction flag tells it which way to scale the colour.
 */
#include "Game/world/props/Puppet.h"

#include <algorithm>
#include <cmath>

#include "Engine/media/graphics/GraphicsMeshInstance.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"
#include "Engine/world/World.h"

namespace GAME {

RTTI_IMPLEMENT(Puppet, Actor)

namespace {

// A clip at a speed that is not above 0 stands still and never ends: a puppet waiting for its
// end would never be ready or never leave, so it goes on without that clip.
void LoadClipThatEnds(OwnedAnimation& clip, const LoadTable& table, const char* key,
                      const char* speedKey) {
    const float speed = table.GetFloat(speedKey, 1.0f);
    if (std::isfinite(speed) && speed > 0.0f)
        clip.Load(table.GetString(key), speed);
}

}  // namespace

void Puppet::Load(const LoadTable& table) {
    Actor::Load(table);
    LoadClipThatEnds(mStartAnimation, table, "startAnimation", "startAnimationSpeed");
    // The idle clip loops, so it needs no end and is loaded at any speed.
    mIdleAnimation.Load(table.GetString("idleAnimation"),
                        table.GetFloat("idleAnimationSpeed", 1.0f));
    LoadClipThatEnds(mEndAnimation, table, "endAnimation", "endAnimationSpeed");
    // Both fade times are counted in the same units as elapsedMs, since UpdateSelf subtracts
    // elapsedMs from the countdown.
    mFadeInTime = SaturatedInt(table.GetFloat("fadeInTime", 0.0f));
    mFadeOutTime = SaturatedInt(table.GetFloat("fadeOutTime", 0.0f));
}

void Puppet::PreLoad(bool now) {
    Actor::PreLoad(now);
    mStartAnimation.PreLoad();
    mIdleAnimation.PreLoad();
    mEndAnimation.PreLoad();
}

void Puppet::StartAnimating() {
    FadeIn();
    // When PlayOnce reports that no start clip played, the puppet goes straight to its idle loop.
    if (mStartAnimation.PlayOnce(*this)) {
        mState = kStartAnimation;
    } else {
        mIdleAnimation.PlayLoop(*this);
        mState = kIdleLoop;
    }
}

void Puppet::FadeIn() {
    mFadingIn = true;
    mCountdown = mFadeInTime;
}

void Puppet::FadeOut() {
    mFadingIn = false;
    mCountdown = mFadeOutTime;
}

void Puppet::ReleaseToWorld() {
    // Without an end clip, the fade-out starts at once.
    if (mEndAnimation.PlayOnce(*this)) {
        mState = kEndAnimation;
    } else {
        FadeOut();
        mState = kFadingOut;
    }
}

void Puppet::AnimationCallback(int channel, const Name& event) {
    Actor::AnimationCallback(channel, event);
    static const Name kEnd = Name::Create("End");
    // Only channel 0's End moves the state; other events only reach the Actor.
    if (channel != 0 || event != kEnd)
        return;
    if (mState == kStartAnimation) {
        mIdleAnimation.PlayLoop(*this);
        mState = kIdleLoop;
    } else if (mState == kEndAnimation) {
        FadeOut();
        mState = kFadingOut;
    }
}

void Puppet::UpdateSelf(int elapsedMs) {
    Actor::UpdateSelf(elapsedMs);
    // The countdown runs only while positive, and it was set from the current direction's fade
    // time, so the divisor is positive here. Fading in over 1000 ms, after 250 ms the countdown is
    // 750 and the brightness is 1 - 750/1000 = 0.25; fading out over the same time, the brightness
    // is 0.75.
    if (mCountdown > 0) {
        mCountdown -= elapsedMs;
        const float countdown = static_cast<float>(mCountdown);
        const float b =
            mFadingIn ? std::clamp(1.0f - countdown / static_cast<float>(mFadeInTime), 0.0f, 1.0f)
                      : std::clamp(countdown / static_cast<float>(mFadeOutTime), 0.0f, 1.0f);
        GetMeshInstance().SetDiffuseColor(Color{b, b, b, 1.0f});
    }
    // A value below 1 covers a finished fade and a fade time of 0 or less, so a puppet with no
    // fade-out is removed on its next update. Nothing of this object may be touched after
    // DestroyObject.
    if (mState == kFadingOut && mCountdown < 1) {
        mState = kIdle;
        World::Get().RemoveEntity(this);
        Singleton<ObjectManager>::Get().DestroyObject(this);
    }
}

}  // namespace GAME
