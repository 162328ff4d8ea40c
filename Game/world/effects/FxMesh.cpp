/*
 * A mesh effect with an optional animation and a fade in, sustain and fade out. One countdown
 * drives the phases, in the same units as UpdateSelf's elapsedMs. Start loads the mesh and
 * animation, resets the countdown and plays the clip on channel 0. UpdateSelf steps through the
 * phases and sets the mesh brightness. Once the phases are done and the animation has ended, it
 * removes and destroys itself. AnimationCallback ends the clip on its End event and plays the
 * loaded sounds for any other event.
 */
#include "Game/world/effects/FxMesh.h"

#include <algorithm>

#include "Engine/anim/AnimationChannels.h"
#include "Engine/media/graphics/GraphicsEngine.h"
#include "Engine/media/graphics/GraphicsMeshInstance.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"
#include "Engine/world/World.h"
#include "Game/core/ObjectLookup.h"

namespace GAME {

RTTI_IMPLEMENT(FxMesh, Fx)

FxMesh::FxMesh()
    : mChannels(std::make_unique<AnimationChannels>(this, &FxMesh::OnAnimationEvent)) {}

FxMesh::~FxMesh() {
    if (mAnimation)
        GraphicsEngine::Get().UnloadAnimation(mAnimation);
}

// A static trampoline: the channels call it with this object as owner.
void FxMesh::OnAnimationEvent(void* owner, int channel, const Name& event) {
    static_cast<FxMesh*>(owner)->AnimationCallback(channel, event);
}

void FxMesh::Load(const LoadTable& table) {
    Fx::Load(table);
    mMeshName = table.GetString("meshName", "");
    mAnimationName = table.GetString("animationName", "");
    mAttachPoint = table.GetString("attachPoint", "");
    mLoop = table.GetBool("loop", false);
    mSpeed = table.GetFloat("speed", 1.0f);
    mFadeInTime = SaturatedInt(table.GetFloat("fadeInTime", 0.0f));
    mFadeOutTime = SaturatedInt(table.GetFloat("fadeOutTime", 0.0f));
    mSustainTime = SaturatedInt(table.GetFloat("sustainTime", 0.0f));
    static constexpr const char* kSoundKeys[] = {"sound1", "sound2", "sound3", "sound4"};
    for (const char* key : kSoundKeys)
        mSounds.AddSound(Name::Create(key), table.GetString(key), 100.0f);
}

// Loads only what is still missing, so both PreLoad and Start can call it.
void FxMesh::LoadResources() {
    if (!mAnimation && !mAnimationName.empty())
        mAnimation = GraphicsEngine::Get().LoadAnimation(mAnimationName);
    if (!mMesh) {
        mMesh = std::make_unique<GraphicsMeshInstance>(*this);
        mMesh->SetMesh(mMeshName);
    }
}

void FxMesh::PreLoad(bool now) {
    Fx::PreLoad(now);
    LoadResources();
    mSounds.PreLoad();
}

void FxMesh::InitialUpdate() {
    Fx::InitialUpdate();
    if (!mStarted && !IsComplete())
        Start();
}

void FxMesh::Start() {
    LoadResources();
    mStarted = true;
    mCountdown = mFadeInTime;
    // The fade phases run only if at least one of the three times is 1 or more. When all are 0,
    // the phase is not set here.
    if (mFadeInTime >= 1 || mFadeOutTime >= 1 || mSustainTime >= 1)
        mPhase = kFadeIn;
    if (mAnimation)
        mChannels->Play(0, mAnimation, mLoop, mSpeed, 0);
    // Without a clip no end ever comes: it goes with its fades.
    mAnimationEnded = mAnimation == nullptr;
}

void FxMesh::SetBrightness(float brightness) {
    const float b = std::clamp(brightness, 0.0f, 1.0f);
    mMesh->SetDiffuseColor(Color{b, b, b, 1.0f});
}

void FxMesh::UpdateSelf(int elapsedMs) {
    Fx::UpdateSelf(elapsedMs);
    if (!mMesh)
        return;
    mCountdown -= elapsedMs;
    switch (mPhase) {
        case kFadeIn:
            // With a fade-in of 500 and 200 left, the brightness is 1 - 200/500 = 0.6.
            SetBrightness(mFadeInTime > 0 ? 1.0f - static_cast<float>(mCountdown) /
                                                       static_cast<float>(mFadeInTime)
                                          : 1.0f);
            // A countdown below 1 moves on to the next phase. Any overshoot is dropped, because
            // the next phase's time replaces it.
            if (mCountdown < 1) {
                mCountdown = mSustainTime;
                mPhase = kSustain;
            }
            break;
        case kSustain:
            if (mCountdown < 1) {
                mCountdown = mFadeOutTime;
                // A fade-out of 0 goes straight to kNone, so the division in kFadeOut never sees a
                // zero time.
                mPhase = mFadeOutTime > 0 ? kFadeOut : kNone;
            }
            break;
        case kFadeOut:
            // With a fade-out of 400 and 100 left, the brightness is 0.25. A negative remainder is
            // clamped to 0.
            SetBrightness(static_cast<float>(mCountdown) / static_cast<float>(mFadeOutTime));
            if (mCountdown < 1) {
                mCountdown = 0;
                mPhase = kNone;
            }
            break;
        default:
            break;
    }
    // Finishing needs both conditions: the phases are done and the clip has ended. A looping clip
    // only ends through Stop, or through End once it is one-shot and past its phases.
    if (IsInWorld() && mAnimationEnded && mPhase == kNone) {
        SetComplete(true);
        SetVisibility(false);
        World::Get().RemoveEntity(this);
        Singleton<ObjectManager>::Get().DestroyObject(this);
    }
}

void FxMesh::AnimationCallback(int channel, const Name& event) {
    Fx::AnimationCallback(channel, event);
    static const Name kEnd = Name::Create("End");
    if (event == kEnd) {
        if (!mLoop || (mOneShot && mPhase == kNone))
            EndAnimation();
    } else if (IsInWorld()) {
        mSounds.Play(*this, event, nullptr);
    }
}

// Stop hides the effect and marks it complete at once. Removal still waits for UpdateSelf to reach
// kNone.
void FxMesh::Stop() {
    SetVisibility(false);
    EndAnimation();
    SetComplete(true);
}

void FxMesh::EndAnimation() {
    mChannels->Stop(0);
    mAnimationEnded = true;
}

void FxMesh::UpdateBoundingBox() {
    // Headless meshes have no extent of their own: a unit sphere around the effect.
    SetBoundingRadius(1.0f);
}

void FxMesh::AddToWorld(const WorldCoords& coords) {
    World::Get().AddEntity(this, coords, true);
}

}  // namespace GAME
