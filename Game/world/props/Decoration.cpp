/*
 * Runs a piece of animated scenery. Load reads from the record a base animation, up to five
 * weighted random animations, event, ambient and periodic sounds, one attachment drawn from up to
 * four choices, and an optional bounding volume. InitialUpdate puts the volume into the world,
 * starts the ambient and periodic sounds and plays the base animation on channel 0. Each end of a
 * channel-0 clip reaches AnimationCallback, which plays a new weighted pick, so the idle cycle is
 * driven by those end events. The destructor unloads the animations and destroys the attachment
 * and the volume by their stored ids.
 */
#include "Game/world/props/Decoration.h"

#include <algorithm>
#include <string>

#include "Engine/media/graphics/GraphicsEngine.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/World.h"
#include "Game/core/ObjectLookup.h"
#include "Game/world/WorldRandom.h"

namespace GAME {

RTTI_IMPLEMENT(Decoration, Actor)

namespace {
constexpr int kRandomAnimations = 5;
constexpr int kDecorationSounds = 4;
constexpr int kAttachChoices = 4;
// Blend time in ms passed to PlayAnimation for every channel-0 switch.
constexpr int kBlendMs = 250;

// Builds numbered record keys: Numbered("animation", 2, "Chance") gives "animation2Chance".
std::string Numbered(const char* stem, int n, const char* tail = "") {
    return stem + std::to_string(n) + tail;
}
}  // namespace

Decoration::~Decoration() {
    auto& graphics = GraphicsEngine::Get();
    if (mBaseAnimation)
        graphics.UnloadAnimation(mBaseAnimation);
    for (const RandomAnimation& entry : mRandomAnimations)
        graphics.UnloadAnimation(entry.animation);
    auto& objects = Singleton<ObjectManager>::Get();
    // An id of 0 means nothing was made, and it is skipped without a lookup.
    for (std::uint32_t id : {mAttachedObjectId, mBoundingVolumeId})
        if (Object* object = id ? objects.GetObject(id) : nullptr)
            objects.DestroyObject(object);
}

void Decoration::Load(const LoadTable& table) {
    Actor::Load(table);
    auto& graphics = GraphicsEngine::Get();
    if (const std::string base = table.GetString("animation"); !base.empty())
        mBaseAnimation = graphics.LoadAnimation(base);
    mAllowPathing = table.GetBool("allowPathing", false);
    // Only slots with a positive chance are read; a slot whose name is empty or whose animation
    // fails to load is dropped and adds no weight.
    for (int n = 1; n <= kRandomAnimations; ++n) {
        const float chance = table.GetFloat(Numbered("animation", n, "Chance").c_str(), 0.0f);
        if (chance <= 0.0f)
            continue;
        const std::string name = table.GetString(Numbered("animation", n).c_str());
        if (GraphicsAnim* animation = name.empty() ? nullptr : graphics.LoadAnimation(name))
            mRandomAnimations.push_back({animation, chance});
    }
    mAmbient.Load(table);
    mPeriodic.Load(table);
    // All four slots are passed to AddSound whatever their name or chance, keyed by names
    // decorationSound1 to decorationSound4.
    for (int n = 1; n <= kDecorationSounds; ++n) {
        const std::string key = Numbered("decorationSound", n);
        const float chance = table.GetFloat(Numbered("decorationSound", n, "Chance").c_str(), 0.0f);
        mSounds.AddSound(Name::Create(key), table.GetString(key.c_str()), chance);
    }
    LoadAttachment(table);
    LoadBoundingVolume(table);
}

void Decoration::LoadAttachment(const LoadTable& table) {
    // Finds the highest nonempty slot rather than counting them. With names in slots 1 and 3 the
    // draw runs from 1 to 3, and a draw of 2 hits the empty slot, so nothing is attached.
    int highest = 0;
    for (int n = 1; n <= kAttachChoices; ++n)
        if (!table.GetString(Numbered("attachObjectName", n).c_str()).empty())
            highest = n;
    if (highest == 0)
        return;
    const int choice = RandomInt(1, highest);
    const std::string name = table.GetString(Numbered("attachObjectName", choice).c_str());
    if (name.empty())
        return;
    Entity* object = Singleton<ObjectManager>::Get().CreateObjectFromFile<Entity>(name);
    if (!object)
        return;
    // Only the id is kept; the destructor looks the object up again through it.
    mAttachedObjectId = object->GetObjectId();
    const std::string point = table.GetString(Numbered("attachPoint", choice).c_str());
    Attach(object, Coords::Identity(), point.c_str());
}

void Decoration::LoadBoundingVolume(const LoadTable& table) {
    const std::string name = table.GetString("boundingVolume");
    if (name.empty())
        return;
    auto& objects = Singleton<ObjectManager>::Get();
    Entity* volume = objects.CreateObjectFromFile<Entity>(name);
    if (!volume)
        return;
    // An object of any other class is destroyed at once, so only a BoundingVolume is kept and
    // attached.
    if (!FindObjectOfClass(volume->GetObjectId(), "BoundingVolume")) {
        objects.DestroyObject(volume);
        return;
    }
    mBoundingVolumeId = volume->GetObjectId();
    Attach(volume, Coords::Identity(), "");
}

GraphicsAnim* Decoration::GetRandomAnimation() const {
    if (!mBaseAnimation)
        return nullptr;
    // Chances are percentages summed in order against a roll of 0 to 100. With chances 20 and 30,
    // a roll of 45 gives the second animation (45 - 20 = 25 <= 30), and a roll of 60 falls through
    // to the base animation.
    const float roll = RandomFloat(0.0f, 100.0f);
    float sum = 0.0f;
    for (const RandomAnimation& entry : mRandomAnimations) {
        if (roll - sum <= entry.chance)
            return entry.animation;
        sum += entry.chance;
    }
    return mBaseAnimation;
}

void Decoration::PlayOnChannel0(GraphicsAnim* animation) {
    // Null is ignored, so the clip already playing stays current.
    if (!animation)
        return;
    mCurrentAnimation = animation;
    PlayAnimation(0, animation, false, 1.0f, kBlendMs);
}

void Decoration::InitialUpdate() {
    Actor::InitialUpdate();
    // Only what stands in the world is updated: the volume goes in with its decoration, or it
    // would never see anyone cross its edge.
    if (auto* volume = mBoundingVolumeId
                           ? Singleton<ObjectManager>::Get().GetObject<Entity>(mBoundingVolumeId)
                           : nullptr;
        volume && IsInWorld() && !volume->IsInWorld())
        World::Get().AddEntity(
            volume, WorldCoords(GetCoords().region, GetCoords().coords * volume->GetAttachOffset()),
            false);
    // Sounds start before the first clip, after the volume has gone into the world.
    mAmbient.StartSound(false);
    mPeriodic.StartSound();
    PlayOnChannel0(mBaseAnimation);
}

void Decoration::AnimationCallback(int channel, const Name& event) {
    static const Name kEnd = Name::Create("End");
    // Event sounds play for every event on every channel; only channel 0's End chains to the next
    // pick.
    mSounds.Play(*this, event, nullptr);
    if (channel == 0 && event == kEnd)
        PlayOnChannel0(GetRandomAnimation());
    Actor::AnimationCallback(channel, event);
}

void Decoration::UpdateSelf(int elapsedMs) {
    mAmbient.Update(GetCoords(), elapsedMs);
    mPeriodic.Update(GetCoords(), elapsedMs);
    // The hidden amount moves one unit per second, clamped to [0, 0.5]. Hiding for 200 ms from 0
    // gives 0.2, and reaching 0.5 takes 500 ms.
    const float step = static_cast<float>(elapsedMs) * 0.001f;
    mHiddenAmount = std::clamp(mHiddenAmount + (mHidden ? step : -step), 0.0f, 0.5f);
    Actor::UpdateSelf(elapsedMs);
}

void Decoration::PreLoad(bool now) {
    Actor::PreLoad(now);
    // All three sound sets preload alongside the Actor's own preload.
    mSounds.PreLoad();
    mAmbient.PreLoad();
    mPeriodic.PreLoad();
}

}  // namespace GAME
